// Temperature ranges as the command line writes them, FROM:TO:STEP.
//
// Point i is FROM + i*STEP, each computed afresh (no running sum, so no
// drift), for i = 0, 1, ... while it lies between FROM and TO; TO is included
// exactly when some point lands on it; at most max_range_points points
// (docs/tool.md). The Python package's plot command generates the same
// points, with the same limit.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zebprops_tool {

inline constexpr std::size_t max_range_points = 1000000;

// The points of `text`; on failure false with a one-line message in `error`
// (not three finite numbers, a zero step, a step away from TO, or more than
// max_range_points points).
bool parse_temperature_range(const std::string& text, std::vector<double>& points,
                             std::string& error);

}  // namespace zebprops_tool
