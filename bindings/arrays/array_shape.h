/* What every array entry of the loop's library checks of its shape before
 * any call, and the walk over its indices, written once for the loop and
 * the temperature at a given enthalpy. Not part of the interface
 * (zebprops_arrays.h). */
#ifndef ZEBPROPS_ARRAY_SHAPE_H
#define ZEBPROPS_ARRAY_SHAPE_H

#include <stddef.h>
#include <stdint.h>

#include "zebprops_arrays.h"

/* ZEBPROPS_ARRAYS_BAD_SHAPE for a number of dimensions or an extent out of
 * range; else 1 when an extent is 0 (the array has no element, whatever
 * the others are: the entry returns at once, having called and written
 * nothing), 0 when there is work. */
static inline int64_t zebprops_array_shape(int64_t ndim, const int64_t *shape)
{
    if (ndim < 0 || ndim > ZEBPROPS_ARRAYS_MAX_DIMENSIONS)
        return ZEBPROPS_ARRAYS_BAD_SHAPE;
    int empty = 0;
    for (int64_t k = 0; k < ndim; ++k) {
        if (shape[k] < 0)
            return ZEBPROPS_ARRAYS_BAD_SHAPE;
        empty |= shape[k] == 0;
    }
    return empty;
}

/* The element offset of index[0..n) along strides[0..n). */
static inline ptrdiff_t zebprops_array_offset(const int64_t *index, const int64_t *strides,
                                              int64_t n)
{
    ptrdiff_t at = 0;
    for (int64_t k = 0; k < n; ++k)
        at += index[k] * strides[k];
    return at;
}

/* An odometer over index[0..n) within shape[0..n), the last index
 * fastest: steps to the next index, and says whether there is one (0 once
 * every index has wrapped round to 0; at once for n = 0). Every extent is
 * at least 1 here (zebprops_array_shape has returned 0). */
static inline int zebprops_array_next(int64_t *index, const int64_t *shape, int64_t n)
{
    int64_t k = n - 1;
    while (k >= 0 && ++index[k] == shape[k])
        index[k--] = 0;
    return k >= 0;
}

#endif /* ZEBPROPS_ARRAY_SHAPE_H */
