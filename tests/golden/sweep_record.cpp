/*
 * Turns a recorded library call into one line of text and back, and repeats the call. Doubles
 * travel as bit patterns, so a parsed record holds the same signed zeros and NaN payloads that
 * were written. The writer and the parser must keep the same token order. Replaying replaces only
 * the outputs, so a caller can copy a record, replay the copy and compare the two.
 */
#include "sweep_record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/calls.h"

namespace zebprops_golden {
namespace {

using zebprops_test::bits_of;
using zebprops_test::from_bits;

std::string hex(double value) {
    char text[20];
    // Zero padding gives the 16 digits read_hex insists on: 1.0 becomes 3ff0000000000000. With the
    // terminator that is 17 of the 20 characters.
    std::snprintf(text, sizeof text, "%016" PRIx64, bits_of(value));
    return text;
}

bool read_hex(std::istream& in, double& value) {
    std::string word;
    if (!(in >> word) || word.size() != 16) return false;
    std::uint64_t bits = 0;
    for (char c : word) {
        const char* digits = "0123456789abcdef";
        const char* at = std::strchr(digits, c);
        // strchr also finds the terminator of digits, so a NUL in the word would otherwise pass as
        // a digit worth 16.
        if (c == '\0' || at == nullptr) return false;
        bits = bits * 16 + static_cast<std::uint64_t>(at - digits);
    }
    value = from_bits(bits);
    return true;
}

}  // namespace

const char* mnemonic(routine r) {
    // Points into the exported name just past its prefix, so each name must begin with those ten
    // characters.
    return zebprops_host::exported_name(r) + std::strlen("QV72NL_ZEB");
}

void replay(sweep_record& record) {
    if (record.which == routine::molwts) {
        // The canary stays in elements the routine leaves alone, so a write beyond the count shows
        // up in the outputs.
        std::vector<double> window(molwts_window, zebprops_test::canary);
        const std::int64_t result_position = 1;
        zebprops_test::library().molwts(nullptr, nullptr, window.data(), &record.ncomp, nullptr,
                                        &result_position, nullptr);
        record.outputs = window;
        return;
    }
    record.outputs = {zebprops_test::call(record.which, record.ncomp, record.temperature,
                                          record.entries)};
}
std::string format_line(const sweep_record& record) {
    std::string line = mnemonic(record.which);
    line.append(" ").append(std::to_string(record.ncomp));
    if (record.which != routine::molwts) {
        line.append(" t ").append(hex(record.temperature)).append(" x");
        for (double x : record.entries) line.append(" ").append(hex(x));
    }
    line.append(" ->");
    for (double y : record.outputs) line.append(" ").append(hex(y));
    return line;
}

std::optional<sweep_record> parse_line(const std::string& line, bool& malformed) {
    malformed = false;
    if (line.empty() || line[0] == '#') return std::nullopt;
    std::istringstream in(line);
    std::string name, word;
    sweep_record record;
    // From here each early return reports a bad line; only the blank and comment lines above
    // return nothing without an error.
    malformed = true;
    if (!(in >> name >> record.ncomp)) return std::nullopt;
    bool known = false;
    for (routine r : zebprops_host::all_routines) {
        if (name == mnemonic(r)) {
            record.which = r;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    if (record.which != routine::molwts) {
        if (!(in >> word) || word != "t" || !read_hex(in, record.temperature)) return std::nullopt;
        if (!(in >> word) || word != "x") return std::nullopt;
        for (double& x : record.entries) {
            if (!read_hex(in, x)) return std::nullopt;
        }
    }
    if (!(in >> word) || word != "->") return std::nullopt;
    const std::size_t expected = record.which == routine::molwts ? molwts_window : 1;
    record.outputs.resize(expected);
    for (double& y : record.outputs) {
        if (!read_hex(in, y)) return std::nullopt;
    }
    if (in >> word) return std::nullopt;
    malformed = false;
    return record;
}

}  // namespace zebprops_golden
