// The calling convention as a host meets it: slots, 1-based positions,
// unread slots given null, positions that name nothing, aliasing of work and
// results, and no element written but the named ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/calls.h"
#include "support/figures.h"

namespace zebprops_test {
namespace {

using zebprops_host::exported_name;
using zebprops_host::single_result_routines;
using zebprops_host::slot5;

constexpr std::int64_t int_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int64_t>::max();

// How far a host's positions run above those of its vectors' data (see
// scattered_host::call).
struct shift {
    const char* what;
    std::int64_t work = 0;
    std::int64_t results = 0;
};

// A host with its state at positions of its own choosing: the temperature at
// 10, four composition entries at 12 to 15, element 11 never filled.
struct scattered_host {
    std::vector<double> work = std::vector<double>(20, canary);
    std::vector<double> results = std::vector<double>(8, canary);
    std::int64_t positions[3] = {10, 11, 12};
    std::int64_t ncomp = 4;
    std::int64_t result_position = 3;

    scattered_host() {
        work[9] = 310.0;
        const double x[4] = {0.1, 0.2, 0.3, 0.4};
        for (int k = 0; k < 4; ++k) work[11 + k] = x[k];
    }

    // With a shift, the host addresses its vectors as parts of far larger
    // ones: it passes a base `shift` elements before each vector's data and
    // positions that much higher, so the same elements are named by
    // positions beyond 32 bits.
    void call(routine r, const shift& by);
    void call(routine r);
};

// The base a host passes so that position p + by names element p of
// `vector`. Formed in integer arithmetic: the base itself lies far outside
// any object and is never dereferenced.
template <class Element>
Element* base_shifted(Element* vector, std::int64_t by) {
    const std::uintptr_t offset = static_cast<std::uintptr_t>(by) * sizeof(Element);
    return reinterpret_cast<Element*>(reinterpret_cast<std::uintptr_t>(vector) - offset);
}

void scattered_host::call(routine r, const shift& by) {
    const std::int64_t shifted[3] = {positions[0] + by.work, positions[1] + by.work,
                                     positions[2] + by.work};
    const std::int64_t shifted_result = result_position + by.results;
    single_result(r)(base_shifted(work.data(), by.work), &ncomp,
                     base_shifted(results.data(), by.results), nullptr, slot5(r, shifted),
                     &shifted_result, nullptr);
}

void scattered_host::call(routine r) { call(r, {"none"}); }

constexpr std::int64_t two_to(int k) { return std::int64_t{1} << k; }

// Positions as a host with vectors of billions of elements passes them: a
// position cut to 32 bits, signed or not, names another element.
const shift shifts[] = {
    {"none"},
    {"state above 2^31", two_to(31), 0},
    {"result above 2^31", 0, two_to(31)},
    {"state and result above 2^32", two_to(32), two_to(32) + 1},
    {"state above 2^32, result above 2^31", two_to(32) + 5, two_to(31) + 3},
    {"state above 2^40, result above 2^33", two_to(40), two_to(33)},
    {"state below -2^31, result below -2^32", -two_to(31) - 3, -two_to(32) - 7},
};

// Element by element as bits: the canary is a NaN.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (bits_of(a[i]) != bits_of(b[i])) return false;
    }
    return true;
}

double compact_value(routine r) {
    return zebprops_test::call(r, 4, 310.0, {0.1, 0.2, 0.3, 0.4});
}

TEST(ArgumentConvention, WritesOnlyTheNamedElementAndNeverWork) {
    for (const shift& by : shifts) {
        for (routine r : single_result_routines) {
            scattered_host host;
            const std::vector<double> work_before = host.work;
            host.call(r, by);
            EXPECT_TRUE(same_value(host.results[2], compact_value(r)))
                << exported_name(r) << ", shift " << by.what;
            for (std::size_t i = 0; i < host.results.size(); ++i) {
                if (i != 2) {
                    EXPECT_EQ(bits_of(host.results[i]), bits_of(canary))
                        << exported_name(r) << ", shift " << by.what << ", element " << i + 1;
                }
            }
            EXPECT_TRUE(same_bits(host.work, work_before)) << exported_name(r) << ", shift " << by.what;
        }
    }
}

