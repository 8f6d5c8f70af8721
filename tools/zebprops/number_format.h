// Numbers are printed in the shortest form that reads back to the same
// binary64, so what a user reads is exactly what the library returned.
#pragma once

#include <string>

namespace zebprops_tool {

// Shortest round-trip form; "nan", "inf" and "-inf" for non-finite values.
std::string shortest(double value);

// As shortest(), but JSON has no non-finite numbers: those become null; a
// negative zero is written "-0.0" so that readers keep its sign.
std::string json_number(double value);

}  // namespace zebprops_tool
