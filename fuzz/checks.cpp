/*
 * Judges a finished library call by bit patterns and aborts on the first mismatch. Callers copy
 * the laid-out call before invoking it and pass both to check_only_named_written, which relies on
 * the canary lay_out put in the results. check_fixed_outcome then settles what needs no state, and
 * its return value decides whether a comparison with the formula follows.
 */
#include "checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "support/figures.h"

namespace zebprops_fuzz {
namespace {

// Hex bit patterns keep NaN payloads visible, which decimal output can lose.
void print_vector(const char* name, const std::vector<double>& v) {
    std::fprintf(stderr, "  %s (%zu):", name, v.size());
    for (double x : v) std::fprintf(stderr, " %016llx", static_cast<unsigned long long>(bits_of(x)));
    std::fprintf(stderr, "\n");
}

}  // namespace

void fail(const host_call& call, const char* what, double got, double want) {
    std::fprintf(stderr, "\nzebprops fuzz check failed: %s\n", what);
    std::fprintf(stderr, "  %s ncomp=%lld positions=(%lld, %lld, %lld) result_position=%lld\n",
                 zebprops_host::exported_name(call.which), static_cast<long long>(call.ncomp),
                 static_cast<long long>(call.positions[0]),
                 static_cast<long long>(call.positions[1]),
                 static_cast<long long>(call.positions[2]),
                 static_cast<long long>(call.result_position));
    print_vector("work", call.work);
    print_vector("results", call.results);
    std::fprintf(stderr, "  got  %.17Lg (%016llx)\n  want %.17Lg (%016llx)\n",
                 static_cast<long double>(got), static_cast<unsigned long long>(bits_of(got)),
                 static_cast<long double>(want), static_cast<unsigned long long>(bits_of(want)));
    std::abort();
}

// Both calls must hold work of the same length. Bits are compared because == would reject an
// unchanged NaN and accept +0.0 turned into -0.0.
void check_only_named_written(const host_call& before, const host_call& after) {
    for (std::size_t k = 0; k < before.work.size(); ++k) {
        check(bits_of(before.work[k]) == bits_of(after.work[k]), after, "work was written",
              after.work[k], before.work[k]);
    }
    // Every element after the named ones lies past the vector's end.
    const std::size_t unnamed = after.written > 0 ? static_cast<std::size_t>(after.result_position - 1) : 0;
    // With result_position 3, elements 0 and 1 must still hold the canary. When nothing was
    // written, results is empty and the position may be arbitrary, so the bound is 0.
    for (std::size_t k = 0; k < unnamed; ++k) {
        const double element = after.results[k];
        check(bits_of(element) == bits_of(canary), after,
              "an element before the result position was written", element, canary);
    }
}

bool check_fixed_outcome(const host_call& after) {
    const std::int64_t n = after.ncomp;
    if (after.which == routine::molwts) {
        // The vector holds exactly the elements written: the first min(n, 4)
        // molecular weights, nothing for a count of zero or below.
        for (std::int64_t k = 0; k < after.written; ++k) {
            const double got = after.results[static_cast<std::size_t>(after.result_position - 1 + k)];
            check(bits_of(got) == bits_of(zebprops_test::figures::molwt[k]), after,
                  "molecular weight is not the table's value", got, zebprops_test::figures::molwt[k]);
        }
        return false;
    }
    // The molwts branch has to return first: with a count of zero its results vector is empty, and
    // this read would run past it.
    const double got = written_value(after);
    if (n <= 0) {
        check(bits_of(got) == bits_of(0.0), after, "a count of zero or below must give +0.0",
              got, 0.0);
        return false;
    }
    if (n > 4) {
        check(zebprops_test::is_quiet_nan(got), after, "a count above four must give a quiet NaN", got, std::numeric_limits<double>::quiet_NaN());
        return false;
    }
    return true;
}

}  // namespace zebprops_fuzz
