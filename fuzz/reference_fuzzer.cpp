// Fuzz target: every routine, on any state and layout, writes only its named
// elements and gives what a plain long-double reference of its formula
// gives, within the rounding an implementation is allowed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "checks.h"
#include "fuzz_case.h"
#include "host_call.h"
#include "support/library_under_test.h"
#include "support/reference.h"

namespace zebprops_fuzz {
namespace {

void check_against_reference(const host_call& call) {
    const std::int64_t n = call.ncomp;
    const double got = written_value(call);
    const bool uses_temperature = reads_temperature(call.which);
    const double t = uses_temperature ? call.temperature() : 0.0;
    const double* x = call.composition();

    bool nan_read = uses_temperature && std::isnan(t);
    for (std::int64_t k = 0; k < n; ++k) nan_read = nan_read || std::isnan(x[k]);
    if (nan_read) {
        check(std::isnan(got), call, "a NaN input must give NaN", got, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    // An infinite temperature makes the polynomial infinite; whether a form
    // meets inf - inf on the way depends on the form, so only the class holds.
    if (call.which == routine::enth && std::isinf(t)) {
        check(!std::isfinite(got), call, "an infinite temperature must not give a number", got);
        return;
    }

    const zebprops_test::reference_value want = zebprops_test::reference(call.which, t, x, n);
    const double want_value = static_cast<double>(want.value);
    if (want.ill_conditioned) return;
    if (std::isnan(want.value)) {
        // Only exact infinities and zeros make the reference NaN; binary64
        // meets the same ones.
        check(std::isnan(got), call, "the reference is NaN", got, want_value);
        return;
    }
    if (std::isinf(want.value)) {
        const bool same_infinity = bits_of(got) == bits_of(want_value);
        check(same_infinity || (want.may_overflow && std::isnan(got)), call,
              "the reference is infinite", got, want_value);
        return;
    }
    // Past binary64's range the library overflows where long double does not.
    if (want.may_overflow) return;
    const long double difference = std::fabs(static_cast<long double>(got) - want.value);
    check(std::isfinite(got) && difference <= 2 * want.error, call,
          "the value is farther from the reference than rounding allows", got, want_value);
}

}  // namespace
}  // namespace zebprops_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Load the instrumented library before fuzzing starts, so its coverage
    // counters are registered from the first input on.
    zebprops_test::library();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zebprops_fuzz;
    host_call call = lay_out(decode(data, size));
    const host_call before = call;
    invoke(call);
    check_only_named_written(before, call);
    if (check_fixed_outcome(call)) check_against_reference(call);
    return 0;
}
