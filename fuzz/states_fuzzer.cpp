// Fuzz target: the tool's reader of a file of states (eval --states) on any
// bytes, with the command's own CSV and JSON Lines writers, and the
// instrumented library's routines. On each input:
//   - a refusal, of the header or of a line, names a line the input has;
//   - in CSV, each output line is the input record it answers, read by a
//     plain reader of RFC 4180 written here: its carried fields as they
//     stand, the temperature (or enthalpy) and the entries as the numbers
//     the input holds (strtod's bits) in their shortest form, for an
//     enthalpy the temperature the search gives for it, then the direct
//     calls' bits at that temperature; and every record before a refused
//     one is answered;
//   - the memory the reader and the writers hold stays below a bound that
//     does not grow with the input (a few records of the reader's largest
//     size and the header's columns), and once the records are being read
//     it does not grow at all: each time the reader asks for more input it
//     holds what it held the first time.
//
// Layout: byte 0 bits 0-1 the separator (',', ';', tab, ','), bit 2 JSON
// Lines instead of CSV, bits 3-7 how many bytes each read gives at most
// (0: all there are), as a pipe gives them; the rest is the file.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "number_format.h"
#include "states_command.h"
#include "states_file.h"
#include "support/bits.h"
#include "support/library_under_test.h"
#include "zebprops_arrays.h"

// Every allocation through operator new counted, so that the reader's and
// the writers' memory can be held to a bound. (open_memstream's buffer,
// which holds the whole output for the checks, is malloc's.)
namespace {
std::size_t live_bytes, peak_bytes;
bool counting;
// While the records are read: what was held when the reader first asked
// for more, and the most held any later time it asked.
bool reading_records;
std::size_t first_held, most_held;
}  // namespace

// Each block carries its size in 16 bytes before it. (The aligned forms
// of new are left to the runtime: nothing here asks for one.)
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size + 16);
    if (!p) return nullptr;
    std::memcpy(p, &size, sizeof size);
    if (counting) {
        live_bytes += size;
        if (live_bytes > peak_bytes) peak_bytes = live_bytes;
    }
    return static_cast<char*>(p) + 16;
}
void* operator new(std::size_t size) {
    void* p = operator new(size, std::nothrow);
    if (!p) std::abort();  // no exceptions in this build
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* block = static_cast<char*>(p) - 16;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    if (counting && live_bytes >= size) live_bytes -= size;
    std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

using zebprops_tool::states_file;
using zebprops_test::bits_of;

// Two record buffers and the output line, and the header's names, slots
// and fields held by the reader and by each writer: a header of the most
// columns a record can hold (one byte each) takes some 6 MB of those.
constexpr std::size_t memory_bound = 96 * states_file::max_line_bytes;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_states: %s: %s\n", what, detail.c_str());
    std::abort();
}

struct bytes {
    const char* data;
    std::size_t size, at = 0;
    std::size_t most = 0;  // per read; 0: all there are
};

long read_bytes(void* source, char* buffer, std::size_t size) {
    if (reading_records) {
        if (first_held == 0) first_held = live_bytes;
        most_held = std::max(most_held, live_bytes);
    }
    bytes& in = *static_cast<bytes*>(source);
    std::size_t n = std::min(size, in.size - in.at);
    if (in.most) n = std::min(n, in.most);
    std::memcpy(buffer, in.data + in.at, n);
    in.at += n;
    return static_cast<long>(n);
}

// A plain reader of RFC 4180 records, as the tool's rules give them: an
// empty line is no record; a field that opens with a quote runs to the
// quote that closes it ("" inside is one quote) and then ends at the
// separator or the record's end; any other field runs to the separator or
// the line end, whose one '\r' before '\n' is not the field's. `bad` for a
// record the tool refuses for its quotes (a quote never closed, text after
// one), whose line is then known all the same.
struct record {
    std::vector<std::string> fields;
    std::size_t line = 0;  // its first
};

enum class got { none, record, bad };

