// A CSV file of states, read a record at a time, as people write them.
//
// The header names the columns. Two kinds are the state's: `temperature`
// (or `enthalpy`, the enthalpy whose temperature is sought) and the
// composition's entries `x1` .. `xn` (n from 1 to
// zebprops_host::max_components), in any order; every other column is
// carried along as it stands. Each later record is one state.
//
// Records follow RFC 4180: fields split by the separator (a comma, or ';'
// or a tab, as spreadsheets in many locales write them), a field in double
// quotes may hold the separator, line ends and doubled quotes (""), and
// records end in LF or CRLF. Empty lines are skipped wherever they stand;
// a UTF-8 byte-order mark before the header is skipped too. A state's
// field is a number as the command line writes one (parse_real(): nan, inf
// and a leading '+' accepted, no spaces, no decimal comma); quoted, it is
// read the same. Memory does not grow with the file: one buffer of
// max_line_bytes holds the records being read, another their quoted
// fields.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/state_layout.h"

namespace zebprops_tool {

class states_file {
public:
    static constexpr std::size_t max_line_bytes = 1 << 16;

    // Where a column's fields go: the temperature, entry k of the
    // composition (entry(0) is x1), or nowhere (carried along).
    static constexpr int temperature_slot = 0;
    static constexpr int carried = -1;
    static constexpr int entry(std::size_t k) { return 1 + static_cast<int>(k); }
    // The column of entry(k - 1): "x1" to "x4".
    static std::string component_name(std::size_t k);

    // Reads up to `size` bytes of what the input has now into `buffer`:
    // their count, 0 at its end, -1 on error (errno set).
    using read_function = long (*)(void* source, char* buffer, std::size_t size);

    states_file() = default;
    states_file(const states_file&) = delete;
    states_file& operator=(const states_file&) = delete;
    ~states_file();

    // Opens `path` ("-": standard input) and reads its header, fields split
    // by `separator`. On failure false, with one line in `error`: the file
    // and why, and for a bad header its line number and what it lacks or
    // the field at fault.
    bool open(const std::string& path, char separator, std::string& error);

    // The same on bytes from `read` (the fuzz targets read from memory);
    // `name` is how errors name the input.
    bool open(read_function read, void* source, const std::string& name, char separator,
              std::string& error);

    // The header's n.
    std::size_t components() const { return components_; }

    // Whether the header's state column is `enthalpy`, the enthalpy whose
    // temperature is sought, in place of `temperature` (at
    // temperature_slot, as state::temperature, either way).
    bool by_enthalpy() const { return by_enthalpy_; }

    // The header's columns, in order: each one's name (unquoted) and slot.
    std::size_t columns() const { return names_.size(); }
    const std::string& name(std::size_t column) const { return names_[column]; }
    int slot(std::size_t column) const { return slots_[column]; }

    // Flushes `output` whenever the input must be read further, so that in
    // a pipeline the results of the records read so far go on before the
    // tool waits for more.
    void flush_before_reading(std::FILE* output) { output_ = output; }

    // One state as read: the numbers, and for the temperature (at
    // temperature_slot) and each entry (at entry(k)) its text where that is
    // already the shortest form of its number (is_shortest_form()), else an
    // empty view.
    struct state {
        double temperature = 0;
        zebprops_host::composition x{};
        std::string_view shortest_texts[1 + zebprops_host::max_components];
    };

    enum class outcome { state, end, error };

    // The next state. On error, `error` names the file, the line number
    // and the field. Its fields' values (field(column)) are valid until the
    // next call.
    outcome next(state& s, std::string& error);

    // The last record's value of `column`, unquoted; fields() all of them.
    std::string_view field(std::size_t column) const { return fields_[column]; }
    const std::string_view* fields() const { return fields_.data(); }

    // "FILE:LINE: field NAME: ", the prefix of an error in `column` of the
    // last record (the tool's own errors about a record it read).
    std::string where(std::size_t column) const;

private:
    enum class scan { record, quoted, more, error };

    bool start(char separator, std::string& error);
    bool read_header(std::string& error);
    // The next record that is not an empty line, its fields in fields_;
    // false at the end of the input or on error (then `error` is set).
    bool next_record(std::string& error);
    // The fields of the line of `size` bytes at begin_; scan::quoted, with
    // `quoted_field` set, when one of them opens with a quote.
    scan split_line(std::size_t size, const char*& quoted_field);
    // The rest of the record from `quoted_field` on: its `size` in bytes
    // and its `lines` (its own, and those inside its quoted fields).
    scan split_quoted(const char* quoted_field, std::size_t& size, std::size_t& lines,
                      std::string& error);
    bool fill(std::string& error);
    // The one prefix of every error: "FILE:LINE: ", and "field NAME: " when
    // a field is named.
    std::string at(std::size_t line, const std::string& field) const;
    std::string field_label(std::size_t column) const;

    read_function read_ = nullptr;
    void* source_ = nullptr;
    std::FILE* file_ = nullptr;
    std::FILE* output_ = nullptr;
    bool owned_ = false;
    char separator_ = ',';
    std::string name_;  // as errors show it
    std::size_t line_number_ = 0;    // of the last line read
    std::size_t record_line_ = 0;    // the first line of the last record
    std::size_t components_ = 0;
    bool by_enthalpy_ = false;
    std::vector<std::string> names_;
    std::vector<int> slots_;
    std::vector<std::string_view> fields_;
    std::size_t most_fields_ = std::size_t(-1);  // split of a record, past the header's
    std::unique_ptr<char[]> buffer_;    // the records being read
    std::unique_ptr<char[]> unquoted_;  // the last record's quoted fields, unquoted
    std::size_t begin_ = 0, end_ = 0;   // the unread bytes of buffer_
    bool at_eof_ = false;
    // Each state field's text and value on the last record: a field that
    // repeats (a composition shared by many states) is not parsed again.
    struct last_field {
        char text[32];
        std::size_t size = 0;  // 0: none (a longer field is not kept)
        double value = 0;
        bool shortest = false;
    };
    last_field last_[1 + zebprops_host::max_components];
};

}  // namespace zebprops_tool
