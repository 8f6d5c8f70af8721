/* The inverse with the QV72NL_ZEBENTH of the library this one is linked
 * against, apart from the search itself so that a program may build that
 * on a routine it resolves at run time (the fuzz target does). */
#include "zebprops_arrays.h"

int64_t zebprops_arrays_temperature_from_enthalpy_linked(int64_t n, const double *h,
                                                         int64_t h_stride, const double *x,
                                                         int64_t x_stride, int64_t x_entry_stride,
                                                         int64_t ncomp, double *out,
                                                         int64_t out_stride)
{
    return zebprops_arrays_temperature_from_enthalpy_apply(QV72NL_ZEBENTH, 1, &n, h, &h_stride,
                                                           x, &x_stride, x_entry_stride, ncomp,
                                                           out, &out_stride);
}
