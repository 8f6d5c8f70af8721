/* The loop behind zebprops_arrays.h. Each state is copied into a vector of
 * the loop's own with the layout of a single call, so the routine sees
 * exactly what it would see if the host called it on that state alone. */
#include "zebprops_arrays.h"

#include <stddef.h>

#include "array_shape.h"

enum { work_size = 2 + ZEBPROPS_MAX_COMPONENTS };

/* Positions in work: temperature 1, unread second value 2, composition 3. */
static const int64_t positions[3] = {1, 2, 3};
static const int64_t first_result = 1;

/* What slot 5 points at for a routine that reads slot5_count integers
 * there: one, the composition's position (QV72NL_ZEBAVMOLW), or all three
 * positions (the others); NULL for any other count. */
static const int64_t *slot5_of(int64_t slot5_count)
{
    return slot5_count == 1 ? positions + 2 : slot5_count == 3 ? positions : NULL;
}

struct states {
    zebprops_mixture_fn routine;
    const int64_t *slot5;
    int64_t ncomp;
    int64_t copied; /* entries copied into work: ncomp within 0..ZEBPROPS_MAX_COMPONENTS */
    int64_t x_entry_stride;
};

/* n states along one line of the array. */
static void run_line(const struct states *s, int64_t n, const double *t, int64_t t_stride,
                     const double *x, int64_t x_stride, double *out, int64_t out_stride)
{
    double work[work_size] = {0.0};
    double result;
    for (int64_t i = 0; i < n; ++i) {
        work[0] = t ? t[i * t_stride] : 0.0;
        const double *entries = x + i * x_stride;
        for (int64_t j = 0; j < s->copied; ++j)
            work[2 + j] = entries[j * s->x_entry_stride];
        s->routine(work, &s->ncomp, &result, NULL, s->slot5, &first_result, NULL);
        out[i * out_stride] = result;
    }
}

static struct states describe(zebprops_mixture_fn routine, int64_t slot5_count, int64_t ncomp,
                              int64_t x_entry_stride)
{
    struct states s;
    s.routine = routine;
    s.slot5 = slot5_of(slot5_count);
    s.ncomp = ncomp;
    s.copied = ncomp <= 0 ? 0 : (ncomp > ZEBPROPS_MAX_COMPONENTS ? ZEBPROPS_MAX_COMPONENTS : ncomp);
    s.x_entry_stride = x_entry_stride;
    return s;
}

int64_t zebprops_arrays_apply(zebprops_mixture_fn routine, int64_t slot5_count, int64_t ndim,
                              const int64_t *shape, const double *t, const int64_t *t_strides,
                              const double *x, const int64_t *x_strides,
                              int64_t x_entry_stride, int64_t ncomp, double *out,
                              const int64_t *out_strides)
{
    if (!routine)
        return ZEBPROPS_ARRAYS_BAD_ROUTINE;
    if (!slot5_of(slot5_count))
        return ZEBPROPS_ARRAYS_BAD_POSITIONS;
    const int64_t shape_status = zebprops_array_shape(ndim, shape);
    if (shape_status != 0)
        return shape_status < 0 ? shape_status : ZEBPROPS_ARRAYS_OK;

    const struct states s = describe(routine, slot5_count, ncomp, x_entry_stride);
    if (ndim == 0) {
        run_line(&s, 1, t, 0, x, 0, out, 0);
        return ZEBPROPS_ARRAYS_OK;
    }

    /* The last dimension is walked by run_line; the others by the
     * odometer, each step moving the three bases by a stride. */
    const int64_t last = ndim - 1;
    int64_t index[ZEBPROPS_ARRAYS_MAX_DIMENSIONS] = {0};
    do {
        const ptrdiff_t t_at = zebprops_array_offset(index, t_strides, last);
        run_line(&s, shape[last], t ? t + t_at : NULL, t_strides[last],
                 x + zebprops_array_offset(index, x_strides, last), x_strides[last],
                 out + zebprops_array_offset(index, out_strides, last), out_strides[last]);
    } while (zebprops_array_next(index, shape, last));
    return ZEBPROPS_ARRAYS_OK;
}

/* The routine of a code, and how many integers it reads in slot 5. */
struct coded_routine {
    zebprops_mixture_fn routine;
    int64_t slot5_count;
};

static struct coded_routine routine_of(int64_t code)
{
    struct coded_routine r = {NULL, 3};
    switch (code) {
    case ZEBPROPS_ARRAYS_AVMOLW: r.routine = QV72NL_ZEBAVMOLW; r.slot5_count = 1; break;
    case ZEBPROPS_ARRAYS_DMASS: r.routine = QV72NL_ZEBDMASS; break;
    case ZEBPROPS_ARRAYS_ENTH: r.routine = QV72NL_ZEBENTH; break;
    case ZEBPROPS_ARRAYS_VISC: r.routine = QV72NL_ZEBVISC; break;
    default: break;
    }
    return r;
}

int64_t zebprops_arrays_apply_code(int64_t code, int64_t n, const double *t, int64_t t_stride,
                                   const double *x, int64_t x_stride, int64_t x_entry_stride,
                                   int64_t ncomp, double *out, int64_t out_stride)
{
    const struct coded_routine r = routine_of(code);
    return zebprops_arrays_apply(r.routine, r.slot5_count, 1, &n, t, &t_stride, x, &x_stride,
                                 x_entry_stride, ncomp, out, &out_stride);
}

void zebprops_arrays_apply_code_r(const int32_t *code, const int32_t *n, const double *t,
                                  const int32_t *t_stride, const double *x,
                                  const int32_t *x_stride, const int32_t *x_entry_stride,
                                  const int32_t *ncomp, double *out, const int32_t *out_stride,
                                  int32_t *status)
{
    *status = (int32_t)zebprops_arrays_apply_code(*code, *n, t, *t_stride, x, *x_stride,
                                                  *x_entry_stride, *ncomp, out, *out_stride);
}
