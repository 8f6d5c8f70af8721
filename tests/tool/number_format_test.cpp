// The tool's number reader, parse_real(), over a table of texts it takes
// and refuses, with its reasons; and its shortcut for its input:
// is_shortest_form(text) may say yes only where shortest() and
// json_number() of the number the text reads as give back the text itself,
// byte for byte, and read_shortest_form() must then read the same bits as
// from_chars. Checked over a table of the forms at its edges, over random
// plain decimals of every length, and over doubles written at full
// precision and the texts around them.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "number_format.h"

namespace {

using zebprops_tool::is_shortest_form;
using zebprops_tool::json_number;
using zebprops_tool::number_text;
using zebprops_tool::parse_real;
using zebprops_tool::read_shortest_form;
using zebprops_tool::refusal;
using zebprops_tool::shortest;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct reading_case {
    const char* text;
    number_text read;
    double value;  // when read (NaN: any NaN)
};

// What every number the tool reads may be: the option values, the fields of
// a range and of a file of states.
const reading_case readings[] = {
    {"300", number_text::number, 300}, {"+300", number_text::number, 300},
    {"-0", number_text::number, -0.0}, {"2.5e-1", number_text::number, 0.25},
    {"1E-300", number_text::number, 1e-300}, {".5", number_text::number, 0.5},
    {"5.", number_text::number, 5}, {"1e308", number_text::number, 1e308},
    {"4e-324", number_text::number, 4.9406564584124654e-324},
    {"inf", number_text::number, inf}, {"-Infinity", number_text::number, -inf},
    {"+inf", number_text::number, inf}, {"nan", number_text::number, nan},
    {"NaN", number_text::number, nan},
    // Beyond the doubles, either way: refused for what it is.
    {"1e400", number_text::out_of_range, 0}, {"-1e400", number_text::out_of_range, 0},
    {"1.8e308", number_text::out_of_range, 0}, {"1e-400", number_text::out_of_range, 0},
    {"2e-324", number_text::out_of_range, 0}, {"+1e999", number_text::out_of_range, 0},
    {"", number_text::not_a_number, 0}, {"+", number_text::not_a_number, 0},
    {"-", number_text::not_a_number, 0}, {"+-1", number_text::not_a_number, 0},
    {"--1", number_text::not_a_number, 0}, {"++1", number_text::not_a_number, 0},
    {" 300", number_text::not_a_number, 0}, {"300 ", number_text::not_a_number, 0},
    {"298,15", number_text::not_a_number, 0}, {"0x10", number_text::not_a_number, 0},
    {"1e", number_text::not_a_number, 0}, {"1e400x", number_text::not_a_number, 0},
    {"abc", number_text::not_a_number, 0}, {"\"300\"", number_text::not_a_number, 0},
};

TEST(ParseReal, TableOfTexts) {
    for (const reading_case& c : readings) {
        double value = -7.5;
        EXPECT_EQ(parse_real(c.text, value), c.read) << c.text;
        if (c.read != number_text::number) {
            EXPECT_EQ(value, -7.5) << c.text << ": a refusal leaves the value alone";
        } else if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value)) << c.text;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
                << c.text;
        }
    }
    EXPECT_EQ(refusal("'1e400'", number_text::out_of_range), "'1e400' is out of range");
    EXPECT_EQ(refusal("'x'", number_text::not_a_number), "'x' is not a number");
}

// read_shortest_form() reads the text's number with the bits from_chars
// gives; its answer is is_shortest_form()'s.
void expect_read_as_from_chars(const std::string& text, double want) {
    double value = 0;
    ASSERT_TRUE(read_shortest_form(text, value)) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(want)) << text;
}

