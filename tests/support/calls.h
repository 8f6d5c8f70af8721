// One call of a single-result routine of the library under test, with the
// host layer's state layout (host/state_layout.h).
#pragma once

#include <cstdint>

#include "host/state_layout.h"
#include "support/bits.h"
#include "support/library_under_test.h"

namespace zebprops_test {

using composition = zebprops_host::composition;

// The routine's result for the state (temperature, x) with count ncomp; the
// result element holds the canary until the routine writes it.
double call(routine r, std::int64_t ncomp, double temperature, const composition& x);

}  // namespace zebprops_test
