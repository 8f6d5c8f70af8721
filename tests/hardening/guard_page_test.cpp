// Every routine called with the host's vectors flush against inaccessible
// pages: the elements a call reads and writes sit at the very edges, and
// everything it must not read (unread slots, the second state value, the
// temperature for density, all of work for a count outside 1..4, the
// entries of a positions vector that average molecular weight ignores) lies
// on memory that faults on any access. Reading one element too many, or
// writing anything but the named result elements, ends the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "guarded_memory.h"
#include "support/calls.h"
#include "support/figures.h"

namespace zebprops_test {
namespace {

using integers = guarded_vector<std::int64_t>;

constexpr std::int64_t int_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int64_t>::max();
constexpr double temperature = 310.0;
constexpr composition state_x = {0.1, 0.2, 0.3, 0.4};

using zebprops_host::exported_name;
using zebprops_host::single_result_routines;
using zebprops_host::slot5;

const flush edges[] = {flush::first_after_guard, flush::last_before_guard};

bool reads_temperature(routine r) { return r == routine::enth || r == routine::visc; }

// A position whose element lies on the guard page at the flush end of a
// vector of `size` elements.
std::int64_t position_on_guard(flush edge, std::size_t size) {
    return edge == flush::first_after_guard ? 0 : static_cast<std::int64_t>(size) + 1;
}

// Results hold `written` elements at the flush end and two canaries on the
// other side; returns the position of the first element written.
std::int64_t first_written_position(flush edge) {
    return edge == flush::first_after_guard ? 1 : 3;
}

std::string describe_call(const char* routine_name, std::int64_t n, flush edge,
                          const char* detail = "") {
    return std::string(routine_name) + ", count " + std::to_string(n) + ", " + name_of(edge) +
           detail;
}

// Every element but [first, first + count) must still hold the canary, and
// those must hold `want`.
void expect_written(guarded_vector<double>& results, std::size_t first, std::size_t count,
                    const double* want, const std::string& call) {
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (i >= first && i < first + count) {
            EXPECT_TRUE(same_value(results[i], want[i - first]))
                << call << ": element " << i + 1 << " is " << describe(results[i]) << ", want "
                << describe(want[i - first]);
        } else {
            EXPECT_EQ(bits_of(results[i]), bits_of(canary))
                << call << ": element " << i + 1 << " was written";
        }
    }
}

// A state call with every read element against a guard page: with the
// temperature first, work = [T, x1..xn]; with it last, [x1..xn, T]. For
// routines that read no temperature, work = [x1..xn] and the temperature's
// position names the guard page.
struct state_call {
    routine r;
    std::int64_t n;
    flush edge;
    bool temperature_first;

    bool has_temperature() const { return reads_temperature(r); }
    std::size_t work_size() const {
        return static_cast<std::size_t>(n) + (has_temperature() ? 1 : 0);
    }
    std::size_t first_entry() const { return has_temperature() && temperature_first ? 1 : 0; }
    std::int64_t temperature_position() const {
        if (!has_temperature()) return position_on_guard(edge, work_size());
        return temperature_first ? 1 : static_cast<std::int64_t>(work_size());
    }

    double expected() const {
        composition x{};
        for (std::int64_t k = 0; k < n; ++k) x[k] = state_x[k];
        return zebprops_test::call(r, n, temperature, x);
    }

    void run_and_check() const {
        guarded_vector<double> work(work_size(), edge);
        for (std::int64_t k = 0; k < n; ++k) work[first_entry() + k] = state_x[k];
        if (has_temperature()) work[temperature_position() - 1] = temperature;
        work.make_read_only();

        const std::int64_t x_position = static_cast<std::int64_t>(first_entry()) + 1;
        const integers positions = read_only_vector<std::int64_t>(
            {temperature_position(), position_on_guard(edge, work_size()), x_position}, edge);
        const integers ncomp = read_only_vector<std::int64_t>({n}, edge);
        const std::int64_t at = first_written_position(edge);
        const integers result_position = read_only_vector<std::int64_t>({at}, edge);
        guarded_vector<double> results = canary_vector(3, canary, edge);

        const char* layout = !has_temperature() ? ""
                             : temperature_first ? ", temperature first"
                                                 : ", temperature last";
        const std::string call = describe_call(exported_name(r), n, edge, layout);
        set_current_call(call.c_str());
        // Slot 5 of average molecular weight is one integer, the last of
        // positions: with the last edge flush, what follows it is guard.
        single_result(r)(work.data(), ncomp.data(), results.data(), no_access(),
                         slot5(r, positions.data()), result_position.data(), no_access());
        const double want = expected();
        expect_written(results, static_cast<std::size_t>(at - 1), 1, &want, call);
    }
};

class GuardPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library();
        report_faults_on_guard_pages();
    }
};

