/*
 * The floor that viscosity_speed.mjs measures the package's viscosity
 * against: the native library's own cost per call, as a C loop over the
 * same temperatures, loaded by path as a host loads it and timed here in C.
 *
 *   viscosity_loop LIBRARY POINTS RESULTS_FILE
 *
 * Temperature i is 250 + 200 i / POINTS K, the composition equimolar.
 * Per point the loop stores the temperature, calls QV72NL_ZEBVISC through
 * its address with every other argument built once, and the result lands
 * in the output array: what any careful C host does. Prints the loop's
 * nanoseconds per point; writes the results to RESULTS_FILE as doubles.
 */
#define _POSIX_C_SOURCE 199309L

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "zebprops.h"

int main(int argc, char **argv)
{
    void *library;
    zebprops_mixture_fn volatile routine;
    double work[6] = {0.0, 0.0, 0.25, 0.25, 0.25, 0.25};
    const int64_t positions[3] = {1, 2, 3}, first = 1, ncomp = 4;
    double *t, *values;
    long i, points;
    struct timespec start, stop;
    FILE *out;

    if (argc != 4 || (points = atol(argv[2])) < 1) {
        fprintf(stderr, "usage: viscosity_loop LIBRARY POINTS RESULTS_FILE\n");
        return 2;
    }
    library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
        fprintf(stderr, "viscosity_loop: %s\n", dlerror());
        return 1;
    }
    *(void **)(&routine) = dlsym(library, "QV72NL_ZEBVISC");
    t = malloc((size_t)points * sizeof *t);
    values = malloc((size_t)points * sizeof *values);
    if (routine == NULL || t == NULL || values == NULL) {
        fprintf(stderr, "viscosity_loop: no QV72NL_ZEBVISC, or no memory\n");
        return 1;
    }
    for (i = 0; i < points; ++i) {
        t[i] = 250.0 + 200.0 * (double)i / (double)points;
    }

    clock_gettime(CLOCK_MONOTONIC, &start);
    for (i = 0; i < points; ++i) {
        work[0] = t[i];
        routine(work, &ncomp, values, NULL, positions, &first, NULL);
        ++values;
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    values -= points;

    printf("%.3f\n", ((double)(stop.tv_sec - start.tv_sec) * 1e9 +
                      (double)(stop.tv_nsec - start.tv_nsec)) / (double)points);
    out = fopen(argv[3], "wb");
    if (out == NULL || fwrite(values, sizeof *values, (size_t)points, out) != (size_t)points ||
        fclose(out) != 0) {
        fprintf(stderr, "viscosity_loop: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
