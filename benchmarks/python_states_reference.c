/* The reference of benchmarks/python_states_speed.py: the loop a careful C
 * host writes over n states, calling the routine it was handed (resolved
 * from the library the package loaded) with every argument built once and
 * per state only the temperature and the composition stored. ncomp is 1
 * to 4; x_stride is 0 for one composition, ncomp for one per state. */
#include <stddef.h>
#include <stdint.h>

#include "zebprops.h"

void reference_loop(zebprops_mixture_fn routine, int64_t n, const double *t, const double *x,
                    int64_t x_stride, int64_t ncomp, double *out)
{
    double work[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    const int64_t positions[3] = {1, 2, 3};
    const int64_t first = 1;
    for (int64_t i = 0; i < n; ++i) {
        work[0] = t[i];
        for (int64_t j = 0; j < ncomp; ++j)
            work[2 + j] = x[i * x_stride + j];
        routine(work, &ncomp, &out[i], NULL, positions, &first, NULL);
    }
}
