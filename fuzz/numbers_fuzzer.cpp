// Fuzz target: the number reader every number of the tool goes through
// (parse_real: the options' values, sweep's FROM:TO:STEP, the fields of
// eval --states), its shortcut for text already in shortest form, the
// range rule built on it, and the shortest form itself. On each input:
//   - parse_real takes a text exactly when strtod does in the C locale,
//     held to the tool's form (no spaces, no hexadecimal, one sign), with
//     strtod's bits; a decimal beyond the doubles is out of range;
//   - read_shortest_form says yes only for the text put_shortest() writes
//     for the number, and reads the same bits;
//   - a range the rule takes has at most max_range_points points, each
//     FROM + i * STEP, in order, from FROM towards TO and never past it;
//   - the first eight bytes as a double's bits print in a shortest form
//     that reads back to those bits (NaN as NaN), and in JSON as a number
//     or one of the three strings.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "number_format.h"
#include "support/bits.h"
#include "temperature_range.h"

namespace {

using zebprops_test::bits_of;
using zebprops_test::from_bits;
using zebprops_tool::number_text;

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "fuzz_numbers: %s: '%s'\n", what, text.c_str());
    std::abort();
}

bool same(double a, double b) { return bits_of(a) == bits_of(b) || (std::isnan(a) && std::isnan(b)); }

// strtod's verdict, held to the tool's form.
number_text reference(const std::string& text, double& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return number_text::not_a_number;
    }
    const std::size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        return number_text::not_a_number;
    }
    if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0) {
        return number_text::not_a_number;
    }
    if (text.find('\0') != std::string::npos) return number_text::not_a_number;
    errno = 0;
    char* end;
    value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return number_text::not_a_number;
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return number_text::out_of_range;
    return number_text::number;
}

void check_reader(const std::string& text) {
    double got = -7.5, want = 0;
    const number_text read = zebprops_tool::parse_real(text, got);
    if (read != reference(text, want)) fail("parse_real and strtod differ on", text);
    if (read == number_text::number && !same(got, want)) fail("parse_real's bits differ on", text);
    if (read != number_text::number && bits_of(got) != bits_of(-7.5)) {
        fail("a refusal changed the value", text);
    }
    double shortest;
    if (zebprops_tool::read_shortest_form(text, shortest)) {
        if (read != number_text::number || !same(shortest, want)) {
            fail("the shortcut read other bits from", text);
        }
        if (zebprops_tool::shortest(shortest) != text) fail("the shortcut took a text that is not shortest", text);
    }
}

void check_range(const std::string& text) {
    std::vector<double> points;
    std::string error;
    if (!zebprops_tool::parse_temperature_range(text, points, error)) {
        if (error.empty() || !points.empty()) fail("a refused range without its message", text);
        return;
    }
    // Taken: its three numbers are finite, and the points follow the rule.
    const std::size_t first_colon = text.find(':'), second_colon = text.find(':', first_colon + 1);
    double from, to, step;
    if (zebprops_tool::parse_real(text.substr(0, first_colon), from) != number_text::number ||
        zebprops_tool::parse_real(text.substr(first_colon + 1, second_colon - first_colon - 1),
                                  to) != number_text::number ||
        zebprops_tool::parse_real(text.substr(second_colon + 1), step) != number_text::number) {
        fail("a range taken whose fields do not read", text);
    }
    if (points.empty() || points.size() > zebprops_tool::max_range_points) {
        fail("a range taken with no points or too many", text);
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double t = from + static_cast<double>(i) * step;
        if (!same(points[i], t) || (step > 0 ? t > to : t < to)) fail("a point off the rule", text);
    }
}

void check_shortest(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, std::min<std::size_t>(size, 8));
    const double value = from_bits(bits);
    const std::string text = zebprops_tool::shortest(value);
    double back;
    if (zebprops_tool::parse_real(text, back) != number_text::number || !same(back, value)) {
        fail("a shortest form that does not read back", text);
    }
    const std::string json = zebprops_tool::json_number(value);
    if (std::isfinite(value) ? json.front() == '"'
                             : json != (std::isnan(value) ? "\"NaN\""
                                        : value > 0       ? "\"Infinity\""
                                                          : "\"-Infinity\"")) {
        fail("a JSON number in the wrong form", json);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_reader(text);
    check_range(text);
    check_shortest(data, size);
    return 0;
}
