// A C++ host linked against zebprops. The header is plain C with C linkage;
// std::array keeps the host's vectors and their 1-based positions together.
// Build: c++ -std=c++17 host.cpp -I<zebprops>/include -L<libdir> -lzebprops
//        -Wl,-rpath,<libdir>   (the run path: it finds libzebprops.so.1 there)
#include <array>
#include <cstdint>
#include <cstdio>

#include "zebprops.h"

int main() {
    // The temperature at position 1, the composition at 3 to 6.
    const std::array<double, 6> work = {298.15, 0.0, 0.1, 0.2, 0.3, 0.4};
    const std::int64_t ncomp = 4;
    const std::array<std::int64_t, 3> positions = {1, 2, 3};
    const std::int64_t density_at = 1, enthalpy_at = 2;
    std::array<double, 2> results{};

    QV72NL_ZEBDMASS(work.data(), &ncomp, results.data(), nullptr, positions.data(),
                    &density_at, nullptr);
    QV72NL_ZEBENTH(work.data(), &ncomp, results.data(), nullptr, positions.data(),
                   &enthalpy_at, nullptr);
    std::printf("density %.17g kg/m3\n", results[0]);
    std::printf("enthalpy %.17g kJ/mol\n", results[1]);
}
