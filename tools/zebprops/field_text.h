// Text fields as the tool writes them out: a CSV field, quoted where it
// must be (RFC 4180), and a JSON string, escaped where it must be.
#pragma once

#include <cstddef>
#include <string_view>

namespace zebprops_tool {

// The most bytes put_csv_field() and put_json_string() write for `size`
// bytes of text.
constexpr std::size_t max_csv_field_chars(std::size_t size) { return 2 * size + 2; }
constexpr std::size_t max_json_string_chars(std::size_t size) { return 6 * size + 2; }

// `text` as a CSV field: as it stands, or in double quotes with each quote
// doubled where it holds a comma, a quote or a line end.
char* put_csv_field(char* out, std::string_view text);

// `text`, which must be UTF-8 (is_utf8()), as a JSON string.
char* put_json_string(char* out, std::string_view text);

// The length of the UTF-8 sequence that starts text[at], 0 when none does
// (a stray continuation byte, an overlong or surrogate form, a truncated
// sequence, a code point above U+10FFFF).
std::size_t utf8_length(std::string_view text, std::size_t at);

bool is_utf8(std::string_view text);

}  // namespace zebprops_tool
