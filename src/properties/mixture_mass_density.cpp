#include "../frame/component_data.h"
#include "all_finite.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

// Mass-fraction-weighted mean of the component densities (not the
// volume-additive rule). The products x_k M_k are formed once and kept, so
// each mass fraction divides exactly the product that entered the sum.
double mass_weighted_density(const double* x, std::int64_t n, bool* sum_finite) {
    double mass[max_components];
    mass[0] = x[0] * component_data[0].molwt;
    double s = mass[0];
    for (std::int64_t k = 1; k < n; ++k) {
        mass[k] = x[k] * component_data[k].molwt;
        s += mass[k];
    }
    *sum_finite = std::isfinite(s);
    // No mass at all (zero entries, or masses cancelling exactly): every
    // fraction is zero. A NaN s is not zero and takes the division below.
    if (s == 0.0) return 0.0;

    double density = (mass[0] / s) * component_data[0].density;
    for (std::int64_t k = 1; k < n; ++k) density += (mass[k] / s) * component_data[k].density;
    return density;
}

// Every molecular weight is below 2^7, so four entries of at most
// DBL_MAX / 2^9 give products and a sum that stay finite.
constexpr double overflow_rescale = 0x1p-9;

}  // namespace

void mixture_mass_density(const double* /*temperature*/, const double* /*second_state*/,
                          const double* composition, const std::int64_t* ncomp,
                          double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    bool sum_finite = true;
    const double density = mass_weighted_density(composition, n, &sum_finite);
    if (sum_finite || !all_finite(composition, n)) {
        *result = density;
        return;
    }

    // Finite entries whose masses overflowed: rescale exactly by a power of
    // two, which leaves every mass fraction as in a smaller scale.
    double scaled[max_components];
    for (std::int64_t k = 0; k < n; ++k) scaled[k] = composition[k] * overflow_rescale;
    *result = mass_weighted_density(scaled, n, &sum_finite);
}

}  // namespace zebprops
