// Cost of the temperature at a given enthalpy, from the array loop loaded by
// path beside the library, against one QV72NL_ZEBENTH call on the same
// states: the composition (0.1, 0.2, 0.3, 0.4), pure component 4 (the
// flattest enthalpy near 2000 K, so the widest scan), pure component 1,
// and random states (a composition of its own for each), at 4096
// temperatures drawn uniformly from 200-600 K or from the whole domain,
// each inverted from its own enthalpy. The counters give the routine calls
// an inversion makes, counted once through a wrapper outside the timed
// loop: their mean and their largest over the states.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/library_loader.h"
#include "zebprops_arrays.h"

namespace {

using inverse_fn = decltype(&zebprops_arrays_temperature_from_enthalpy);

const double docs_composition[4] = {0.1, 0.2, 0.3, 0.4};
const double component_4[4] = {0.0, 0.0, 0.0, 1.0};
const double component_1[4] = {1.0, 0.0, 0.0, 0.0};
// In place of a composition: one drawn for each state, each entry 0 one
// time in four, else uniform in (0, 1], at least one nonzero.
const double* const random_compositions = nullptr;
const std::int64_t ncomp = 4;
const std::int64_t positions[3] = {1, 2, 3};
const std::int64_t first_result = 1;
constexpr int states = 4096;

const zebprops_host::loaded_library& library() {
    static const zebprops_host::loaded_library loaded =
        zebprops_host::load_library_or_exit(ZEBPROPS_BENCHMARK_LIBRARY, "zebprops benchmarks");
    return loaded;
}

// Loaded by path, as a host loads it; it finds the library beside itself.
inverse_fn inverse() {
    static const inverse_fn fn = [] {
        void* loop = dlopen(ZEBPROPS_BENCHMARK_LOOP, RTLD_NOW | RTLD_LOCAL);
        void* entry = loop ? dlsym(loop, "zebprops_arrays_temperature_from_enthalpy") : nullptr;
        if (!entry) {
            std::fprintf(stderr, "zebprops benchmarks: cannot load %s\n", ZEBPROPS_BENCHMARK_LOOP);
            std::exit(2);
        }
        return reinterpret_cast<inverse_fn>(entry);
    }();
    return fn;
}

double enthalpy(double t, const double* composition) {
    double work[6] = {t, 0.0, composition[0], composition[1], composition[2], composition[3]};
    double h;
    library().fns.enth(work, &ncomp, &h, nullptr, positions, &first_result, nullptr);
    return h;
}

struct sample {
    std::vector<double> t, h;
    std::vector<std::array<double, 4>> x;
};

sample draw(double low, double high, const double* composition) {
    sample s;
    std::uint64_t state = 0x2545f4914f6cdd1du;
    auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < states; ++i) {
        std::array<double, 4> x{};
        if (composition) {
            std::copy(composition, composition + 4, x.begin());
        } else {
            do {
                for (double& entry : x) entry = uniform() < 0.25 ? 0.0 : 1.0 - uniform();
            } while (x[0] + x[1] + x[2] + x[3] == 0.0);
        }
        const double t = low + (high - low) * uniform();
        s.t.push_back(t);
        s.h.push_back(enthalpy(t, x.data()));
        s.x.push_back(x);
    }
    return s;
}

std::int64_t calls;
void counted_enthalpy(const double* work, const std::int64_t* n, double* results, const void* slot4,
                      const std::int64_t* slot5, const std::int64_t* slot6, const void* slot7) {
    ++calls;
    library().fns.enth(work, n, results, slot4, slot5, slot6, slot7);
}

// One call, and one whose temperature waits for the previous result (as
// each call of a search does): h * 0 is no constant under IEEE rules.
void one_enthalpy_call(benchmark::State& state, double low, double high, bool chained) {
    const double* composition = docs_composition;
    const sample s = draw(low, high, composition);
    const zebprops_mixture_fn enth = library().fns.enth;
    double work[6] = {0.0, 0.0, composition[0], composition[1], composition[2], composition[3]};
    double h = 0.0;
    int i = 0;
    for (auto _ : state) {
        work[0] = chained ? s.t[i] + h * 0.0 : s.t[i];
        enth(work, &ncomp, &h, nullptr, positions, &first_result, nullptr);
        benchmark::DoNotOptimize(h);
        i = (i + 1) % states;
    }
}

void inversion(benchmark::State& state, double low, double high, const double* composition) {
    const sample s = draw(low, high, composition);
    const inverse_fn fn = inverse();
    const zebprops_mixture_fn enth = library().fns.enth;
    std::int64_t most = 0, total = 0;
    for (int i = 0; i < states; ++i) {
        calls = 0;
        benchmark::DoNotOptimize(fn(counted_enthalpy, s.h[i], s.x[i].data(), ncomp));
        total += calls;
        most = std::max(most, calls);
    }
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fn(enth, s.h[i], s.x[i].data(), ncomp));
        i = (i + 1) % states;
    }
    state.counters["calls_mean"] = static_cast<double>(total) / states;
    state.counters["calls_max"] = static_cast<double>(most);
}

double fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

#define ZEBPROPS_BENCHMARK(fn, name, ...) \
    BENCHMARK_CAPTURE(fn, name, __VA_ARGS__)->ComputeStatistics("min", fastest)

ZEBPROPS_BENCHMARK(one_enthalpy_call, 200-600 K, 200.0, 600.0, false);
ZEBPROPS_BENCHMARK(one_enthalpy_call, 200-2000 K, 200.0, 2000.0, false);
ZEBPROPS_BENCHMARK(one_enthalpy_call, 200-2000 K waiting, 200.0, 2000.0, true);
ZEBPROPS_BENCHMARK(inversion, 200-600 K, 200.0, 600.0, docs_composition);
ZEBPROPS_BENCHMARK(inversion, 200-2000 K, 200.0, 2000.0, docs_composition);
ZEBPROPS_BENCHMARK(inversion, 200-600 K component 4, 200.0, 600.0, component_4);
ZEBPROPS_BENCHMARK(inversion, 200-2000 K component 4, 200.0, 2000.0, component_4);
ZEBPROPS_BENCHMARK(inversion, 200-600 K component 1, 200.0, 600.0, component_1);
ZEBPROPS_BENCHMARK(inversion, 200-2000 K component 1, 200.0, 2000.0, component_1);
ZEBPROPS_BENCHMARK(inversion, 200-600 K random states, 200.0, 600.0, random_compositions);
ZEBPROPS_BENCHMARK(inversion, 200-2000 K random states, 200.0, 2000.0, random_compositions);

}  // namespace

BENCHMARK_MAIN();
