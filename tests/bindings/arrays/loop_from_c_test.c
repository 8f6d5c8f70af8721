/* The array loop loaded by path beside the library under test, as a C host
 * (or .NET, or Scilab) loads it, on every platform the loop is built for
 * (Windows under wine, aarch64 under qemu-user): each of its three entry
 * points over a table of states, row- and column-major, every result
 * compared bit for bit with the routine called directly on that state;
 * then the loop's edges, through a routine that counts its calls:
 *   - a broadcast whose outer extent is 0 while the last is not returns at
 *     once, having called nothing and written nothing;
 *   - the most dimensions the header allows are walked, one more refused;
 *   - a count above the component maximum reaches the routine as it is,
 *     while the loop copies no more entries than its work vector holds
 *     (the asan suite runs this program, and sees any write past it).
 *
 *   loop_from_c_test LIBRARY LOOP
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zebprops_arrays.h"

#ifdef _WIN32
#include <windows.h>
/* Both platforms' handles are pointers that are null when loading fails, so main can use one null
   test for either. */
typedef HMODULE handle;
static handle open_library(const char *path) { return LoadLibraryA(path); }
static void *symbol(handle h, const char *name) { return (void *)GetProcAddress(h, name); }
#else
#include <dlfcn.h>
typedef void *handle;
/* RTLD_NOW makes an unresolved function fail here rather than at its first call; RTLD_LOCAL keeps
   the library's symbols from satisfying references in libraries loaded later. */
