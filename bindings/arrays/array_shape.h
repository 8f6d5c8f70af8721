/* What every array entry of the loop's library checks of its shape before
 * any call, written once for the loop and the temperature at a given
 * enthalpy. Not part of the interface (zebprops_arrays.h). */
#ifndef ZEBPROPS_ARRAY_SHAPE_H
#define ZEBPROPS_ARRAY_SHAPE_H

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

#endif /* ZEBPROPS_ARRAY_SHAPE_H */
