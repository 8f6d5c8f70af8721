// One call of a routine with a conventional host layout, and bit-level
// comparison of results.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "host_library.h"

namespace zebprops_test {

enum class routine { avmolw, dmass, enth, visc };

const char* name_of(routine r);

// The resolved pointer of a single-result routine.
zebprops_mixture_fn mixture_routine(routine r);

using composition = std::array<double, 4>;

// Lays the state out as work = [T, second, x1..x4], positions (1, 2, 3), and
// calls the routine with result_position 1 and null unread slots.
double call(routine r, std::int64_t ncomp, double temperature, const composition& x);

inline std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Same bits, or both NaN (NaN is compared as a class: its payload is not
// part of any result's meaning).
inline bool same_value(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return bits_of(a) == bits_of(b);
}

std::string describe(double v);

}  // namespace zebprops_test
