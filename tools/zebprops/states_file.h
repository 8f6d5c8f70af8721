// A CSV file of states, read a line at a time: the header
// temperature,x1,...,xn (n from 1 to zebprops_host::max_components), then
// one state per line.
//
// Lines end in LF or CRLF; empty lines are skipped wherever they stand; a
// UTF-8 byte-order mark before the header is skipped too. Every field is a
// number as the command line writes one (nan, inf and a leading '+'
// accepted, no spaces, no quotes). Memory does not grow with the file: one
// buffer of max_line_bytes holds the lines being read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "host/state_layout.h"

namespace zebprops_tool {

class states_file {
public:
    static constexpr std::size_t max_line_bytes = 1 << 16;

    states_file() = default;
    states_file(const states_file&) = delete;
    states_file& operator=(const states_file&) = delete;
    ~states_file();

    // Opens `path` ("-": standard input) and reads its header. On failure
    // false, with one line in `error`: the file and why, and for a bad
    // header its line number and field.
    bool open(const std::string& path, std::string& error);

    // The header's n.
    std::size_t components() const { return components_; }

    // Flushes `output` whenever the input must be read further, so that in
    // a pipeline the results of the lines read so far go on before the
    // tool waits for more.
    void flush_before_reading(std::FILE* output) { output_ = output; }

    enum class outcome { state, end, error };

    // The next state. On error, `error` names the file, the line number
    // and the field. `shortest_texts`, when given, receives for each field
    // (the temperature's first) its text where that is already the shortest
    // form of its number (is_shortest_form()), else an empty view; valid
    // until the next call.
    outcome next(double& temperature, zebprops_host::composition& x, std::string& error,
                 std::string_view* shortest_texts = nullptr);

private:
    // The next non-empty line, without its line end; false at the end of
    // the file or on error (then `error` is set).
    bool next_line(std::string_view& line, std::string& error);
    // The one prefix of every error: "FILE:LINE: ", and "field NAME: " when
    // a field is named.
    std::string at(std::size_t line, const std::string& field) const;
    std::string where(std::size_t field) const;  // at(this line, field_name(field))
    std::string field_name(std::size_t field) const;

    std::FILE* file_ = nullptr;
    std::FILE* output_ = nullptr;
    bool owned_ = false;
    std::string name_;  // as errors show it
    std::size_t line_number_ = 0;
    std::size_t components_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the unread bytes of buffer_
    bool at_eof_ = false;
    // Each field's text and value on the last line: a field that repeats
    // (a composition shared by many states) is not parsed again.
    struct last_field {
        char text[32];
        std::size_t size = 0;  // 0: none (a longer field is not kept)
        double value = 0;
        bool shortest = false;
    };
    last_field last_[1 + zebprops_host::max_components];
};

}  // namespace zebprops_tool
