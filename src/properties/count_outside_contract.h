// What a single-result kernel writes when the host passes more components
// than the mixture has: a NaN the host sees at once, rather than a
// plausible-looking number computed from a truncated composition.
#pragma once

#include <limits>

namespace zebprops {

inline constexpr double count_outside_contract = std::numeric_limits<double>::quiet_NaN();

}  // namespace zebprops
