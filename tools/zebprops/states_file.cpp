#include "states_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "error_text.h"
#include "number_format.h"

namespace zebprops_tool {
namespace {

const std::string header_rule =
    "the header names the columns temperature (or enthalpy) and x1,...,xn (n from 1 to " +
    std::to_string(zebprops_host::max_components) + ") in any order, beside any others";

// The k of a name x<k>, k written in decimal digits; 0 for any other name.
// A k with a leading zero (x0, x01) is no component's, not x1's.
constexpr std::size_t no_component = std::size_t(-1);
std::size_t component_number(std::string_view name) {
    if (name.size() < 2 || name[0] != 'x') return 0;
    const std::string_view digits = name.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    if (digits[0] == '0' || digits.size() > 3) return no_component;
    std::size_t k = 0;
    for (const char c : digits) k = k * 10 + static_cast<std::size_t>(c - '0');
    return k;
}

// One read of what the file has now, up to `size` bytes; 0 at its end, -1
// on error. (fread would wait until the whole buffer is full.)
long read_from_file(void* source, char* buffer, std::size_t size) {
    std::FILE* file = static_cast<std::FILE*>(source);
    while (true) {
#if defined(_WIN32)
        const long got = _read(_fileno(file), buffer, static_cast<unsigned>(size));
#else
        const long got = static_cast<long>(::read(fileno(file), buffer, size));
#endif
        if (got >= 0 || errno != EINTR) return got;
    }
}

// A number written with a decimal comma: the text reads as a number with
// its one comma made a point.
bool has_decimal_comma(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    std::string pointed(text);
    pointed[comma] = '.';
    double value;
    return parse_real(pointed, value) == number_text::number;
}

// A name errors may show as it stands.
bool plain_name(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

// Built by appending: GCC 12 warns wrongly about "x" + a string.
std::string states_file::component_name(std::size_t k) {
    std::string name = "x";
    name += std::to_string(k);
    return name;
}

states_file::~states_file() {
    if (owned_ && file_) std::fclose(file_);
}

std::string states_file::at(std::size_t line, const std::string& field) const {
    std::string prefix = name_ + ":" + std::to_string(line) + ": ";
    return field.empty() ? prefix : prefix + "field " + field + ": ";
}

std::string states_file::field_label(std::size_t column) const {
    if (column < slots_.size()) {
        const int slot = slots_[column];
        if (slot == temperature_slot) return by_enthalpy_ ? "enthalpy" : "temperature";
        if (slot != carried) return component_name(static_cast<std::size_t>(slot));
        if (plain_name(names_[column])) return names_[column];
    }
    return std::to_string(column + 1);  // by its place
}

std::string states_file::where(std::size_t column) const {
    return at(record_line_, field_label(column));
}

bool states_file::open(const std::string& path, char separator, std::string& error) {
    if (path == "-") {
        file_ = stdin;
        name_ = "standard input";
    } else {
        file_ = std::fopen(path.c_str(), "rb");
        name_ = path;
        if (!file_) {
            error = "cannot open " + path + ": " + std::strerror(errno);
            return false;
        }
        owned_ = true;
    }
    read_ = read_from_file;
    source_ = file_;
    return start(separator, error);
}

bool states_file::open(read_function read, void* source, const std::string& name,
                       char separator, std::string& error) {
    read_ = read;
    source_ = source;
    name_ = name;
    return start(separator, error);
}

bool states_file::start(char separator, std::string& error) {
    separator_ = separator;
    buffer_ = std::make_unique<char[]>(max_line_bytes);
    unquoted_ = std::make_unique<char[]>(max_line_bytes);
    return read_header(error);
}

bool states_file::read_header(std::string& error) {
    // A byte-order mark of UTF-16, as a spreadsheet's "Unicode text" has:
    // said as such, rather than as a header of unreadable names.
    while (end_ < 2 && !at_eof_) {
        if (!fill(error)) return false;
    }
    if (end_ >= 2 && ((buffer_[0] == '\xFF' && buffer_[1] == '\xFE') ||
                      (buffer_[0] == '\xFE' && buffer_[1] == '\xFF'))) {
        error = at(1, "") + "UTF-16 text; the file must be UTF-8 (or ASCII)";
        return false;
    }
    if (end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
    if (!next_record(error)) {
        if (error.empty()) error = at(1, "") + "no header; " + header_rule;
        return false;
    }
    names_.assign(fields_.begin(), fields_.end());
    slots_.assign(names_.size(), carried);
    std::vector<std::size_t> column_of(1 + zebprops_host::max_components, names_.size());
    const std::string entries_rule =
        " (x1 to " + component_name(zebprops_host::max_components) + ")";
    for (std::size_t c = 0; c < names_.size(); ++c) {
        const std::string& name = names_[c];
        std::size_t slot = column_of.size();
        if (name == "temperature" || name == "enthalpy") {
            // The state's temperature, or the enthalpy it is sought at.
            if (column_of[temperature_slot] != names_.size() &&
                names_[column_of[temperature_slot]] != name) {
                error = at(record_line_, std::to_string(c + 1)) + quoted(name) + " beside " +
                        quoted(names_[column_of[temperature_slot]]) + " (field " +
                        std::to_string(column_of[temperature_slot] + 1) +
                        "); the header names one of the two";
                return false;
            }
            slot = temperature_slot;
            by_enthalpy_ = name == "enthalpy";
        } else if (const std::size_t k = component_number(name)) {
            if (k > zebprops_host::max_components) {
                error = at(record_line_, std::to_string(c + 1)) + quoted(name) +
                        " is no component of the mixture" + entries_rule;
                return false;
            }
            slot = static_cast<std::size_t>(entry(k - 1));
        }
        if (slot == column_of.size()) continue;  // carried along
        if (column_of[slot] != names_.size()) {
            error = at(record_line_, std::to_string(c + 1)) + "a second column " + quoted(name) +
                    " (the first is field " + std::to_string(column_of[slot] + 1) + ")";
            return false;
        }
        column_of[slot] = c;
        slots_[c] = static_cast<int>(slot);
    }
    // The temperature, and the entries from x1 to the last one given.
    const auto given = [&](std::size_t slot) { return column_of[slot] != names_.size(); };
    for (std::size_t slot = 1; slot < column_of.size(); ++slot) {
        if (given(slot)) components_ = slot;
    }
    for (std::size_t slot = 0; slot <= std::max<std::size_t>(components_, 1); ++slot) {
        if (!given(slot)) {
            error = at(record_line_, "") + "the header has no column " +
                    (slot == temperature_slot ? std::string("temperature (or enthalpy)")
                                              : component_name(slot)) +
                    "; " + header_rule;
            return false;
        }
    }
    // A record is split no further than one field past the header's:
    // that is an error already, and splitting it all would hold a field
    // per byte of it.
    most_fields_ = names_.size() + 1;
    fields_.reserve(most_fields_);
    return true;
}

bool states_file::fill(std::string& error) {
    // Move the partial record to the front and read more behind it.
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    if (end_ == max_line_bytes) {
        error = at(line_number_ + 1, "") + "line longer than " + std::to_string(max_line_bytes) +
                " bytes";
        return false;
    }
    if (output_) std::fflush(output_);
    // What is there, not a full buffer: in a pipeline the lines written so
    // far are read, and answered, at once.
    const long got = read_(source_, buffer_.get() + end_, max_line_bytes - end_);
    if (got < 0) {
        error = at(line_number_ + 1, "") + "read error: " + std::strerror(errno);
        return false;
    }
    if (got == 0) at_eof_ = true;
    end_ += static_cast<std::size_t>(got);
    return true;
}

states_file::scan states_file::split_line(std::size_t size, const char*& quoted_field) {
    // A line whose fields lie between the separators, unless one of them
    // opens with a quote: a quote anywhere else is a character like any.
    std::string_view rest(buffer_.get() + begin_, size);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    fields_.clear();
    while (true) {
        if (!rest.empty() && rest.front() == '"') {
            quoted_field = rest.data();
            return scan::quoted;
        }
        const std::size_t split = rest.find(separator_);
        fields_.push_back(rest.substr(0, split));
        if (split == std::string_view::npos || fields_.size() == most_fields_) return scan::record;
        rest.remove_prefix(split + 1);
    }
}

states_file::scan states_file::split_quoted(const char* p, std::size_t& size, std::size_t& lines,
                                            std::string& error) {
    // From the field at p, which opens with a quote, on: a quoted field
    // runs to the quote that closes it (a doubled quote stands for one) and
    // is copied, unquoted, into unquoted_; any other runs to the separator
    // or the line end. The record may go on over line ends inside quotes.
    const char* const first = buffer_.get() + begin_;
    const char* const last = buffer_.get() + end_;
    char* out = unquoted_.get();
    lines = 1;
    const auto ends_here = [&](const char* at) {
        size = static_cast<std::size_t>(at - first);
        return scan::record;
    };
    const char* line_end = nullptr;  // of the line p is on, once sought
    while (true) {
        if (p == last || *p != '"') {
            if (!line_end || line_end < p) {
                line_end = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(last - p)));
                if (!line_end && !at_eof_) return scan::more;
                if (!line_end) line_end = last;
            }
            const char* field_end = static_cast<const char*>(
                std::memchr(p, separator_, static_cast<std::size_t>(line_end - p)));
            if (field_end) {
                fields_.emplace_back(p, static_cast<std::size_t>(field_end - p));
                if (fields_.size() == most_fields_) return ends_here(field_end + 1);
                p = field_end + 1;
                continue;
            }
            std::string_view value(p, static_cast<std::size_t>(line_end - p));
            if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
            fields_.push_back(value);
            return ends_here(line_end == last ? last : line_end + 1);
        }
        const char* opening = p++;
        char* value = out;
        while (true) {
            const char* quote =
                static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(last - p)));
            if (!quote) {
                if (!at_eof_) return scan::more;
                error = where(fields_.size()) + "no closing quote";
                return scan::error;
            }
            std::memcpy(out, p, static_cast<std::size_t>(quote - p));
            out += quote - p;
            lines += static_cast<std::size_t>(std::count(p, quote, '\n'));
            p = quote + 1;
            if (p == last && !at_eof_) return scan::more;
            if (p == last || *p != '"') break;
            *out++ = '"';  // a doubled quote
            ++p;
        }
        fields_.emplace_back(value, static_cast<std::size_t>(out - value));
        // After the closing quote: the separator, the line end, or the end.
        if (p == last) return ends_here(p);
        if (*p == separator_) {
            if (fields_.size() == most_fields_) return ends_here(p + 1);
            ++p;
            continue;
        }
        if (*p == '\n') return ends_here(p + 1);
        if (*p == '\r') {
            if (p + 1 == last) {
                if (!at_eof_) return scan::more;
                return ends_here(p + 1);
            }
            if (p[1] == '\n') return ends_here(p + 2);
        }
        // Shown up to where the field would end.
        fields_.pop_back();
        const char* field_end = p;
        while (field_end != last && *field_end != separator_ && *field_end != '\n') ++field_end;
        error = where(fields_.size()) +
                quoted(std::string_view(opening, static_cast<std::size_t>(field_end - opening))) +
                " has text after its closing quote";
        return scan::error;
    }
}

