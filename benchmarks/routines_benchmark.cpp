// Cost of each routine called through its resolved pointer, as a host calls
// it, beside two floors measured in the same run: an empty call through a
// seven-pointer function pointer, and the four pow(10, e) calls that the
// viscosity cannot avoid. The floor binds pow to the same version the
// library does, so both pay the same math-library entry.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/library_loader.h"
#include "host/state_layout.h"
#include "zebprops.h"

// The floor calls pow through the symbol version the library binds it to
// (ZEBPROPS_POW_BASELINE, from cmake/pow_baseline.cmake).
#if defined(ZEBPROPS_POW_BASELINE)
__asm__(".symver pow,pow@" ZEBPROPS_POW_BASELINE);
#endif

namespace {

using zebprops_host::routine;

// The library this build made.
const zebprops_host::routines& library() {
    static const zebprops_host::loaded_library loaded =
        zebprops_host::load_library_or_exit(ZEBPROPS_BENCHMARK_LIBRARY, "zebprops benchmarks");
    return loaded.fns;
}

// One state in the host layer's layout, and the slots that hand it over.
struct host_state {
    double work[zebprops_host::state_size];
    std::int64_t ncomp = 4;
    std::array<std::int64_t, 3> positions = zebprops_host::positions_at();
    std::int64_t result_position = 1;
    double results[4] = {};

    host_state() { zebprops_host::lay_out({300.0, {0.25, 0.25, 0.25, 0.25}}, work); }
};

extern "C" __attribute__((noinline)) void empty_routine(const double*, const std::int64_t*,
                                                         double*, const void*,
                                                         const std::int64_t*,
                                                         const std::int64_t*, const void*) {
    asm volatile("");
}

void run_mixture(benchmark::State& state, zebprops_mixture_fn fn, routine r) {
    host_state h;
    const std::int64_t* slot5 = zebprops_host::slot5(r, h.positions.data());
    benchmark::DoNotOptimize(fn);
    for (auto _ : state) {
        fn(h.work, &h.ncomp, h.results, nullptr, slot5, &h.result_position, nullptr);
        benchmark::DoNotOptimize(h.results);
        benchmark::ClobberMemory();
    }
}

void floor_empty_call(benchmark::State& state) {
    zebprops_mixture_fn fn = empty_routine;
    run_mixture(state, fn, routine::dmass);  // passed the three positions, as most routines are
}

void floor_four_pow(benchmark::State& state) {
    // Exponents of the size the viscosity meets near room temperature.
    double e[4] = {-0.218, -0.404, -0.249, -0.235};
    for (auto _ : state) {
        benchmark::DoNotOptimize(e);
        double s = std::pow(10.0, e[0]);
        s += std::pow(10.0, e[1]);
        s += std::pow(10.0, e[2]);
        s += std::pow(10.0, e[3]);
        benchmark::DoNotOptimize(s);
    }
}

template <routine r>
void single_result(benchmark::State& state) {
    run_mixture(state, zebprops_host::single_result(library(), r), r);
}
void molwts(benchmark::State& state) {
    auto fn = library().molwts;
    host_state h;
    for (auto _ : state) {
        fn(nullptr, nullptr, h.results, &h.ncomp, nullptr, &h.result_position, nullptr);
        benchmark::DoNotOptimize(h.results);
        benchmark::ClobberMemory();
    }
}

// On a shared machine other work only ever adds time, so the fastest
// repetition is the steadiest estimate of a call's own cost.
double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

#define ZEBPROPS_BENCHMARK(fn) BENCHMARK(fn)->ComputeStatistics("min", fastest)

ZEBPROPS_BENCHMARK(floor_empty_call);
ZEBPROPS_BENCHMARK(floor_four_pow);
ZEBPROPS_BENCHMARK(single_result<routine::avmolw>)
    ->Name(zebprops_host::exported_name(routine::avmolw));
ZEBPROPS_BENCHMARK(molwts)->Name(zebprops_host::exported_name(routine::molwts));
ZEBPROPS_BENCHMARK(single_result<routine::dmass>)
    ->Name(zebprops_host::exported_name(routine::dmass));
ZEBPROPS_BENCHMARK(single_result<routine::enth>)
    ->Name(zebprops_host::exported_name(routine::enth));
ZEBPROPS_BENCHMARK(single_result<routine::visc>)
    ->Name(zebprops_host::exported_name(routine::visc));

}  // namespace

BENCHMARK_MAIN();
