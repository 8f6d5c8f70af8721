/*
 * Builds the arguments for a single-result routine: lay_out writes the state, positions_at locates
 * it, and call_at passes both through the resolved pointer.
 */
#include "host/state_layout.h"

namespace zebprops_host {

void lay_out(const state& s, double* work, std::size_t offset) {
    work[offset] = s.temperature;
    work[offset + 1] = s.second;
    for (std::size_t k = 0; k < max_components; ++k) work[offset + 2 + k] = s.x[k];
}

std::array<std::int64_t, 3> positions_at(std::size_t offset) {
    const auto base = static_cast<std::int64_t>(offset);
    // Offset 6, the second of two packed states, gives 7, 8 and 9.
    return {base + 1, base + 2, base + 3};
}

void call_at(const routines& fns, routine r, const double* work, std::size_t offset,
             const std::int64_t* ncomp, double* results, std::int64_t result_position) {
    const std::array<std::int64_t, 3> positions = positions_at(offset);
    // r must not be molwts, for which single_result returns null.
    single_result(fns, r)(work, ncomp, results, nullptr, slot5(r, positions.data()),
                          &result_position, nullptr);
}

double call(const routines& fns, routine r, std::int64_t ncomp, const state& s, double before) {
    double work[state_size];
    lay_out(s, work);
    double result[1] = {before};
    // Offset 0 is zero-based, while result position 1 is the first element.
    call_at(fns, r, work, 0, &ncomp, result, 1);
    return result[0];
}

}  // namespace zebprops_host
