// Results of ordinary states, as the reference build (GCC on Linux x86-64)
// computes them, so that every other build is held to the same bits: a
// compiler that contracts a multiply and an add, evaluates in extended
// precision or reorders a sum shows up here, where the exact-value table,
// whose values need no rounding, cannot see it. The viscosity goes through
// the C runtime's pow, which may round differently on another platform; it
// is held to a few units in the last place instead.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "support/calls.h"

namespace zebprops_test {
namespace {

struct reference_state {
    double temperature;
    composition x;
    double avmolw, dmass, enth, visc;
};

// Made by the reference build with positions (1, 2, 3), count 4. A change
// that alters any of these bits changes what every host receives.
const reference_state reference_states[] = {
    {200.0, {0.25, 0.25, 0.25, 0.25},
     0x1.b6b2f18p+6, 0x1.afb9dc68dcbcp+9, -0x1.9059525372de7p+2, 0x1.01c0b95a14047p-8},
    {240.5, {0.1, 0.2, 0.3, 0.4},
     0x1.b3e4c2ccccccdp+6, 0x1.af574b18c57fcp+9, -0x1.b5d7f6b7dc52cp+1, 0x1.89e4b3b86af0cp-10},
    {273.15, {3, 1, 4, 1.5},
     0x1.ae93fe86bca1ap+6, 0x1.b01db5f09b72cp+9, 0x1.cd6540f87e96p-18, 0x1.08bde034eac0bp-7},
    {298.15, {0.25, 0.25, 0.25, 0.25},
     0x1.b6b2f18p+6, 0x1.afb9dc68dcbcp+9, 0x1.a9c02623d512ap+1, 0x1.4abd362e9b5e8p-11},
    {310.0, {0.4, 0.3, 0.2, 0.1},
     0x1.b981203333334p+6, 0x1.b01b2d0c5a9fp+9, 0x1.4b384deff5e37p+2, 0x1.24271d203b512p-11},
    {333.3, {1, 0, 0, 0},
     0x1.a8ac08p+6, 0x1.b18p+9, 0x1.1516ab2776ce2p+3, 0x1.be622fb06ff0dp-12},
    {350.5, {0.1, 0.2, 0.3, 0.4},
     0x1.b3e4c2ccccccdp+6, 0x1.af574b18c57fcp+9, 0x1.7ae29d6beef9bp+3, 0x1.759b502f8f67bp-12},
    {373.15, {0, 2.5, 0, 7.5},
     0x1.b6b2f18p+6, 0x1.aea311cb91a2p+9, 0x1.4273e9302b0fdp+7, 0x1.839952356d40ep-9},
    {400.0, {0.7, -0.2, 0.3, 0.2},
     0x1.9d734d3333332p+6, 0x1.b100bfbbd7d5p+9, 0x1.49448fe631d65p+4, 0x1.f204b9168788dp-13},
    {450.25, {12, 7, 5, 1},
     0x1.b861da51eb852p+6, 0x1.b054ad5361b1bp+9, 0x1.b56c47a2d1cc2p+9, 0x1.2ac98af1b9765p-8},
    {520.0, {0.05, 0.05, 0.45, 0.45},
     0x1.ab7a36b333334p+6, 0x1.af59031156711p+9, 0x1.96ecda760b26cp+5, 0x1.0ab469b5f0594p-13},
    {600.0, {0.001, 0.002, 0.003, 0.004},
     0x1.b3e4c2ccccccdp+6, 0x1.af574b18c57fbp+9, 0x1.8a1ee28076bc4p-1, 0x1.03883020b2fcep-20},
};

// Distance in units in the last place between two finite values of one sign.
std::uint64_t ulps_between(double a, double b) {
    const std::uint64_t x = bits_of(a), y = bits_of(b);
    return x > y ? x - y : y - x;
}

TEST(ReferenceResults, AverageMolecularWeightDensityAndEnthalpyBitForBit) {
    for (const reference_state& s : reference_states) {
        const struct {
            routine r;
            double expected;
        } checks[] = {{routine::avmolw, s.avmolw}, {routine::dmass, s.dmass},
                      {routine::enth, s.enth}};
        for (const auto& c : checks) {
            const double got = call(c.r, 4, s.temperature, s.x);
            EXPECT_EQ(bits_of(got), bits_of(c.expected))
                << name_of(c.r) << " at " << s.temperature << ": got " << describe(got)
                << ", reference " << describe(c.expected);
        }
    }
}

TEST(ReferenceResults, ViscosityWithinAFewUnitsInTheLastPlace) {
    // All reference viscosities are positive and finite, and no sum here
    // cancels much, so a few units of the result are a few units of its
    // largest term.
    for (const reference_state& s : reference_states) {
        const double got = call(routine::visc, 4, s.temperature, s.x);
        ASSERT_GT(got, 0.0) << s.temperature;
        EXPECT_LE(ulps_between(got, s.visc), 4u)
            << "at " << s.temperature << ": got " << describe(got) << ", reference "
            << describe(s.visc);
    }
}

}  // namespace
}  // namespace zebprops_test
