// Where doubling every entry must double the enthalpy or viscosity bit for
// bit: every entry doubles without overflow, and every product and term
// stays normal (or exactly zero) both times, so each rounding scales with it.
#pragma once

#include <cstdint>

#include "host/routines.h"

namespace zebprops_fuzz {

// `once` is the library's value for the entries as they are.
bool doubling_stays_exact(zebprops_host::routine which, double t, const double* x,
                          std::int64_t n, double once);

}  // namespace zebprops_fuzz
