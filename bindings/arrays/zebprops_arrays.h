/*
 * zebprops_arrays: one loop over many states, in C, for every host's array
 * path. A host makes one foreign call for a whole array instead of one per
 * state; Python's ctypes releases its lock for that call, so threads that
 * call at once run in parallel.
 *
 * This header sits beside the loop's source, not in include/: the loop is
 * a companion of the bindings (Python, .NET, Scilab), shipped beside them,
 * and not in the library's own interface. The library, libzebprops
 * (zebprops.dll), keeps exactly its five routines.
 *
 * Each state i is laid out in a small vector of the loop's own, as any host
 * lays out one state: work = [T, 0.0, x1 .. xn], the temperature at position
 * 1, the unread second value at 2, the composition from position 3; the
 * routine writes its one result, which the loop stores in out. So every
 * element equals, bit for bit, the routine called on that state alone.
 * Nothing is validated beyond the arguments of the loop itself: the routine
 * gives NaN, infinity or 0.0 for degenerate states as it always does.
 *
 * Three entry points, the same loop (and, at the end, the temperature at a
 * given enthalpy, in the same three shapes):
 *
 *   zebprops_arrays_apply      by value; the routine is a function pointer
 *                              the host resolved from the library it loaded
 *                              (so the loop calls that library, whichever
 *                              file it is); states over an array of any
 *                              number of dimensions with element strides,
 *                              as numpy lays out a broadcast.
 *   zebprops_arrays_apply_code by value; the routine chosen by a code
 *                              (ZEBPROPS_ARRAYS_*) from the library this one
 *                              is linked against; one dimension. For hosts
 *                              such as .NET's P/Invoke.
 *   zebprops_arrays_apply_code_r  the same with every argument by reference
 *                              and 32-bit integers, for Scilab's call(),
 *                              which passes only references and cannot pass
 *                              a function pointer.
 *
 * Strides count elements (doubles), not bytes, and may be zero (one value
 * for every state) or negative. ncomp is passed to the routine as it is; the
 * loop copies min(ncomp, 4) entries (none for ncomp <= 0), which is all any
 * routine reads. t may be NULL for the routines that read no temperature
 * (ZEBAVMOLW, ZEBDMASS): 0.0 stands in its place. out must not overlap t or
 * x except element for element.
 *
 * The loop keeps no state, allocates nothing and may be called from any
 * number of threads at once.
 */
#ifndef ZEBPROPS_ARRAYS_H
#define ZEBPROPS_ARRAYS_H

#include <stdint.h>

#include "zebprops.h"

#if defined(ZEBPROPS_ARRAYS_COMPILED_IN)
/* Compiled into a program of its own (the tool, which calls the search on
 * the routine it resolved): nothing exported or imported. */
#define ZEBPROPS_ARRAYS_API
#elif defined(_WIN32)
#if defined(ZEBPROPS_ARRAYS_BUILDING)
#define ZEBPROPS_ARRAYS_API __declspec(dllexport)
#else
#define ZEBPROPS_ARRAYS_API __declspec(dllimport)
#endif
#else
#define ZEBPROPS_ARRAYS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Routine codes for the _code entries. */
#define ZEBPROPS_ARRAYS_AVMOLW 1 /* QV72NL_ZEBAVMOLW */
#define ZEBPROPS_ARRAYS_DMASS 2  /* QV72NL_ZEBDMASS */
#define ZEBPROPS_ARRAYS_ENTH 3   /* QV72NL_ZEBENTH */
#define ZEBPROPS_ARRAYS_VISC 4   /* QV72NL_ZEBVISC */

/* Most dimensions zebprops_arrays_apply walks (numpy's own limit is 32 or
 * 64, depending on its version). */
#define ZEBPROPS_ARRAYS_MAX_DIMENSIONS 64

/* Status of every entry: 0 when the loop ran, or what it refused (before
 * any call). */
#define ZEBPROPS_ARRAYS_OK 0
#define ZEBPROPS_ARRAYS_BAD_ROUTINE (-1)    /* null pointer or unknown code */
#define ZEBPROPS_ARRAYS_BAD_SHAPE (-2)      /* ndim or an extent out of range */
#define ZEBPROPS_ARRAYS_BAD_POSITIONS (-3)  /* slot5_count neither 1 nor 3 */

