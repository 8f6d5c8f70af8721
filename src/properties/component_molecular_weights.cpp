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
