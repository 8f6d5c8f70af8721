// Every property of one state, evaluated through the loaded routines with
// the state laid out in a host vector as any host would.
#pragma once

#include <cstddef>
#include <vector>

#include "host/routines.h"
#include "host/state_layout.h"

namespace zebprops_tool {

// The four properties a state has; the molecular weights depend on the
// composition's length only.
struct mixture_properties {
    double average_molecular_weight;
    double density;
    double enthalpy;
    double viscosity;
};

struct state_properties : mixture_properties {
    std::vector<double> molecular_weights;  // one per composition entry
};

// The four properties of the state (temperature, the first `ncomp` entries
// of `x`), with the state laid out once for all four calls.
mixture_properties evaluate_mixture(const zebprops_host::routines& lib, double temperature,
                                    const zebprops_host::composition& x, std::size_t ncomp);

// The molecular weights of the first `ncomp` components.
std::vector<double> molecular_weights(const zebprops_host::routines& lib, std::size_t ncomp);

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition);

}  // namespace zebprops_tool
