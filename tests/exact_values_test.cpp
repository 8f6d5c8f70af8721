// Exact results, bit for bit (NaN as a class), for the cases whose values
// follow from the formulas without rounding questions, the degenerate
// counts, the special values and the rescue of overflowing compositions.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "support/calls.h"
#include "support/figures.h"

namespace zebprops_test {
namespace {

// As an input this is also a trap: a routine that reads an entry beyond the count, or a
// temperature it has no use for, returns NaN instead of the expected number.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double big = std::numeric_limits<double>::max();
// A weight multiplied by this is rounded to a whole multiple of it and loses its fraction. The
// subnormal rows therefore need the entries divided or scaled up first: tiny / (tiny + tiny) is
// exactly 0.5.
constexpr double tiny = std::numeric_limits<double>::denorm_min();

using figures::t_ref;

constexpr double m1 = figures::molwt[0];
constexpr double m2 = figures::molwt[1];
// Equal entries give the fraction 0.5 exactly, as 3 / 6 does, and halving is exact here, so 0.5 *
// m1 + 0.5 * m2 has the same bits as this expression.
constexpr double mean_m12 = (m1 + m2) / 2;
// Mass-fraction mean of components 1 and 2 in equal moles.
constexpr double rho_11 =
    (m1 / (m1 + m2)) * figures::density[0] + (m2 / (m1 + m2)) * figures::density[1];
// At T = T0 the exponent B (1/T - 1/T0) is exactly 0 whatever B is, so the power is 1 and the
// result is 0.001 with no rounding from pow.
constexpr double visc_t0_1 = figures::visc_t0[0];
constexpr double visc_t0_2 = figures::visc_t0[1];

struct exact_case {
    const char* what;
    routine r;
    std::int64_t ncomp;
    double temperature;
    composition x;
    double expected;
};

// googletest finds this through the argument's namespace; without it a failing case would be
// printed as raw bytes. The routine's name is needed because descriptions such as "no components"
// recur.
std::ostream& operator<<(std::ostream& out, const exact_case& c) {
    return out << zebprops_host::exported_name(c.r) << ": " << c.what;
}

// Zeros and infinities decide the degenerate rows. A zero total makes avmolw NaN, while dmass
// gives 0.0 for zero mass: {m2, -m1} yields m2 * m1 and -(m1 * m2), which cancel exactly. In enth
// and visc an infinite term times a zero entry is NaN, so a single zero entry turns inf into NaN.
// In visc, T = -0 has the reciprocal -inf and 10^-inf is 0, while +0 leads to inf. A count of zero
// gives 0.0 even with NaN entries.
const std::vector<exact_case> exact_cases = {
    // Average molecular weight: normalised by the entries' own total.
    {"no components", routine::avmolw, 0, nan, {nan, nan, nan, nan}, 0.0},
    {"negative count", routine::avmolw, -3, nan, {nan, nan, nan, nan}, 0.0},
    {"pure component 2", routine::avmolw, 4, nan, {0, 1, 0, 0}, m2},
    {"pure component 2, other scale", routine::avmolw, 4, nan, {0, 5, 0, 0}, m2},
    {"pure component 1", routine::avmolw, 4, nan, {1, 0, 0, 0}, m1},
    {"equal parts of 1 and 2", routine::avmolw, 4, nan, {1, 1, 0, 0}, mean_m12},
    {"count 2 reads two entries", routine::avmolw, 2, nan, {3, 3, nan, inf}, mean_m12},
    {"count 1", routine::avmolw, 1, nan, {7, nan, nan, nan}, m1},
    {"all zero", routine::avmolw, 4, nan, {0, 0, 0, 0}, nan},
    {"entries cancelling", routine::avmolw, 4, nan, {1, -1, 0, 0}, nan},
    {"negative zero entry", routine::avmolw, 4, nan, {-0.0, 1, 0, 0}, m2},
    {"subnormal entry alone", routine::avmolw, 4, nan, {tiny, 0, 0, 0}, m1},
    {"subnormal equal parts", routine::avmolw, 4, nan, {tiny, tiny, 0, 0}, mean_m12},
    {"NaN entry", routine::avmolw, 4, nan, {nan, 1, 0, 0}, nan},
    {"infinite entry", routine::avmolw, 4, nan, {inf, 0, 0, 0}, nan},
    {"infinite entry among huge ones", routine::avmolw, 4, nan, {1e308, inf, 0, 0}, nan},
    {"opposite infinities", routine::avmolw, 4, nan, {inf, -inf, 0, 0}, nan},
    // Finite entries whose total overflows give what a smaller scale gives.
    {"total overflows", routine::avmolw, 4, nan, {1e308, 1e308, 0, 0}, mean_m12},
    {"largest entries", routine::avmolw, 2, nan, {big, big, 0, 0}, mean_m12},
    {"largest negative entries", routine::avmolw, 2, nan, {-big, -big, 0, 0}, mean_m12},
    {"count above four", routine::avmolw, 5, nan, {1, 0, 0, 0}, nan},

    // Mass density: mass-fraction-weighted mean of the component densities.
    {"no components", routine::dmass, 0, nan, {nan, nan, nan, nan}, 0.0},
    {"pure component 2", routine::dmass, 4, 300, {0, 1, 0, 0}, figures::density[1]},
    {"pure component 2, other scale", routine::dmass, 4, 300, {0, 3, 0, 0}, figures::density[1]},
    {"pure component 1", routine::dmass, 4, 300, {1, 0, 0, 0}, figures::density[0]},
    {"pure component 3", routine::dmass, 4, 300, {0, 0, 2, 0}, figures::density[2]},
    {"pure component 4", routine::dmass, 4, 300, {0, 0, 0, 2}, figures::density[3]},
    {"equal moles of 1 and 2", routine::dmass, 4, 300, {1, 1, 0, 0}, rho_11},
    {"count 2 reads two entries", routine::dmass, 2, 300, {1, 1, nan, nan}, rho_11},
    {"temperature is not read", routine::dmass, 4, nan, {1, 1, 0, 0}, rho_11},
    {"all zero", routine::dmass, 4, 300, {0, 0, 0, 0}, 0.0},
    {"negative zero sum", routine::dmass, 4, 300, {-0.0, -0.0, -0.0, -0.0}, 0.0},
    {"masses cancelling exactly", routine::dmass, 4, 300, {m2, -m1, 0, 0}, 0.0},
    {"NaN entry", routine::dmass, 4, 300, {nan, 1, 0, 0}, nan},
    {"infinite entry", routine::dmass, 4, 300, {inf, 0, 0, 0}, nan},
    {"infinite entry among huge ones", routine::dmass, 4, 300, {1e307, -inf, 0, 0}, nan},
    // Finite entries whose masses overflow give what a smaller scale gives.
    {"product overflows", routine::dmass, 4, 300, {1e307, 0, 0, 0}, figures::density[0]},
    {"largest power-of-two entries", routine::dmass, 2, 300, {0x1p1023, 0x1p1023, 0, 0}, rho_11},
    {"count above four", routine::dmass, 5, 300, {1, 0, 0, 0}, nan},

    // Enthalpy from t_ref, not normalised.
    {"no components", routine::enth, 0, nan, {nan, nan, nan, nan}, 0.0},
    {"at t_ref", routine::enth, 4, t_ref, {1, 2, 3, 4}, 0.0},
    {"all zero", routine::enth, 4, 350, {0, 0, 0, 0}, 0.0},
    {"NaN temperature", routine::enth, 4, nan, {1, 0, 0, 0}, nan},
    {"infinite temperature, one component", routine::enth, 1, inf, {1, 0, 0, 0}, inf},
    {"infinite temperature meets a zero entry", routine::enth, 2, inf, {1, 0, 0, 0}, nan},
    {"polynomial overflow, one component", routine::enth, 1, 1e110, {1, 0, 0, 0}, inf},
    {"polynomial overflow meets a zero entry", routine::enth, 2, 1e110, {1, 0, 0, 0}, nan},
    {"count above four", routine::enth, 5, 300, {1, 0, 0, 0}, nan},

    // Viscosity: sum of 10^(B (1/T - 1/T0)), times 0.001.
    {"no components", routine::visc, 0, nan, {nan, nan, nan, nan}, 0.0},
    {"component 1 at its T0", routine::visc, 4, visc_t0_1, {1, 0, 0, 0}, 0.001},
    {"component 2 at its T0", routine::visc, 4, visc_t0_2, {0, 1, 0, 0}, 0.001},
    {"count 1 at T0", routine::visc, 1, visc_t0_1, {1, nan, nan, nan}, 0.001},
    {"all zero", routine::visc, 4, 300, {0, 0, 0, 0}, 0.0},
    {"all zero just above overflow", routine::visc, 4, 1.7, {0, 0, 0, 0}, 0.0},
    {"overflow meets a zero entry", routine::visc, 4, 1.5, {1, 0, 1, 1}, nan},
    {"overflow, all entries positive", routine::visc, 4, 1.0, {1, 1, 1, 1}, inf},
    {"temperature +0, entries positive", routine::visc, 4, 0.0, {1, 2, 3, 4}, inf},
    {"temperature +0 meets a zero entry", routine::visc, 4, 0.0, {1, 0, 3, 4}, nan},
    {"temperature -0", routine::visc, 4, -0.0, {1, 2, 3, 4}, 0.0},
    {"NaN temperature", routine::visc, 4, nan, {1, 0, 0, 0}, nan},
    {"count above four", routine::visc, 5, 300, {1, 0, 0, 0}, nan},
};

class ExactValues : public testing::TestWithParam<exact_case> {};

TEST_P(ExactValues, MatchBitForBit) {
    const exact_case& c = GetParam();
    const double got = call(c.r, c.ncomp, c.temperature, c.x);
    // EXPECT_EQ would reject NaN against NaN and accept -0.0 for 0.0, so the rows that expect a
    // zero would not pin its sign.
    EXPECT_TRUE(same_value(got, c.expected))
        << "got " << describe(got) << ", expected " << describe(c.expected);
}

// The prefix puts these cases in the suite AllRoutines/ExactValues. With an empty prefix they
// would share the name ExactValues with the plain tests below but use another fixture class, which
// googletest reports as a failure.
INSTANTIATE_TEST_SUITE_P(AllRoutines, ExactValues, testing::ValuesIn(exact_cases));

TEST(ExactValues, MolecularWeightsAreTheOnesTheOtherRoutinesUse) {
    double out[4] = {};
    // The count and the result position go by address. Positions start at 1, so component k + 1
    // lands in out[k] and a count of 4 fills the array exactly.
    const std::int64_t n = 4, at = 1;
    library().molwts(nullptr, nullptr, out, &n, nullptr, &at, nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(bits_of(out[k]), bits_of(figures::molwt[k])) << "component " << k + 1;
        composition pure{0, 0, 0, 0};
        // A lone entry of 1 has the fraction 1, so the average is that component's weight without
        // rounding and its bits can be compared.
        pure[k] = 1;
        EXPECT_EQ(bits_of(call(routine::avmolw, 4, 300, pure)), bits_of(out[k]));
    }
}

TEST(ExactValues, TemperatureNearestTo27315IsNotTheReference) {
    // Enthalpy is exactly 0.0 at t_ref, so the small positive h below can appear only if the two
    // temperatures differ.
    ASSERT_NE(273.15, t_ref);
    const double h = call(routine::enth, 4, 273.15, {1, 0, 0, 0});
    EXPECT_GT(h, 0.0);
    EXPECT_LT(h, 1e-6);
}

TEST(ExactValues, DensityIsNotTheVolumeAdditiveRule) {
    const double w1 = m1 / (m1 + m2), w2 = m2 / (m1 + m2);
    // For unequal densities the weighted mean exceeds the weighted harmonic mean, which is what
    // adding volumes gives. With equal mass fractions and densities 1 and 3 they are 2 and 1.5.
    EXPECT_GT(call(routine::dmass, 4, 300, {1, 1, 0, 0}),
              1 / (w1 / figures::density[0] + w2 / figures::density[1]));
}

}  // namespace
}  // namespace zebprops_test