TEST_F(GuardPages, StateRoutinesTouchOnlyTheirElements) {
    for (routine r : single_result_routines) {
        for (std::int64_t n = 1; n <= 4; ++n) {
            for (flush edge : edges) {
                for (bool temperature_first : {true, false}) {
                    if (!reads_temperature(r) && !temperature_first) continue;
                    state_call{r, n, edge, temperature_first}.run_and_check();
                }
            }
        }
    }
}

// For a count of zero or below and for one above four, nothing of work is
// read: work and every position it names are on inaccessible memory. The
// result is 0.0 for the former and a quiet NaN for the latter.
TEST_F(GuardPages, CountsOutsideOneToFourReadNothingOfWork) {
    const double* work = static_cast<const double*>(no_access());
    for (routine r : single_result_routines) {
        for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, int_min, std::int64_t{5},
                               int_max}) {
            for (flush edge : edges) {
                // Positions 1 to 3 of work are all inside the inaccessible page.
                const integers positions = read_only_vector<std::int64_t>({1, 2, 3}, edge);
                const integers ncomp = read_only_vector<std::int64_t>({n}, edge);
                const std::int64_t at = first_written_position(edge);
                const integers result_position = read_only_vector<std::int64_t>({at}, edge);
                guarded_vector<double> results = canary_vector(3, canary, edge);

                const std::string call = describe_call(exported_name(r), n, edge, ", work inaccessible");
                set_current_call(call.c_str());
                single_result(r)(work, ncomp.data(), results.data(), no_access(),
                                 slot5(r, positions.data()), result_position.data(),
                                 no_access());
                const double want = n <= 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
                expect_written(results, static_cast<std::size_t>(at - 1), 1, &want, call);
            }
        }
    }
}

// Molecular weights read no state: slots 1, 2, 5 and 7 are inaccessible.
// The count's elements are written flush against a guard page; a count of
// zero or below writes nothing, so results are inaccessible too; a count
// above four writes the four the mixture has and faults on a fifth.
TEST_F(GuardPages, MolecularWeightsWriteOnlyTheirCount) {
    for (std::int64_t n : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, std::int64_t{2},
                           std::int64_t{3}, std::int64_t{4}, std::int64_t{5}, int_max}) {
        for (flush edge : edges) {
            const std::int64_t written = n <= 0 ? 0 : (n > 4 ? 4 : n);
            const integers ncomp = read_only_vector<std::int64_t>({n}, edge);
            const std::int64_t at = first_written_position(edge);
            const integers result_position = read_only_vector<std::int64_t>({at}, edge);
            guarded_vector<double> results =
                canary_vector(static_cast<std::size_t>(written) + 2, canary, edge);
            double* into = written == 0 ? static_cast<double*>(const_cast<void*>(no_access()))
                                        : results.data();

            const std::string call = describe_call("QV72NL_ZEBMOLWTS", n, edge);
            set_current_call(call.c_str());
            library().molwts(no_access(), no_access(), into, ncomp.data(), no_access(),
                             result_position.data(), no_access());
            if (written > 0) {
                expect_written(results, static_cast<std::size_t>(at - 1),
                               static_cast<std::size_t>(written), figures::molwt, call);
            }
        }
    }
}

// work passed as results, the result landing on the first composition
// entry, everything against a guard page: the call reads all of the state
// before it writes, and touches nothing else.
TEST_F(GuardPages, AliasedWorkAndResultsTouchOnlyTheState) {
    for (routine r : single_result_routines) {
        for (flush edge : edges) {
            guarded_vector<double> work(5, edge);
            work[0] = temperature;
            for (std::size_t k = 0; k < 4; ++k) work[1 + k] = state_x[k];
            const std::int64_t t_position = reads_temperature(r) ? 1 : position_on_guard(edge, 5);
            const integers positions =
                read_only_vector<std::int64_t>({t_position, position_on_guard(edge, 5), 2}, edge);
            const integers ncomp = read_only_vector<std::int64_t>({4}, edge);
            const integers result_position = read_only_vector<std::int64_t>({2}, edge);

            const std::string call = describe_call(exported_name(r), 4, edge, ", results aliasing work");
            set_current_call(call.c_str());
            single_result(r)(work.data(), ncomp.data(), work.data(), no_access(),
                             slot5(r, positions.data()), result_position.data(), no_access());
            EXPECT_TRUE(same_value(work[1], zebprops_test::call(r, 4, temperature, state_x)))
                << call;
            EXPECT_EQ(work[0], temperature) << call;
            for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(work[1 + k], state_x[k]) << call;
        }
    }
}

}  // namespace
}  // namespace zebprops_test
