#include "number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zebprops_tool {
namespace {

char* put_text(char* out, const char* text) {
    const std::size_t size = std::strlen(text);
    std::memcpy(out, text, size);
    return out + size;
}

}  // namespace

char* put_shortest(char* out, double value) {
    if (std::isnan(value)) return put_text(out, "nan");
    if (std::isinf(value)) return put_text(out, value > 0 ? "inf" : "-inf");
    return std::to_chars(out, out + max_number_chars, value).ptr;
}

char* put_json_number(char* out, double value) {
    if (!std::isfinite(value)) return put_text(out, "null");
    // Many JSON readers take "-0" for the integer 0 and lose the sign; a
    // fraction part keeps it a floating-point negative zero.
    if (value == 0.0 && std::signbit(value)) return put_text(out, "-0.0");
    return put_shortest(out, value);
}

char* column_text::put(char* out, double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (!known_ || bits != bits_) {
        char* end = json_ ? put_json_number(text_, value) : put_shortest(text_, value);
        size_ = static_cast<std::size_t>(end - text_);
        bits_ = bits;
        known_ = true;
    }
    std::memcpy(out, text_, size_);
    return out + size_;
}

std::string shortest(double value) {
    char text[max_number_chars];
    return std::string(text, put_shortest(text, value));
}

std::string json_number(double value) {
    char text[max_number_chars];
    return std::string(text, put_json_number(text, value));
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
