// Numbers are printed in the shortest form that reads back to the same
// binary64, so what a user reads is exactly what the library returned.
#pragma once

#include <string>
#include <vector>

namespace zebprops_tool {

// Shortest round-trip form; "nan", "inf" and "-inf" for non-finite values.
std::string shortest(double value);

// As shortest(), but JSON has no non-finite numbers: those become null; a
// negative zero is written "-0.0" so that readers keep its sign.
std::string json_number(double value);

// A JSON array of json_number()s: "[1, 0.5, null]".
std::string json_list(const std::vector<double>& values);

}  // namespace zebprops_tool
