/*
 * Calls the loaded routines for one state and gathers the results. evaluate() copies the
 * composition into the host's fixed-size form, then joins the four mixture properties with the
 * molecular weights. The pointers in lib are used unchecked, so they must be resolved first.
 */
#include "state_properties.h"

#include <algorithm>
#include <cstdint>

namespace zebprops_tool {

mixture_properties evaluate_mixture(const zebprops_host::routines& lib, double temperature,
                                    const zebprops_host::composition& x, std::size_t ncomp) {
    using zebprops_host::routine;
    double work[zebprops_host::state_size];
    zebprops_host::lay_out(zebprops_host::state{temperature, x}, work);
    const std::int64_t n = static_cast<std::int64_t>(ncomp);
    // Each result starts at zero, as the one-state call leaves it.
    double results[4] = {0.0, 0.0, 0.0, 0.0};
    // The last argument is a slot counted from 1, so slot 1 is results[0] and slot 4 is
    // results[3]. The slots follow the field order of mixture_properties, which the return below
    // relies on.
    zebprops_host::call_at(lib, routine::avmolw, work, 0, &n, results, 1);
    zebprops_host::call_at(lib, routine::dmass, work, 0, &n, results, 2);
    zebprops_host::call_at(lib, routine::enth, work, 0, &n, results, 3);
    zebprops_host::call_at(lib, routine::visc, work, 0, &n, results, 4);
    return {results[0], results[1], results[2], results[3]};
}

std::vector<double> molecular_weights(const zebprops_host::routines& lib, std::size_t ncomp) {
    std::vector<double> weights(ncomp, 0.0);
    // With no components the routine is not called and the result is empty.
    if (ncomp > 0) {
        const std::int64_t n = static_cast<std::int64_t>(ncomp), first = 1;
        lib.molwts(nullptr, nullptr, weights.data(), &n, nullptr, &first, nullptr);
    }
    return weights;
}

state_properties evaluate(const zebprops_host::routines& lib, double temperature,
                          const std::vector<double>& composition) {
    zebprops_host::composition x{};
    // The copy checks no bounds, so the composition must fit in x. Entries past its length keep
    // the zeros set above.
    std::copy(composition.begin(), composition.end(), x.begin());
    state_properties p{};
    // Assigns only the base part of p; the weights are filled in separately.
    static_cast<mixture_properties&>(p) =
        evaluate_mixture(lib, temperature, x, composition.size());
    p.molecular_weights = molecular_weights(lib, composition.size());
    return p;
}

}  // namespace zebprops_tool
