#include "support/reference.h"

#include <cfloat>
#include <cmath>

#include "support/figures.h"

namespace zebprops_test {
namespace {

using real = long double;
using figures::cp;
using figures::density;
using figures::molwt;
using figures::t_ref;
using figures::visc_b;
using figures::visc_t0;

// Rounding of one binary64 operation, plus that of long double itself.
constexpr real eps = 0x1p-53L + 0x1p-62L;
// Absolute error of a result that lands among the subnormals.
constexpr real tiny = 0x1p-1074L;
// Beyond this a binary64 intermediate may overflow.
constexpr real overflow_limit = DBL_MAX / 4.0L;

struct bounded {
    real v = 0;
    real e = 0;
};

bool certain_sign(const bounded& a) { return a.e == 0 || std::fabs(a.v) > a.e; }

class evaluator {
public:
    // A routine that rescues sums that overflow passes overflow_rescued.
    reference_value result(const bounded& a, bool overflow_rescued = false) const {
        return {a.v, a.e, may_overflow_ && !overflow_rescued, ill_conditioned_};
    }

    static bounded exact(double x) { return {x, 0}; }

    bounded mul(const bounded& a, const bounded& b) {
        const real v = a.v * b.v;
        if (!std::isfinite(v)) {
            // An infinity carries its sign from both factors.
            if (!certain_sign(a) || !certain_sign(b)) ill_conditioned_ = true;
            return {v, 0};
        }
        // A product with an exact zero is an exact zero.
        if ((a.v == 0 && a.e == 0) || (b.v == 0 && b.e == 0)) return {v, 0};
        return watch({v, std::fabs(a.v) * b.e + std::fabs(b.v) * a.e + a.e * b.e +
                             eps * std::fabs(v) + tiny});
    }

    bounded div(const bounded& a, const bounded& b) {
        const real v = a.v / b.v;
        if (b.e > 0 && b.e > std::fabs(b.v) * 0x1p-10L) ill_conditioned_ = true;
        if (!std::isfinite(v) || !std::isfinite(b.v)) return {v, 0};
        return watch({v, (a.e + std::fabs(v) * b.e) / (std::fabs(b.v) - b.e) +
                             eps * std::fabs(v) + tiny});
    }

    // A sum of n terms accumulated in any order.
    bounded sum(const bounded* terms, std::int64_t n) {
        bounded s{0, 0};
        real magnitude = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            s.v += terms[k].v;
            s.e += terms[k].e;
            magnitude += std::fabs(terms[k].v) + terms[k].e;
        }
        if (!std::isfinite(s.v)) return {s.v, 0};
        if (magnitude > overflow_limit) may_overflow_ = true;
        s.e += static_cast<real>(n - 1) * eps * magnitude;
        return s;
    }

    // 10^e by a pow correct to within one ulp.
    bounded pow10(double e) {
        const real v = std::pow(static_cast<real>(figures::visc_base), static_cast<real>(e));
        if (!std::isfinite(v) || v == 0) return {v, 0};
        return watch({v, 2 * eps * v + tiny});
    }

    // Any form of the cubic: each form's error stays within a few units of
    // the largest monomial.
    bounded cubic(const double* a, double t) {
        const real x = t;
        const real v = ((a[3] * x + a[2]) * x + a[1]) * x + a[0];
        if (!std::isfinite(v)) return {v, 0};
        const real ax = std::fabs(x);
        const real largest = std::fabs(a[0]) + std::fabs(a[1]) * ax + std::fabs(a[2]) * ax * ax +
                             std::fabs(a[3]) * ax * ax * ax;
        // A power form forms t^3 on its own.
        if (largest > overflow_limit || ax * ax * ax > overflow_limit) may_overflow_ = true;
        return {v, 8 * eps * largest + 4 * tiny};
    }

private:
    bounded watch(const bounded& a) {
        if (std::fabs(a.v) + a.e > overflow_limit) may_overflow_ = true;
        return a;
    }

    bool may_overflow_ = false;
    bool ill_conditioned_ = false;
};

reference_value average_molecular_weight(const double* x, std::int64_t n) {
    evaluator ev;
    bounded entries[4], terms[4];
    for (std::int64_t k = 0; k < n; ++k) entries[k] = evaluator::exact(x[k]);
    const bounded total = ev.sum(entries, n);
    for (std::int64_t k = 0; k < n; ++k) {
        terms[k] = ev.mul(ev.div(entries[k], total), evaluator::exact(molwt[k]));
    }
    // Finite entries whose total overflows are rescued by an exact power-of-two
    // rescale, and a well-conditioned average cannot overflow.
    return ev.result(ev.sum(terms, n), true);
}

reference_value mass_density(const double* x, std::int64_t n) {
    evaluator ev;
    bounded mass[4], terms[4];
    for (std::int64_t k = 0; k < n; ++k) {
        mass[k] = ev.mul(evaluator::exact(x[k]), evaluator::exact(molwt[k]));
    }
    const bounded s = ev.sum(mass, n);
    if (s.v == 0 && s.e == 0) return {0, 0, false, false};  // no mass at all
    for (std::int64_t k = 0; k < n; ++k) {
        terms[k] = ev.mul(ev.div(mass[k], s), evaluator::exact(density[k]));
    }
    // Masses that overflow are rescued as for the average molecular weight.
    return ev.result(ev.sum(terms, n), true);
}

reference_value enthalpy(double t, const double* x, std::int64_t n) {
    evaluator ev;
    const double d = (t - t_ref) * figures::enth_scale;
    bounded terms[4];
    for (std::int64_t k = 0; k < n; ++k) {
        terms[k] = ev.mul(evaluator::exact(x[k] * d), ev.cubic(cp[k], t));
    }
    return ev.result(ev.sum(terms, n));
}

reference_value viscosity(double t, const double* x, std::int64_t n) {
    evaluator ev;
    const double r = 1.0 / t;
    bounded terms[4];
    for (std::int64_t k = 0; k < n; ++k) {
        const double e = (r - 1.0 / visc_t0[k]) * visc_b[k];
        terms[k] = ev.mul(evaluator::exact(x[k]), ev.pow10(e));
    }
    return ev.result(ev.mul(ev.sum(terms, n), evaluator::exact(figures::visc_scale)));
}

}  // namespace

reference_value reference(routine which, double t, const double* x, std::int64_t n) {
    switch (which) {
        case routine::avmolw: return average_molecular_weight(x, n);
        case routine::dmass: return mass_density(x, n);
        case routine::enth: return enthalpy(t, x, n);
        case routine::visc: return viscosity(t, x, n);
        case routine::molwts: break;
    }
    return {};
}

}  // namespace zebprops_test