got next_record(std::string_view text, std::size_t& at, std::size_t& line, char separator,
                record& out) {
    while (true) {
        if (at >= text.size()) return got::none;
        const std::size_t end = text.find('\n', at);
        const std::string_view rest = text.substr(at, end == std::string_view::npos ? end : end - at);
        if (rest.empty() || rest == "\r") {
            ++line;
            at = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        break;
    }
    out.fields.clear();
    out.line = ++line;
    std::string field;
    while (true) {
        field.clear();
        if (at < text.size() && text[at] == '"') {
            ++at;
            while (true) {
                if (at >= text.size()) return got::bad;
                if (text[at] == '"') {
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                if (text[at] == '\n') ++line;
                field += text[at++];
            }
            out.fields.push_back(field);
            if (at >= text.size()) return got::record;
            if (text[at] == separator) {
                ++at;
                continue;
            }
            if (text[at] == '\n') {
                ++at;
                return got::record;
            }
            if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] == '\n')) {
                at += at + 1 == text.size() ? 1 : 2;
                return got::record;
            }
            return got::bad;
        }
        while (at < text.size() && text[at] != separator && text[at] != '\n') field += text[at++];
        if (at < text.size() && text[at] == separator) {
            out.fields.push_back(field);
            ++at;
            continue;
        }
        if (!field.empty() && field.back() == '\r') field.pop_back();
        out.fields.push_back(field);
        if (at < text.size()) ++at;
        return got::record;
    }
}

// A number as strtod reads it in the C locale, held to the tool's form: no
// spaces, no hexadecimal, one sign ('+' too), nothing after it, and not
// beyond the doubles (an overflow, or an underflow to zero).
bool read_number(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    const std::size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) return false;
    if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0) return false;
    if (text.find('\0') != std::string::npos) return false;
    errno = 0;
    char* end;
    value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    return end == text.c_str() + text.size();
}

std::size_t lines_of(std::string_view text) {
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines + (text.empty() || text.back() != '\n');
}

// "NAME:LINE: ...": the line a refusal names.
std::size_t line_named(const std::string& error) {
    const std::string_view prefix = "fuzz:";
    if (error.compare(0, prefix.size(), prefix) != 0) fail("a refusal not naming the input", error);
    return std::strtoul(error.c_str() + prefix.size(), nullptr, 10);
}

double direct(zebprops_test::routine r, double t, const double* x, std::int64_t n) {
    double work[2 + zebprops_host::max_components] = {t, 0.0};
    std::memcpy(work + 2, x, static_cast<std::size_t>(n) * sizeof(double));
    const std::int64_t positions[3] = {1, 2, 3}, at = 1;
    double result = 0.0;
    zebprops_test::single_result(r)(work, &n, &result, nullptr,
                                    r == zebprops_test::routine::avmolw ? positions + 2 : positions,
                                    &at, nullptr);
    return result;
}

