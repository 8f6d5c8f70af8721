// Many threads call all five routines at once on one shared, read-only
// state vector, each writing its own elements of one shared result vector.
// Every value must be what a single thread computes. Under ThreadSanitizer
// this also shows that the routines share no writable storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <thread>
#include <vector>

#include "support/calls.h"

namespace zebprops_test {
namespace {

constexpr std::size_t thread_count = 8;
constexpr std::size_t state_count = 48;
constexpr int passes = 1000;
using zebprops_host::state_size;
constexpr std::size_t results_per_state = 8;  // four single results, four molecular weights

// The states one after another in one vector, in the host layer's layout.
struct shared_input {
    std::vector<double> work;
    std::vector<std::int64_t> ncomp;  // one per state, 1 to 4

    shared_input() : work(state_count * state_size), ncomp(state_count) {
        for (std::size_t s = 0; s < state_count; ++s) {
            zebprops_host::state state{250.0 + 7.5 * static_cast<double>(s)};
            for (std::size_t k = 0; k < 4; ++k) {
                state.x[k] = 0.05 + 0.1 * static_cast<double>((s + k) % 7);
            }
            zebprops_host::lay_out(state, work.data(), s * state_size);
            ncomp[s] = static_cast<std::int64_t>(s % 4) + 1;
        }
    }
};

// All five routines for state s, into results[first_result ...].
void call_all(const shared_input& in, std::size_t s, double* results, std::size_t first_result) {
    const std::int64_t* n = &in.ncomp[s];
    std::int64_t at = static_cast<std::int64_t>(first_result) + 1;
    for (routine r : zebprops_host::single_result_routines) {
        zebprops_host::call_at(library(), r, in.work.data(), s * state_size, n, results, at);
        ++at;
    }
    library().molwts(nullptr, nullptr, results, n, nullptr, &at, nullptr);
}

std::size_t first_result_of(std::size_t thread, std::size_t s) {
    return (thread * state_count + s) * results_per_state;
}

TEST(Concurrency, ThreadsCallingAtOnceGetTheSingleThreadedResults) {
    const shared_input in;
    std::vector<double> reference(state_count * results_per_state, canary);
    for (std::size_t s = 0; s < state_count; ++s) {
        call_all(in, s, reference.data(), s * results_per_state);
    }

    std::vector<double> results(thread_count * state_count * results_per_state, canary);
    std::vector<long> mismatches(thread_count, 0);
    std::latch start(static_cast<std::ptrdiff_t>(thread_count));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < thread_count; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int pass = 0; pass < passes; ++pass) {
                // Each thread walks the states from its own starting point,
                // so different routines run side by side.
                for (std::size_t i = 0; i < state_count; ++i) {
                    const std::size_t s = (i + t * 5) % state_count;
                    const std::size_t first = first_result_of(t, s);
                    call_all(in, s, results.data(), first);
                    for (std::size_t k = 0; k < results_per_state; ++k) {
                        if (!same_value(results[first + k],
                                        reference[s * results_per_state + k])) {
                            ++mismatches[t];
                        }
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (std::size_t t = 0; t < thread_count; ++t) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
        for (std::size_t s = 0; s < state_count; ++s) {
            for (std::size_t k = 0; k < results_per_state; ++k) {
                const double got = results[first_result_of(t, s) + k];
                const double want = reference[s * results_per_state + k];
                EXPECT_TRUE(same_value(got, want))
                    << "thread " << t << ", state " << s << ", element " << k << ": "
                    << describe(got) << ", single-threaded " << describe(want);
            }
        }
    }
}

}  // namespace
}  // namespace zebprops_test
