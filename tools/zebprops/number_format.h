// Numbers as the tool reads and writes them. Every number it reads (an
// option's value, a field of a range or of a file of states) is read by
// parse_real(); every number it prints is in the shortest form that reads
// back to the same binary64, so what a user reads is exactly what the
// library returned.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zebprops_tool {

enum class number_text {
    number,        // read; `value` holds it
    not_a_number,  // not a whole number in the accepted form
    out_of_range,  // a decimal beyond the doubles: 1e400, or 1e-400, which would be 0
};

// A whole string as a binary64, correctly rounded: a decimal in plain or
// exponent form, "nan", "inf" or "infinity" (any case), with a leading '-'
// or '+'; no spaces, no hexadecimal.
number_text parse_real(std::string_view text, double& value);

// Why `shown` (a field as an error shows it, quoted()) was refused:
// "'abc' is not a number", "'1e400' is out of range".
std::string refusal(const std::string& shown, number_text why);

// Room enough for any one number put_shortest() or put_json_number() writes
// ("-2.2250738585072014e-308" is 24 characters).
inline constexpr std::size_t max_number_chars = 32;

// Writes the shortest round-trip form of `value` at `out` (no terminating
// NUL) and returns the end: "nan", "inf" and "-inf" for non-finite values.
// Long outputs format into a buffer with these, one number after another,
// with no string made per number.
char* put_shortest(char* out, double value);

// As put_shortest(), but JSON has no non-finite numbers: those are the
// strings "NaN", "Infinity" and "-Infinity", which any JSON reader takes and
// JavaScript's Number() and Python's float() read back as the numbers; a
// negative zero is written "-0.0" so that readers keep its sign.
char* put_json_number(char* out, double value);

// Copies the `size` (at most max_number_chars) bytes of a number's text in
// a few moves of fixed size, which the compiler makes plain loads and
// stores where a memcpy of any length is a call; overlapping moves cover
// every length.
inline char* put_short(char* out, const char* text, std::size_t size) {
    if (size >= 16) {
        std::memcpy(out, text, 16);
        std::memcpy(out + size - 16, text + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(out, text, 8);
        std::memcpy(out + size - 8, text + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(out, text, 4);
        std::memcpy(out + size - 4, text + size - 4, 4);
    } else {
        for (std::size_t k = 0; k < size; ++k) out[k] = text[k];
    }
    return out + size;
}

// One column of a long output: the text of its last number, formatted
// again only when the value changes. Columns that repeat from line to line
// (a composition, or a property that does not depend on what changes) cost
// a copy instead of a formatting.
class column_text {
public:
    // A column of JSON numbers (put_json_number()) or, by default, of
    // put_shortest()'s.
    explicit column_text(bool json = false) : json_(json) {}

    char* put(char* out, double value) {
        if (!known_ || std::bit_cast<std::uint64_t>(value) != bits_) format(value);
        return put_short(out, text_, size_);
    }

    // `shortest_text` when given (the text `value` was read from, known to
    // be its shortest form), else put(value).
    char* put(char* out, double value, std::string_view shortest_text) {
        if (shortest_text.empty()) return put(out, value);
        return put_short(out, shortest_text.data(), shortest_text.size());
    }

private:
    void format(double value);

    bool json_;
    std::uint64_t bits_ = 0;
    bool known_ = false;
    std::size_t size_ = 0;
    char text_[max_number_chars];
};

// True when `text` is already what put_shortest() and put_json_number()
// write for the number it reads as, so that a tool echoing its input may
// copy the text instead of formatting the number. A sufficient test, not a
// complete one: it takes plain decimals only ("-12.5", "300", "0.25"; no
// exponent, sign '+', leading or trailing zero, and not zero itself) below
// 10^15 with at most 17 significant digits, and only where the plain form
// is no longer than the exponent form (among a shortest plain and
// exponent form, the shorter is printed, the plain one on a tie).
//
// Two decimals of at most 15 significant digits never read as the same
// binary64 (in its normal range, where such text lies), so such a text is
// the shortest that reads back to its number. A text of 16 or 17 digits,
// as a program writes every double, is so when no decimal of one digit
// fewer reads back to the same double and no other of its own length lies
// nearer to it; that is decided exactly, in integers, where they fit in 128
// bits (the double at least 2^-16, not a power of two, on a compiler with
// a 128-bit integer), and the text is taken as not shortest otherwise.
bool is_shortest_form(std::string_view text);

// Whether this build decides texts of 16 or 17 digits (above); without a
// 128-bit integer it takes them as not shortest, and formats them again.
#if defined(__SIZEOF_INT128__)
inline constexpr bool decides_full_precision = true;
#else
inline constexpr bool decides_full_precision = false;
#endif

// is_shortest_form(), and when it holds, the number the text reads as (the
// same bits as parse_real() gives) in `value`, read in the same pass.
bool read_shortest_form(std::string_view text, double& value);

// The same forms as strings.
std::string shortest(double value);
std::string json_number(double value);

// A JSON array of json_number()s: "[1, 0.5, "NaN"]".
std::string json_list(const std::vector<double>& values);

}  // namespace zebprops_tool
