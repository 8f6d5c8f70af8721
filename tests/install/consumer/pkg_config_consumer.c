/* Built with `cc pkg_config_consumer.c $(pkg-config --cflags --libs zebprops)`
 * against the installed library: the same check as the CMake consumer. */
#include <stdint.h>
#include <stdio.h>
#include <zebprops.h>

int main(void) {
    const double work[4] = {0.0, 1.0, 0.0, 0.0};
    const int64_t ncomp = 4, composition_position = 1, result_position = 1;
    double result = 0.0;
    QV72NL_ZEBAVMOLW(work, &ncomp, &result, NULL, &composition_position,
                     &result_position, NULL);
    printf("average_molecular_weight %.17g\n", result);
    return result == 120.19499969482422 ? 0 : 1;
}
