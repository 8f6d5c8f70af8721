#include "state_properties.h"

#include <cstdint>

namespace zebprops_tool {

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition) {
    using zebprops_host::routine;
    // work = [temperature, second state value (unused), x1 .. xn]
    std::vector<double> work = {temperature, 0.0};
    work.insert(work.end(), composition.begin(), composition.end());
    const std::int64_t ncomp = static_cast<std::int64_t>(composition.size());
    const std::int64_t positions[3] = {1, 2, 3};
    const std::int64_t first = 1;

    state_properties p{};
    const auto call = [&](routine r, double& result) {
        zebprops_host::single_result(lib, r)(work.data(), &ncomp, &result, nullptr,
                                             zebprops_host::slot5(r, positions), &first,
                                             nullptr);
    };
    call(routine::avmolw, p.average_molecular_weight);
    call(routine::dmass, p.density);
    call(routine::enth, p.enthalpy);
    call(routine::visc, p.viscosity);
    p.molecular_weights.assign(composition.size(), 0.0);
    if (ncomp > 0) {
        lib.molwts(nullptr, nullptr, p.molecular_weights.data(), &ncomp, nullptr, &first, nullptr);
    }
    return p;
}

}  // namespace zebprops_tool
