// The property kernels, one per exported routine.
//
// Each takes references into the host's vectors that the exported adapters
// have resolved, reads every input it needs, and writes its result
// element(s) as its very last step, so `results` may be the same vector as
// the state, the result element on the temperature or on any composition
// entry. Each kernel file opens with its formula, order of operations,
// special and exact cases and accuracy.
//
// Common to the four single-result kernels (count_guard.h): a count of zero
// or below gives 0.0 and one above four a quiet NaN, neither reading a real.
// Sums run over components 1 .. n in ascending order from the first term.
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