static handle open_library(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void *symbol(handle h, const char *name) { return dlsym(h, name); }
#endif

typedef int64_t (*apply_fn)(zebprops_mixture_fn, int64_t, int64_t, const int64_t *,
                            const double *, const int64_t *, const double *, const int64_t *,
                            int64_t, int64_t, double *, const int64_t *);
typedef int64_t (*apply_code_fn)(int64_t, int64_t, const double *, int64_t, const double *,
                                 int64_t, int64_t, int64_t, double *, int64_t);
typedef void (*apply_code_r_fn)(const int32_t *, const int32_t *, const double *,
                                const int32_t *, const double *, const int32_t *,
                                const int32_t *, const int32_t *, double *, const int32_t *,
                                int32_t *);

#define STATES 8
static apply_fn loop_apply;
static const char *const names[4] = {"QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", "QV72NL_ZEBENTH",
                                      "QV72NL_ZEBVISC"};

static int failures;

static void same(const char *what, const char *routine, int i, double got, double want)
{
    /* Comparing bytes tells -0 from +0 and lets a NaN match a NaN of the same bits; == would do
       the opposite on both. */
    if (memcmp(&got, &want, sizeof got) != 0) {
        printf("%s, %s, state %d: %a, the routine gives %a\n", what, routine, i, got, want);
        ++failures;
    }
}

/* The routine on one state, laid out apart from the loop's layout: the
 * temperature at position 9, the composition from 4, the result at 2. */
static double direct(zebprops_mixture_fn routine, int code, double t, const double *x,
                     int64_t ncomp)
{
    /* The filler is finite and nonzero, so an element read by mistake tends to shift the result
       instead of vanishing from a sum. */
    double work[12] = {-1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5, -1.5};
    double results[3] = {-1.5, -1.5, -1.5};
    /* Positions count from 1: 9 names work[8], 4 names work[3] and result position 2 names
       results[1]. The middle one names filler, as the second state value is not read. */
    const int64_t positions[3] = {9, 1, 4}, at = 2;
    /* Codes below the enthalpy's get 0.0 here whatever the state's temperature, so their results
       can match the loop's only if temperature has no influence. */
    work[8] = code >= ZEBPROPS_ARRAYS_ENTH ? t : 0.0;
    for (int64_t j = 0; j < ncomp; ++j)
        work[3 + j] = x[j];
    /* The average molecular weight takes slot five as a single integer, the composition position,
       hence the pointer to the third entry. */
    routine(work, &ncomp, results, NULL,
            code == ZEBPROPS_ARRAYS_AVMOLW ? positions + 2 : positions, &at, NULL);
    return results[1];
}

/* A routine that counts its calls and hands them on, so that a test sees
 * how often the loop calls it. No call here makes more than a few, so one
 * that makes thousands is a loop walking on where it should stop: that
 * ends the test rather than let it hang. */
static zebprops_mixture_fn counted;
static long calls;

static void ZEBPROPS_CALL counting(const double *work, const int64_t *ncomp, double *results,
                                   const void *unread4, const int64_t *positions,
                                   const int64_t *result_position, const void *unread7)
{
    if (++calls > 1000) {
        printf("the loop called the routine more than 1000 times for a few states\n");
        exit(1);
    }
    counted(work, ncomp, results, unread4, positions, result_position, unread7);
}

static void expect(int holds, const char *what)
{
    if (!holds) {
        printf("%s\n", what);
        ++failures;
    }
}

/* T of shape (0, 1) against compositions of shape (5, 4): the broadcast is
 * (0, 5). The loop must return before walking its last dimension. No
 * stride along an empty dimension is ever taken, so T's and the result's
 * are 0 there: a loop that walks on stays inside these arrays, and the
 * count of calls stops it with its own message, not a stray write. */
static void check_empty_outer_extent(zebprops_mixture_fn visc, const double *rows)
{
    const int64_t shape[2] = {0, 5}, t_strides[2] = {0, 0}, x_strides[2] = {0, 4};
    const int64_t out_strides[2] = {0, 1};
    const double t[1] = {300.0};
    double out[5] = {-1.5, -1.5, -1.5, -1.5, -1.5};
    counted = visc;
    calls = 0;
    const int64_t status = loop_apply(counting, 3, 2, shape, t, t_strides, rows,
                                                     x_strides, 1, 4, out, out_strides);
    expect(status == ZEBPROPS_ARRAYS_OK, "an empty outer extent: not a valid call");
    expect(calls == 0, "an empty outer extent: the routine was called");
    for (int i = 0; i < 5; ++i)
        expect(out[i] == -1.5, "an empty outer extent: a result was written");
}

/* ZEBPROPS_ARRAYS_MAX_DIMENSIONS dimensions, all of extent 1 but the last
 * of 3, are three states; one dimension more is refused before any call. */
static void check_most_dimensions(zebprops_mixture_fn visc, const double *t, const double *rows)
{
    enum { most = ZEBPROPS_ARRAYS_MAX_DIMENSIONS };
    int64_t shape[most + 1], t_strides[most + 1], x_strides[most + 1], out_strides[most + 1];
    for (int k = 0; k <= most; ++k) {
        shape[k] = 1;
        t_strides[k] = x_strides[k] = out_strides[k] = 7;  /* unused: every index is 0 */
    }
    double out[3] = {-1.5, -1.5, -1.5};
    for (int ndim = most; ndim <= most + 1; ++ndim) {
        shape[ndim - 1] = 3;
        t_strides[ndim - 1] = 1;
        x_strides[ndim - 1] = 4;
        out_strides[ndim - 1] = 1;
        counted = visc;
        calls = 0;
        const int64_t status = loop_apply(counting, 3, ndim, shape, t, t_strides,
                                                         rows, x_strides, 1, 4, out,
                                                         out_strides);
        if (ndim == most) {
            expect(status == ZEBPROPS_ARRAYS_OK && calls == 3,
                   "the most dimensions the header allows were not walked");
            for (int i = 0; i < 3; ++i)
                same("the most dimensions", "QV72NL_ZEBVISC", i, out[i],
                     direct(visc, ZEBPROPS_ARRAYS_VISC, t[i], rows + 4 * i, 4));
        } else {
            expect(status == ZEBPROPS_ARRAYS_BAD_SHAPE && calls == 0,
                   "one dimension more than the header allows was not refused");
        }
        shape[ndim - 1] = 1;
    }
}

/* Counts of 5, 6, 1000 and the largest: the routine gets each as it is
 * (and reads no entry for it), the loop copies at most the component
 * maximum of the entries, which lie in a row long enough for any count. */
static void check_counts_above_the_maximum(zebprops_mixture_fn routine, int code)
{
    enum { entries = 1000 };
    static double row[entries];
    for (int j = 0; j < entries; ++j)
        row[j] = 1.0 + j;
    const int64_t counts[4] = {ZEBPROPS_MAX_COMPONENTS + 1, ZEBPROPS_MAX_COMPONENTS + 2, entries,
                               INT64_MAX};
    for (int k = 0; k < 4; ++k) {
        const int64_t n = 2, zero = 0, one = 1;
        const double t = 300.0;
        double out[2] = {-1.5, -1.5};
        counted = routine;
        calls = 0;
        const int64_t status = loop_apply(
            counting, code == ZEBPROPS_ARRAYS_AVMOLW ? 1 : 3, 1, &n, &t, &zero, row, &zero, 1,
            counts[k], out, &one);
        expect(status == ZEBPROPS_ARRAYS_OK && calls == 2, "a count above the maximum: refused");
        /* The routine called on such a count, laid out as a host would. */
        double work[2 + ZEBPROPS_MAX_COMPONENTS] = {t, 0.0, 1.0, 2.0, 3.0, 4.0};
        double want = -1.5;
        const int64_t positions[3] = {1, 2, 3}, at = 1;
        routine(work, &counts[k], &want, NULL,
                code == ZEBPROPS_ARRAYS_AVMOLW ? positions + 2 : positions, &at, NULL);
        same("a count above the maximum", names[code - 1], (int)k, out[1], want);
    }
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: loop_from_c_test LIBRARY LOOP\n");
        return 2;
    }
    fprintf(stderr, "library under test: %s\n", argv[1]);
    handle library = open_library(argv[1]), loop = open_library(argv[2]);
    if (!library || !loop) {
        printf("cannot load %s\n", library ? argv[2] : argv[1]);
        return 1;
    }
    const apply_fn apply = (apply_fn)symbol(loop, "zebprops_arrays_apply");
    loop_apply = apply;
    const apply_code_fn apply_code = (apply_code_fn)symbol(loop, "zebprops_arrays_apply_code");
    const apply_code_r_fn apply_code_r =
        (apply_code_r_fn)symbol(loop, "zebprops_arrays_apply_code_r");
    if (!apply || !apply_code || !apply_code_r) {
        printf("%s lacks an entry point\n", argv[2]);
        return 1;
    }

    const double zero = 0.0, inf = 1.0 / zero;
    const double t[STATES] = {298.15, -0.0, inf, -inf, 5e-324, 273.1499938964844, 1999.9,
                              zero / zero};
    const double rows[STATES][4] = {
        {0.1, 0.2, 0.3, 0.4}, {1.0, 0.0, 0.0, 0.0}, {-0.0, 1.0, 0.0, 2.0}, {0.0, 0.0, 0.0, 0.0},
        {-1.0, 2.0, 0.5, 0.25}, {inf, 1.0, 1.0, 1.0}, {1e-300, 2.5, 7.0, 1e300},
        {5e-324, -5e-324, 1.0, 0.0}};
    double columns[4][STATES];
    for (int i = 0; i < STATES; ++i)
        for (int j = 0; j < 4; ++j)
            columns[j][i] = rows[i][j];

    for (int code = 1; code <= 4; ++code) {
        const zebprops_mixture_fn routine = (zebprops_mixture_fn)symbol(library, names[code - 1]);
        if (!routine) {
            printf("%s lacks %s\n", argv[1], names[code - 1]);
            return 1;
        }
        for (int64_t ncomp = 1; ncomp <= 4; ++ncomp) {
            double by_pointer[STATES], by_code[STATES], by_reference[2 * STATES];
            const int64_t n = STATES, one = 1, row = 4;
            if (apply(routine, code == ZEBPROPS_ARRAYS_AVMOLW ? 1 : 3, 1, &n, t, &one,
                      &rows[0][0], &row, 1, ncomp, by_pointer, &one) != 0 ||
                apply_code(code, STATES, t, 1, &columns[0][0], 1, STATES, ncomp, by_code, 1) != 0) {
                printf("%s: the loop refused a valid call\n", names[code - 1]);
                return 1;
            }
            const int32_t code32 = code, n32 = STATES, t_stride = 1, x_stride = 4,
                          entry_stride = 1, ncomp32 = (int32_t)ncomp, out_stride = 2;
            int32_t status = 99;
            apply_code_r(&code32, &n32, t, &t_stride, &rows[0][0], &x_stride, &entry_stride,
                         &ncomp32, by_reference, &out_stride, &status);
            if (status != 0) {
                printf("%s: the by-reference entry refused a valid call\n", names[code - 1]);
                return 1;
            }
            for (int i = 0; i < STATES; ++i) {
                const double want = direct(routine, code, t[i], rows[i], ncomp);
                same("by pointer, rows", names[code - 1], i, by_pointer[i], want);
                same("by code, columns", names[code - 1], i, by_code[i], want);
                same("by reference, rows", names[code - 1], i, by_reference[2 * i], want);
            }
        }
    }
    const zebprops_mixture_fn visc = (zebprops_mixture_fn)symbol(library, "QV72NL_ZEBVISC");
    check_empty_outer_extent(visc, &rows[0][0]);
    check_most_dimensions(visc, t, &rows[0][0]);
    for (int code = 1; code <= 4; ++code)
        check_counts_above_the_maximum((zebprops_mixture_fn)symbol(library, names[code - 1]), code);
    if (failures == 0)
        printf("the array loop's three entries give the routines' bits, at its edges too\n");
    return failures == 0 ? 0 : 1;
}