/* routine        QV72NL_ZEBAVMOLW, _ZEBDMASS, _ZEBENTH or _ZEBVISC
 * slot5_count    how many integers the routine reads in slot 5: 1 for
 *                QV72NL_ZEBAVMOLW, 3 for the others
 * ndim, shape    the states form an array of ndim dimensions (0 to
 *                ZEBPROPS_ARRAYS_MAX_DIMENSIONS; 0 is one state), extents
 *                >= 0
 * t, t_strides   the temperature of state (i1, .., ind) is
 *                t[sum ik * t_strides[k]]; t may be NULL
 * x, x_strides   its composition entry j (0-based) is
 *                x[sum ik * x_strides[k] + j * x_entry_stride]
 * out, out_strides  where its result goes
 * Strides arrays have ndim entries (they may be NULL when ndim is 0). */
ZEBPROPS_ARRAYS_API int64_t zebprops_arrays_apply(
    zebprops_mixture_fn routine, int64_t slot5_count, int64_t ndim, const int64_t *shape,
    const double *t, const int64_t *t_strides, const double *x, const int64_t *x_strides,
    int64_t x_entry_stride, int64_t ncomp, double *out, const int64_t *out_strides);

/* n states in one dimension: state i has temperature t[i * t_stride],
 * composition entry j at x[i * x_stride + j * x_entry_stride], result at
 * out[i * out_stride]. A row-major n-by-ncomp matrix has x_stride = ncomp
 * and x_entry_stride = 1; a column-major one (Scilab, Fortran) x_stride = 1
 * and x_entry_stride = n; one composition for all, x_stride = 0. */
ZEBPROPS_ARRAYS_API int64_t zebprops_arrays_apply_code(
    int64_t code, int64_t n, const double *t, int64_t t_stride, const double *x,
    int64_t x_stride, int64_t x_entry_stride, int64_t ncomp, double *out, int64_t out_stride);

/* zebprops_arrays_apply_code with every argument by reference; the status
 * is written to *status. */
ZEBPROPS_ARRAYS_API void zebprops_arrays_apply_code_r(
    const int32_t *code, const int32_t *n, const double *t, const int32_t *t_stride,
    const double *x, const int32_t *x_stride, const int32_t *x_entry_stride,
    const int32_t *ncomp, double *out, const int32_t *out_stride, int32_t *status);

/* The temperature at a given enthalpy (temperature_from_enthalpy.c; the
 * contract is in docs/numerical.md): of the doubles T in [200 K, 2000 K],
 * the smallest whose enthalpy ENTH(T) is nearest to h, distances compared
 * exactly, so the smallest T with ENTH(T) == h wherever one exists; h =
 * +inf or -inf gives the T of the largest or smallest ENTH on the domain.
 * A quiet NaN for a NaN h, an ncomp outside 1..4, an entry that is
 * negative or not finite, a largest entry below 2^-1000 (all zero) or an
 * ENTH not finite at 200 or 2000 K. A few dozen calls of the routine for
 * one result (docs/benchmarks.md); no state, no allocation, any thread.
 *
 * enthalpy  QV72NL_ZEBENTH, resolved from the library the host loaded;
 *           NULL gives NaN (or ZEBPROPS_ARRAYS_BAD_ROUTINE)
 * x         ncomp consecutive entries */
ZEBPROPS_ARRAYS_API double zebprops_arrays_temperature_from_enthalpy(
    zebprops_mixture_fn enthalpy, double h, const double *x, int64_t ncomp);

/* The same over an array of points, laid out as for zebprops_arrays_apply:
 * point (i1, .., ind) has enthalpy h[sum ik * h_strides[k]], composition
 * entry j at x[sum ik * x_strides[k] + j * x_entry_stride], and its
 * temperature goes to out[sum ik * out_strides[k]]. Each element is the
 * bits of zebprops_arrays_temperature_from_enthalpy on that point; a
 * refused point is NaN, never a status. */
ZEBPROPS_ARRAYS_API int64_t zebprops_arrays_temperature_from_enthalpy_apply(
    zebprops_mixture_fn enthalpy, int64_t ndim, const int64_t *shape, const double *h,
    const int64_t *h_strides, const double *x, const int64_t *x_strides,
    int64_t x_entry_stride, int64_t ncomp, double *out, const int64_t *out_strides);

/* n points in one dimension, with the QV72NL_ZEBENTH of the library this
 * one is linked against, for hosts that pass no function pointers (.NET's
 * P/Invoke): strides as for zebprops_arrays_apply_code. */
ZEBPROPS_ARRAYS_API int64_t zebprops_arrays_temperature_from_enthalpy_linked(
    int64_t n, const double *h, int64_t h_stride, const double *x, int64_t x_stride,
    int64_t x_entry_stride, int64_t ncomp, double *out, int64_t out_stride);

#ifdef __cplusplus
}
#endif

#endif /* ZEBPROPS_ARRAYS_H */
