/* The array loop called from eight threads at once, each on arrays of its
 * own shape (one to three dimensions, broadcast and strided), with a
 * composition of its own per point and every count from 1 to the component
 * maximum, through each routine of the library loaded by path; every
 * result must be the bits the same call gave on one thread. The tsan suite
 * runs it under ThreadSanitizer (no state may be shared between calls),
 * the asan suite under AddressSanitizer.
 *
 *   loop_threads_test LIBRARY LOOP
 */
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "zebprops_arrays.h"

typedef int64_t (*apply_fn)(zebprops_mixture_fn, int64_t, int64_t, const int64_t *,
                            const double *, const int64_t *, const double *, const int64_t *,
                            int64_t, int64_t, double *, const int64_t *);

enum { threads = 8, rounds = 40, most = 3 * 5 * 7 };

static apply_fn apply;
static zebprops_mixture_fn routines[4];

/* One thread's calls: its shape, its states and, per round, its results. */
struct job {
    int64_t ndim, shape[3], t_strides[3], x_strides[3], out_strides[3], ncomp;
    int code;
    double t[most], x[most * ZEBPROPS_MAX_COMPONENTS];
    double alone[most];  /* the results on one thread */
    double together[rounds][most];
    int64_t status;
};

static struct job jobs[threads];

static void run(struct job *j, double *out)
{
    int64_t status = apply(routines[j->code - 1], j->code == ZEBPROPS_ARRAYS_AVMOLW ? 1 : 3,
                           j->ndim, j->shape, j->t, j->t_strides, j->x, j->x_strides, 1,
                           j->ncomp, out, j->out_strides);
    if (status != ZEBPROPS_ARRAYS_OK)
        j->status = status;
}

static void *work(void *argument)
{
    struct job *j = argument;
    for (int r = 0; r < rounds; ++r)
        run(j, j->together[r]);
    return NULL;
}

/* Thread k's arrays: (3) .. (3, 5, 7) states, row-major results; T
 * broadcast along the last dimension for some, a composition per point
 * always (a stride of ZEBPROPS_MAX_COMPONENTS doubles along the last
 * dimension and a whole row along the others). */
static void set_up(struct job *j, int k)
{
    static const int64_t extents[3] = {3, 5, 7};
    j->ndim = 1 + k % 3;
    j->code = 1 + k % 4;
    j->ncomp = 1 + (k + k / 4) % ZEBPROPS_MAX_COMPONENTS;
    int64_t points = 1;
    for (int64_t d = 0; d < j->ndim; ++d) {
        j->shape[d] = extents[(d + k) % 3];
        points *= j->shape[d];
    }
    int64_t stride = 1;
    for (int64_t d = j->ndim - 1; d >= 0; --d) {
        j->out_strides[d] = stride;
        j->x_strides[d] = stride * ZEBPROPS_MAX_COMPONENTS;
        /* Every other thread has one temperature per row of the last dimension. */
        j->t_strides[d] = k % 2 && d == j->ndim - 1 ? 0 : stride;
        stride *= j->shape[d];
    }
    for (int64_t i = 0; i < points; ++i) {
        j->t[i] = 250.0 + 3.25 * (double)i + k;
        for (int e = 0; e < ZEBPROPS_MAX_COMPONENTS; ++e)
            j->x[i * ZEBPROPS_MAX_COMPONENTS + e] = 0.05 + 0.01 * (double)((i * 7 + e * 3 + k) % 23);
    }
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: loop_threads_test LIBRARY LOOP\n");
        return 2;
    }
    fprintf(stderr, "library under test: %s\n", argv[1]);
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    void *loop = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
    if (!library || !loop) {
        printf("cannot load %s\n", library ? argv[2] : argv[1]);
        return 1;
    }
    static const char *const names[4] = {"QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS",
                                          "QV72NL_ZEBENTH", "QV72NL_ZEBVISC"};
    for (int c = 0; c < 4; ++c)
        routines[c] = (zebprops_mixture_fn)dlsym(library, names[c]);
    apply = (apply_fn)dlsym(loop, "zebprops_arrays_apply");
    if (!apply || !routines[0] || !routines[1] || !routines[2] || !routines[3]) {
        printf("an entry point is missing\n");
        return 1;
    }

    for (int k = 0; k < threads; ++k) {
        set_up(&jobs[k], k);
        run(&jobs[k], jobs[k].alone);
    }
    pthread_t started[threads];
    for (int k = 0; k < threads; ++k) {
        if (pthread_create(&started[k], NULL, work, &jobs[k]) != 0) {
            printf("cannot start thread %d\n", k);
            return 1;
        }
    }
    for (int k = 0; k < threads; ++k)
        pthread_join(started[k], NULL);

    int failures = 0;
    for (int k = 0; k < threads; ++k) {
        const struct job *j = &jobs[k];
        if (j->status != ZEBPROPS_ARRAYS_OK) {
            printf("thread %d: the loop refused a valid call (%lld)\n", k, (long long)j->status);
            ++failures;
            continue;
        }
        const int64_t points = j->shape[0] * (j->ndim > 1 ? j->shape[1] : 1) *
                               (j->ndim > 2 ? j->shape[2] : 1);
        for (int r = 0; r < rounds; ++r) {
            if (memcmp(j->together[r], j->alone, (size_t)points * sizeof(double)) != 0) {
                printf("thread %d (%s, %lld dimensions, %lld entries), round %d: results "
                       "differ from one thread's\n",
                       k, names[j->code - 1], (long long)j->ndim, (long long)j->ncomp, r);
                ++failures;
                break;
            }
        }
    }
    if (failures == 0)
        printf("%d threads at once gave one thread's bits, %d rounds each\n", threads, rounds);
    return failures == 0 ? 0 : 1;
}
