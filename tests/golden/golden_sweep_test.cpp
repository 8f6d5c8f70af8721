// Replays the golden sweep (sweep.txt beside this file) and compares every
// result with the recorded bits. The same file must hold for every build:
// optimised or not, sanitized, or for a machine with FMA, where a single
// contracted multiply-add would change last bits. On Windows the C
// runtime's pow may round differently from glibc's, so there the viscosity
// is compared within the rounding tolerance instead.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/calls.h"
#include "sweep_record.h"

namespace zebprops_golden {
namespace {

using zebprops_test::bits_of;

struct golden_file {
    std::vector<sweep_record> records;
    std::vector<std::string> problems;
};

const golden_file& golden() {
    static const golden_file file = [] {
        golden_file f;
        std::ifstream in(ZEBPROPS_GOLDEN_SWEEP);
        if (!in) f.problems.push_back("cannot open " + std::string(ZEBPROPS_GOLDEN_SWEEP));
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            bool malformed = false;
            if (auto record = parse_line(line, malformed)) {
                f.records.push_back(*record);
            } else if (malformed) {
                f.problems.push_back("line " + std::to_string(number) + " is malformed: " + line);
            }
        }
        return f;
    }();
    return file;
}

#if defined(_WIN32)
// A few units in the last place of the largest quantity summed: the sum of
// |x_k| mu_k, which the library itself gives for the entries' magnitudes.
bool viscosity_within_tolerance(const sweep_record& want, double got) {
    const double recorded = want.outputs[0];
    if (std::isnan(recorded) || std::isnan(got)) return std::isnan(recorded) && std::isnan(got);
    if (!std::isfinite(recorded) || !std::isfinite(got)) return recorded == got;
    zebprops_test::composition magnitudes;
    for (int k = 0; k < 4; ++k) magnitudes[k] = std::fabs(want.entries[k]);
    double scale = zebprops_test::call(zebprops_test::routine::visc, want.ncomp,
                                       want.temperature, magnitudes);
    if (!std::isfinite(scale)) scale = std::fmax(std::fabs(recorded), std::fabs(got));
    return std::fabs(recorded - got) <= 8 * DBL_EPSILON * scale + 4 * DBL_TRUE_MIN;
}
#endif

bool matches(const sweep_record& want, const sweep_record& got) {
#if defined(_WIN32)
    if (want.which == routine::visc) return viscosity_within_tolerance(want, got.outputs[0]);
#endif
    for (std::size_t k = 0; k < want.outputs.size(); ++k) {
        if (zebprops_test::here_from_x86(bits_of(want.outputs[k])) != bits_of(got.outputs[k])) {
            return false;
        }
    }
    return true;
}

TEST(GoldenSweep, FileCoversTheSweep) {
    const golden_file& file = golden();
    for (const std::string& problem : file.problems) ADD_FAILURE() << problem;
    EXPECT_GE(file.records.size(), 2000u);

    std::set<std::pair<routine, std::int64_t>> counts;
    std::set<double> temperatures;  // of the physical range, 1 K to 2000 K
    for (const sweep_record& r : file.records) {
        counts.insert({r.which, r.ncomp});
        const bool uses_temperature =
            r.which == routine::enth || r.which == routine::visc;
        if (uses_temperature && r.temperature >= 1 && r.temperature <= 2000) {
            temperatures.insert(r.temperature);
        }
    }
    for (routine r : zebprops_host::all_routines) {
        for (std::int64_t n = -1; n <= 5; ++n) {
            EXPECT_TRUE(counts.count({r, n})) << mnemonic(r) << " lacks count " << n;
        }
    }
    EXPECT_TRUE(temperatures.count(1.0) && temperatures.count(2000.0));
    EXPECT_GE(temperatures.size(), 30u);
}

TEST(GoldenSweep, EveryCallGivesTheRecordedBits) {
    const golden_file& file = golden();
    ASSERT_FALSE(file.records.empty()) << "no records in " << ZEBPROPS_GOLDEN_SWEEP;
    int mismatches = 0;
    for (const sweep_record& want : file.records) {
        sweep_record got = want;
        replay(got);
        if (matches(want, got)) continue;
        if (++mismatches <= 20) {
            ADD_FAILURE() << "recorded: " << format_line(want) << "\n   library: "
                          << format_line(got);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << file.records.size() << " calls";
}

}  // namespace
}  // namespace zebprops_golden
