/* The floor that the .NET, Scilab and tool benchmarks measure against: the
 * loop a careful C host writes over n states, calling one routine of the
 * library already loaded into the process (found by its file name, so it
 * is the host's own copy) with every argument built once and per state only
 * the temperature and the composition stored. The loop times itself, so
 * nothing of the host's is counted in it.
 *
 * Every argument is by reference, with 32-bit integers, so that Scilab's
 * call() can pass them as well as .NET's P/Invoke and Python's ctypes.
 * code picks the routine: 1 QV72NL_ZEBAVMOLW, 2 _ZEBDMASS, 3 _ZEBENTH,
 * 4 _ZEBVISC. State i has temperature t[i * t_stride] and composition
 * entry j at x[i * x_stride + j * x_entry_stride]; its result goes to
 * out[i]. *seconds is the loop's time, or -1 when no zebprops library is
 * loaded or the code is unknown. */
#define _GNU_SOURCE

#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <time.h>

#include "zebprops.h"

void zebprops_reference_loop_r(const int32_t *code, const int32_t *n, const double *t,
                               const int32_t *t_stride, const double *x,
                               const int32_t *x_stride, const int32_t *x_entry_stride,
                               const int32_t *ncomp, double *out, double *seconds)
{
    static const char *const names[] = {"QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS",
                                        "QV72NL_ZEBENTH", "QV72NL_ZEBVISC"};
    double work[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const int64_t positions[3] = {1, 2, 3};
    const int64_t first = 1, count = *ncomp, states = *n;
    /* In locals: out may alias what the pointers point at, as far as the
     * compiler knows, and every store would reload them. */
    const int64_t ts = *t_stride, xs = *x_stride, xe = *x_entry_stride;
    const int64_t *slot5 = *code == 1 ? &positions[2] : positions;
    /* RTLD_NOLOAD: the copy the host loaded, never a second one, by the
     * file name the build gave it (states_reference.py passes it). */
    void *library = dlopen(ZEBPROPS_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
    zebprops_mixture_fn volatile routine;
    struct timespec start, stop;

    *seconds = -1.0;
    if (library == NULL || *code < 1 || *code > 4)
        return;
    routine = (zebprops_mixture_fn)dlsym(library, names[*code - 1]);
    if (routine == NULL)
        return;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int64_t i = 0; i < states; ++i) {
        work[0] = t[i * ts];
        for (int64_t j = 0; j < count; ++j)
            work[2 + j] = x[i * xs + j * xe];
        /* AVMOLW reads one position in slot 5: the composition's. */
        routine(work, &count, &out[i], NULL, slot5, &first, NULL);
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    *seconds = (double)(stop.tv_sec - start.tv_sec) + 1e-9 * (double)(stop.tv_nsec - start.tv_nsec);
    dlclose(library);
}
