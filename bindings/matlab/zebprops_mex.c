/*
 * zebprops_mex: the MEX gateway behind the +zebprops functions of Octave and
 * MATLAB. The same file builds with Octave's `mkoctfile --mex` and MATLAB's
 * `mex`, since it uses the MEX API alone.
 *
 *   zebprops_mex('average_molecular_weight', x)
 *   zebprops_mex('molecular_weights', n)        1-by-n row vector
 *   zebprops_mex('density', x)
 *   zebprops_mex('enthalpy', T, x)              one result per element of T,
 *   zebprops_mex('viscosity', T, x)             in T's shape
 *
 * The gateway lays the state out in a vector of its own and hands back what
 * the library wrote; it does no arithmetic. The loop over T is here, in C,
 * so an array of temperatures costs one library call per element and
 * nothing more. Every input is checked before any call, and each refusal
 * carries an identifier a caller can catch: zebprops:type (not a real
 * double, or complex), zebprops:composition (not a vector of 1 to 4
 * entries), zebprops:count (not an integer from 1 to 4).
 */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "mex.h"
#include "zebprops.h"

#define MAX_COMPONENTS 4

/* The state layout of every call: work = [T, second value, x1 .. xn], so
 * the temperature is at position 1 and the composition starts at 3. The
 * library takes every count and position by reference as a 64-bit integer. */
static const int64_t positions[3] = {1, 2, 3};
static const int64_t first = 1;

/* A real double array, full and not complex: anything else, a logical or
 * an integer class included, is refused rather than converted. */
static void require_real_double(const mxArray *value, const char *function, const char *what)
{
    if (!mxIsDouble(value) || mxIsComplex(value) || mxIsSparse(value)) {
        mexErrMsgIdAndTxt("zebprops:type", "zebprops.%s: %s must be a real double array, not %s%s",
                          function, what, mxIsComplex(value) ? "complex " : "",
                          mxGetClassName(value));
    }
}

/* Copies the composition into work[2 ..] and returns its length. */
static int64_t composition(const mxArray *x, const char *function, double work[])
{
    size_t n;

    require_real_double(x, function, "the composition");
    n = mxGetNumberOfElements(x);
    if (mxGetNumberOfDimensions(x) != 2 || (mxGetM(x) != 1 && mxGetN(x) != 1) || n < 1 ||
        n > MAX_COMPONENTS) {
        mexErrMsgIdAndTxt("zebprops:composition",
                          "zebprops.%s: the composition must be a vector of 1 to %d entries, "
                          "not a %dx%d array",
                          function, MAX_COMPONENTS, (int)mxGetM(x), (int)mxGetN(x));
    }
    memcpy(work + 2, mxGetPr(x), n * sizeof(double));
    return (int64_t)n;
}

/* A count from 1 to 4, given as a real scalar of any numeric class (a
 * double holding an integer, or int64(3)). */
static int64_t count(const mxArray *n, const char *function)
{
    double value;

    if (!mxIsNumeric(n) || mxIsComplex(n) || mxIsSparse(n)) {
        mexErrMsgIdAndTxt("zebprops:type", "zebprops.%s: n must be a real number, not %s%s",
                          function, mxIsComplex(n) ? "complex " : "", mxGetClassName(n));
    }
    if (mxGetNumberOfElements(n) != 1) {
        mexErrMsgIdAndTxt("zebprops:count", "zebprops.%s: n must be one integer from 1 to %d",
                          function, MAX_COMPONENTS);
    }
    value = mxGetScalar(n);
    /* The range test first: it also refuses NaN, and makes the cast safe. */
    if (!(value >= 1.0 && value <= MAX_COMPONENTS) || value != (double)(int64_t)value) {
        mexErrMsgIdAndTxt("zebprops:count", "zebprops.%s: n must be an integer from 1 to %d, not %g",
                          function, MAX_COMPONENTS, value);
    }
    return (int64_t)value;
}

static void require_arguments(int nrhs, int wanted, const char *function, const char *usage)
{
    if (nrhs != wanted + 1) {
        mexErrMsgIdAndTxt("zebprops:usage", "zebprops.%s takes %s", function, usage);
    }
}

/* One result of a composition-only routine. */
static mxArray *of_composition(zebprops_mixture_fn routine, const int64_t *slot5,
                               const mxArray *x, const char *function)
{
    double work[2 + MAX_COMPONENTS] = {0.0};
    int64_t ncomp = composition(x, function, work);
    mxArray *out = mxCreateDoubleMatrix(1, 1, mxREAL);

    routine(work, &ncomp, mxGetPr(out), NULL, slot5, &first, NULL);
    return out;
}

/* The routine at each element of T, written straight into the result. */
static mxArray *over_temperatures(zebprops_mixture_fn routine, const mxArray *T,
                                  const mxArray *x, const char *function)
{
    double work[2 + MAX_COMPONENTS] = {0.0};
    const double *t;
    double *results;
    size_t i, points;
    int64_t ncomp;
    mxArray *out;

    require_real_double(T, function, "T");
    ncomp = composition(x, function, work);
    out = mxCreateNumericArray(mxGetNumberOfDimensions(T), mxGetDimensions(T), mxDOUBLE_CLASS,
                               mxREAL);
    t = mxGetPr(T);
    results = mxGetPr(out);
    points = mxGetNumberOfElements(T);
    for (i = 0; i < points; ++i) {
        work[0] = t[i];
        routine(work, &ncomp, results + i, NULL, positions, &first, NULL);
    }
    return out;
}

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    char name[32];

    (void)nlhs;
    if (nrhs < 1 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], name, sizeof name) != 0) {
        mexErrMsgIdAndTxt("zebprops:usage",
                          "zebprops_mex is called by the +zebprops functions: use those");
    }
    if (strcmp(name, "average_molecular_weight") == 0) {
        require_arguments(nrhs, 1, name, "(x)");
        /* Slot 5 of this routine is one integer: the composition's position. */
        plhs[0] = of_composition(QV72NL_ZEBAVMOLW, &positions[2], prhs[1], name);
    } else if (strcmp(name, "density") == 0) {
        require_arguments(nrhs, 1, name, "(x)");
        plhs[0] = of_composition(QV72NL_ZEBDMASS, positions, prhs[1], name);
    } else if (strcmp(name, "enthalpy") == 0) {
        require_arguments(nrhs, 2, name, "(T, x)");
        plhs[0] = over_temperatures(QV72NL_ZEBENTH, prhs[1], prhs[2], name);
    } else if (strcmp(name, "viscosity") == 0) {
        require_arguments(nrhs, 2, name, "(T, x)");
        plhs[0] = over_temperatures(QV72NL_ZEBVISC, prhs[1], prhs[2], name);
    } else if (strcmp(name, "molecular_weights") == 0) {
        int64_t n;
        require_arguments(nrhs, 1, name, "(n)");
        n = count(prhs[1], name);
        plhs[0] = mxCreateDoubleMatrix(1, (mwSize)n, mxREAL);
        /* The count is in slot 4 here, and slots 1, 2 and 5 are not read. */
        QV72NL_ZEBMOLWTS(NULL, NULL, mxGetPr(plhs[0]), &n, NULL, &first, NULL);
    } else {
        mexErrMsgIdAndTxt("zebprops:usage", "zebprops_mex: no function %s", name);
    }
}
