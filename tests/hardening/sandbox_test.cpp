// Every routine, over ordinary, special and overflowing inputs, called in a
// child process where the kernel kills it for any system call but read,
// write and exit, and where every heap call is counted. The child makes
// its first calls of the routines inside the sandbox, so nothing a routine
// does once, on first use, escapes either check.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "strict_sandbox.h"
#include "support/calls.h"

namespace zebprops_test {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double huge = std::numeric_limits<double>::max();
constexpr double subnormal = std::numeric_limits<double>::denorm_min();
constexpr std::int64_t int_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int64_t>::max();

struct sandbox_case {
    routine which;
    std::int64_t ncomp;
    double temperature;
    composition x;
};

std::string describe(const sandbox_case& c) {
    // Appended piece by piece: gcc 12 misreads chains of string + as
    // overlapping copies (-Wrestrict).
    std::string text = zebprops_host::exported_name(c.which);
    text.append(", count ").append(std::to_string(c.ncomp));
    text.append(", temperature ").append(zebprops_test::describe(c.temperature));
    text.append(", composition");
    for (double v : c.x) text.append(" ").append(zebprops_test::describe(v));
    return text;
}

// Temperatures where the viscosity's power overflows (1 K, tiny, +0),
// underflows (-0, negative), the enthalpy polynomial overflows (1e308),
// and the IEEE specials.
const double temperatures[] = {298.15, 273.1499938964844, 1.0, 1e-300, 0.0, -0.0, subnormal,
                               -1.0, 1e308, inf, -inf, nan};

// Compositions whose sums overflow, cancel, vanish or are not numbers.
const composition compositions[] = {
    {0.25, 0.25, 0.25, 0.25}, {0.0, 0.0, 0.0, 0.0},   {1e308, 1e308, 1e308, 1e308},
    {huge, huge, 0.0, 0.0},   {-0.0, -0.0, 0.0, 0.0}, {subnormal, 0.0, 0.0, subnormal},
    {nan, 1.0, 1.0, 1.0},     {inf, 1.0, 0.0, 0.0},   {1.0, -1.0, 0.0, 0.0},
    {-inf, inf, 0.0, 0.0},
};

const std::int64_t counts[] = {int_min, -1, 0, 1, 2, 3, 4, 5, int_max};

std::vector<sandbox_case> all_cases() {
    std::vector<sandbox_case> cases;
    for (routine r : zebprops_host::single_result_routines) {
        for (double t : temperatures) {
            for (const composition& x : compositions) {
                for (std::int64_t n : counts) cases.push_back({r, n, t, x});
            }
        }
    }
    for (std::int64_t n : counts) cases.push_back({routine::molwts, n, 0.0, {}});
    return cases;
}

constexpr std::size_t result_slots = 7;

// Calls the routine with the state in the host layer's layout, a NaN as its
// unread second value, and the result at position 2 of a canary-filled
// vector.
void run_case(const sandbox_case& c, double* results) {
    double work[zebprops_host::state_size];
    zebprops_host::lay_out({c.temperature, c.x, nan}, work);
    const std::int64_t at = 2;
    for (std::size_t i = 0; i < result_slots; ++i) results[i] = canary;
    if (c.which == routine::molwts) {
        library().molwts(nullptr, nullptr, results, &c.ncomp, nullptr, &at, nullptr);
        return;
    }
    zebprops_host::call_at(library(), c.which, work, 0, &c.ncomp, results, at);
}

// What the sandboxed child sends after each call.
struct case_record {
    std::int64_t index;       // -1 for the closing record
    std::int64_t heap_calls;  // since arming, this call included
    double results[result_slots];
};

void run_every_case(int output_fd, const void* context) {
    const auto& cases = *static_cast<const std::vector<sandbox_case>*>(context);
    arm_allocation_counter();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        case_record record{};
        record.index = static_cast<std::int64_t>(i);
        run_case(cases[i], record.results);
        record.heap_calls = allocations_so_far();
        send_to_parent(output_fd, &record, sizeof record);
    }
    case_record closing{};
    closing.index = -1;
    closing.heap_calls = disarm_allocation_counter();
    send_to_parent(output_fd, &closing, sizeof closing);
}

std::vector<case_record> records_of(const sandbox_outcome& outcome) {
    std::vector<case_record> records(outcome.output.size() / sizeof(case_record));
    if (!records.empty()) std::memcpy(records.data(), outcome.output.data(),
                                      records.size() * sizeof(case_record));
    return records;
}

TEST(Sandbox, EveryRoutineRunsWithoutSystemCallOrAllocation) {
    const std::vector<sandbox_case> cases = all_cases();
    library();  // loaded, with every symbol bound, before the sandbox

    const sandbox_outcome outcome = run_in_strict_mode(run_every_case, &cases);
    ASSERT_TRUE(outcome.sandbox_entered) << "no sandbox: " << outcome.refusal;

    const std::vector<case_record> records = records_of(outcome);
    std::size_t completed = 0;
    while (completed < records.size() && records[completed].index >= 0) ++completed;
    if (outcome.killed_by_kernel) {
        FAIL() << "the kernel killed the sandboxed child for a system call in case "
               << completed << " (" << (completed < cases.size() ? describe(cases[completed]) : "")
               << ")";
    }
    ASSERT_EQ(outcome.other_signal, 0) << "the child died of " << strsignal(outcome.other_signal)
                                       << " in case " << completed;
    ASSERT_EQ(outcome.exit_status, 0);
    ASSERT_EQ(completed, cases.size());
    ASSERT_EQ(records.size(), cases.size() + 1) << "no closing record";

    for (std::size_t i = 0; i < completed; ++i) {
        if (records[i].heap_calls > 0) {
            ADD_FAILURE() << "case " << i << " (" << describe(cases[i]) << ") entered the heap";
            break;
        }
    }
    EXPECT_EQ(records[completed].heap_calls, 0) << "heap calls inside the sandbox";

    // The sandboxed calls gave what the same calls give outside it, and
    // wrote nothing but their result elements.
    for (std::size_t i = 0; i < completed; ++i) {
        double outside[result_slots];
        run_case(cases[i], outside);
        for (std::size_t k = 0; k < result_slots; ++k) {
            EXPECT_TRUE(same_value(records[i].results[k], outside[k]))
                << describe(cases[i]) << ", element " << k + 1 << ": "
                << zebprops_test::describe(records[i].results[k]) << " in the sandbox, "
                << zebprops_test::describe(outside[k]) << " outside";
        }
    }
}

// The two checks are real: the sandbox kills a process that makes any
// other system call, and the counter sees heap calls from C and C++ alike.
void make_a_system_call(int, const void*) { syscall(SYS_getpid); }

TEST(Sandbox, AnyOtherSystemCallIsFatal) {
    const sandbox_outcome outcome = run_in_strict_mode(make_a_system_call, nullptr);
    ASSERT_TRUE(outcome.sandbox_entered) << "no sandbox: " << outcome.refusal;
    EXPECT_TRUE(outcome.killed_by_kernel);
}

TEST(Sandbox, CounterSeesEveryKindOfHeapCall) {
    // Through volatile pointers, so the compiler cannot pair and drop them.
    void* (*volatile allocate)(std::size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    void* (*volatile allocate_object)(std::size_t) = ::operator new;
    void (*volatile release_object)(void*) noexcept = ::operator delete;

    arm_allocation_counter();
    release(allocate(24));
    release_object(allocate_object(24));
    EXPECT_EQ(disarm_allocation_counter(), 4);
}

}  // namespace
}  // namespace zebprops_test
