// average_molecular_weight: the kernel of QV72NL_ZEBAVMOLW.
//
// Formula
//     avg = sum_k (x_k / X) * M_k,   X = sum_k x_k,   k = 1 .. n
//   x_k the composition entries, in any scale; M_k the molwt of component k.
//
// Order of operations
//   X is summed first, k ascending. Each term then divides its entry by X
//   and multiplies the quotient by M_k; the terms are summed k ascending,
//   starting from the first term. Dividing each entry first, rather than
//   dividing sum_k x_k * M_k once or multiplying by 1/X, is what makes a
//   pure component exact in every scale (x / x is 1, x * (1/x) need not be)
//   and gives a finite entry a zero share of an infinite total instead of a
//   NaN from inf / inf.
//
// Special cases
//   n <= 0              0.0; no entry is read.
//   n > 4               quiet NaN; no entry is read (outside the contract).
//   X = +0 or -0        NaN: 0 / 0, or opposite infinities from x / 0. There
//                       is no zero guard here, unlike the mass density.
//   X not finite        the entries are scaled by 2^-2 and the formula is
//                       run again. Four finite entries of at most DBL_MAX / 4
//                       cannot sum past DBL_MAX, and a power of two scales
//                       every normal entry exactly, so the result is the one
//                       the same composition gives in a smaller scale; a
//                       subnormal entry's share of such a total is zero
//                       either way. As written, (1e308, 1e308) would give 0.
//   an entry NaN/+-inf  NaN, on the first pass and on the scaled one alike
//                       (a NaN total, or inf / inf), so the rescue needs no
//                       test of the entries.
//   a -0 entry          counts as zero.
//   No temperature is read: +-0, huge or NaN, it has no influence.
//
// Exact cases
//   one nonzero entry x_k, in any finite scale     M_k
//   two equal nonzero entries j, k, the rest zero  (M_j + M_k) / 2 rounded
//                                                  once (each share is 1/2)
//   (0, 1, 0, 0) and (0, 5, 0, 0) both give 120.19499969482422.
//
// Accuracy
//   Otherwise within a few ulps of the largest term |x_k / X| * M_k: X
//   carries up to three roundings, each term two, the sum three. With
//   entries of one sign every share is at most 1, so that is a few ulps of
//   the largest M_k; entries of both signs can cancel in X and make the
//   shares, and so the bound, large.

#include <cmath>

#include "../frame/component_data.h"
#include "count_guard.h"
#include "kernels.h"

namespace zebprops {
namespace {

double total_of(const double* x, std::int64_t n) {
    double total = x[0];
    for (std::int64_t k = 1; k < n; ++k) total += x[k];
    return total;
}

double normalised_average(const double* x, std::int64_t n, double total) {
    double average = (x[0] / total) * component_data[0].molwt;
    for (std::int64_t k = 1; k < n; ++k) average += (x[k] / total) * component_data[k].molwt;
    return average;
}

constexpr double overflow_rescale = 0x1p-2;

}  // namespace

void average_molecular_weight(const double* composition, const std::int64_t* ncomp,
                              double* result) {
    const std::int64_t n = *ncomp;
    if (settled_by_count(n, result)) return;

    const double total = total_of(composition, n);
    if (std::isfinite(total)) {
        *result = normalised_average(composition, n, total);
        return;
    }

    double scaled[max_components];
    for (std::int64_t k = 0; k < n; ++k) scaled[k] = composition[k] * overflow_rescale;
    *result = normalised_average(scaled, n, total_of(scaled, n));
}

}  // namespace zebprops
