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

// Whether the eight bytes at p are all ASCII digits, and their number.
// The digits are read as one little-endian word: each byte less '0' must
// stay below 10 without borrowing, and pairs, fours and the eight are
// then combined by multiplying within the word.
bool eight_digits(const char* p, std::uint64_t& value) {
    if constexpr (std::endian::native != std::endian::little) return false;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // A byte below '0' borrows into its top bit; one above '9' carries
    // into it when 0x46 is added ('9' + 0x46 = 0x7F).
    if (((word - 0x3030303030303030) | (word + 0x4646464646464646)) & 0x8080808080808080) {
        return false;
    }
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8);  // each pair of digits in one byte
    constexpr std::uint64_t pairs = 0x000000FF000000FF;
    word = ((word & pairs) * (100 + (1000000ull << 32)) +
            ((word >> 16) & pairs) * (1 + (10000ull << 32))) >> 32;
    value = word & 0xFFFFFFFF;
    return true;
}

// Appends the digits at p to m, eight at a time where it can; returns
// where they end. (Inlined: it runs on every field of a file of states.)
__attribute__((always_inline)) inline const char* read_digits(const char* p, const char* end, std::uint64_t& m) {
    std::uint64_t eight;
    while (end - p >= 8 && eight_digits(p, eight)) {
        m = m * 100000000 + eight;
        p += 8;
    }
    while (p != end && *p >= '0' && *p <= '9') m = m * 10 + static_cast<std::uint64_t>(*p++ - '0');
    return p;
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

void column_text::format(double value) {
    char* end = json_ ? put_json_number(text_, value) : put_shortest(text_, value);
    size_ = static_cast<std::size_t>(end - text_);
    bits_ = std::bit_cast<std::uint64_t>(value);
    known_ = true;
}

namespace {

#if defined(__SIZEOF_INT128__)
using uint128 = unsigned __int128;

// Reads m * 10^-fraction_digits, a text of 16 or 17 significant digits
// (fraction_digits <= 21), into `value` when it is the text put_shortest()
// writes for its double: the shortest decimal that reads back to it and,
// among those of its length, the nearest. False when it is not, or when
// that cannot be decided here.
//
// The double nearest the text is sought from c = m * 10^-fraction_digits
// in floating point (m and 10^-fraction_digits rounded, then multiplied:
// within two units of the last place) and the doubles beside it towards
// the text, and everything is then decided exactly in integers, with
// c = M * 2^E (M of 53 bits) and every quantity scaled by
// 4 * 10^fraction_digits * 2^-E: the text is A = 4m * 2^-E, c is
// B = 4M * 10^fraction_digits, the half-gap from c to the doubles beside it
// H = 2 * 10^fraction_digits, and a unit in the text's last digit
// 4 * 2^-E.
//   - c is the text's double when the text lies within the half-gap of c.
//   - Decimals of one digit fewer lie on a grid of ten units; the two
//     nearest the text, below and above it, are the nearest to c on either
//     side, so when neither lies within the half-gap none reads back to c.
//   - The text is the nearest to c of its own length when it lies within
//     half a unit of c.
// Every test is strict, so a tie or a bound met exactly counts as not
// decided, and so does a power of two, whose gap below is half the gap
// above. 4m < 2^59 and 2^-E <= 2^66, 4M < 2^55 and 10^21 < 2^70: every
// product stays below 2^128.
bool read_full_precision(std::uint64_t m, std::size_t fraction_digits, double& value) {
    static constexpr double negative_powers[] = {
        1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10,
        1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21};
    static constexpr std::uint64_t integer_powers[] = {
        1ull,         10ull,         100ull,         1000ull,         10000ull,
        100000ull,    1000000ull,    10000000ull,    100000000ull,    1000000000ull,
        10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
        100000000000000ull, 1000000000000000ull, 10000000000000000ull,
        100000000000000000ull, 1000000000000000000ull, 10000000000000000000ull};
    if (fraction_digits == 0 || fraction_digits > 21) return false;
    const uint128 ten_power = fraction_digits <= 19
                                  ? uint128(integer_powers[fraction_digits])
                                  : uint128(integer_powers[19]) * integer_powers[fraction_digits - 19];
    const uint128 half_gap = 2 * ten_power;
    std::uint64_t bits =
        std::bit_cast<std::uint64_t>(static_cast<double>(m) * negative_powers[fraction_digits]);
    int shift;  // a unit in the text's last digit is 2^shift
    uint128 text, exact, distance;
    for (int tries = 0;; ++tries) {
        // c's fields: c = M * 2^(biased - 1075), M of 53 bits, for a normal c.
        const int biased = static_cast<int>(bits >> 52) & 0x7FF;
        const std::uint64_t significand = (bits & ((1ull << 52) - 1)) | (1ull << 52);
        const int scale = 1075 - biased;  // -E
        if (biased == 0 || significand == (1ull << 52) || scale < 1 || scale > 66) return false;
        shift = scale + 2;
        text = uint128(m) << shift;
        exact = uint128(4 * significand) * ten_power;
        distance = text > exact ? text - exact : exact - text;
        if (distance < half_gap) break;  // c is the text's double
        if (tries == 2) return false;
        bits += text > exact ? 1 : -1;  // the double beside c, towards the text
    }
    if ((distance >> (shift - 1)) != 0) return false;  // another of this length is as near
    const uint128 below = uint128(m - m % 10) << shift;
    const uint128 above = below + (uint128(10) << shift);
    if (!(exact > below && exact - below > half_gap && above > exact &&
          above - exact > half_gap)) {
        return false;  // one digit fewer reads back, or may
    }
    value = std::bit_cast<double>(bits);
    return true;
}
#endif

}  // namespace

bool read_shortest_form(std::string_view text, double& value) {
    constexpr std::size_t max_exact_digits = 15;     // DBL_DIG
    constexpr std::size_t max_shortest_digits = 17;  // enough for any double
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* const integer_start = p;
    // The digits as one integer m (wrapping when there are too many, which
    // the count of significant digits then refuses).
    std::uint64_t m = 0;
    p = read_digits(p, end, m);
    const std::size_t integer_size = static_cast<std::size_t>(p - integer_start);
    if (integer_size == 0 || integer_size > max_exact_digits) return false;
    if (integer_size > 1 && *integer_start == '0') return false;
    const char* fraction_start = p;
    std::size_t fraction_size = 0;
    if (p != end && *p == '.') {
        fraction_start = ++p;
        p = read_digits(p, end, m);
        fraction_size = static_cast<std::size_t>(p - fraction_start);
        if (fraction_size == 0 || p[-1] == '0') return false;
    }
    if (p != end) return false;
    // The digits from the first that is not zero.
    std::size_t significant = integer_size + fraction_size;
    if (*integer_start == '0') {  // 0.ddd: the zeros after the point are no digits
        const char* first = fraction_start;
        while (first != p && *first == '0') ++first;
        if (first == p) return false;  // zero is formatted
        significant = static_cast<std::size_t>(p - first);
    }
    if (significant > max_shortest_digits) return false;

    // The significant digits and the decimal exponent of the first one.
    std::size_t digits = significant;
    int exponent;
    if (*integer_start != '0') {
        exponent = static_cast<int>(integer_size) - 1;
        // An integer's trailing zeros are no digits of its shortest form.
        if (fraction_size == 0) {
            for (std::uint64_t rest = m; rest % 10 == 0; rest /= 10) --digits;
        }
    } else {
        // 0.00ddd: the zeros after the point come before the first digit.
        exponent = static_cast<int>(significant) - static_cast<int>(fraction_size) - 1;
    }
    // d[.ddd]e±XX: at least two exponent digits.
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const std::size_t exponent_digits = magnitude >= 100 ? 3 : 2;
    const std::size_t exponent_form = digits + (digits > 1 ? 1 : 0) + 2 + exponent_digits;
    const std::size_t plain_form = static_cast<std::size_t>(end - integer_start);
    if (plain_form > exponent_form) return false;

    if (digits <= max_exact_digits) {
        // The digits as an integer below 10^15 < 2^53 and the fraction's
        // length (at most 21 here, by the form's length): both it and
        // 10^length are exact doubles, so the one division is the correctly
        // rounded value of the text, as any reader of decimals gives.
        static constexpr double powers_of_ten[] = {
            1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double magnitude_value = static_cast<double>(m) / powers_of_ten[fraction_size];
        value = negative ? -magnitude_value : magnitude_value;
        return true;
    }
#if defined(__SIZEOF_INT128__)
    // 16 or 17 digits, as a program writes any double: decided exactly.
    double magnitude_value;
    if (!read_full_precision(m, fraction_size, magnitude_value)) return false;
    value = negative ? -magnitude_value : magnitude_value;
    return true;
#else
    return false;
#endif
}

bool is_shortest_form(std::string_view text) {
    double value;
    return read_shortest_form(text, value);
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
