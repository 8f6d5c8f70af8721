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
    if (!std::isfinite(value)) return "null";
    // Many JSON readers take "-0" for the integer 0 and lose the sign; a
    // fraction part keeps it a floating-point negative zero.
    if (value == 0.0 && std::signbit(value)) return "-0.0";
    return shortest(value);
}

std::string json_list(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k) text += ", ";
        text += json_number(values[k]);
    }
    return text + "]";
}

}  // namespace zebprops_tool
