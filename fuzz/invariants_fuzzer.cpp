// Fuzz target: relations that hold bit for bit whatever the state. An
// aliased call (work as results) gives the same bits as separate vectors; a
// power-of-two scale of the composition leaves the average molecular weight
// and the density unchanged; doubling every entry doubles the enthalpy and
// the viscosity. Each relation is checked only where binary64 lets it hold
// exactly: no entry or intermediate leaves the normal range on one side of
// the comparison and not on the other.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "checks.h"
#include "doubling.h"
#include "fuzz_case.h"
#include "host_call.h"
#include "support/library_under_test.h"

namespace zebprops_fuzz {
namespace {

// Calls again with a copy of work as the results vector, writing the result
// over the element the case chooses: the temperature or one of the entries.
void check_aliased_call(const fuzz_case& c, const host_call& separate) {
    std::int64_t target = separate.result_position;
    if (count_in_range(c.ncomp)) {
        const std::int64_t entry = std::min<std::int64_t>(c.alias_choice, c.ncomp);
        target = (c.alias_choice == 0 && reads_temperature(c.which))
                     ? separate.positions[0]
                     : separate.positions[2] + std::max<std::int64_t>(entry, 1) - 1;
    }
    host_call aliased = separate;
    if (aliased.work.size() < static_cast<std::size_t>(target)) {
        aliased.work.resize(static_cast<std::size_t>(target), canary);
    }
    const std::vector<double> work_before = aliased.work;
    invoke(aliased.which, aliased.ncomp, aliased.work.data(), aliased.work.data(),
           aliased.positions, target);

    const double expected = written_value(separate);
    for (std::size_t k = 0; k < work_before.size(); ++k) {
        const bool named = static_cast<std::int64_t>(k) == target - 1;
        const double want = named ? expected : work_before[k];
        check(bits_of(aliased.work[k]) == bits_of(want), aliased,
              named ? "the aliased call gives other bits" : "the aliased call wrote another element",
              aliased.work[k], want);
    }
}

// The composition stays normal, neither subnormal nor past the finite range,
// at every scale the call may compute in: both scales of the comparison, and
// below the smaller by the library's overflow rescale (at most 2^-9).
bool scale_keeps_entries_normal(const double* x, std::int64_t n, int k) {
    constexpr long double min_normal = static_cast<long double>(DBL_MIN);
    constexpr long double max_finite = static_cast<long double>(DBL_MAX);
    const int lo = std::min(0, k) - 9;
    const int hi = std::max(0, k);
    for (std::int64_t j = 0; j < n; ++j) {
        if (x[j] == 0 || !std::isfinite(x[j])) continue;
        const long double a = std::fabs(static_cast<long double>(x[j]));
        if (std::ldexp(a, lo) < min_normal || std::ldexp(a, hi) > max_finite) return false;
    }
    return true;
}

void check_power_of_two_scale(const fuzz_case& c, const host_call& call) {
    const int k = c.scale_exponent;
    const double* x = call.composition();
    if (k == 0 || !scale_keeps_entries_normal(x, call.ncomp, k)) return;
    host_call scaled = call;
    double* y = scaled.work.data() + (scaled.positions[2] - 1);
    for (std::int64_t j = 0; j < call.ncomp; ++j) y[j] = std::ldexp(x[j], k);
    std::fill(scaled.results.begin(), scaled.results.end(), canary);
    const host_call before = scaled;
    invoke(scaled);
    check_only_named_written(before, scaled);
    check(same_value(written_value(scaled), written_value(call)), scaled,
          "a power-of-two scale changed the value", written_value(scaled), written_value(call));
}

void check_doubling(const host_call& call) {
    const double t = call.temperature();
    const double* x = call.composition();
    const double once = written_value(call);
    // Doubling the entries must leave the temperature as it is.
    const std::int64_t first = call.positions[2];
    if (call.positions[0] >= first && call.positions[0] < first + call.ncomp) return;
    if (!doubling_stays_exact(call.which, t, x, call.ncomp, once)) return;
    host_call doubled = call;
    double* y = doubled.work.data() + (doubled.positions[2] - 1);
    for (std::int64_t j = 0; j < call.ncomp; ++j) y[j] = 2 * x[j];
    std::fill(doubled.results.begin(), doubled.results.end(), canary);
    const host_call before = doubled;
    invoke(doubled);
    check_only_named_written(before, doubled);
    check(same_value(written_value(doubled), 2 * once), doubled,
          "doubling the entries did not double the value", written_value(doubled), 2 * once);
}

}  // namespace
}  // namespace zebprops_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zebprops_test::library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zebprops_fuzz;
    const fuzz_case c = decode(data, size);
    host_call call = lay_out(c);
    const host_call before = call;
    invoke(call);
    check_only_named_written(before, call);
    if (!is_single_result(c.which)) return 0;
    check_aliased_call(c, call);
    if (!count_in_range(c.ncomp)) return 0;
    if (c.which == routine::avmolw || c.which == routine::dmass) {
        check_power_of_two_scale(c, call);
    } else {
        check_doubling(call);
    }
    return 0;
}
