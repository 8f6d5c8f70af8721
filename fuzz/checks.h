// Checks shared by the fuzz targets. A failed check prints the call and
// aborts, which libFuzzer reports as a crash and saves as an artifact.
#pragma once

#include <cstdint>

#include "host_call.h"
#include "support/bits.h"

namespace zebprops_fuzz {

using zebprops_test::bits_of;
using zebprops_test::canary;
// Relations between two calls compare NaN as a class: which NaN comes out
// follows which operand was NaN first, and an intermediate that overflows
// in one call only (inf - inf) makes a NaN of its own where the other call
// carries an input's payload.
using zebprops_test::same_value;

[[noreturn]] void fail(const host_call& call, const char* what, double got, double want);

inline void check(bool holds, const host_call& call, const char* what, double got = 0,
                  double want = 0) {
    if (!holds) fail(call, what, got, want);
}

// The call left `work` alone and wrote no element of `results` before the
// first named one (the vector ends at the last named one).
void check_only_named_written(const host_call& before, const host_call& after);

// Outcomes that do not depend on the state: a count of zero or below, a
// count above four, and the molecular weights. Returns true when the call's
// value is a function of the state still to be checked.
bool check_fixed_outcome(const host_call& after);

// The value the call wrote (its first result element).
inline double written_value(const host_call& call) {
    return call.results[static_cast<std::size_t>(call.result_position - 1)];
}

}  // namespace zebprops_fuzz
