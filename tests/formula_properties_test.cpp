// Properties that hold exactly across inputs (scale invariance, linearity,
// prefix counts) and agreement with a plain long-double reference of each
// formula over a sweep of states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/calls.h"
#include "support/reference.h"

namespace zebprops_test {
namespace {

using zebprops_host::exported_name;
using zebprops_host::single_result_routines;

const std::vector<composition> compositions = {
    {0.25, 0.25, 0.25, 0.25}, {0.1, 0.2, 0.3, 0.4}, {1, 0, 0, 0},       {0, 0, 0, 1},
    {3, 1, 4, 1.5},           {0.7, -0.2, 0.3, 0.2}, {1e-300, 2e-300, 0, 5e-301},
};

std::vector<double> temperatures() {
    std::vector<double> t;
    for (double k = 200; k <= 600; k += 12.5) t.push_back(k);
    return t;
}

composition scaled(const composition& x, double factor) {
    return {x[0] * factor, x[1] * factor, x[2] * factor, x[3] * factor};
}

TEST(FormulaProperties, NormalisingRoutinesIgnoreThePowerOfTwoScale) {
    for (const composition& x : compositions) {
        for (double factor : {0x1p-40, 0.5, 2.0, 0x1p40}) {
            for (routine r : {routine::avmolw, routine::dmass}) {
                EXPECT_TRUE(same_value(call(r, 4, 300, scaled(x, factor)), call(r, 4, 300, x)))
                    << exported_name(r) << " scaled by " << factor;
            }
        }
    }
}

TEST(FormulaProperties, NormalisingRoutinesRescueOverflowingScales) {
    // Scales that overflow the sums still give the small-scale value.
    const composition x = {1, 2, 0.5, 0.25};
    for (double factor : {0x1p1018, 0x1p1020, 0x1p1022}) {
        for (routine r : {routine::avmolw, routine::dmass}) {
            EXPECT_TRUE(same_value(call(r, 4, 300, scaled(x, factor)), call(r, 4, 300, x)))
                << exported_name(r) << " scaled by " << factor;
        }
    }
}

TEST(FormulaProperties, DoublingTheEntriesDoublesEnthalpyAndViscosity) {
    for (const composition& x : compositions) {
        for (double t : temperatures()) {
            for (routine r : {routine::enth, routine::visc}) {
                EXPECT_TRUE(same_value(call(r, 4, t, scaled(x, 2.0)), 2.0 * call(r, 4, t, x)))
                    << exported_name(r) << " at " << t;
            }
        }
    }
}

TEST(FormulaProperties, ACountBelowFourUsesTheFirstComponentsOnly) {
    const double nan = std::nan("");
    for (routine r : single_result_routines) {
        for (std::int64_t n = 1; n <= 3; ++n) {
            composition full = {0.3, 0.5, 0.2, 0.1};
            composition prefix = full;
            for (std::int64_t k = n; k < 4; ++k) {
                full[k] = 0.0;
                prefix[k] = nan;  // must not be read
            }
            // With the rest zero a count of four gives the same value only for
            // the normalising routines; the others sum zero terms exactly too.
            EXPECT_TRUE(same_value(call(r, n, 320, prefix), call(r, 4, 320, full)))
                << exported_name(r) << " count " << n;
        }
    }
}

TEST(FormulaProperties, ViscosityFallsAsTemperatureRises) {
    for (const composition& x : compositions) {
        if (x[1] < 0) continue;  // needs entries that are not negative
        double previous = call(routine::visc, 4, 5.0, x);
        for (double t = 10; t <= 2000; t += 5) {
            const double now = call(routine::visc, 4, t, x);
            EXPECT_LT(now, previous) << "at " << t;
            previous = now;
        }
    }
}

// Each value within the rounding its formula allows of a long-double
// reference of it: a few units in the last place of the largest quantity
// summed. None of these states leaves binary64's range. The reference's own
// bound is held together with a fixed one per routine (four units of the
// largest term these states sum), so neither can loosen the other.
long double fixed_bound(routine r, const composition& x) {
    long double largest_entry = 0;
    for (double v : x) {
        largest_entry = std::max(largest_entry, std::fabs(static_cast<long double>(v)));
    }
    switch (r) {
        case routine::enth: return largest_entry * 0.4L * 300 * 4e-15L;
        case routine::visc: return largest_entry * 0.01L * 4e-15L;
        default: return 1000 * 4e-15L;
    }
}

TEST(FormulaProperties, AgreesWithAPlainReference) {
    for (const composition& x : compositions) {
        for (double t : temperatures()) {
            for (routine r : single_result_routines) {
                const reference_value want = reference(r, t, x.data(), 4);
                ASSERT_FALSE(want.ill_conditioned || want.may_overflow)
                    << exported_name(r) << " at " << t;
                const long double got = call(r, 4, t, x);
                const long double bound = std::min(2 * want.error, fixed_bound(r, x));
                EXPECT_LE(std::fabs(got - want.value), bound)
                    << exported_name(r) << " at " << t << ": " << describe(call(r, 4, t, x))
                    << ", reference " << static_cast<double>(want.value) << " within "
                    << static_cast<double>(bound);
            }
        }
    }
}

}  // namespace
}  // namespace zebprops_test
