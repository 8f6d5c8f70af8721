// The component figures as published, typed here from their sources rather
// than taken from the library, so that a slip in the library's table shows:
// the single-precision figures widened to binary64, as the library holds
// them, and the binary64 decimals as written.
#pragma once

namespace zebprops_test::figures {

// An explicit widening, so that -Wdouble-promotion still catches any other.
constexpr double widened(float figure) { return static_cast<double>(figure); }

inline constexpr int components = 4;

inline constexpr double molwt[components] = {widened(106.168f), widened(120.195f),
                                             widened(106.168f), widened(106.168f)};
inline constexpr double density[components] = {867, 862, 864, 861};
// Heat-capacity polynomial, coefficients of T^0 to T^3.
inline constexpr double cp[components][4] = {
    {widened(-43.099f), 0.7071, -0.000481, 1.3e-07},
    {widened(-39.364f), 0.7841, -0.0005087, 1.291e-07},
    {widened(-29.165f), 0.6296, -0.0003747, 8.478e-08},
    {widened(-25.091f), 0.6041, -0.000373, 6.82e-08}};
inline constexpr double visc_b[components] = {widened(472.82f), widened(517.17f),
                                              widened(453.42f), widened(475.16f)};
inline constexpr double visc_t0[components] = {widened(264.22f), widened(276.22f),
                                               widened(257.18f), widened(261.4f)};

// The enthalpy's reference temperature: 273.15 held in single precision.
inline constexpr double t_ref = widened(273.15f);
inline constexpr double enth_scale = 0.001;
inline constexpr double visc_base = 10;
inline constexpr double visc_scale = 0.001;

}  // namespace zebprops_test::figures
