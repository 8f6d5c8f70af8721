// mixture_enthalpy: the kernel of QV72NL_ZEBENTH.
//
// Formula
//     H = sum_k (x_k * d) * c_k(T),   d = (T - t_ref) * 0.001,
//     c_k(T) = cp0_k + cp1_k T + cp2_k T^2 + cp3_k T^3,   k = 1 .. n
//   The heat-capacity polynomial is evaluated once, at T, and multiplied by
//   the distance from t_ref; it is not integrated from t_ref. t_ref is the
//   ice point held in single precision, 273.1499938964844, not the binary64
//   nearest to 273.15. The composition is not normalised.
//
// Order of operations
//   d first: the subtraction, then the scaling. c_k in nested form,
//   ((cp3 T + cp2) T + cp1) T + cp0, which forms no power of T on its own
//   (T^3 alone would overflow near 5.6e102, before the polynomial does).
//   Each term multiplies the entry by d, then that product by c_k; the terms
//   are summed k ascending, starting from the first, so a sum of -0 terms
//   stays -0. Every component takes part, a zero entry too: its 0 * inf
//   makes an overflowed polynomial a NaN instead of hiding it.
//
// Special cases
//   n <= 0             0.0; neither T nor the composition is read.
//   n > 4              quiet NaN; nothing is read (outside the contract).
//   T = t_ref          d = 0: a zero (see the exact cases).
//   T = +0 or -0       d = -t_ref * 0.001 and c_k = cp0_k: both zeros give
//                      the same H.
//   |T| above about 3.4e79, entries of order one
//                      a term overflows: +-inf, or NaN where infinite terms
//                      of both signs meet.
//   |T| above about 1.1e105 (1.4e105 for component 4)
//                      c_k itself overflows; a zero entry then gives NaN.
//   T = +-inf          d and every c_k infinite: +-inf when the entries
//                      share a sign, NaN with a zero entry or mixed signs.
//   T NaN, an entry NaN  NaN.
//   Negative temperatures are evaluated by the same formula.
//   The sum of the entries is never formed, so a zero sum is no special case:
//   an all-zero composition gives a zero (of +0 entries, -0 where every
//   d * c_k is negative) wherever d and every c_k are finite.
//
// Exact cases
//   T = t_ref, finite entries   a zero; -0 only when every term is -0, as
//                               with a single negative entry.
//   all-zero composition        a zero, as above.
//   every entry times 2^j       H times 2^j exactly (doubling the entries
//                               doubles H), barring overflow and underflow.
//
// Accuracy
//   Otherwise within a few ulps of the largest term |x_k * d| * P_k, where
//   P_k = sum_j |cp_jk T^j| bounds the nested evaluation's error. d is
//   exact before its scaling for T within a factor of two of t_ref. Near a
//   root of c_k (between 42 K and 64 K for the four components) P_k is much
//   larger than |c_k|, and so is that term's relative error.

#include "../frame/component_data.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

// Heat-capacity polynomial of one component, in nested form.
double heat_capacity(const component_row& c, double t) {
    return ((c.cp3 * t + c.cp2) * t + c.cp1) * t + c.cp0;
}

}  // namespace

void mixture_enthalpy(const double* temperature, const double* /*second_state*/,
                      const double* composition, const std::int64_t* ncomp, double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double t = *temperature;
    const double d = (t - t_ref) * enth_scale;
    double h = (composition[0] * d) * heat_capacity(component_data[0], t);
    for (std::int64_t k = 1; k < n; ++k) {
        h += (composition[k] * d) * heat_capacity(component_data[k], t);
    }
    *result = h;
}

}  // namespace zebprops