TEST(ArgumentConvention, ResultPositionOneIsTheFirstElement) {
    for (routine r : single_result_routines) {
        scattered_host host;
        host.result_position = 1;
        host.call(r);
        EXPECT_TRUE(same_value(host.results[0], compact_value(r))) << exported_name(r);
        EXPECT_EQ(bits_of(host.results[1]), bits_of(canary)) << exported_name(r);
    }
}

TEST(ArgumentConvention, UnreadPositionsMayHoldAnyInteger) {
    for (routine r : single_result_routines) {
        for (std::int64_t second : {std::int64_t{0}, std::int64_t{-7}, int_min, int_max}) {
            scattered_host host;
            host.positions[1] = second;
            if (r == routine::dmass) host.positions[0] = second;  // density reads no temperature
            host.call(r);
            EXPECT_TRUE(same_value(host.results[2], compact_value(r)))
                << exported_name(r) << " with unread position " << second;
        }
    }
}

TEST(ArgumentConvention, DensityIgnoresTheTemperatureValue) {
    scattered_host host;
    host.work[9] = std::numeric_limits<double>::quiet_NaN();
    host.call(routine::dmass);
    EXPECT_TRUE(same_value(host.results[2], compact_value(routine::dmass)));
}

TEST(ArgumentConvention, CountOfZeroOrBelowReadsNoState) {
    // work is null and every state position is nonsense: nothing may be read.
    const std::int64_t positions[3] = {int_min, int_max, int_min};
    for (routine r : single_result_routines) {
        for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, int_min}) {
            double results[2] = {canary, canary};
            const std::int64_t at = 2;
            single_result(r)(nullptr, &n, results, nullptr, slot5(r, positions), &at, nullptr);
            EXPECT_EQ(bits_of(results[1]), bits_of(0.0)) << exported_name(r) << " count " << n;
            EXPECT_EQ(bits_of(results[0]), bits_of(canary)) << exported_name(r);
        }
    }
}

TEST(ArgumentConvention, CountAboveFourGivesNaNAndReadsNoState) {
    const std::int64_t positions[3] = {int_min, int_max, int_min};
    for (routine r : single_result_routines) {
        for (std::int64_t n : {std::int64_t{5}, int_max}) {
            double results[2] = {canary, canary};
            const std::int64_t at = 1;
            single_result(r)(nullptr, &n, results, nullptr, slot5(r, positions), &at, nullptr);
            EXPECT_TRUE(is_quiet_nan(results[0])) << exported_name(r) << " count " << n;
            EXPECT_EQ(bits_of(results[1]), bits_of(canary)) << exported_name(r);
        }
    }
}

// States for results aliasing work. Besides ordinary ones, the inputs on
// which the normalising routines mend an overflowing sum and so read the
// composition a second time; every entry is set in some of them, so that an
// entry overwritten early changes the value whichever it is.
struct aliased_state {
    const char* what;
    double temperature;
    composition x;
};

constexpr double big = std::numeric_limits<double>::max();

const aliased_state aliased_states[] = {
    {"ordinary", 310.0, {0.1, 0.2, 0.3, 0.4}},
    {"entries of mixed sign", 350.0, {0.7, -0.2, 0.3, 0.2}},
    {"total overflows", 300.0, {1e308, 1e308, 0, 0}},
    {"total overflows, every entry set", 300.0, {1.5e308, 1e308, 0.5e308, 1.7e308}},
    {"largest entries", 300.0, {big, big, big, big}},
    {"largest entries, unequal", 300.0, {big, big / 2, big / 3, big / 5}},
    {"masses overflow", 300.0, {1e307, 0, 0, 0}},
    {"masses overflow, every entry set", 300.0, {1e307, 3e306, 2e306, 1e306}},
};

