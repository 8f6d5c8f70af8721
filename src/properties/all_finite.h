// all_finite: whether n values are all finite (neither NaN nor infinite).
//
// The average molecular weight and the mass density consult it only after
// their sum has come out non-finite, to tell finite entries in a scale too
// large to sum (rescaled exactly and run again) from a NaN or infinite entry
// (NaN, as the formula gives, and with the NaN the unscaled pass gives:
// scaling would let an entry's NaN replace the default NaN of inf - inf).
// The normal path never calls it.
#pragma once

#include <cmath>
#include <cstdint>

namespace zebprops {

inline bool all_finite(const double* values, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k) {
        if (!std::isfinite(values[k])) return false;
    }
    return true;
}

}  // namespace zebprops
