/*
 * The floor that benchmarks/octave_array_speed.m measures zebprops.viscosity
 * against: the library's own cost per call, as a C loop over the same
 * temperatures, timed here in C so that nothing of Octave's is counted.
 *
 *   [seconds, values] = octave_array_speed(T, x)
 *   [seconds, values] = octave_array_speed(T, X)   X: numel(T)-by-n, a row per point
 *
 * Per point the loop stores the temperature (and, for a matrix, the row's
 * composition), calls QV72NL_ZEBVISC through its address with every other
 * argument built once, and the result lands in the output array: what any
 * careful C host does.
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
    int64_t ncomp, j;
    const double *t, *x;
    double *values;
    size_t i, points, rows;
    int per_row;
    struct timespec start, stop;

    (void)nlhs;
    if (nrhs != 2 || !mxIsDouble(prhs[0]) || !mxIsDouble(prhs[1]) || mxIsComplex(prhs[0]) ||
        mxIsComplex(prhs[1])) {
        mexErrMsgIdAndTxt("zebprops:usage", "octave_array_speed(T, x): real T and x");
    }
    points = mxGetNumberOfElements(prhs[0]);
    rows = mxGetM(prhs[1]);
    per_row = rows > 1 && rows == points && mxGetN(prhs[1]) >= 1 && mxGetN(prhs[1]) <= 4;
    ncomp = (int64_t)(per_row ? mxGetN(prhs[1]) : mxGetNumberOfElements(prhs[1]));
    if (ncomp < 1 || ncomp > 4) {
        mexErrMsgIdAndTxt("zebprops:usage",
                          "octave_array_speed(T, x): 1 to 4 entries x, or numel(T) rows of them");
    }
    x = mxGetPr(prhs[1]);
    memcpy(work + 2, x, (size_t)ncomp * sizeof(double));
    t = mxGetPr(prhs[0]);
    plhs[1] = mxCreateDoubleMatrix(1, (mwSize)points, mxREAL);
    values = mxGetPr(plhs[1]);

    clock_gettime(CLOCK_MONOTONIC, &start);
    if (per_row) {
        for (i = 0; i < points; ++i) {
            work[0] = t[i];
            for (j = 0; j < ncomp; ++j) work[2 + j] = x[i + (size_t)j * rows];
            routine(work, &ncomp, values + i, NULL, positions, &first, NULL);
        }
    } else {
        for (i = 0; i < points; ++i) {
            work[0] = t[i];
            routine(work, &ncomp, values + i, NULL, positions, &first, NULL);
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &stop);
    plhs[0] = mxCreateDoubleScalar((double)(stop.tv_sec - start.tv_sec) +
                                   1e-9 * (double)(stop.tv_nsec - start.tv_nsec));
}