// work passed as results, with the result element on the temperature or on
// each composition entry in turn: every input is read before the result is
// written, so each gives the value of separate vectors, and nothing else of
// work changes.
TEST(ArgumentConvention, AliasedWorkAndResultsGiveTheSameValue) {
    for (const aliased_state& s : aliased_states) {
        for (routine r : single_result_routines) {
            for (std::int64_t n = 1; n <= 4; ++n) {
                composition x = s.x;
                for (std::int64_t k = n; k < 4; ++k) x[k] = canary;
                const double separate = zebprops_test::call(r, n, s.temperature, x);
                // Element 0 of the targets is the temperature, k the k-th entry.
                for (std::int64_t target = 0; target <= n; ++target) {
                    scattered_host host;
                    host.ncomp = n;
                    host.work[9] = s.temperature;
                    for (int k = 0; k < 4; ++k) host.work[11 + k] = x[k];
                    host.result_position =
                        target == 0 ? host.positions[0] : host.positions[2] + target - 1;
                    std::vector<double> want = host.work;
                    want[static_cast<std::size_t>(host.result_position - 1)] = separate;
                    single_result(r)(host.work.data(), &host.ncomp, host.work.data(), nullptr,
                                     slot5(r, host.positions), &host.result_position, nullptr);
                    const std::string where =
                        std::string(exported_name(r)) + ", " + s.what + ", count " +
                        std::to_string(n) + ", result on " +
                        (target == 0 ? std::string("the temperature")
                                     : "entry " + std::to_string(target));
                    for (std::size_t i = 0; i < want.size(); ++i) {
                        EXPECT_TRUE(same_value(host.work[i], want[i]))
                            << where << ": element " << i + 1 << " is " << describe(host.work[i])
                            << ", want " << describe(want[i]);
                    }
                }
            }
        }
    }
}

TEST(ArgumentConvention, AverageMolecularWeightReadsSlotFiveAsOneInteger) {
    // A host that keeps a three-entry positions vector passes its third entry.
    scattered_host host;
    const std::int64_t composition_only[1] = {12};
    library().avmolw(host.work.data(), &host.ncomp, host.results.data(), nullptr,
                     composition_only, &host.result_position, nullptr);
    EXPECT_TRUE(same_value(host.results[2], compact_value(routine::avmolw)));
}

struct molwts_case {
    std::int64_t ncomp;
    std::int64_t written;  // elements written from result_position on
    std::int64_t results_shift = 0;  // as for scattered_host::call
};

TEST(ArgumentConvention, MolecularWeightsWriteExactlyTheirCount) {
    const molwts_case cases[] = {{4, 4},
                                 {1, 1},
                                 {2, 2},
                                 {0, 0},
                                 {-1, 0},
                                 {5, 4},
                                 {int_max, 4},
                                 {4, 4, two_to(31)},
                                 {3, 3, two_to(32) + 1},
                                 {4, 4, -two_to(32) - 3}};
    for (const molwts_case& c : cases) {
        double results[8];
        for (double& r : results) r = canary;
        const std::int64_t at = 2 + c.results_shift;
        // Slots 1, 2, 5 and 7 are not read: null.
        library().molwts(nullptr, nullptr, base_shifted(results, c.results_shift), &c.ncomp,
                         nullptr, &at, nullptr);
        for (std::int64_t i = 0; i < 8; ++i) {
            const bool named = i >= 1 && i < 1 + c.written;
            const double want = named ? figures::molwt[i - 1] : canary;
            EXPECT_EQ(bits_of(results[i]), bits_of(want))
                << "count " << c.ncomp << ", result position " << at << ", element " << i + 1;
        }
    }
}

}  // namespace
}  // namespace zebprops_test
