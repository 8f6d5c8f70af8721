// The constants of the four components, held in the precision their sources
// give them: some are single-precision figures widened to binary64, the rest
// binary64 decimals. Every value is checked against its bit pattern below, so
// a literal typed slightly wrong, or a float figure written as a double
// literal, fails the build instead of shifting results in the last places.
#pragma once

#include <bit>
#include <cstdint>

#include "zebprops.h"

namespace zebprops {

// The public header states the count for hosts; the kernels read it here.
inline constexpr std::int64_t max_components = ZEBPROPS_MAX_COMPONENTS;

struct component_row {
    double molwt;    // kg/kmol
    double density;  // kg/m^3
    double cp0;      // heat-capacity polynomial: cp0 + cp1 T + cp2 T^2 + cp3 T^3
    double cp1;
    double cp2;
    double cp3;
    double visc_b;   // K, slope of log10(viscosity) against 1/T
    double visc_t0;  // K, temperature at which the component's term is 1
};

// A single-precision figure, widened exactly to binary64.
constexpr double widened(float figure) { return static_cast<double>(figure); }

// Row k is component k + 1; the host and the library agree on components by
// order alone.
inline constexpr component_row component_data[max_components] = {
    {widened(106.168f), 867.0, widened(-43.099f), 0.7071, -0.000481, 1.3e-07,
     widened(472.82f), widened(264.22f)},
    {widened(120.195f), 862.0, widened(-39.364f), 0.7841, -0.0005087, 1.291e-07,
     widened(517.17f), widened(276.22f)},
    {widened(106.168f), 864.0, widened(-29.165f), 0.6296, -0.0003747, 8.478e-08,
     widened(453.42f), widened(257.18f)},
    {widened(106.168f), 861.0, widened(-25.091f), 0.6041, -0.000373, 6.82e-08,
     widened(475.16f), widened(261.4f)},
};

inline constexpr double t_ref = widened(273.15f);  // K, the ice point
inline constexpr double enth_scale = 0.001;
inline constexpr double visc_base = 10.0;
inline constexpr double visc_scale = 0.001;

namespace bits_check {

constexpr bool has_bits(double value, std::uint64_t bits) {
    return std::bit_cast<std::uint64_t>(value) == bits;
}

struct row_bits {
    std::uint64_t molwt, density, cp0, cp1, cp2, cp3, visc_b, visc_t0;
};

inline constexpr row_bits expected[max_components] = {
    {0x405a8ac080000000, 0x408b180000000000, 0xc0458cac00000000, 0x3fe6a0902de00d1b,
     0xbf3f85d744f5d356, 0x3e8172c417c771ef, 0x407d8d1ec0000000, 0x4070838520000000},
    {0x405e0c7ae0000000, 0x408af00000000000, 0xc043ae9780000000, 0x3fe91758e219652c,
     0xbf40ab48ee865af8, 0x3e8153d79bf25f3a, 0x4080295c20000000, 0x4071438520000000},
    {0x405a8ac080000000, 0x408b000000000000, 0xc03d2a3d80000000, 0x3fe425aee631f8a1,
     0xbf388e6c3eed7b99, 0x3e76c20988689188, 0x407c56b860000000, 0x407012e140000000},
    {0x405a8ac080000000, 0x408ae80000000000, 0xc039174bc0000000, 0x3fe354c985f06f69,
     0xbf3871e6cd29131f, 0x3e724eab16962fdd, 0x407db28f60000000, 0x4070566660000000},
};

constexpr bool row_matches(const component_row& row, const row_bits& bits) {
    return has_bits(row.molwt, bits.molwt) && has_bits(row.density, bits.density) &&
           has_bits(row.cp0, bits.cp0) && has_bits(row.cp1, bits.cp1) &&
           has_bits(row.cp2, bits.cp2) && has_bits(row.cp3, bits.cp3) &&
           has_bits(row.visc_b, bits.visc_b) && has_bits(row.visc_t0, bits.visc_t0);
}

static_assert(row_matches(component_data[0], expected[0]));
static_assert(row_matches(component_data[1], expected[1]));
static_assert(row_matches(component_data[2], expected[2]));
static_assert(row_matches(component_data[3], expected[3]));
static_assert(has_bits(t_ref, 0x4071126660000000));
static_assert(has_bits(enth_scale, 0x3f50624dd2f1a9fc));
static_assert(has_bits(visc_base, 0x4024000000000000));
static_assert(has_bits(visc_scale, 0x3f50624dd2f1a9fc));

}  // namespace bits_check
}  // namespace zebprops
