#include "sweep_record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "support/calls.h"

namespace zebprops_golden {
namespace {

constexpr sweep_routine all_routines[] = {sweep_routine::avmolw, sweep_routine::dmass,
                                          sweep_routine::enth, sweep_routine::molwts,
                                          sweep_routine::visc};

constexpr std::uint64_t canary_bits = 0x7ff0c0ffee15dead;  // a signalling NaN

std::string hex(double value) {
    char text[20];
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
        if (c == '\0' || at == nullptr) return false;
        bits = bits * 16 + static_cast<std::uint64_t>(at - digits);
    }
    value = from_bits(bits);
    return true;
}

zebprops_test::routine state_routine(sweep_routine r) {
    switch (r) {
        case sweep_routine::avmolw: return zebprops_test::routine::avmolw;
        case sweep_routine::dmass: return zebprops_test::routine::dmass;
        case sweep_routine::enth: return zebprops_test::routine::enth;
        case sweep_routine::visc: return zebprops_test::routine::visc;
        case sweep_routine::molwts: break;  // has no state; replayed on its own
    }
    return zebprops_test::routine::visc;
}

}  // namespace

double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint64_t bits_of(double value) { return zebprops_test::bits_of(value); }

const char* mnemonic(sweep_routine r) {
    switch (r) {
        case sweep_routine::avmolw: return "AVMOLW";
        case sweep_routine::dmass: return "DMASS";
        case sweep_routine::enth: return "ENTH";
        case sweep_routine::molwts: return "MOLWTS";
        case sweep_routine::visc: return "VISC";
    }
    return "?";
}

void replay(sweep_record& record) {
    if (record.which == sweep_routine::molwts) {
        std::vector<double> window(molwts_window, from_bits(canary_bits));
        const std::int64_t result_position = 1;
        zebprops_test::library().molwts(nullptr, nullptr, window.data(), &record.ncomp, nullptr,
                                        &result_position, nullptr);
        record.outputs = window;
        return;
    }
    record.outputs = {zebprops_test::call(state_routine(record.which), record.ncomp,
                                          record.temperature, record.entries)};
}

std::string format_line(const sweep_record& record) {
    std::string line = mnemonic(record.which);
    line.append(" ").append(std::to_string(record.ncomp));
    if (record.which != sweep_routine::molwts) {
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
    malformed = true;
    if (!(in >> name >> record.ncomp)) return std::nullopt;
    bool known = false;
    for (sweep_routine r : all_routines) {
        if (name == mnemonic(r)) {
            record.which = r;
            known = true;
        }
    }
    if (!known) return std::nullopt;
    if (record.which != sweep_routine::molwts) {
        if (!(in >> word) || word != "t" || !read_hex(in, record.temperature)) return std::nullopt;
        if (!(in >> word) || word != "x") return std::nullopt;
        for (double& x : record.entries) {
            if (!read_hex(in, x)) return std::nullopt;
        }
    }
    if (!(in >> word) || word != "->") return std::nullopt;
    const std::size_t expected = record.which == sweep_routine::molwts ? molwts_window : 1;
    record.outputs.resize(expected);
    for (double& y : record.outputs) {
        if (!read_hex(in, y)) return std::nullopt;
    }
    if (in >> word) return std::nullopt;
    malformed = false;
    return record;
}

}  // namespace zebprops_golden
