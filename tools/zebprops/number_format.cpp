#include "number_format.h"

#include <charconv>
#include <cmath>

namespace zebprops_tool {

std::string shortest(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string json_number(double value) {
    return std::isfinite(value) ? shortest(value) : "null";
}

}  // namespace zebprops_tool
