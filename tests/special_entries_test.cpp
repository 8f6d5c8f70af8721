// The two routines that normalise the composition, the average molecular
// weight and the mass density, over every composition of one to four
// entries drawn from the values that meet their special paths: signed
// zeros, ones, huge entries whose sums overflow, the largest finite value,
// infinities, NaN and subnormals (30,940 compositions each). A NaN or
// infinite entry must give NaN; and every result must have the bits
// recorded when the table was first run (a NaN as a class), held as one
// digest per routine and count. A change to the overflow rescue or the zero guard that
// alters any one result fails here, with the routine and count named.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "support/calls.h"

namespace zebprops_test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

constexpr double values[] = {0.0,     -0.0,     1.0, -1.0, 1e308,        -1e308,        DBL_MAX,
                             -DBL_MAX, inf,     -inf, nan, DBL_TRUE_MIN, -DBL_TRUE_MIN};
constexpr std::size_t value_count = sizeof values / sizeof values[0];

// FNV-1a over each result's bits in the order the compositions are
// visited, every quiet NaN counted as one: a NaN is compared as a class,
// since which NaN comes out follows the order in which the compiler lets
// two NaN operands meet and carries no meaning in any result.
struct digest {
    std::uint64_t state = 0xcbf29ce484222325;
    void add(double result) {
        std::uint64_t bits = is_quiet_nan(result) ? 0x7ff8000000000000 : bits_of(result);
        for (int byte = 0; byte < 8; ++byte, bits >>= 8) {
            state = (state ^ (bits & 0xff)) * 0x100000001b3;
        }
    }
};

struct recorded {
    routine r;
    std::int64_t ncomp;
    std::uint64_t digest;
};

// Taken when the table was first run, on x86-64.
constexpr recorded digests[] = {
    {routine::avmolw, 1, 0x072b08c27c3a8ab8},
    {routine::avmolw, 2, 0xd5c8b51cbff05458},
    {routine::avmolw, 3, 0xbe8ddf75a5130b18},
    {routine::avmolw, 4, 0xb7236a31e2049e44},
    {routine::dmass, 1, 0x10891a91957ee290},
    {routine::dmass, 2, 0x052a093b64eea3a4},
    {routine::dmass, 3, 0x71ae2f67e8b72c9c},
    {routine::dmass, 4, 0x6535726147bb8288},
};

std::string name_of(const recorded& c) {
    return std::string(zebprops_host::exported_name(c.r)) + ", count " + std::to_string(c.ncomp);
}

TEST(SpecialEntries, NormalisingRoutinesGiveTheRecordedBits) {
    for (const recorded& c : digests) {
        digest d;
        long nan_mismatches = 0;
        std::size_t combinations = 1;
        for (std::int64_t k = 0; k < c.ncomp; ++k) combinations *= value_count;
        for (std::size_t index = 0; index < combinations; ++index) {
            composition x = {0.0, 0.0, 0.0, 0.0};
            bool special = false;
            for (std::size_t k = 0, rest = index; k < static_cast<std::size_t>(c.ncomp);
                 ++k, rest /= value_count) {
                x[k] = values[rest % value_count];
                special = special || !std::isfinite(x[k]);
            }
            const double result = call(c.r, c.ncomp, 300.0, x);
            if (special && !std::isnan(result)) ++nan_mismatches;
            d.add(result);
        }
        EXPECT_EQ(nan_mismatches, 0) << name_of(c) << ": a NaN or infinite entry gave a number";
        EXPECT_EQ(d.state, c.digest) << name_of(c) << ": some result differs from the recorded bits";
        std::printf("%s: digest 0x%016llx over %zu compositions\n", name_of(c).c_str(),
                    static_cast<unsigned long long>(d.state), combinations);
    }
}

}  // namespace
}  // namespace zebprops_test
