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
 * x is one composition, a vector of 1 to 4 entries, or one composition per
 * row of an N-by-n matrix (n from 1 to 4; a column of up to four entries is
 * a vector, one composition, as it always was). With a matrix, the
 * composition-only routines give N-by-1, and T is a scalar (N-by-1 results)
 * or has N elements (results in T's shape).
 *
 * The gateway lays each state out in a vector of its own and hands back
 * what the library wrote; it does no arithmetic. The loop over the states is
 * here, in C, so an array costs one library call per element and nothing
 * more. Every input is checked before any call, and each refusal carries an
 * identifier a caller can catch: zebprops:type (not a real double, or
 * complex), zebprops:composition (neither a vector of 1 to 4 entries nor a
 * matrix of 1 to 4 columns), zebprops:size (T's elements and x's rows
 * differ), zebprops:count (not an integer from 1 to 4), zebprops:usage.
 * Its message begins "zebprops: ", then the function and the argument.
 */
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "mex.h"
#include "zebprops.h"

/* The state layout of every call: work = [T, second value, x1 .. xn], so
 * the temperature is at position 1 and the composition starts at 3. The
 * library takes every count and position by reference as a 64-bit integer. */
static const int64_t positions[3] = {1, 2, 3};
static const int64_t first = 1;

/* Every refusal: an error with its identifier and a message that begins
 * "zebprops: ". It is raised by calling error(), since mexErrMsgIdAndTxt
 * in Octave puts the MEX file's name in front of the message; error()
 * does not return, and the arrays made here are freed as the call ends. */
static void refuse(const char *id, const char *format, ...)
{
    char message[512] = "zebprops: ";
    const size_t prefix = strlen(message);
    mxArray *args[3];
    va_list values;

    va_start(values, format);
    vsnprintf(message + prefix, sizeof message - prefix, format, values);
    va_end(values);
    args[0] = mxCreateString(id);
    args[1] = mxCreateString("%s");
    args[2] = mxCreateString(message);
    mexCallMATLAB(0, NULL, 3, args, "error");
    /* Only a host that traps the error gets here: refuse all the same. */
    mexErrMsgIdAndTxt(id, "%s", message);
}

/* What a refusal calls a value that is not a real double: its class, after
 * "complex" or "sparse" when it is either. */
static void describe_class(const mxArray *value, char *out, size_t size)
{
    snprintf(out, size, "%s%s",
             mxIsComplex(value) ? "complex " : mxIsSparse(value) ? "sparse " : "",
             mxGetClassName(value));
}

/* A real double array, full and not complex: anything else, a logical or
 * an integer class included, is refused rather than converted. */
static void require_real_double(const mxArray *value, const char *function, const char *what)
{
    char kind[64];

    if (!mxIsDouble(value) || mxIsComplex(value) || mxIsSparse(value)) {
        describe_class(value, kind, sizeof kind);
        refuse("zebprops:type", "%s: %s must be a real double array, not %s", function, what,
               kind);
    }
}

/* The array's size as the host writes it, rows first: "2x5", "1x1x3". */
static void describe_size(const mxArray *value, char *out, size_t size)
{
    const mwSize *dims = mxGetDimensions(value);
    size_t k, at = 0;

    out[0] = '\0';
    for (k = 0; k < (size_t)mxGetNumberOfDimensions(value) && at < size; ++k) {
        at += (size_t)snprintf(out + at, size - at, k ? "x%llu" : "%llu",
                               (unsigned long long)dims[k]);
    }
}

/* The compositions an argument holds: one, the same for every state, or one
 * per row of a matrix. Entry k of state i is entries[i * row_stride + k *
 * entry_stride]. */
typedef struct {
    const double *entries;
    size_t states;       /* rows of a matrix; 1 for one composition */
    size_t row_stride;   /* 0 for one composition */
    size_t entry_stride; /* 1 for one composition; the rows of a matrix */
    int64_t ncomp;
    int per_row;
} compositions;

static compositions read_compositions(const mxArray *x, const char *function)
{
    compositions c;
    size_t rows, columns, n;

    require_real_double(x, function, "x");
    rows = mxGetM(x);
    columns = mxGetN(x);
    n = mxGetNumberOfElements(x);
    c.entries = mxGetPr(x);
    if (mxGetNumberOfDimensions(x) == 2 && (rows == 1 || columns == 1) && n >= 1 &&
        n <= ZEBPROPS_MAX_COMPONENTS) {
        c.states = 1;
        c.row_stride = 0;
        c.entry_stride = 1;
        c.ncomp = (int64_t)n;
        c.per_row = 0;
        return c;
    }
    if (mxGetNumberOfDimensions(x) != 2 || columns < 1 || columns > ZEBPROPS_MAX_COMPONENTS ||
        (rows == 1 || (columns == 1 && rows == 0))) {
        char dims[128];
        describe_size(x, dims, sizeof dims);
        refuse("zebprops:composition",
               "%s: x must be a vector of 1 to %d entries or a matrix of 1 to %d columns, one "
               "composition per row, not a %s array",
               function, ZEBPROPS_MAX_COMPONENTS, ZEBPROPS_MAX_COMPONENTS, dims);
    }
    c.states = rows;
    c.row_stride = 1;
    c.entry_stride = rows;
    c.ncomp = (int64_t)columns;
    c.per_row = 1;
    return c;
}

/* Copies state i's composition into work[2 ..]. */
static void lay_out_composition(const compositions *c, size_t i, double work[])
{
    int64_t k;

    for (k = 0; k < c->ncomp; ++k) {
        work[2 + k] = c->entries[i * c->row_stride + (size_t)k * c->entry_stride];
    }
}

/* A count from 1 to 4, given as a real scalar of any numeric class (a
 * double holding an integer, or int64(3)). */
static int64_t count(const mxArray *n, const char *function)
{
    double value;
    char kind[64];

    if (!mxIsNumeric(n) || mxIsComplex(n) || mxIsSparse(n)) {
        describe_class(n, kind, sizeof kind);
        refuse("zebprops:type", "%s: n must be a real number, not %s", function, kind);
    }
    if (mxGetNumberOfElements(n) != 1) {
        refuse("zebprops:count", "%s: n must be one integer from 1 to %d", function,
               ZEBPROPS_MAX_COMPONENTS);
    }
    value = mxGetScalar(n);
    /* The range test first: it also refuses NaN, and makes the cast safe. */
    if (!(value >= 1.0 && value <= ZEBPROPS_MAX_COMPONENTS) || value != (double)(int64_t)value) {
        refuse("zebprops:count", "%s: n must be an integer from 1 to %d, not %g", function,
               ZEBPROPS_MAX_COMPONENTS, value);
    }
    return (int64_t)value;
}

static void require_arguments(int nrhs, int wanted, const char *function, const char *usage)
{
    if (nrhs != wanted + 1) {
        refuse("zebprops:usage", "%s takes %s", function, usage);
    }
}

/* A composition-only routine: one result, or N-by-1 for a matrix. */
static mxArray *of_composition(zebprops_mixture_fn routine, const int64_t *slot5,
                               const mxArray *x, const char *function)
{
    double work[2 + ZEBPROPS_MAX_COMPONENTS] = {0.0};
    const compositions c = read_compositions(x, function);
    mxArray *out = mxCreateDoubleMatrix(c.per_row ? (mwSize)c.states : 1, 1, mxREAL);
    double *results = mxGetPr(out);
    size_t i;

    for (i = 0; i < c.states; ++i) {
        lay_out_composition(&c, i, work);
        routine(work, &c.ncomp, results + i, NULL, slot5, &first, NULL);
    }
    return out;
}

/* The routine at each state, written straight into the result: at each
 * element of T for one composition; for a matrix, at each row with T's
 * element of the same index, or with T itself when it is a scalar. */
static mxArray *over_temperatures(zebprops_mixture_fn routine, const mxArray *T,
                                  const mxArray *x, const char *function)
{
    double work[2 + ZEBPROPS_MAX_COMPONENTS] = {0.0};
    const double *t;
    double *results;
    size_t i, points, t_stride = 1;
    compositions c;
    mxArray *out;

    require_real_double(T, function, "T");
    c = read_compositions(x, function);
    points = mxGetNumberOfElements(T);
    if (!c.per_row) {
        out = mxCreateNumericArray(mxGetNumberOfDimensions(T), mxGetDimensions(T),
                                   mxDOUBLE_CLASS, mxREAL);
    } else if (points == c.states) {
        out = mxCreateNumericArray(mxGetNumberOfDimensions(T), mxGetDimensions(T),
                                   mxDOUBLE_CLASS, mxREAL);
    } else if (points == 1) {
        out = mxCreateDoubleMatrix((mwSize)c.states, 1, mxREAL);
        points = c.states;
        t_stride = 0;
    } else {
        refuse("zebprops:size",
               "%s: T has %llu elements and x has %llu rows; give one temperature, or one per "
               "row of x",
               function, (unsigned long long)points, (unsigned long long)c.states);
        return NULL;
    }
    t = mxGetPr(T);
    results = mxGetPr(out);
    if (!c.per_row) lay_out_composition(&c, 0, work);
    for (i = 0; i < points; ++i) {
        work[0] = t[i * t_stride];
        if (c.per_row) lay_out_composition(&c, i, work);
        routine(work, &c.ncomp, results + i, NULL, positions, &first, NULL);
    }
    return out;
}

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[])
{
    char name[32];

    (void)nlhs;
    if (nrhs < 1 || !mxIsChar(prhs[0]) || mxGetString(prhs[0], name, sizeof name) != 0) {
        refuse("zebprops:usage", "zebprops_mex is called by the +zebprops functions: use those");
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
        refuse("zebprops:usage", "zebprops_mex has no function %s", name);
    }
}