bool states_file::next_record(std::string& error) {
    while (true) {
        record_line_ = line_number_ + 1;
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const void* newline = std::memchr(start, '\n', available);
        scan got = scan::more;
        std::size_t size = 0, lines = 1;  // its bytes, and its lines
        if (newline || at_eof_) {
            if (!newline && available == 0) return false;  // the end, after a last line end
            const std::size_t line = newline ? static_cast<std::size_t>(
                                                   static_cast<const char*>(newline) - start)
                                             : available;
            // The common case, and an empty line.
            size = line + (newline ? 1 : 0);
            if (line == 0 || (line == 1 && *start == '\r')) {
                begin_ += size;
                ++line_number_;
                continue;
            }
            const char* quoted_field = nullptr;
            got = split_line(line, quoted_field);
            if (got == scan::quoted) got = split_quoted(quoted_field, size, lines, error);
        }
        if (got == scan::error) return false;
        if (got == scan::more) {
            if (!fill(error)) return false;
            continue;
        }
        line_number_ += lines;
        begin_ += size;
        return true;
    }
}

states_file::outcome states_file::next(state& s, std::string& error) {
    if (!next_record(error)) return error.empty() ? outcome::end : outcome::error;
    const std::size_t given = fields_.size();
    for (std::size_t c = 0; c < names_.size(); ++c) {
        if (c >= given) {
            error = where(c) + "missing (the header has " + std::to_string(names_.size()) +
                    " fields)";
            return outcome::error;
        }
        const int slot = slots_[c];
        if (slot == carried) continue;
        const std::string_view field = fields_[c];
        double& value = slot == temperature_slot ? s.temperature : s.x[static_cast<std::size_t>(slot - 1)];
        last_field& last = last_[slot];
        bool shortest;
        if (last.size != 0 && field.size() == last.size && field.back() == last.text[last.size - 1] &&
            std::memcmp(field.data(), last.text, last.size) == 0) {
            value = last.value;
            shortest = last.shortest;
        } else {
            // Most data is plain decimals: they are read, and known to be
            // their own shortest form, in one pass.
            shortest = read_shortest_form(field, value);
            const number_text read = shortest ? number_text::number : parse_real(field, value);
            if (read != number_text::number) {
                error = where(c) + (has_decimal_comma(field)
                                        ? quoted(field) + " has a decimal comma; numbers are "
                                                          "written with a decimal point"
                                        : refusal(quoted(field), read));
                return outcome::error;
            }
            last.size = field.size() <= sizeof last.text ? field.size() : 0;
            put_short(last.text, field.data(), last.size);
            last.value = value;
            last.shortest = shortest;
        }
        s.shortest_texts[slot] = shortest ? field : std::string_view();
    }
    if (given > names_.size()) {
        error = at(record_line_, std::to_string(names_.size() + 1)) + "past the header's " +
                std::to_string(names_.size()) + " fields";
        return outcome::error;
    }
    return outcome::state;
}

}  // namespace zebprops_tool
