// Lays a decoded case out the way a host would, with every vector exactly as
// long as the elements the call may touch (so AddressSanitizer catches any
// access past them), and calls the library through its exported names.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_case.h"

namespace zebprops_fuzz {

struct host_call {
    routine which = routine::avmolw;
    std::int64_t ncomp = 0;
    // Exactly the elements the call reads; empty when it reads none.
    std::vector<double> work;
    // Ends at the last element the call writes; the canary everywhere before
    // the call.
    std::vector<double> results;
    std::int64_t positions[3] = {};
    std::int64_t result_position = 1;
    std::int64_t written = 0;  // result elements the call writes

    // The state as the call reads it (the temperature and the composition
    // may share elements).
    double temperature() const;
    const double* composition() const;
};

host_call lay_out(const fuzz_case& c);

// Calls the routine on `work` and `results` as laid out; `work` may be the
// results vector itself for an aliased call. The integer arguments live in
// allocations of their own exact size.
void invoke(routine which, std::int64_t ncomp, const double* work, double* results,
            const std::int64_t* positions, std::int64_t result_position);

inline void invoke(host_call& call) {
    invoke(call.which, call.ncomp, call.work.data(), call.results.data(), call.positions,
           call.result_position);
}

}  // namespace zebprops_fuzz
