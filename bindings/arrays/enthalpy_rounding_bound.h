/*
 * How far QV72NL_ZEBENTH's value may lie from the exact value of its
 * formula at the same double T in [200 K, 2000 K], for a composition of
 * entries >= 0:
 *
 *     |ENTH(T) - H(T)| <= rho(T, n) |H(T)| + enthalpy_absolute_bound,
 *     rho(T, n) = (enthalpy_temperature_weight[i] + n + 1 + 1/8) 2^-53,
 *
 * with i the 100 K interval that holds T. The derivation, from the
 * kernel's order of operations, opens temperature_from_enthalpy.c, which
 * the bound serves; the tests derive the table again from the component
 * constants. Each weight is the largest over its interval and every
 * interval below it, so rho never falls as T rises.
 */
#ifndef ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H
#define ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H

#include <stdint.h>

/* Intervals [200 + 100 i, 300 + 100 i); the last one ends at 2000. */
enum { enthalpy_bound_intervals = 18 };

/* The rounding of d = (T - t_ref) * 0.001 and of the nested polynomial, in
 * units of 2^-53 relative to d c_k, largest over the four components. */
static const double enthalpy_temperature_weight[enthalpy_bound_intervals] = {
    4.875, 4.875, 4.875, 5.875, 5.875, 6.0,   6.5,   6.625, 6.875,
    7.125, 7.5,   7.875, 8.375, 9.0,   9.625, 10.625, 11.5, 11.5};

/* Underflow in the two products of each term (half the least subnormal
 * each, the first one scaled by c_k < 2^10), four terms, with room. */
static const double enthalpy_absolute_bound = 0x1p-1062;

/* rho(T, n) for T in [200, 2000] and n in 1..4. (T - 200) is exact, and
 * the correctly rounded quotient never falls below an integer it exceeds,
 * so T gets its own interval or the one above, whose weight is no less. */
static inline double enthalpy_relative_bound(double t, int64_t ncomp)
{
    int i = (int)((t - 200.0) / 100.0);
    if (i > enthalpy_bound_intervals - 1)
        i = enthalpy_bound_intervals - 1;
    return (enthalpy_temperature_weight[i] + (double)ncomp + 1.125) * 0x1p-53;
}

#endif /* ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H */
