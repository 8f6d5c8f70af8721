// component_molecular_weights: the kernel of QV72NL_ZEBMOLWTS.
//
// Formula
//     r_k = M_k,   k = 1 .. n
//   element k of the result block receives the molwt of component k, the
//   value the average molecular weight and the mass density use.
//
// Order of operations
//   None: a plain copy in component order, no arithmetic.
//
// Special cases
//   n <= 0   nothing is written.
//   n > 4    the four molecular weights and nothing beyond (outside the
//            contract): no row past the table is read, no element past
//            those of a count of four is written.
//   Nothing of the state is read, so there is no temperature or
//   composition case.
//
// Exact cases
//   All: 106.16799926757812, 120.19499969482422, 106.16799926757812,
//   106.16799926757812 for components 1 to 4.
//
// Accuracy
//   Exact: the values are the held constants, bit for bit.

#include "../frame/component_data.h"
#include "kernels.h"

namespace zebprops {

void component_molecular_weights(double* first_result, const std::int64_t* ncomp) {
    std::int64_t n = *ncomp;
    // A count above four is outside the contract: the four rows the mixture
    // has are written, and nothing beyond them.
    if (n > max_components) n = max_components;
    for (std::int64_t k = 0; k < n; ++k) first_result[k] = component_data[k].molwt;
}

}  // namespace zebprops
