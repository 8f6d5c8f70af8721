#include "doubling.h"

#include <cfloat>
#include <cmath>

#include "support/figures.h"

namespace zebprops_fuzz {
namespace {

using real = long double;
using zebprops_host::routine;
using zebprops_test::figures::cp;
using zebprops_test::figures::t_ref;
using zebprops_test::figures::visc_b;
using zebprops_test::figures::visc_t0;

// Magnitudes at which doubling a term may change how it rounds or overflows.
bool term_doubles_exactly(real term) {
    const real a = std::fabs(term);
    return a >= 8 * static_cast<real>(DBL_MIN) && a <= DBL_MAX / 8.0L;
}

bool enthalpy_doubles_exactly(double t, const double* x, std::int64_t n) {
    if (!std::isfinite(t)) return true;  // NaN or infinities throughout, alike
    const double d = (t - t_ref) * zebprops_test::figures::enth_scale;
    real magnitude = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        if (std::isnan(x[k])) continue;
        if (std::fabs(x[k]) > DBL_MAX / 2) return false;
        const double xd = x[k] * d;
        if (x[k] == 0 || d == 0) continue;  // an exact zero either way
        if (std::isinf(xd)) continue;       // overflows either way
        if (std::fabs(xd) < 2 * DBL_MIN || std::fabs(xd) > DBL_MAX / 4) return false;
        const real c = ((cp[k][3] * static_cast<real>(t) + cp[k][2]) * t + cp[k][1]) * t + cp[k][0];
        if (!term_doubles_exactly(xd * c)) return false;
        magnitude += std::fabs(xd * c);
    }
    return magnitude <= DBL_MAX / 16.0L;
}

bool viscosity_doubles_exactly(double t, const double* x, std::int64_t n, double once) {
    const double r = 1.0 / t;
    real magnitude = 0;
    bool all_terms_zero = true;
    for (std::int64_t k = 0; k < n; ++k) {
        if (std::isnan(x[k])) continue;
        if (std::fabs(x[k]) > DBL_MAX / 2) return false;
        const double e = (r - 1.0 / visc_t0[k]) * visc_b[k];
        if (std::isnan(e)) continue;
        const real mu = std::pow(10.0L, static_cast<real>(e));
        if (std::isinf(mu) || mu == 0) {
            all_terms_zero = all_terms_zero && mu == 0;
            continue;  // binary64's pow meets the same infinity or zero
        }
        if (mu > DBL_MAX / 8.0L) return false;
        if (x[k] == 0) continue;
        if (!term_doubles_exactly(x[k] * mu)) return false;
        magnitude += std::fabs(x[k] * mu);
        all_terms_zero = false;
    }
    if (magnitude > DBL_MAX / 16.0L) return false;
    // The last step scales the sum by 0.001, which rounds differently where
    // the value lands among the subnormals.
    return all_terms_zero || !std::isfinite(once) || std::fabs(once) >= 4 * DBL_MIN;
}

}  // namespace

bool doubling_stays_exact(routine which, double t, const double* x, std::int64_t n,
                          double once) {
    if (which == routine::enth) return enthalpy_doubles_exactly(t, x, n);
    if (which == routine::visc) return viscosity_doubles_exactly(t, x, n, once);
    return false;
}

}  // namespace zebprops_fuzz
