#include "state_properties.h"

#include <algorithm>
#include <cstdint>

#include "host/state_layout.h"

namespace zebprops_tool {

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition) {
    using zebprops_host::routine;
    zebprops_host::state state{temperature};
    std::copy(composition.begin(), composition.end(), state.x.begin());
    const std::int64_t ncomp = static_cast<std::int64_t>(composition.size());

    state_properties p{};
    p.average_molecular_weight = zebprops_host::call(lib, routine::avmolw, ncomp, state);
    p.density = zebprops_host::call(lib, routine::dmass, ncomp, state);
    p.enthalpy = zebprops_host::call(lib, routine::enth, ncomp, state);
    p.viscosity = zebprops_host::call(lib, routine::visc, ncomp, state);
    p.molecular_weights.assign(composition.size(), 0.0);
    if (ncomp > 0) {
        const std::int64_t first = 1;
        lib.molwts(nullptr, nullptr, p.molecular_weights.data(), &ncomp, nullptr, &first, nullptr);
    }
    return p;
}

}  // namespace zebprops_tool
