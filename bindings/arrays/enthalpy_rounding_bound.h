/*
 * How far QV72NL_ZEBENTH's value may lie from the exact value of its
 * formula at the same double T in [200 K, 2000 K], for a composition of
 * entries >= 0 of which m are nonzero:
 *
 *     |ENTH(T) - H(T)| <= rho |H(T)| + enthalpy_absolute_bound,
 *     rho = (max_k (enthalpy_component_weight[k][i] + q_k) + m + 1/8) 2^-53,
 *
 * with i the 50 K band that holds T, k over the nonzero entries, and q_k
 * 0 for an entry that is a power of two (its product with d is exact),
 * else 1. The derivation, from the kernel's order of operations, opens
 * temperature_from_enthalpy.c, which the bound serves; the tests derive
 * the table again from the component constants.
 */
#ifndef ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H
#define ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H

#include <stdint.h>
#include <string.h>

#include "zebprops.h"

/* A row for each component of the mixture; bands [200 + 50 i, 250 + 50 i),
 * the last one ending at 2000. */
enum { enthalpy_bound_components = ZEBPROPS_MAX_COMPONENTS, enthalpy_bound_bands = 36 };

/* The rounding of d = (T - t_ref) * 0.001 and of component k's nested
 * polynomial, relative to d c_k, in units of 2^-53: the largest over the
 * band, rounded up to eighths with room of at least 0.02. */
static const double enthalpy_component_weight[enthalpy_bound_components][enthalpy_bound_bands] = {
    {/* component 1 */
     4.125, 3.75, 3.75, 3.5, 3.5, 3.25, 3.625, 3.5, 3.625, 3, 2.875, 3.375, 3.375,
     3.375, 3.5, 3.5, 3.625, 3.625, 3.75, 3.875, 3.875, 4.5, 4.625, 4.625, 4.75,
     4.75, 4.875, 4.875, 5, 5, 5.125, 5.125, 5.125, 4.25, 4.75, 4.75},
    {/* component 2 */
     3.5, 3.375, 3.25, 3.125, 3.5, 3.5, 3.75, 3.875, 3.75, 3.75, 2.625, 3, 3, 3,
     3.125, 3.125, 3.25, 3.25, 3.375, 3.375, 3.5, 4, 4.125, 4.125, 4.25, 4.25,
     4.375, 4.5, 4.5, 4.625, 4.625, 5.25, 5.25, 7.125, 5.375, 5.375},
    {/* component 3 */
     3.75, 3.75, 3.625, 3.375, 3, 2.625, 3, 3.375, 3.375, 3.25, 3.25, 3.75, 4.125,
     3.375, 3.375, 3.375, 3.375, 3.5, 3.5, 3.625, 3.75, 4.25, 4.375, 4.375, 4.875,
     5, 5, 3.5, 3.5, 3.5, 3.625, 3.625, 3.625, 3.625, 3.625, 3.75},
    {/* component 4 */
     3.5, 3.75, 3, 3.125, 3, 2.75, 3.125, 3, 2.875, 3.375, 3.375, 4.25, 3.5, 3.625,
     3.625, 3.75, 3.875, 3.875, 4, 4.125, 4.375, 5, 5.125, 5.375, 5.5, 5.75, 6,
     6.25, 6.5, 6.875, 7.125, 8.25, 8.625, 9, 5.75, 5.875},
};

/* Underflow in the two products of each term (half the least subnormal
 * each, the first one scaled by c_k < 2^10), four terms, with room. */
static const double enthalpy_absolute_bound = 0x1p-1062;

/* The band of t in [200, 2000]. t - 200 is exact (a multiple of t's ulp,
 * below t). Below a band's start 200 + 50 i it is at least t's ulp below
 * 50 i, so the quotient lies ulp(t) / 50 below i: more than half an ulp of
 * the doubles just below i (< t / 50), and it never rounds up to i. */
static inline int enthalpy_bound_band(double t)
{
    const int i = (int)((t - 200.0) / 50.0);
    return i < enthalpy_bound_bands - 1 ? i : enthalpy_bound_bands - 1;
}

/* A normal power of two: its product with d is d's significand at another
 * exponent, underflow aside. */
static inline int enthalpy_bound_exact_scaling(double v)
{
    uint64_t b;
    memcpy(&b, &v, sizeof b);
    return (b & 0x000fffffffffffffu) == 0;
}

/* rho for the entries x[0 .. ncomp - 1] (accepted ones: finite, >= 0, at
 * least one nonzero) over every T in [low, high] within the domain. */
static inline double enthalpy_relative_bound(double low, double high, const double *x,
                                             int64_t ncomp)
{
    const int first = enthalpy_bound_band(low), last = enthalpy_bound_band(high);
    double most = 0.0;
    int nonzero = 0;
    for (int64_t k = 0; k < ncomp; ++k) {
        if (x[k] == 0.0)
            continue;
        ++nonzero;
        const double q = enthalpy_bound_exact_scaling(x[k]) ? 0.0 : 1.0;
        for (int i = first; i <= last; ++i) {
            const double w = enthalpy_component_weight[k][i] + q;
            most = w > most ? w : most;
        }
    }
    return (most + nonzero + 0.125) * 0x1p-53;
}

#endif /* ZEBPROPS_ENTHALPY_ROUNDING_BOUND_H */
