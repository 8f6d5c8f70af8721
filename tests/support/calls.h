// One call of a single-result routine with a conventional host layout.
#pragma once

#include <array>
#include <cstdint>

#include "support/bits.h"
#include "support/library_under_test.h"

namespace zebprops_test {

using composition = std::array<double, 4>;

// Lays the state out as work = [T, second, x1..x4], positions (1, 2, 3), and
// calls the routine with result_position 1 and null unread slots.
double call(routine r, std::int64_t ncomp, double temperature, const composition& x);

}  // namespace zebprops_test
