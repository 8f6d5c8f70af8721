/*
 * Evaluates one state through the loaded library's routines, which take their arguments by
 * pointer. evaluate() pads the composition to its fixed size, then joins the single-result
 * properties with the molecular weights; the two parts can also be called separately, so weights
 * need computing only once per composition length.
 */
#include "state_properties.h"

#include <algorithm>
#include <cstdint>

#include "zebprops_arrays.h"

namespace zebprops_tool {

mixture_properties evaluate_mixture(const zebprops_host::routines& lib, double temperature,
                                    const zebprops_host::composition& x, std::size_t ncomp) {
    double work[zebprops_host::state_size];
    zebprops_host::lay_out(zebprops_host::state{temperature, x}, work);
    const std::int64_t n = static_cast<std::int64_t>(ncomp);
    // Each result starts at zero, as the one-state call leaves it.
    mixture_properties results{};
    for (std::size_t k = 0; k < single_result_count; ++k) {
        // Places are counted from 1, so k + 1 fills results[k], in the order of
        // single_result_properties.
        zebprops_host::call_at(lib, single_result_properties[k].routine, work, 0, &n,
                               results.data(), static_cast<std::int64_t>(k + 1));
    }
    return results;
}

std::vector<double> molecular_weights(const zebprops_host::routines& lib, std::size_t ncomp) {
    std::vector<double> weights(ncomp, 0.0);
    // No components gives an empty list without calling the library.
    if (ncomp > 0) {
        const std::int64_t n = static_cast<std::int64_t>(ncomp), first = 1;
        lib.molwts(nullptr, nullptr, weights.data(), &n, nullptr, &first, nullptr);
    }
    return weights;
}

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition) {
    zebprops_host::composition x{};
    // The composition must fit the fixed-size x; entries beyond its length stay zero.
    std::copy(composition.begin(), composition.end(), x.begin());
    return {evaluate_mixture(lib, temperature, x, composition.size()),
            molecular_weights(lib, composition.size())};
}

double temperature_at_enthalpy(const zebprops_host::routines& lib, double h,
                               const double* x, std::size_t ncomp) {
    // Only the enthalpy routine is needed to find the temperature.
    return zebprops_arrays_temperature_from_enthalpy(lib.enth, h, x,
                                                     static_cast<std::int64_t>(ncomp));
}

}  // namespace zebprops_tool
