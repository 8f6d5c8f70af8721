// Links libzebprops directly (no dlopen) and checks one value: the average
// molecular weight of pure component 2 is that component's own.
#include <zebprops.h>

#include <cstdint>
#include <cstdio>

int main() {
    const double work[4] = {0.0, 1.0, 0.0, 0.0};
    const std::int64_t ncomp = 4;
    const std::int64_t composition_position = 1;
    const std::int64_t result_position = 1;
    double result = 0.0;
    QV72NL_ZEBAVMOLW(work, &ncomp, &result, nullptr, &composition_position,
                     &result_position, nullptr);
    std::printf("average_molecular_weight %.17g\n", result);
    return result == 120.19499969482422 ? 0 : 1;
}
