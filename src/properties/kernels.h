// The property kernels. Each takes references into the host's vectors that
// the exported adapters have resolved, reads every input it needs, and
// writes its result element(s) as its very last step, so `results` may be
// the same vector as the state.
#pragma once

#include <cstdint>

namespace zebprops {

void average_molecular_weight(const double* composition, const std::int64_t* ncomp,
                              double* result);

void component_molecular_weights(double* first_result, const std::int64_t* ncomp);

// The state kernels take the second state value for the shape of the
// interface only; none of them reads it.
void mixture_mass_density(const double* temperature, const double* second_state,
                          const double* composition, const std::int64_t* ncomp,
                          double* result);

void mixture_enthalpy(const double* temperature, const double* second_state,
                      const double* composition, const std::int64_t* ncomp, double* result);

void mixture_viscosity(const double* temperature, const double* second_state,
                       const double* composition, const std::int64_t* ncomp, double* result);

}  // namespace zebprops