double read(const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

struct form_case {
    const char* text;
    bool shortest;  // of 16 or 17 digits: where the build decides them
};

// Yes: plain decimals as shortest() prints them. No: what it prints in
// another form (exponent, fewer digits, exact integer digits), and text it
// never prints.
constexpr form_case forms[] = {
    {"300", true}, {"-12.5", true}, {"0.25", true}, {"1200", true}, {"10000", true},
    {"0.001", true}, {"-0.001", true}, {"0.00012", true}, {"123456789012345", true},
    {"0.123456789012345", true}, {"298.15", true},
    {"0.30000000000000004", true},   // 0.1 + 0.2, 17 digits
    {"0.1234567890123456", true},    // 16 digits
    {"301.23456789012346", true},    // 17 digits, as repr() writes a temperature
    {"301.23456789012345", false},   // the same double, not the nearest
    {"-0.00012345678901234567", true},
    {"100000", false},               // 1e+05
    {"0.0001", false},               // 1e-04
    {"12000000", false},             // 1.2e+07
    {"1234567890123456", false},     // an integer of 16 digits
    {"0.30000000000000005", false},  // the same double as ...04, not the nearest
    {"0.30000000000000003", false},  // likewise
    {"0.10000000000000001", false},  // 0.1 reads back from fewer digits
    {"0.2999999999999999889", false},  // 19 digits
    {"0.1000000000000000055511151231257827", false},
    {"0.5000000000000001", true},    // 16 digits: the double after 0.5
    {"0.50000000000000011", false},  // the same double, one digit too many
    {"0.000012345678901234567", false},  // below 2^-16: not decided, so no
    {"80002029558055400", false},    // printed as its exact digits ...392
    {"0", false}, {"-0", false},      // zero is formatted (JSON writes -0.0)
    {"0.0", false}, {"00", false}, {"01", false}, {"+1", false}, {".5", false}, {"5.", false},
    {"0.50", false}, {"1e5", false}, {"1E5", false}, {"nan", false}, {"inf", false},
    {"-", false}, {"", false}, {" 1", false}, {"1 ", false}, {"1,5", false}, {"--1", false},
};

// Its significant digits: from the first that is not zero.
std::size_t significant_digits(const std::string& text) {
    const std::size_t first = text.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    std::size_t digits = 0;
    for (std::size_t k = first; k < text.size(); ++k) digits += text[k] >= '0' && text[k] <= '9';
    return digits;
}

TEST(IsShortestForm, TableOfForms) {
    for (const form_case& c : forms) {
        const bool decided = c.shortest && (significant_digits(c.text) <= 15 ||
                                            zebprops_tool::decides_full_precision);
        EXPECT_EQ(is_shortest_form(c.text), decided) << c.text;
        double value = 0;
        EXPECT_EQ(read_shortest_form(c.text, value), decided) << c.text;
        if (decided) {
            EXPECT_EQ(shortest(read(c.text)), c.text);
            EXPECT_EQ(json_number(read(c.text)), c.text);
            expect_read_as_from_chars(c.text, read(c.text));
        }
    }
}

// Random plain decimals: a sign, 0 to 17 integer digits (some zeros among
// them), leading zeros after the point when the integer part is 0, and 0 to
// 17 fraction digits. Every yes must be exact, and many must be yes.
TEST(IsShortestForm, RandomDecimalsAreExactWhereSaidSo) {
    std::mt19937_64 random(1);
    int yes = 0;
    constexpr int cases = 300000;
    for (int i = 0; i < cases; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int integer_digits = static_cast<int>(random() % 18);
        const int fraction_digits = static_cast<int>(random() % 18);
        if (integer_digits == 0) {
            text += '0';
        } else {
            text += static_cast<char>('1' + random() % 9);
            for (int k = 1; k < integer_digits; ++k) {
                text += static_cast<char>('0' + (random() % 4 == 0 ? 0 : random() % 10));
            }
        }
        if (fraction_digits > 0) {
            text += '.';
            if (integer_digits == 0) text.append(random() % 8, '0');
            for (int k = 0; k < fraction_digits; ++k) text += static_cast<char>('0' + random() % 10);
        }
        if (!is_shortest_form(text)) continue;
        ++yes;
        ASSERT_EQ(shortest(read(text)), text);
        ASSERT_EQ(json_number(read(text)), text);
        expect_read_as_from_chars(text, read(text));
    }
    EXPECT_GT(yes, cases / 5);
}

// Doubles of every magnitude the shortcut decides, written as a program
// writes them (shortest(), 16 or 17 digits for most) and in texts around
// that: one unit more or less in the last digit, %.17g, one digit fewer.
// Every yes must be exact, and the shortest texts must mostly be yes.
TEST(IsShortestForm, FullPrecisionTextsAreExactWhereSaidSo) {
    std::mt19937_64 random(2);
    std::uniform_real_distribution<double> exponent(-4.7, 14.9);
    int written = 0, known = 0;
    for (int i = 0; i < 200000; ++i) {
        const double v = std::pow(10.0, exponent(random)) * (random() % 2 ? -1 : 1);
        const std::string text = shortest(v);
        if (text.find('e') != std::string::npos || text.find('.') == std::string::npos) continue;
        ++written;
        if (is_shortest_form(text)) ++known;
        char exact[40];
        std::snprintf(exact, sizeof exact, "%.17g", v);
        std::string fewer = text;
        fewer.pop_back();
        for (std::string other : {text, std::string(exact), fewer}) {
            for (int change : {0, -1, 1}) {
                std::string t = other;
                if (change && t.back() != '.' && !(t.back() == '0' && change < 0) &&
                    !(t.back() == '9' && change > 0)) {
                    t.back() = static_cast<char>(t.back() + change);
                }
                if (!is_shortest_form(t)) continue;
                ASSERT_EQ(shortest(read(t)), t) << "from " << text;
                expect_read_as_from_chars(t, read(t));
            }
        }
    }
    if (zebprops_tool::decides_full_precision) {
        EXPECT_GT(known, written * 9 / 10) << known << " of " << written;
    }
}

}  // namespace
