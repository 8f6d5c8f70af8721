/* Calls the embedded library once: the average molecular weight of pure
 * component 2 is its molecular weight, 120.195 held in single precision. */
#include <stdint.h>
#include <stdio.h>

#include "zebprops.h"

int main(void) {
    const double work[4] = {0.0, 1.0, 0.0, 0.0};
    const int64_t ncomp = 4, composition_position = 1, result_position = 1;
    double result = -1.0;
    QV72NL_ZEBAVMOLW(work, &ncomp, &result, NULL, &composition_position, &result_position, NULL);
    if (result != (double)120.195f) {
        fprintf(stderr, "QV72NL_ZEBAVMOLW gave %.17g, want %.17g\n", result, (double)120.195f);
        return 1;
    }
    printf("QV72NL_ZEBAVMOLW: %.17g\n", result);
    return 0;
}
