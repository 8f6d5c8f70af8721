// Writes the golden sweep: the library's exact output bits over a fixed set
// of states. Run it only to change the sweep or after a deliberate change of
// results (docs/testing.md, "Bit-identity"); the tests never write it.
//
//   zebprops_generate_sweep tests/golden/sweep.txt
#include <cfloat>
#include <cstdio>
#include <utility>
#include <vector>

#include "support/calls.h"
#include "support/figures.h"
#include "sweep_record.h"

namespace zebprops_golden {
namespace {

using zebprops_test::composition;
using zebprops_test::from_bits;
using zebprops_test::figures::t_ref;
using zebprops_test::figures::visc_t0;

// Every value is a literal or a widened figure, so the sweep's inputs do not
// depend on any math library. The widened ones are the components' viscosity
// reference temperatures and the enthalpy's reference temperature.
const std::vector<double> temperature_grid = {
    1,   1.25, 1.46, 1.5,  1.67,  1.7,  2,    3,    5,    10,   20,   50,   77.35,
    100, 150,  200,  250,  visc_t0[2], visc_t0[3], visc_t0[0],
    t_ref, 273.15, visc_t0[1], 280, 298.15, 300, 325, 350, 373.15,
    400, 450,  500,  600,  750,   1000, 1250, 1500, 1750, 2000};

const std::vector<composition> ordinary_compositions = {
    {0.25, 0.25, 0.25, 0.25}, {0.1, 0.2, 0.3, 0.4}, {1, 0, 0, 0},
    {0, 1, 0, 0},             {3, 1, 4, 1.5},       {0.7, -0.2, 0.3, 0.2}};

// Special values, one kind per state, so that which NaN comes out never
// depends on the order two NaN operands meet in.
const double quiet_nan = from_bits(0x7ff8000000c0ffee);
const double negative_nan = from_bits(0xfff8000000000042);
const double signalling_nan = from_bits(0x7ff4000000000123);
const double inf = from_bits(0x7ff0000000000000);
constexpr double tiny = 4.9406564584124654e-324;

const std::vector<double> special_temperatures = {
    quiet_nan, negative_nan, signalling_nan, 0.0,  -0.0,   inf,   -inf,   tiny,
    DBL_MIN,   -1,           -300,           1e-300, 1e300, DBL_MAX, 0.5, 1.4};

const std::vector<composition> special_compositions = {
    {0, 0, 0, 0},
    {-0.0, -0.0, -0.0, -0.0},
    {1, -1, 0, 0},
    {1e308, 1e308, 0, 0},
    {DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX},
    {1e308, -1e308, 1e308, 0},
    {1e300, 1e-300, 0, 0},
    {tiny, 0, 0, 0},
    {tiny, 3 * tiny, 0, 2 * tiny},
    {DBL_MIN, DBL_MIN, 0, 0},
    {1e-320, 1e-320, 1e308, 0},
    {-1, -2, -3, -4},
    {quiet_nan, 0.25, 0.25, 0.25},
    {0.25, signalling_nan, 0.25, 0.25},
    {0.25, 0.25, negative_nan, 0.25},
    {inf, 0.25, 0.25, 0.25},
    {0.25, 0.25, 0.25, -inf}};

// Ordinary states off the grid, count 4: temperatures between its points,
// and compositions of other shapes, for which the average molecular weight
// and the density (which read no temperature) are recorded too.
const std::vector<std::pair<double, composition>> off_grid_states = {
    {240.5, {0.1, 0.2, 0.3, 0.4}},    {310.0, {0.4, 0.3, 0.2, 0.1}},
    {333.3, {1, 0, 0, 0}},            {350.5, {0.1, 0.2, 0.3, 0.4}},
    {373.15, {0, 2.5, 0, 7.5}},       {450.25, {12, 7, 5, 1}},
    {520.0, {0.05, 0.05, 0.45, 0.45}}, {600.0, {0.001, 0.002, 0.003, 0.004}}};

const std::vector<composition> off_grid_compositions = {
    {0.4, 0.3, 0.2, 0.1}, {0, 2.5, 0, 7.5}, {12, 7, 5, 1}, {0.05, 0.05, 0.45, 0.45},
    {0.001, 0.002, 0.003, 0.004}};

class sweep_writer {
public:
    explicit sweep_writer(std::FILE* out) : out_(out) {}

    void add(routine r, std::int64_t n, double t, const composition& x) {
        sweep_record record{r, n, t, x, {}};
        replay(record);
        std::fprintf(out_, "%s\n", format_line(record).c_str());
        ++lines_;
    }

    int lines() const { return lines_; }

private:
    std::FILE* out_;
    int lines_ = 0;
};

void write_sweep(sweep_writer& w) {
    for (routine r : {routine::enth, routine::visc}) {
        for (double t : temperature_grid)
            for (const composition& x : ordinary_compositions)
                for (std::int64_t n = 1; n <= 4; ++n) w.add(r, n, t, x);
        for (double t : {1.0, 300.0, 2000.0})
            for (std::size_t i = 0; i < 2; ++i)
                for (std::int64_t n : {-1, 0, 5}) w.add(r, n, t, ordinary_compositions[i]);
        for (double t : special_temperatures)
            for (const composition& x : {composition{0.25, 0.25, 0.25, 0.25},
                                         composition{0, 0, 0, 0}, composition{1, 0, 0, 0}})
                for (std::int64_t n : {1, 4}) w.add(r, n, t, x);
        for (const composition& x : special_compositions)
            for (double t : {300.0, 1.2})
                for (std::int64_t n = 1; n <= 4; ++n) w.add(r, n, t, x);
    }
    for (routine r : {routine::avmolw, routine::dmass}) {
        for (const auto* set : {&ordinary_compositions, &special_compositions})
            for (const composition& x : *set)
                for (std::int64_t n = -1; n <= 5; ++n) w.add(r, n, 300.0, x);
    }
    // The density reads no temperature, whatever it holds.
    for (double t : {quiet_nan, inf})
        for (std::size_t i = 0; i < 2; ++i) w.add(routine::dmass, 4, t, ordinary_compositions[i]);
    for (std::int64_t n = -1; n <= 5; ++n) w.add(routine::molwts, n, 0, {});
    // Added after the lines above, which stay as they were recorded.
    for (routine r : {routine::enth, routine::visc})
        for (const auto& [t, x] : off_grid_states) w.add(r, 4, t, x);
    for (routine r : {routine::avmolw, routine::dmass})
        for (const composition& x : off_grid_compositions) w.add(r, 4, 300.0, x);
}

}  // namespace
}  // namespace zebprops_golden

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT (normally tests/golden/sweep.txt)\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "# zebprops golden sweep: the exact result bits of every routine over a fixed\n"
                 "# set of states. Written by zebprops_generate_sweep (tests/golden/); replayed\n"
                 "# by zebprops_golden_tests. Each line: routine, count, then for the state\n"
                 "# routines 't' temperature and 'x' four entries, then '->' and the result\n"
                 "# elements (six for MOLWTS; unwritten ones keep a canary), all as binary64\n"
                 "# bit patterns in hex. Work layout: temperature at 1, entries at 3 to 6.\n");
    zebprops_golden::sweep_writer writer(out);
    zebprops_golden::write_sweep(writer);
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(stderr, "wrote %d lines to %s\n", writer.lines(), argv[1]);
    return 0;
}