void check_csv(std::string_view input, char separator, const states_file& file,
               std::string_view output, bool refused, std::size_t refused_line) {
    // The input's records after the header, and the output's after its own.
    std::size_t in_at = 0, in_line = 0, out_at = 0, out_line = 0;
    if (input.substr(0, 3) == "\xEF\xBB\xBF") in_at = 3;
    record in, out;
    if (next_record(input, in_at, in_line, separator, in) != got::record) {
        fail("the header", "unreadable");
    }
    // The properties' columns, after the temperature found for an enthalpy.
    const std::size_t results = file.columns() + (file.by_enthalpy() ? 1 : 0);
    if (next_record(output, out_at, out_line, ',', out) != got::record ||
        out.fields.size() != results + 4) {
        fail("the output's header", std::to_string(out.fields.size()) + " fields for " +
                                        std::to_string(file.columns()) + " columns");
    }
    const std::size_t n = file.components();
    while (next_record(output, out_at, out_line, ',', out) == got::record) {
        if (next_record(input, in_at, in_line, separator, in) != got::record) {
            fail("an answer to no record", "");
        }
        if (refused && in.line >= refused_line) fail("an answer to a refused record", "");
        if (in.fields.size() != file.columns() || out.fields.size() != results + 4) {
            fail("a record of another length answered", std::to_string(in.line));
        }
        double t = 0, x[zebprops_host::max_components] = {};
        for (std::size_t c = 0; c < file.columns(); ++c) {
            const int slot = file.slot(c);
            if (slot == states_file::carried) {
                if (in.fields[c] != out.fields[c]) fail("a carried field changed", in.fields[c]);
                continue;
            }
            double value;
            if (!read_number(in.fields[c], value)) fail("a field read as a number", in.fields[c]);
            if (out.fields[c] != zebprops_tool::shortest(value) &&
                !(std::isnan(value) && out.fields[c] == "nan")) {
                fail("a number not echoed in its shortest form", in.fields[c] + " " + out.fields[c]);
            }
            (slot == states_file::temperature_slot ? t : x[slot - 1]) = value;
        }
        if (file.by_enthalpy()) {
            const double found = zebprops_arrays_temperature_from_enthalpy(
                zebprops_test::single_result(zebprops_test::routine::enth), t, x,
                static_cast<std::int64_t>(n));
            double written;
            if (!read_number(out.fields[file.columns()], written) ||
                (bits_of(written) != bits_of(found) && !(std::isnan(written) && std::isnan(found)))) {
                fail("a temperature not the search's", out.fields[file.columns()]);
            }
            t = found;
        }
        const zebprops_test::routine order[4] = {
            zebprops_test::routine::avmolw, zebprops_test::routine::dmass,
            zebprops_test::routine::enth, zebprops_test::routine::visc};
        for (int k = 0; k < 4; ++k) {
            const double want = direct(order[k], t, x, static_cast<std::int64_t>(n));
            double got;
            if (!read_number(out.fields[results + k], got) ||
                (bits_of(got) != bits_of(want) && !(std::isnan(got) && std::isnan(want)))) {
                fail("a result not the direct call's", out.fields[results + k]);
            }
        }
    }
    // Every record before the refused one was answered, every record when
    // none was refused; a refusal names the first line of the record it
    // refuses, the lines inside quotes counted.
    const got next = next_record(input, in_at, in_line, separator, in);
    if (!refused && next != got::none) fail("a record went unanswered", std::to_string(in.line));
    if (refused && (next == got::none || in.line != refused_line)) {
        fail("a refusal names another line than its record's",
             std::to_string(refused_line) + " for " + std::to_string(in.line));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zebprops_test::library();
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const char separators[4] = {',', ';', '\t', ','};
    const char separator = separators[data[0] & 3];
    const auto format = data[0] & 4 ? zebprops_tool::output_format::json
                                    : zebprops_tool::output_format::csv;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lines = lines_of(input);

    char* output = nullptr;
    std::size_t output_size = 0;
    std::FILE* out = open_memstream(&output, &output_size);
    std::string error;
    bool refused = false;
    live_bytes = peak_bytes = 0;
    counting = true;
    {
        bytes source{input.data(), input.size(), 0, std::size_t{data[0]} >> 3};
        states_file file;
        if (!file.open(read_bytes, &source, "fuzz", separator, error) ||
            !zebprops_tool::check_columns(file, format, error)) {
            refused = true;
        } else {
            reading_records = true;
            first_held = most_held = 0;
            refused = !zebprops_tool::run_states(file, format, zebprops_test::library(), out, error);
            reading_records = false;
            std::fflush(out);
            counting = false;
            if (format == zebprops_tool::output_format::csv) {
                check_csv(input, separator, file, std::string_view(output, output_size), refused,
                          refused ? line_named(error) : 0);
            }
        }
    }
    counting = false;
    if (refused) {
        const std::size_t line = line_named(error);
        if (line < 1 || line > std::max<std::size_t>(lines, 1)) {
            fail("a refusal names a line the input does not have", error);
        }
    }
    if (peak_bytes > memory_bound) {
        fail("the reader held more than its bound", std::to_string(peak_bytes) + " bytes");
    }
    if (first_held != 0 && most_held > first_held) {
        fail("the reader's memory grew from record to record",
             std::to_string(first_held) + " to " + std::to_string(most_held) + " bytes");
    }
    std::fclose(out);
    std::free(output);
    return 0;
}
