// The calling convention as a host meets it: slots, 1-based positions,
// unread slots given null, positions that name nothing, aliasing of work and
// results, and no element written but the named ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "support/calls.h"

namespace zebprops_test {
namespace {

constexpr double canary = -123456.75;
constexpr std::int64_t int_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int64_t>::max();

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

    void call(routine r) {
        const std::int64_t* slot5 = (r == routine::avmolw) ? &positions[2] : positions;
        mixture_routine(r)(work.data(), &ncomp, results.data(), nullptr, slot5,
                         &result_position, nullptr);
    }
};

const routine all_routines[] = {routine::avmolw, routine::dmass, routine::enth,
                                routine::visc};

double compact_value(routine r) {
    return zebprops_test::call(r, 4, 310.0, {0.1, 0.2, 0.3, 0.4});
}

TEST(ArgumentConvention, WritesOnlyTheNamedElementAndNeverWork) {
    for (routine r : all_routines) {
        scattered_host host;
        const std::vector<double> work_before = host.work;
        host.call(r);
        EXPECT_TRUE(same_value(host.results[2], compact_value(r))) << name_of(r);
        for (std::size_t i = 0; i < host.results.size(); ++i) {
            if (i != 2) {
                EXPECT_EQ(bits_of(host.results[i]), bits_of(canary))
                    << name_of(r) << " element " << i + 1;
            }
        }
        EXPECT_EQ(host.work, work_before) << name_of(r);
    }
}

TEST(ArgumentConvention, ResultPositionOneIsTheFirstElement) {
    for (routine r : all_routines) {
        scattered_host host;
        host.result_position = 1;
        host.call(r);
        EXPECT_TRUE(same_value(host.results[0], compact_value(r))) << name_of(r);
        EXPECT_EQ(bits_of(host.results[1]), bits_of(canary)) << name_of(r);
    }
}

TEST(ArgumentConvention, UnreadPositionsMayHoldAnyInteger) {
    for (routine r : all_routines) {
        for (std::int64_t second : {std::int64_t{0}, std::int64_t{-7}, int_min, int_max}) {
            scattered_host host;
            host.positions[1] = second;
            if (r == routine::dmass) host.positions[0] = second;  // density reads no temperature
            host.call(r);
            EXPECT_TRUE(same_value(host.results[2], compact_value(r)))
                << name_of(r) << " with unread position " << second;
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
    for (routine r : all_routines) {
        for (std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, int_min}) {
            double results[2] = {canary, canary};
            const std::int64_t at = 2;
            const std::int64_t* slot5 = (r == routine::avmolw) ? &positions[2] : positions;
            mixture_routine(r)(nullptr, &n, results, nullptr, slot5, &at, nullptr);
            EXPECT_EQ(bits_of(results[1]), bits_of(0.0)) << name_of(r) << " count " << n;
            EXPECT_EQ(bits_of(results[0]), bits_of(canary)) << name_of(r);
        }
    }
}

TEST(ArgumentConvention, CountAboveFourGivesNaNAndReadsNoState) {
    const std::int64_t positions[3] = {int_min, int_max, int_min};
    for (routine r : all_routines) {
        for (std::int64_t n : {std::int64_t{5}, int_max}) {
            double results[2] = {canary, canary};
            const std::int64_t at = 1;
            const std::int64_t* slot5 = (r == routine::avmolw) ? &positions[2] : positions;
            mixture_routine(r)(nullptr, &n, results, nullptr, slot5, &at, nullptr);
            EXPECT_TRUE(std::isnan(results[0])) << name_of(r) << " count " << n;
            EXPECT_EQ(bits_of(results[1]), bits_of(canary)) << name_of(r);
        }
    }
}

TEST(ArgumentConvention, AliasedWorkAndResultsGiveTheSameValue) {
    for (routine r : all_routines) {
        // The result lands on the first composition entry.
        scattered_host host;
        host.result_position = host.positions[2];
        mixture_routine(r)(host.work.data(), &host.ncomp, host.work.data(), nullptr,
                         (r == routine::avmolw) ? &host.positions[2] : host.positions,
                         &host.result_position, nullptr);
        EXPECT_TRUE(same_value(host.work[11], compact_value(r))) << name_of(r);
        // And on the temperature.
        scattered_host on_t;
        on_t.result_position = on_t.positions[0];
        mixture_routine(r)(on_t.work.data(), &on_t.ncomp, on_t.work.data(), nullptr,
                         (r == routine::avmolw) ? &on_t.positions[2] : on_t.positions,
                         &on_t.result_position, nullptr);
        EXPECT_TRUE(same_value(on_t.work[9], compact_value(r))) << name_of(r);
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
};

TEST(ArgumentConvention, MolecularWeightsWriteExactlyTheirCount) {
    const double expected[4] = {106.16799926757812, 120.19499969482422, 106.16799926757812,
                                106.16799926757812};
    const molwts_case cases[] = {{4, 4}, {1, 1}, {2, 2}, {0, 0}, {-1, 0}, {5, 4}, {int_max, 4}};
    for (const molwts_case& c : cases) {
        double results[8];
        for (double& r : results) r = canary;
        const std::int64_t at = 2;
        // Slots 1, 2, 5 and 7 are not read: null.
        library().molwts(nullptr, nullptr, results, &c.ncomp, nullptr, &at, nullptr);
        for (std::int64_t i = 0; i < 8; ++i) {
            const bool named = i >= 1 && i < 1 + c.written;
            const double want = named ? expected[i - 1] : canary;
            EXPECT_EQ(bits_of(results[i]), bits_of(want))
                << "count " << c.ncomp << ", element " << i + 1;
        }
    }
}

}  // namespace
}  // namespace zebprops_test
