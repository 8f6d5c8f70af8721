/*
 * The floor that benchmarks/octave_array_speed.m measures zebprops.viscosity
 * against: the library's own cost per call, as a C loop over the same
 * temperatures, timed here in C so that nothing of Octave's is counted.
 *
 *   [seconds, values] = octave_array_speed(T, x)
 *
 * Per point the loop stores the temperature, calls QV72NL_ZEBVISC through
 * its address with every other argument built once, and the result lands
 * in the output array: what any careful C host does.
 */
/* clock_gettime, which -std=c99 alone does not declare. */
#define _POSIX_C_SOURCE 199309L

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include "mex.h"
#include "zebprops.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    /* Through a pointer, as the host resolves the routine; volatile so the
     * compiler cannot see the callee. */
    zebprops_mixture_fn volatile routine = QV72NL_ZEBVISC;
    double work[6] = {0.0};
    const int64_t positions[3] = {1, 2, 3}, first = 1;
    int64_t ncomp;
    const double *t;
    double *values;
    size_t i, points;
    struct timespec start, stop;

    (void)nlhs;
    if (nrhs != 2 || !mxIsDouble(prhs[0]) || !mxIsDouble(prhs[1]) || mxIsComplex(prhs[0]) ||
        mxIsComplex(prhs[1]) || mxGetNumberOfElements(prhs[1]) < 1 ||
        mxGetNumberOfElements(prhs[1]) > 4) {
        mexErrMsgIdAndTxt("zebprops:usage", "octave_array_speed(T, x): real T, 1 to 4 entries x");
    }
    ncomp = (int64_t)mxGetNumberOfElements(prhs[1]);
    memcpy(work + 2, mxGetPr(prhs[1]), (size_t)ncomp * sizeof(double));
    points = mxGetNumberOfElements(prhs[0]);
    t = mxGetPr(prhs[0]);
    plhs[1] = mxCreateDoubleMatrix(1, (mwSize)points, mxREAL);
    values = mxGetPr(plhs[1]);

    clock_gettime(CLOCK_MONOTONIC, &start);
    for (i = 0; i < points; ++i) {
        work[0] = t[i];
        routine(work, &ncomp, values + i, NULL, positions, &first, NULL);
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    plhs[0] = mxCreateDoubleScalar((double)(stop.tv_sec - start.tv_sec) +
                                   1e-9 * (double)(stop.tv_nsec - start.tv_nsec));
}
