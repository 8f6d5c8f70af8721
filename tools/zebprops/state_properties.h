// Every property of one state, evaluated through the loaded routines with
// the state laid out in a host vector as any host would.
#pragma once

#include <vector>

#include "host/routines.h"

namespace zebprops_tool {

struct state_properties {
    double average_molecular_weight;
    std::vector<double> molecular_weights;  // one per composition entry
    double density;
    double enthalpy;
    double viscosity;
};

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition);

}  // namespace zebprops_tool
