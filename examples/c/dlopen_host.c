/* A C host that loads zebprops at run time and resolves the routines by name.
 * Build: cc dlopen_host.c -I<zebprops>/include -ldl -Wl,-rpath,<libdir>
 * Run:   ./a.out [path/to/libzebprops.so.1]   (default: the loader's search,
 *        which the run path extends to <libdir>) */
#include <dlfcn.h>
#include <stdio.h>

#include "zebprops.h"

int main(int argc, char **argv) {
    void *lib = dlopen(argc > 1 ? argv[1] : "libzebprops.so.1", RTLD_NOW);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    zebprops_mixture_fn visc = (zebprops_mixture_fn)dlsym(lib, "QV72NL_ZEBVISC");
    zebprops_molwts_fn molwts = (zebprops_molwts_fn)dlsym(lib, "QV72NL_ZEBMOLWTS");
    if (!visc || !molwts) {
        fprintf(stderr, "not the zebprops library\n");
        return 1;
    }

    /* Positions are 1-based: the temperature at 10, a second state value
     * (never read) at 11, the composition at 12 to 15. */
    double work[20] = {0};
    work[9] = 298.15;
    work[11] = 0.1; work[12] = 0.2; work[13] = 0.3; work[14] = 0.4;
    const int64_t ncomp = 4, positions[3] = {10, 11, 12};
    const int64_t viscosity_at = 1, weights_at = 2;
    double results[5];

    visc(work, &ncomp, results, NULL, positions, &viscosity_at, NULL);
    /* The count goes in slot 4 here; the weights fill elements 2 to 5. */
    molwts(NULL, NULL, results, &ncomp, NULL, &weights_at, NULL);

    /* %.17g reads back to the same double. */
    printf("viscosity %.17g Pa.s\n", results[0]);
    for (int k = 1; k <= 4; ++k) printf("molecular_weight_%d %.17g kg/kmol\n", k, results[k]);
    dlclose(lib);
    return 0;
}
