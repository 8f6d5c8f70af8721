// Properties that hold exactly across inputs (scale invariance, linearity,
// prefix counts) and agreement with a plain long-double reference of each
// formula over a sweep of states.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/calls.h"

namespace zebprops_test {
namespace {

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
                    << name_of(r) << " scaled by " << factor;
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
                << name_of(r) << " scaled by " << factor;
        }
    }
}

TEST(FormulaProperties, DoublingTheEntriesDoublesEnthalpyAndViscosity) {
    for (const composition& x : compositions) {
        for (double t : temperatures()) {
            for (routine r : {routine::enth, routine::visc}) {
                EXPECT_TRUE(same_value(call(r, 4, t, scaled(x, 2.0)), 2.0 * call(r, 4, t, x)))
                    << name_of(r) << " at " << t;
            }
        }
    }
}

TEST(FormulaProperties, ACountBelowFourUsesTheFirstComponentsOnly) {
    const double nan = std::nan("");
    for (routine r : {routine::avmolw, routine::dmass, routine::enth, routine::visc}) {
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
                << name_of(r) << " count " << n;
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

// Plain references in long double, written straight from the formulas. They
// widen float figures and binary64 inputs on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdouble-promotion"
constexpr long double molwt[4] = {106.168f, 120.195f, 106.168f, 106.168f};
constexpr long double density[4] = {867, 862, 864, 861};
constexpr long double cp[4][4] = {{-43.099f, 0.7071L, -0.000481L, 1.3e-07L},
                                  {-39.364f, 0.7841L, -0.0005087L, 1.291e-07L},
                                  {-29.165f, 0.6296L, -0.0003747L, 8.478e-08L},
                                  {-25.091f, 0.6041L, -0.000373L, 6.82e-08L}};
constexpr long double visc_b[4] = {472.82f, 517.17f, 453.42f, 475.16f};
constexpr long double visc_t0[4] = {264.22f, 276.22f, 257.18f, 261.4f};

long double reference(routine r, long double t, const composition& x) {
    long double total = 0, mass = 0, result = 0;
    for (int k = 0; k < 4; ++k) {
        total += x[k];
        mass += x[k] * molwt[k];
    }
    for (int k = 0; k < 4; ++k) {
        switch (r) {
            case routine::avmolw: result += x[k] / total * molwt[k]; break;
            case routine::dmass: result += x[k] * molwt[k] / mass * density[k]; break;
            case routine::enth:
                result += x[k] * (t - 273.15f) * 0.001L *
                          (cp[k][0] + cp[k][1] * t + cp[k][2] * t * t + cp[k][3] * t * t * t);
                break;
            case routine::visc:
                result += x[k] * std::pow(10.0L, visc_b[k] * (1 / t - 1 / visc_t0[k])) * 0.001L;
                break;
        }
    }
    return result;
}

TEST(FormulaProperties, AgreesWithAPlainReference) {
    for (const composition& x : compositions) {
        long double largest_entry = 0;
        for (double v : x) largest_entry = std::max(largest_entry, std::fabs((long double)v));
        for (double t : temperatures()) {
            for (routine r : {routine::avmolw, routine::dmass, routine::enth, routine::visc}) {
                const long double want = reference(r, t, x);
                // A few units in the last place of the largest term summed.
                long double scale = std::fabs(want);
                if (r == routine::enth) scale = largest_entry * 0.4L * 300;
                if (r == routine::visc) scale = largest_entry * 0.01L;
                if (r == routine::avmolw || r == routine::dmass) scale = 1000;
                EXPECT_NEAR((long double)call(r, 4, t, x), want, scale * 4e-15L)
                    << name_of(r) << " at " << t;
            }
        }
    }
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace zebprops_test
