/* A C host linked against zebprops: the routines are called by name like any
 * other C function.
 * Build: cc linked_host.c -I<zebprops>/include -L<libdir> -lzebprops -Wl,-rpath,<libdir>
 * (the run path lets the program find libzebprops.so.1 in <libdir>) */
#include <stdio.h>

#include "zebprops.h"

int main(void) {
    /* The temperature at position 1, the composition at 3 to 6. */
    const double work[6] = {298.15, 0.0, 0.1, 0.2, 0.3, 0.4};
    const int64_t ncomp = 4, positions[3] = {1, 2, 3}, first = 1;
    double viscosity;

    QV72NL_ZEBVISC(work, &ncomp, &viscosity, NULL, positions, &first, NULL);
    printf("viscosity %.17g Pa.s\n", viscosity);
    return 0;
}
