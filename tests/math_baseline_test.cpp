// The library binds pow to glibc's baseline version so that it loads on old
// systems. That binding must not change a single result: the baseline and
// the current pow must agree bit for bit, and the viscosity the library
// returns must be exactly the one the current pow gives.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "support/calls.h"
#include "support/figures.h"

namespace zebprops_test {
namespace {

using pow_fn = double (*)(double, double);

// The version the library binds pow to (cmake/pow_baseline.cmake).
constexpr const char* baseline_version = ZEBPROPS_POW_BASELINE;

struct pow_versions {
    pow_fn baseline = nullptr;
    pow_fn current = nullptr;
};

pow_versions resolve_pow() {
    void* libm = dlopen("libm.so.6", RTLD_NOW);
    pow_versions v;
    if (!libm) return v;
    v.baseline = reinterpret_cast<pow_fn>(dlvsym(libm, "pow", baseline_version));
    v.current = reinterpret_cast<pow_fn>(dlvsym(libm, "pow", "GLIBC_2.29"));
    return v;
}

TEST(MathBaseline, BaselinePowGivesTheSameBitsAsTheCurrentOne) {
    const pow_versions v = resolve_pow();
    ASSERT_NE(v.baseline, nullptr);
    if (v.current == nullptr) GTEST_SKIP() << "this glibc has no GLIBC_2.29 pow";
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> exponent(-330.0, 330.0);
    for (int i = 0; i < 200000; ++i) {
        const double e = (i % 2) ? exponent(random) : exponent(random) * 1e-3;
        ASSERT_EQ(bits_of(v.baseline(10.0, e)), bits_of(v.current(10.0, e))) << "10^" << e;
    }
}

TEST(MathBaseline, ViscosityIsExactlyWhatTheCurrentPowGives) {
    const pow_versions v = resolve_pow();
    if (v.current == nullptr) GTEST_SKIP() << "this glibc has no GLIBC_2.29 pow";
    using figures::visc_b;
    using figures::visc_t0;
    const composition x = {0.4, 0.3, 0.2, 0.1};
    for (double t = 2.0; t <= 2000.0; t += 0.75) {
        const double r = 1.0 / t;
        double s = 0;
        for (int k = 0; k < 4; ++k) {
            s += x[k] * v.current(figures::visc_base, (r - 1.0 / visc_t0[k]) * visc_b[k]);
        }
        ASSERT_EQ(bits_of(call(routine::visc, 4, t, x)), bits_of(s * figures::visc_scale))
            << "at " << t;
    }
}

}  // namespace
}  // namespace zebprops_test
