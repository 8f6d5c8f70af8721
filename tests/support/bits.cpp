/*
 * Finds this processor's default NaN by creating one, and formats doubles for test messages.
 */
#include "support/bits.h"

#include <charconv>
#include <cstdio>

namespace zebprops_test {

std::uint64_t default_nan_bits() {
    static const std::uint64_t bits = [] {
        // volatile keeps the division at run time, so the processor decides the NaN's sign bit.
        volatile double zero = 0.0;
        return bits_of(zero / zero);
    }();
    return bits;
}

std::string describe(double v) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    char hex[32];
    std::snprintf(hex, sizeof hex, " (0x%016llx)", static_cast<unsigned long long>(bits_of(v)));
    return std::string(text, end) + hex;
}

}  // namespace zebprops_test
