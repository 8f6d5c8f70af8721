// The two routines that normalise the composition, the average molecular
// weight and the mass density, over every composition of one to four
// entries drawn from the values that meet their special paths: signed
// zeros, ones, huge entries whose sums overflow, the largest finite value,
// infinities, NaN and subnormals (30,940 compositions each). A NaN or
// infinite entry must give NaN; and every result, NaN bits included, must
// be the one recorded when the table was first run, held as one digest per
// routine and count. A change to the overflow rescue or the zero guard that
// alters any one result fails here, with the routine and count named.
//
// The rescue runs only when every entry is finite. Where a NaN entry meets
// a sum that overflowed to the default NaN of inf - inf, rescuing anyway
// would return the entry's NaN instead: the cases below hold that apart.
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

// FNV-1a over each result's bits, a processor's default NaN counted as
// x86's, in the order the compositions are visited.
struct digest {
    std::uint64_t state = 0xcbf29ce484222325;
    void add(double result) {
        std::uint64_t bits = x86_from_here(bits_of(result));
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
    {routine::avmolw, 1, 0xe70210f6f6692ab8},
    {routine::avmolw, 2, 0xb681afdb6f44a158},
    {routine::avmolw, 3, 0xde6c76276a2ebf18},
    {routine::avmolw, 4, 0x7c41ab74d5a3ad44},
    {routine::dmass, 1, 0xbe1b7282c41e8990},
    {routine::dmass, 2, 0xa481800694f8d0a4},
    {routine::dmass, 3, 0x1fe97c53454e3f9c},
    {routine::dmass, 4, 0x5dab50bdc172b988},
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

struct nan_case {
    routine r;
    composition x;
    std::int64_t ncomp;
};

// Entries whose sum (of masses, for the density) is inf + -inf before it
// meets the NaN entry.
constexpr nan_case default_nan_cases[] = {
    {routine::avmolw, {inf, -inf, nan, 0.0}, 3},
    {routine::avmolw, {-inf, inf, nan, 0.0}, 3},
    {routine::dmass, {0.0, 1e308, -1e308, nan}, 4},
    {routine::dmass, {0.0, -1e308, inf, nan}, 4},
};

TEST(SpecialEntries, ANanEntryAfterAnOverflowKeepsTheDefaultNan) {
    for (const nan_case& c : default_nan_cases) {
        const double result = call(c.r, c.ncomp, 300.0, c.x);
        EXPECT_EQ(bits_of(result), default_nan_bits())
            << zebprops_host::exported_name(c.r) << " (" << c.x[0] << ", " << c.x[1] << ", "
            << c.x[2] << ", " << c.x[3] << "), count " << c.ncomp;
    }
}

}  // namespace
}  // namespace zebprops_test
