#include "number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zebprops_tool {
namespace {

char* put_text(char* out, const char* text) {
    const std::size_t size = std::strlen(text);
    std::memcpy(out, text, size);
    return out + size;
}

}  // namespace

number_text parse_real(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no '+'; after one, no second sign either.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return number_text::not_a_number;
    }
    if (first == last) return number_text::not_a_number;
    double read;
    const auto [end, ec] = std::from_chars(first, last, read);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return number_text::not_a_number;
    }
    if (ec == std::errc::result_out_of_range) return number_text::out_of_range;
    value = read;
    return number_text::number;
}

std::string refusal(const std::string& shown, number_text why) {
    return shown + (why == number_text::out_of_range ? " is out of range" : " is not a number");
}

char* put_shortest(char* out, double value) {
    if (std::isnan(value)) return put_text(out, "nan");
    if (std::isinf(value)) return put_text(out, value > 0 ? "inf" : "-inf");
    return std::to_chars(out, out + max_number_chars, value).ptr;
}

char* put_json_number(char* out, double value) {
    if (std::isnan(value)) return put_text(out, "\"NaN\"");
    if (std::isinf(value)) return put_text(out, value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    // Many JSON readers take "-0" for the integer 0 and lose the sign; a
    // fraction part keeps it a floating-point negative zero.
    if (value == 0.0 && std::signbit(value)) return put_text(out, "-0.0");
    return put_shortest(out, value);
}

char* column_text::put(char* out, double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (!known_ || bits != bits_) {
        char* end = json_ ? put_json_number(text_, value) : put_shortest(text_, value);
        size_ = static_cast<std::size_t>(end - text_);
        bits_ = bits;
        known_ = true;
    }
    std::memcpy(out, text_, size_);
    return out + size_;
}

bool read_shortest_form(std::string_view text, double& value) {
    constexpr std::size_t max_exact_digits = 15;  // DBL_DIG
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    const std::size_t integer_start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    const std::string_view integer = text.substr(integer_start, at - integer_start);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fraction_start = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        fraction = text.substr(fraction_start, at - fraction_start);
        if (fraction.empty() || fraction.back() == '0') return false;
    }
    if (at != text.size() || integer.empty()) return false;
    if (integer.size() > 1 && integer.front() == '0') return false;

    // The significant digits and the decimal exponent of the first one.
    std::size_t digits;
    int exponent;
    if (integer != "0") {
        const std::size_t last = integer.find_last_not_of('0');
        digits = fraction.empty() ? last + 1 : integer.size() + fraction.size();
        exponent = static_cast<int>(integer.size()) - 1;
    } else {
        const std::size_t first = fraction.find_first_not_of('0');
        if (first == std::string_view::npos) return false;  // zero: formatted
        digits = fraction.size() - first;
        exponent = -static_cast<int>(first) - 1;
    }
    // Plain text of a number of 2^53 or more shows its exact integer
    // digits, not the shortest ones followed by zeros; below 10^15 every
    // integer is exact, so the two agree.
    if (digits > max_exact_digits || integer.size() > max_exact_digits) return false;
    // d[.ddd]e±XX: at least two exponent digits.
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const std::size_t exponent_digits = magnitude >= 100 ? 3 : 2;
    const std::size_t exponent_form = digits + (digits > 1 ? 1 : 0) + 2 + exponent_digits;
    const std::size_t plain_form = text.size() - integer_start;
    if (plain_form > exponent_form) return false;

    // The digits as an integer below 10^15 < 2^53 and the fraction's length
    // (at most 18 here): both it and 10^length are exact doubles, so the one
    // division is the correctly rounded value of the text, as any reader of
    // decimals gives.
    static constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t m = 0;
    for (const char c : integer) m = m * 10 + static_cast<std::uint64_t>(c - '0');
    for (const char c : fraction) m = m * 10 + static_cast<std::uint64_t>(c - '0');
    const double magnitude_value = static_cast<double>(m) / powers_of_ten[fraction.size()];
    value = integer_start == 1 ? -magnitude_value : magnitude_value;
    return true;
}

bool is_shortest_form(std::string_view text) {
    double value;
    return read_shortest_form(text, value);
}

char* column_text::put(char* out, double value, std::string_view shortest_text) {
    if (shortest_text.empty()) return put(out, value);
    std::memcpy(out, shortest_text.data(), shortest_text.size());
    return out + shortest_text.size();
}

std::string shortest(double value) {
    char text[max_number_chars];
    return std::string(text, put_shortest(text, value));
}

std::string json_number(double value) {
    char text[max_number_chars];
    return std::string(text, put_json_number(text, value));
}

std::string json_list(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) text += ", ";
        text += json_number(values[k]);
    }
    return text + "]";
}

}  // namespace zebprops_tool
