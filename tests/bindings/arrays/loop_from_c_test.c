/* The array loop loaded by path beside the library under test, as a C host
 * (or .NET, or Scilab) loads it, on every platform the loop is built for
 * (Windows under wine, aarch64 under qemu-user): each of its three entry
 * points over a table of states, row- and column-major, every result
 * compared bit for bit with the routine called directly on that state.
 *
 *   loop_from_c_test LIBRARY LOOP
 */
#include <stdint.h>
#include <stdio.h>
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

/* Symbols looked up by name arrive as untyped addresses, so the compiler cannot check these three
   signatures: each must match its entry point in parameter order and width. */
typedef int64_t (*apply_fn)(zebprops_mixture_fn, int64_t, int64_t, const int64_t *,
                            const double *, const int64_t *, const double *, const int64_t *,
                            int64_t, int64_t, double *, const int64_t *);
typedef int64_t (*apply_code_fn)(int64_t, int64_t, const double *, int64_t, const double *,
                                 int64_t, int64_t, int64_t, double *, int64_t);
/* Every argument goes by address, integers are 32 bits wide, and the status comes back through the
   last pointer instead of a return value. */
typedef void (*apply_code_r_fn)(const int32_t *, const int32_t *, const double *,
                                const int32_t *, const double *, const int32_t *,
                                const int32_t *, const int32_t *, double *, const int32_t *,
                                int32_t *);

#define STATES 8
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

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: loop_from_c_test LIBRARY LOOP\n");
        return 2;
    }
    fprintf(stderr, "library under test: %s\n", argv[1]);
    handle library = open_library(argv[1]), loop = open_library(argv[2]);
    if (!library || !loop) {
        /* If both loads fail, the library under test is the one named. */
        printf("cannot load %s\n", library ? argv[2] : argv[1]);
        return 1;
    }
    const apply_fn apply = (apply_fn)symbol(loop, "zebprops_arrays_apply");
    const apply_code_fn apply_code = (apply_code_fn)symbol(loop, "zebprops_arrays_apply_code");
    const apply_code_r_fn apply_code_r =
        (apply_code_r_fn)symbol(loop, "zebprops_arrays_apply_code_r");
    if (!apply || !apply_code || !apply_code_r) {
        printf("%s lacks an entry point\n", argv[2]);
        return 1;
    }

    const double zero = 0.0, inf = 1.0 / zero;
    /* Temperature i goes with row i. For example 5e-324, whose reciprocal overflows to infinity,
       meets entries of mixed sign, so from two components on the viscosity sums infinities of both
       signs to a NaN. */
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
            /* by_reference is twice as long because its results are written with a stride of 2;
               the elements between are never read. */
            double by_pointer[STATES], by_code[STATES], by_reference[2 * STATES];
            const int64_t n = STATES, one = 1, row = 4;
            /* Strides count elements. Entry 3 of state 2, both from 0, is element 2*4 + 3 = 11 of
               rows and 2 + 3*8 = 26 of columns. */
            if (apply(routine, code == ZEBPROPS_ARRAYS_AVMOLW ? 1 : 3, 1, &n, t, &one,
                      &rows[0][0], &row, 1, ncomp, by_pointer, &one) != 0 ||
                apply_code(code, STATES, t, 1, &columns[0][0], 1, STATES, ncomp, by_code, 1) != 0) {
                printf("%s: the loop refused a valid call\n", names[code - 1]);
                return 1;
            }
            const int32_t code32 = code, n32 = STATES, t_stride = 1, x_stride = 4,
                          entry_stride = 1, ncomp32 = (int32_t)ncomp, out_stride = 2;
            /* Starting from a nonzero value makes an entry that never sets its status count as a
               refusal. */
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
    if (failures == 0)
        printf("the array loop's three entries give the routines' bits\n");
    return failures == 0 ? 0 : 1;
}
