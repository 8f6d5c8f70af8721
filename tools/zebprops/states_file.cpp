#include "states_file.h"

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

const std::string header_rule = "the header is temperature,x1,...,xn with n from 1 to " +
                                std::to_string(zebprops_host::max_components);

// Splits off the field before the next comma; false when `rest` is used up.
bool next_field(std::string_view& rest, bool& more, std::string_view& field) {
    if (!more) return false;
    const std::size_t comma = rest.find(',');
    field = rest.substr(0, comma);
    more = comma != std::string_view::npos;
    rest = more ? rest.substr(comma + 1) : std::string_view();
    return true;
}

// "x1" to "x4". (Built by appending: GCC 12 warns wrongly about "x" + a string.)
std::string component_name(std::size_t k) {
    std::string name = "x";
    name += std::to_string(k);
    return name;
}

// One read of what the file has now, up to `size` bytes; 0 at its end, -1
// on error. (fread would wait until the whole buffer is full.)
long read_some(std::FILE* file, char* buffer, std::size_t size) {
    while (true) {
#if defined(_WIN32)
        const long got = _read(_fileno(file), buffer, static_cast<unsigned>(size));
#else
        const long got = static_cast<long>(::read(fileno(file), buffer, size));
#endif
        if (got >= 0 || errno != EINTR) return got;
    }
}

}  // namespace

states_file::~states_file() {
    if (owned_ && file_) std::fclose(file_);
}

std::string states_file::at(std::size_t line, const std::string& field) const {
    std::string prefix = name_ + ":" + std::to_string(line) + ": ";
    return field.empty() ? prefix : prefix + "field " + field + ": ";
}

std::string states_file::where(std::size_t field) const {
    return at(line_number_, field_name(field));
}

std::string states_file::field_name(std::size_t field) const {
    if (field == 0) return "temperature";
    if (field <= components_) return component_name(field);
    return std::to_string(field + 1);  // past the header: by its place
}

bool states_file::open(const std::string& path, std::string& error) {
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
    buffer_ = std::make_unique<char[]>(max_line_bytes);

    std::string_view line;
    if (!next_line(line, error)) {
        if (!error.empty()) return false;
        error = at(1, "1") + "missing; " + header_rule;
        return false;
    }
    if (line_number_ == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    // The header's fields are named by their place: it is their names that
    // are in question.
    const auto at_field = [&](std::size_t count) {
        return at(line_number_, std::to_string(count + 1));
    };
    bool more = true;
    std::string_view field;
    std::size_t count = 0;
    for (; next_field(line, more, field); ++count) {
        const std::string want = count == 0 ? "temperature" : component_name(count);
        const bool too_many = count > zebprops_host::max_components;
        if (too_many || field != want) {
            error = at_field(count) + quoted(field) + " where the header needs " +
                    (too_many ? std::string("no more fields") : want) + "; " + header_rule;
            return false;
        }
    }
    if (count < 2) {
        error = at_field(count) + "missing; " + header_rule;
        return false;
    }
    components_ = count - 1;
    return true;
}

bool states_file::next_line(std::string_view& line, std::string& error) {
    while (true) {
        const char* start = buffer_.get() + begin_;
        const void* newline = std::memchr(start, '\n', end_ - begin_);
        if (!newline && !at_eof_) {
            // Move the partial line to the front and read more behind it.
            std::memmove(buffer_.get(), start, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
            if (end_ == max_line_bytes) {
                error = at(line_number_ + 1, "") + "line longer than " +
                        std::to_string(max_line_bytes) + " bytes";
                return false;
            }
            if (output_) std::fflush(output_);
            // What is there, not a full buffer: in a pipeline the lines
            // written so far are read, and answered, at once.
            const long got = read_some(file_, buffer_.get() + end_, max_line_bytes - end_);
            if (got < 0) {
                error = at(line_number_ + 1, "") + "read error: " + std::strerror(errno);
                return false;
            }
            if (got == 0) at_eof_ = true;
            end_ += static_cast<std::size_t>(got);
            continue;
        }
        std::size_t size;
        if (newline) {
            size = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
            begin_ += size + 1;
        } else {
            if (begin_ == end_) return false;  // the end, after a last line end
            size = end_ - begin_;  // the last line has no line end
            begin_ = end_;
        }
        ++line_number_;
        line = std::string_view(start, size);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) return true;
    }
}

states_file::outcome states_file::next(double& temperature, zebprops_host::composition& x,
                                       std::string& error, std::string_view* shortest_texts) {
    std::string_view line;
    if (!next_line(line, error)) return error.empty() ? outcome::end : outcome::error;
    bool more = true;
    std::string_view field;
    for (std::size_t k = 0; k <= components_; ++k) {
        if (!next_field(line, more, field)) {
            error = where(k) + "missing (the header has " + std::to_string(components_ + 1) +
                    " fields)";
            return outcome::error;
        }
        double& value = k == 0 ? temperature : x[k - 1];
        last_field& last = last_[k];
        bool shortest;
        if (last.size != 0 && field.size() == last.size &&
            std::memcmp(field.data(), last.text, last.size) == 0) {
            value = last.value;
            shortest = last.shortest;
        } else {
            // Most data is plain decimals: they are read, and known to be
            // their own shortest form, in one pass.
            shortest = read_shortest_form(field, value);
            const number_text read = shortest ? number_text::number : parse_real(field, value);
            if (read != number_text::number) {
                error = where(k) + refusal(quoted(field), read);
                return outcome::error;
            }
            last.size = field.size() <= sizeof last.text ? field.size() : 0;
            std::memcpy(last.text, field.data(), last.size);
            last.value = value;
            last.shortest = shortest;
        }
        if (shortest_texts) shortest_texts[k] = shortest ? field : std::string_view();
    }
    if (more) {
        error = where(components_ + 1) + "past the header's " + std::to_string(components_ + 1) +
                " fields";
        return outcome::error;
    }
    return outcome::state;
}

}  // namespace zebprops_tool
