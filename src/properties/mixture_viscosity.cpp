// mixture_viscosity: the kernel of QV72NL_ZEBVISC.
//
// Formula
//     eta = (sum_k x_k * mu_k) * 0.001,   mu_k = 10^e_k,
//     e_k = (1/T - 1/T0_k) * B_k,   k = 1 .. n
//   log10 mu_k = B_k (1/T - 1/T0_k): every B_k is positive, so mu_k is 1 at
//   T0_k, above 1 below it and below 1 above it. Mixing is linear in the
//   component values, and the composition is not normalised.
//
// Order of operations
//   r = 1/T by a division; 1/T0_k by a division as well, done at compile
//   time (the same correctly rounded quotient). The difference r - 1/T0_k
//   first, then the product with B_k; mu_k = pow(10, e_k), the math
//   library's pow; the terms x_k * mu_k summed k ascending, starting from
//   the first; the scaling by 0.001 last. Every component takes part, a
//   zero entry too, as in the enthalpy.
//
// Special cases
//   n <= 0            0.0; neither T nor the composition is read.
//   n > 4             quiet NaN; nothing is read (outside the contract).
//   T = +0            r = +inf, every mu_k = +inf: +inf with every entry
//                     positive, NaN with a zero entry (0 * inf).
//   0 < T < 1.67 K    pow overflows to +inf for component 2, below 1.46 K
//                     for all four; an infinite mu_k meeting a zero entry
//                     gives NaN, as at +0. errno and the floating-point
//                     flags are left as pow leaves them.
//   T = -0            r = -inf, every mu_k = 0: a zero (-0 when every entry
//                     is negative).
//   T < 0             the same formula; mu_k underflows to 0 as T nears -0.
//   T huge or +-inf   r is zero or nearly: mu_k = 10^(-B_k/T0_k), between
//                     0.013 and 0.018, finite.
//   T NaN, an entry NaN  NaN.
//   The sum of the entries is never formed, so a zero sum is no special case:
//   an all-zero composition gives 0 wherever every mu_k is finite, that is
//   above 1.67 K.
//
// Exact cases
//   x_k = 1 alone at T = T0_k   0.001 (the binary64 nearest): e_k is exactly
//                               0, pow(10, 0) is exactly 1, the other terms
//                               exactly 0.
//   all-zero composition, T above 1.67 K   0.
//
// Accuracy
//   Not correctly rounded. e_k carries a few roundings of |B_k * r|, which
//   pow turns into a relative error of ln(10) times that in mu_k: a few
//   ulps at ordinary temperatures, where |B_k * r| is about 2, and more in
//   proportion at low ones. The sum is then within a few ulps of its
//   largest term. glibc's pow is within an ulp; on Windows the system C
//   runtime's pow may differ from it in the last places.

#include <cmath>

#include "../frame/component_data.h"
#include "../frame/math_baseline.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

// 1 / T0_k, each formed by a binary64 division. Evaluating it at compile
// time gives the same correctly rounded quotient as at run time and keeps
// four divisions off every call.
struct reciprocal_t0_table {
    double value[max_components];
};

constexpr reciprocal_t0_table reciprocal_t0 = [] {
    reciprocal_t0_table table{};
    for (std::int64_t k = 0; k < max_components; ++k) {
        table.value[k] = 1.0 / component_data[k].visc_t0;
    }
    return table;
}();

double component_viscosity(std::int64_t k, double reciprocal_t) {
    const double e = (reciprocal_t - reciprocal_t0.value[k]) * component_data[k].visc_b;
    return std::pow(visc_base, e);
}

}  // namespace

// log10(mu_k) = B_k (1/T - 1/T0_k); the mixture is the composition-weighted
// sum of the component values (linear mixing, not normalised), times 0.001.
void mixture_viscosity(const double* temperature, const double* /*second_state*/,
                       const double* composition, const std::int64_t* ncomp, double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double r = 1.0 / *temperature;
    // Every component takes part, a zero entry too, as in the enthalpy.
    double s = composition[0] * component_viscosity(0, r);
    for (std::int64_t k = 1; k < n; ++k) {
        s += composition[k] * component_viscosity(k, r);
    }
    *result = s * visc_scale;
}

}  // namespace zebprops
