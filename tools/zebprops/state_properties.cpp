#include "state_properties.h"

#include <cstdint>

namespace zebprops_tool {

state_properties evaluate(const routines& lib, double temperature,
                          const std::vector<double>& composition) {
    // work = [temperature, second state value (unused), x1 .. xn]
    std::vector<double> work = {temperature, 0.0};
    work.insert(work.end(), composition.begin(), composition.end());
    const std::int64_t ncomp = static_cast<std::int64_t>(composition.size());
    const std::int64_t positions[3] = {1, 2, 3};
    const std::int64_t first = 1;

    state_properties p{};
    double result[1];
    lib.avmolw(work.data(), &ncomp, result, nullptr, &positions[2], &first, nullptr);
    p.average_molecular_weight = result[0];
    lib.dmass(work.data(), &ncomp, result, nullptr, positions, &first, nullptr);
    p.density = result[0];
    lib.enth(work.data(), &ncomp, result, nullptr, positions, &first, nullptr);
    p.enthalpy = result[0];
    lib.visc(work.data(), &ncomp, result, nullptr, positions, &first, nullptr);
    p.viscosity = result[0];
    p.molecular_weights.assign(composition.size(), 0.0);
    if (ncomp > 0) {
        lib.molwts(nullptr, nullptr, p.molecular_weights.data(), &ncomp, nullptr, &first, nullptr);
    }
    return p;
}

}  // namespace zebprops_tool
