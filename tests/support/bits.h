// Results compared as bits, and the canary that marks an element no call
// wrote.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace zebprops_test {

inline std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

inline constexpr double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// What every result element holds before a call: a signalling NaN, which
// no arithmetic produces, so an element that still holds it was not
// written, whatever a written one might be.
inline constexpr std::uint64_t canary_bits = 0x7ff0c0ffee15dead;
inline constexpr double canary = from_bits(canary_bits);

inline bool is_quiet_nan(double v) {
    return std::isnan(v) && (bits_of(v) & 0x0008000000000000u) != 0;
}

// Same bits, or both quiet NaNs: a NaN is compared as a class, since which
// payload comes out follows which operand was NaN first and is not part of
// any result's meaning. A signalling NaN, the canary, equals only itself.
inline bool same_value(double a, double b) {
    return bits_of(a) == bits_of(b) || (is_quiet_nan(a) && is_quiet_nan(b));
}

// A NaN that the arithmetic creates (0 * inf, inf - inf) is the processor's
// default NaN, whose sign IEEE 754 leaves open: x86, where recorded results
// were taken, sets it; Arm clears it. Recorded bits are compared after
// mapping the one onto the other; every other pattern, payloads carried
// through included, stands as it is.
inline constexpr std::uint64_t x86_default_nan_bits = 0xfff8000000000000;
std::uint64_t default_nan_bits();  // this processor's

// The bits a result recorded on x86 has on this processor.
inline std::uint64_t here_from_x86(std::uint64_t bits) {
    return bits == x86_default_nan_bits ? default_nan_bits() : bits;
}

// The shortest decimal that reads back to v, and its bits.
std::string describe(double v);

}  // namespace zebprops_test
