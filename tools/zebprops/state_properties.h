// Every property of one state, evaluated through the loaded routines with
// the state laid out in a host vector as any host would.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "host/routines.h"
#include "host/state_layout.h"
#include "properties.h"

namespace zebprops_tool {

// A state's value of each of single_result_properties, in its order; the
// molecular weights depend on the composition's length only.
using mixture_properties = std::array<double, single_result_count>;

// The numbers of one state's line of eval --states: the temperature, the
// composition's entries (up to max_components), the single-result
// properties.
inline constexpr std::size_t state_line_numbers =
    1 + zebprops_host::max_components + single_result_count;

struct state_properties {
    mixture_properties values;
    std::vector<double> molecular_weights;  // one per composition entry
};

// The single-result properties of the state (temperature, the first
// `ncomp` entries of `x`), with the state laid out once for all the calls.
mixture_properties evaluate_mixture(const zebprops_host::routines& lib, double temperature,
                                    const zebprops_host::composition& x, std::size_t ncomp);

// The molecular weights of the first `ncomp` components.
std::vector<double> molecular_weights(const zebprops_host::routines& lib, std::size_t ncomp);

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition);

// The temperature at which the state of the first `ncomp` entries of `x`
// has the enthalpy `h`, by the search beside the array loop
// (bindings/arrays/temperature_from_enthalpy.c, its contract in
// docs/numerical.md) on the loaded QV72NL_ZEBENTH: a double in
// [200 K, 2000 K], or NaN for a state it refuses.
double temperature_at_enthalpy(const zebprops_host::routines& lib, double h,
                               const double* x, std::size_t ncomp);

}  // namespace zebprops_tool
