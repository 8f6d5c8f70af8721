// mixture_mass_density: the kernel of QV72NL_ZEBDMASS.
//
// Formula
//     rho = sum_k w_k * rho_k,   w_k = (x_k * M_k) / s,   s = sum_k x_k * M_k
//   the mean of the component densities rho_k weighted by mass fractions,
//   k = 1 .. n; not the volume-additive 1 / sum_k (w_k / rho_k).
//
// Order of operations
//   Each mass m_k = x_k * M_k is formed once and kept; s sums the masses k
//   ascending. Each fraction divides that same product by s (product first,
//   then the division), and the terms w_k * rho_k are summed k ascending,
//   starting from the first. Dividing the kept products makes a pure
//   component's fraction exactly s / s = 1.
//
// Special cases
//   n <= 0              0.0; no entry is read.
//   n > 4               quiet NaN; no entry is read (outside the contract).
//   s = +0 or -0        0.0: no mass, so every fraction is zero. This covers
//                       an all-zero composition and masses that cancel
//                       exactly; the average molecular weight has no such
//                       guard.
//   s NaN               not zero, so it takes the division: NaN.
//   s not finite        (a mass or s overflowed) the entries are scaled by
//                       2^-9 and the formula is run again. Every M_k is
//                       below 2^7, so each scaled finite mass is at most
//                       DBL_MAX / 4 and four of them sum to no more than
//                       DBL_MAX; a power of two scales every normal entry
//                       exactly, so the fractions are those of the same
//                       composition in a smaller scale.
//   an entry NaN/+-inf  NaN (an infinite mass over an infinite or NaN s), on
//                       the first pass and on the scaled one alike, so the
//                       rescue needs no test of the entries.
//   The temperature is not read: +-0, huge or NaN, it has no influence.
//
// Exact cases
//   one nonzero entry x_k, in any finite scale   rho_k (867, 862, 864, 861)
//   s = 0                                        0.0
//
// Accuracy
//   Otherwise within a few ulps of the largest term |w_k| * rho_k. With
//   entries of one sign every fraction lies in [0, 1], so that is a few
//   ulps of 867.

#include <cmath>

#include "../frame/component_data.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

double mass_weighted_density(const double* x, std::int64_t n, bool* sum_finite) {
    double mass[max_components];
    mass[0] = x[0] * component_data[0].molwt;
    double s = mass[0];
    for (std::int64_t k = 1; k < n; ++k) {
        mass[k] = x[k] * component_data[k].molwt;
        s += mass[k];
    }
    *sum_finite = std::isfinite(s);
    if (s == 0.0) return 0.0;

    double density = (mass[0] / s) * component_data[0].density;
    for (std::int64_t k = 1; k < n; ++k) density += (mass[k] / s) * component_data[k].density;
    return density;
}

constexpr double overflow_rescale = 0x1p-9;

}  // namespace

void mixture_mass_density(const double* /*temperature*/, const double* /*second_state*/,
                          const double* composition, const std::int64_t* ncomp,
                          double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    bool sum_finite = true;
    const double density = mass_weighted_density(composition, n, &sum_finite);
    if (sum_finite) {
        *result = density;
        return;
    }

    double scaled[max_components];
    for (std::int64_t k = 0; k < n; ++k) scaled[k] = composition[k] * overflow_rescale;
    *result = mass_weighted_density(scaled, n, &sum_finite);
}

}  // namespace zebprops
