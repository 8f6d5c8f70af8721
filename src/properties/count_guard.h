// settled_by_count: the counts no formula covers, settled alike by every
// single-result kernel before it reads any real.
//
// Special cases
//   n <= 0   0.0: an empty mixture. No temperature or composition entry is
//            read, so their positions may be anything.
//   n > 4    quiet NaN: outside the contract. The host sees at once that the
//            mixture cannot answer, rather than a plausible number computed
//            from a truncated composition. Nothing is read either.
//   1 <= n <= 4   nothing is written; the kernel goes on.
#pragma once

#include <cstdint>
#include <limits>

#include "../frame/component_data.h"

namespace zebprops {

inline constexpr double count_outside_contract = std::numeric_limits<double>::quiet_NaN();

// True when the count settled the result (written), false otherwise.
inline bool settled_by_count(std::int64_t n, double* result) {
    if (n <= 0) {
        *result = 0.0;
        return true;
    }
    if (n > max_components) {
        *result = count_outside_contract;
        return true;
    }
    return false;
}

}  // namespace zebprops
