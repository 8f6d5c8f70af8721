// The temperature at a given enthalpy, from the array loop loaded by path
// beside the library under test, as a host loads both (on Windows under
// wine, aarch64 under qemu-user):
//   - round trips at the domain's ends and inner temperatures, for the
//     compositions of the docs and tests, pure component 4 and one scaled
//     to 1e-300: ENTH(T(ENTH(T))) == ENTH(T) bit for bit, T(ENTH(T)) <= T;
//   - every result the contract's answer, against a brute-force scan of the
//     doubles around it: the smallest preimage, the nearest value (ties
//     included) and the extremes for +-inf;
//   - the refusals and the edges in one table;
//   - the rounding bound the search rests on: the table derived again from
//     the component constants, the two properties the proof needs, and
//     sampled errors of the routine within it;
//   - the array forms, bit for bit the scalar form on every point.
//
//   temperature_from_enthalpy_test LIBRARY LOOP
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "enthalpy_rounding_bound.h"
#include "support/bits.h"
#include "support/figures.h"
#include "zebprops_arrays.h"

#ifdef _WIN32
#include <windows.h>
static void* open_library(const char* path) { return reinterpret_cast<void*>(LoadLibraryA(path)); }
static void* symbol(void* h, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(h), name));
}
#else
#include <dlfcn.h>
static void* open_library(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static void* symbol(void* h, const char* name) { return dlsym(h, name); }
#endif

namespace {

using zebprops_test::bits_of;
using zebprops_test::describe;
using zebprops_test::from_bits;

using scalar_fn = decltype(&zebprops_arrays_temperature_from_enthalpy);
using apply_fn = decltype(&zebprops_arrays_temperature_from_enthalpy_apply);
using linked_fn = decltype(&zebprops_arrays_temperature_from_enthalpy_linked);

zebprops_mixture_fn enth;
scalar_fn inverse;
apply_fn inverse_apply;
linked_fn inverse_linked;

constexpr double low = 200.0, high = 2000.0;
constexpr double t_ref = zebprops_test::figures::t_ref;
const double inf = INFINITY, nan = NAN;

int failures;

template <class... Args>
void fail(const char* format, Args... args) {
    if (++failures <= 40) {
        std::printf(format, args...);
        std::printf("\n");
    }
}

struct composition {
    const char* name;
    double x[4];
    std::int64_t n;
};

// The compositions of the docs and the tests, a pure component, fewer
// entries, and scales far from one.
const composition compositions[] = {
    {"(0.1, 0.2, 0.3, 0.4)", {0.1, 0.2, 0.3, 0.4}, 4},
    {"equimolar", {0.25, 0.25, 0.25, 0.25}, 4},
    {"pure component 4", {0, 0, 0, 1}, 4},
    {"pure component 1, one entry", {1}, 1},
    {"(2, 0.5, 1)", {2, 0.5, 1}, 3},
    {"(0.7, -0, 0.3, 5e-324)", {0.7, -0.0, 0.3, 5e-324}, 4},
    {"(0.1, 0.2, 0.3, 0.4) * 1e-300", {1e-301, 2e-301, 3e-301, 4e-301}, 4},
    {"largest entry 2^-1000", {0x1p-1001, 0x1p-1000, 0, 0x1p-1002}, 4},
    {"(1, 2, 3, 4) * 1e304", {1e304, 2e304, 3e304, 4e304}, 4},
};

double enthalpy(double t, const composition& c) {
    double work[6] = {t, 0, 0, 0, 0, 0}, h;
    std::memcpy(work + 2, c.x, sizeof c.x);
    const std::int64_t positions[3] = {1, 2, 3}, at = 1;
    enth(work, &c.n, &h, nullptr, positions, &at, nullptr);
    return h;
}

double up(double t) { return from_bits(bits_of(t) + 1); }
double down(double t) { return from_bits(bits_of(t) - 1); }

// The sign of |a - h| - |b - h|. Values on one side of h compare as
// values; across h, long double holds the distances of the values a
// window holds (within a few binades of h) exactly.
int compare_distances(double a, double b, double h) {
    if (a == b) return 0;
    if (a >= h && b >= h) return a < b ? -1 : 1;
    if (a <= h && b <= h) return a > b ? -1 : 1;
    const long double da = std::fabs(static_cast<long double>(a) - h);
    const long double db = std::fabs(static_cast<long double>(b) - h);
    return da < db ? -1 : (da > db ? 1 : 0);
}

struct brute {
    double t;        // the contract's answer within the window
    bool tie;        // another value lay at the same distance
};

// The contract's answer among the doubles within `span` of `centre`.
brute brute_force(double h, const composition& c, double centre, int span) {
    double t = centre;
    for (int i = 0; i < span && t > low; ++i) t = down(t);
    brute best{t, false};
    double best_f = enthalpy(t, c);
    for (int i = 0; i < 2 * span && t < high; ++i) {
        t = up(t);
        const double f = enthalpy(t, c);
        const int order = compare_distances(f, best_f, h);
        if (order < 0) best = {t, false}, best_f = f;
        else if (order == 0 && f != best_f) best.tie = true;
    }
    return best;
}

// The result is in the domain and is the brute force's answer around it.
void check_answer(const char* what, double h, const composition& c, double got, int span) {
    if (!(got >= low && got <= high)) {
        fail("%s, %s, h %s: %s lies outside the domain", what, c.name, describe(h).c_str(),
             describe(got).c_str());
        return;
    }
    const brute b = brute_force(h, c, got, span);
    if (b.t != got) {
        fail("%s, %s, h %s: got %s, the doubles around it give %s", what, c.name,
             describe(h).c_str(), describe(got).c_str(), describe(b.t).c_str());
    }
}

void round_trips() {
    const double temperatures[] = {low,    up(low), t_ref, 273.15, 298.15,
                                   1900.0, high,    down(high)};
    for (const composition& c : compositions) {
        for (double t : temperatures) {
            const double h = enthalpy(t, c);
            const double got = inverse(enth, h, c.x, c.n);
            if (bits_of(enthalpy(got, c)) != bits_of(h) || !(got <= t)) {
                fail("round trip, %s, T %s: h %s gives T %s, whose enthalpy is %s", c.name,
                     describe(t).c_str(), describe(h).c_str(), describe(got).c_str(),
                     describe(enthalpy(got, c)).c_str());
            }
            check_answer("round trip", h, c, got, 2048);
        }
    }
}

// h that no T attains (between two values, just beside one, far outside)
// and ties, across the domain: the brute force over a wide window agrees.
void rules() {
    const double temperatures[] = {200.25, 230.0,  273.1499938964844, 273.2, 410.0,
                                   555.5,  1234.5, 1650.0,            1999.75};
    int ties = 0;
    for (const composition& c : compositions) {
        for (double t : temperatures) {
            const double a = enthalpy(t, c), b = enthalpy(up(up(t)), c);
            std::vector<double> targets = {a + (b - a) / 2, std::nextafter(a, inf),
                                           std::nextafter(a, -inf)};
            // A tie: two values one step of h apart either side of an h
            // that no T in the window attains.
            double prev = enthalpy(down(t), c);
            for (double s = t; s < up(up(up(up(t)))); s = up(s)) {
                const double f = enthalpy(s, c);
                const double mid = prev + (f - prev) / 2;
                if (f != prev && mid != f && mid != prev && (mid - prev) == (f - mid) &&
                    std::fabs(f - prev) <= std::fabs(f) * 0x1p-50) {
                    targets.push_back(mid);
                }
                prev = f;
            }
            for (double h : targets) {
                const double got = inverse(enth, h, c.x, c.n);
                check_answer("rules", h, c, got, 4096);
                if (brute_force(h, c, got, 64).tie) ++ties;
            }
        }
    }
    if (ties == 0) fail("rules: no case met a tie, so the smallest-T rule went untested");
}

enum class expect { nan, t_ref, highest, lowest };

struct edge {
    const char* what;
    double h;
    composition c;
    expect result;
};

// Refusals, and the h whose answer the contract names outright.
void refusals_and_edges() {
    const composition docs = compositions[0];
    const double h_high = enthalpy(high, docs), h_low = enthalpy(low, docs);
    const edge edges[] = {
        {"NaN h", nan, docs, expect::nan},
        {"+inf: the largest enthalpy", inf, docs, expect::highest},
        {"-inf: the smallest enthalpy", -inf, docs, expect::lowest},
        {"+0: t_ref", 0.0, docs, expect::t_ref},
        {"-0: t_ref", -0.0, docs, expect::t_ref},
        {"-0, one entry", -0.0, compositions[3], expect::t_ref},
        {"above ENTH(2000)", std::nextafter(h_high, inf), docs, expect::highest},
        {"far above", 1e300, docs, expect::highest},
        {"the largest double", 1.7976931348623157e308, docs, expect::highest},
        {"below ENTH(200)", std::nextafter(h_low, -inf), docs, expect::lowest},
        {"far below", -1e300, docs, expect::lowest},
        {"all zero", 1.0, {"(0, 0, 0, 0)", {0, 0, 0, 0}, 4}, expect::nan},
        {"all zero, signed", 0.0, {"(-0, -0)", {-0.0, -0.0}, 2}, expect::nan},
        {"a negative entry", 1.0, {"(1, -1e-300, 1, 1)", {1, -1e-300, 1, 1}, 4}, expect::nan},
        {"tiny", 1e-300, {"largest 2^-1000 / 2", {0x1p-1001, 0, 0, 0}, 4}, expect::nan},
        {"overflowing at 2000 K", 1.0, {"(1e306, 0, 0, 0)", {1e306, 0, 0, 0}, 4}, expect::nan},
        {"an infinite entry", 1.0, {"(inf, 1, 1, 1)", {inf, 1, 1, 1}, 4}, expect::nan},
        {"a NaN entry", 1.0, {"(NaN, 1, 1, 1)", {nan, 1, 1, 1}, 4}, expect::nan},
        {"n = 0", 1.0, {"n = 0", {1, 1, 1, 1}, 0}, expect::nan},
        {"n = 5", 1.0, {"n = 5", {1, 1, 1, 1}, 5}, expect::nan},
        {"n = -1", 1.0, {"n = -1", {1, 1, 1, 1}, -1}, expect::nan},
    };
    double five[5] = {1, 1, 1, 1, 1};
    for (const edge& e : edges) {
        const double* x = e.c.n == 5 ? five : e.c.x;
        const double got = inverse(enth, e.h, x, e.c.n);
        const bool is_nan = std::isnan(got);
        if ((e.result == expect::nan) != is_nan) {
            fail("%s (%s): got %s", e.what, e.c.name, describe(got).c_str());
            continue;
        }
        if (e.result == expect::t_ref && bits_of(got) != bits_of(t_ref)) {
            fail("%s: got %s, not t_ref", e.what, describe(got).c_str());
        }
        if (e.result == expect::highest || e.result == expect::lowest) {
            // Same as the brute force toward the infinity, near the end.
            const double toward = e.result == expect::highest ? inf : -inf;
            const brute b = brute_force(toward, e.c, e.result == expect::highest ? high : low, 4096);
            if (got != b.t) {
                fail("%s: got %s, the extreme enthalpy lies at %s", e.what, describe(got).c_str(),
                     describe(b.t).c_str());
            }
        }
    }
    if (!std::isnan(inverse(nullptr, 1.0, compositions[0].x, 4))) fail("a null routine gave a number");
    if (!std::isnan(inverse(enth, 1.0, nullptr, 0))) fail("n = 0 with no entries gave a number");
}

// The exact enthalpy of the formula at t, in long double: T - t_ref is
// exact there, and the rest errs by a few 2^-64 relative.
long double exact_enthalpy(double t, const composition& c) {
    using zebprops_test::figures::cp;
    const long double x = t;
    const long double d = (x - t_ref) * zebprops_test::figures::enth_scale;
    long double h = 0;
    for (std::int64_t k = 0; k < c.n; ++k) {
        const long double ck = ((cp[k][3] * x + cp[k][2]) * x + cp[k][1]) * x + cp[k][0];
        h += c.x[k] * d * ck;
    }
    return h;
}

// Half an ulp of a magnitude's binade, of the largest value it may take
// with 2^-30 of room for the values between the ends of an interval.
double half_ulp(double magnitude) {
    int e;
    std::frexp(magnitude * (1 + 0x1p-30), &e);
    return std::ldexp(1.0, e - 1 - 53);
}

// The table's weights again, from the component constants and the kernel's
// order of operations (derived in temperature_from_enthalpy.c): over
// subintervals of 1/20 K, the half ulps of the six operations of the nested
// polynomial at the binades of their largest magnitudes, times T^2, T^2, T,
// T, 1, 1, over the least c_k, plus the rounding of d; the largest over the
// components and over each interval and those below it.
void derived_weights() {
    using zebprops_test::figures::cp;
    double running = 0;
    for (int i = 0; i < enthalpy_bound_intervals; ++i) {
        double largest = 0;
        for (int j = 0; j < 2000; ++j) {
            const double ta = 200.0 + 100.0 * i + 0.05 * j, tb = ta + 0.05;
            double d_part = 1.0;  // the scaling by 0.001
            if (tb > 2 * t_ref) d_part += half_ulp(tb - t_ref) / ((ta > 2 * t_ref ? ta : 2 * t_ref) - t_ref) * 0x1p53;
            for (const auto& a : cp) {
                double ends[2][6], c[2];
                const double ts[2] = {ta, tb};
                for (int e = 0; e < 2; ++e) {
                    const double t = ts[e];
                    const double r3 = a[3] * t, q3 = r3 + a[2], r2 = q3 * t, q2 = r2 + a[1];
                    const double r1 = q2 * t;
                    c[e] = r1 + a[0];
                    const double v[6] = {r3, q3, r2, q2, r1, c[e]};
                    for (int m = 0; m < 6; ++m) ends[e][m] = std::fabs(v[m]);
                }
                double hu[6];
                for (int m = 0; m < 6; ++m) hu[m] = half_ulp(std::fmax(ends[0][m], ends[1][m]));
                const double least_c = std::fmin(c[0], c[1]) * (1 - 0x1p-30);
                const double err = tb * tb * (hu[0] + hu[1]) + tb * (hu[2] + hu[3]) + hu[4] + hu[5];
                largest = std::fmax(largest, d_part + err / least_c * 0x1p53);
            }
        }
        running = std::fmax(running, largest);
        if (!(enthalpy_temperature_weight[i] >= running + 0.02)) {
            fail("bound: the weight %g of [%d, %d) K is below the derived %.4f + 0.02",
                 enthalpy_temperature_weight[i], 200 + 100 * i, 300 + 100 * i, running);
        }
    }
}

// What the proof needs of the kernel on the domain: every c_k positive
// (the terms share the sign of d) and every d c_k increasing (so is H for
// entries >= 0), checked every 1/100 K with room.
void kernel_properties() {
    using zebprops_test::figures::cp;
    for (int j = 0; j <= 180000; ++j) {
        const long double t = 200.0L + j / 100.0L;
        for (const auto& a : cp) {
            const long double c = ((a[3] * t + a[2]) * t + a[1]) * t + a[0];
            const long double slope = ((3 * a[3] * t + 2 * a[2]) * t + a[1]);
            const long double dh = zebprops_test::figures::enth_scale * (c + (t - t_ref) * slope);
            if (!(c > 1) || !(dh > 0.04L)) {
                fail("bound: at %.2f K a component has c %g and dH/dT %g", static_cast<double>(t),
                     static_cast<double>(c), static_cast<double>(dh));
                return;
            }
        }
    }
}

// The routine's real error stays within the bound, at random temperatures
// and at the ends of every interval, for single components and mixtures.
void sampled_errors() {
    std::vector<composition> cs(std::begin(compositions), std::end(compositions));
    for (int k = 0; k < 4; ++k) {
        composition unit{"a unit composition", {0, 0, 0, 0}, k + 1};
        unit.x[k] = 1;
        cs.push_back(unit);
    }
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int r = 0; r < 8; ++r) {
        composition mix{"a random mixture", {uniform(), uniform(), uniform(), uniform()}, 4};
        cs.push_back(mix);
    }
    std::vector<double> ts;
    for (int i = 0; i <= enthalpy_bound_intervals; ++i) {
        const double edge = 200.0 + 100.0 * i;
        for (double t = down(down(edge)); t < up(up(edge)); t = up(t)) ts.push_back(t);
    }
    for (int i = 0; i < 20000; ++i) ts.push_back(low + (high - low) * uniform());
    double worst = 0;
    for (const composition& c : cs) {
        for (double t : ts) {
            if (t < low || t > high) continue;
            const long double exact = exact_enthalpy(t, c);
            const long double error = std::fabs(enthalpy(t, c) - exact);
            const long double bound = enthalpy_relative_bound(t, c.n) * std::fabs(exact) +
                                      enthalpy_absolute_bound + 0x1p-58L * std::fabs(exact);
            if (!(error <= bound)) {
                fail("bound: %s at %s errs by %g, beyond %g", c.name, describe(t).c_str(),
                     static_cast<double>(error), static_cast<double>(bound));
            }
            if (exact != 0 && std::fabs(exact) > 0x1p-1000L)
                worst = std::fmax(worst, static_cast<double>(error / std::fabs(exact)) * 0x1p53);
        }
    }
    std::printf("largest sampled error: %.2f 2^-53 |H|\n", worst);
}

// Points of every kind, the refusals among them, through the array forms:
// each element the scalar form's bits.
void array_forms() {
    std::vector<double> hs;
    std::vector<composition> cs;
    for (const composition& c : compositions) {
        for (double t : {low, 250.0, t_ref, 333.3, 1111.1, high}) {
            hs.push_back(enthalpy(t, c) * (t == 250.0 ? 1.0 + 0x1p-40 : 1.0));
            cs.push_back(c);
        }
    }
    const double extra_h[] = {nan, inf, -inf, -0.0, 1e300};
    for (double h : extra_h) hs.push_back(h), cs.push_back(compositions[0]);
    hs.push_back(1.0), cs.push_back({"negative", {1, -1, 1, 1}, 4});
    hs.push_back(1.0), cs.push_back({"zero", {0, 0, 0, 0}, 4});
    const std::int64_t n = static_cast<std::int64_t>(hs.size());

    // Row-major compositions, then column-major with the points reversed.
    std::vector<double> rows(4 * n), columns(4 * n), reversed_h(n);
    for (std::int64_t i = 0; i < n; ++i)
        for (int j = 0; j < 4; ++j) {
            rows[4 * i + j] = j < cs[i].n ? cs[i].x[j] : 0.0;
            columns[j * n + (n - 1 - i)] = rows[4 * i + j];
            reversed_h[n - 1 - i] = hs[i];
        }
    for (const std::int64_t ncomp : {std::int64_t{1}, std::int64_t{3}, std::int64_t{4}}) {
        std::vector<double> want(n), by_pointer(n), by_columns(2 * n), linked(n);
        for (std::int64_t i = 0; i < n; ++i) want[i] = inverse(enth, hs[i], &rows[4 * i], ncomp);
        const std::int64_t one = 1, four = 4, back = -1, two = 2;
        std::int64_t status = inverse_apply(enth, 1, &n, hs.data(), &one, rows.data(), &four, 1,
                                            ncomp, by_pointer.data(), &one);
        status |= inverse_apply(enth, 1, &n, reversed_h.data() + n - 1, &back,
                                columns.data() + n - 1, &back, n, ncomp, by_columns.data(), &two);
        status |= inverse_linked(n, hs.data(), 1, rows.data(), 4, 1, ncomp, linked.data(), 1);
        if (status != ZEBPROPS_ARRAYS_OK) fail("arrays: a valid call was refused");
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint64_t w = bits_of(want[i]);
            if (bits_of(by_pointer[i]) != w || bits_of(by_columns[2 * i]) != w ||
                bits_of(linked[i]) != w) {
                fail("arrays, ncomp %lld, point %lld: %s, %s, %s; the scalar form gives %s",
                     static_cast<long long>(ncomp), static_cast<long long>(i),
                     describe(by_pointer[i]).c_str(), describe(by_columns[2 * i]).c_str(),
                     describe(linked[i]).c_str(), describe(want[i]).c_str());
            }
        }
    }

    // Two dimensions: one composition for every enthalpy (stride 0) against
    // one enthalpy for every composition.
    const std::int64_t shape[2] = {3, 2}, h_strides[2] = {1, 0}, x_strides[2] = {0, 4},
                       out_strides[2] = {2, 1};
    double grid[6];
    if (inverse_apply(enth, 2, shape, hs.data(), h_strides, rows.data(), x_strides, 1, 4, grid,
                      out_strides) != ZEBPROPS_ARRAYS_OK)
        fail("arrays: a two-dimensional call was refused");
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            if (bits_of(grid[2 * i + j]) != bits_of(inverse(enth, hs[i], &rows[4 * j], 4)))
                fail("arrays: grid point (%d, %d) differs from the scalar form", i, j);

    const std::int64_t negative = -1, zero = 0;
    double untouched = -1.5;
    if (inverse_apply(nullptr, 1, &n, hs.data(), &zero, rows.data(), &zero, 1, 4, grid, &zero) !=
            ZEBPROPS_ARRAYS_BAD_ROUTINE ||
        inverse_apply(enth, 1, &negative, hs.data(), &zero, rows.data(), &zero, 1, 4, grid,
                      &zero) != ZEBPROPS_ARRAYS_BAD_SHAPE ||
        inverse_apply(enth, ZEBPROPS_ARRAYS_MAX_DIMENSIONS + 1, shape, hs.data(), h_strides,
                      rows.data(), x_strides, 1, 4, grid, out_strides) != ZEBPROPS_ARRAYS_BAD_SHAPE ||
        inverse_apply(enth, 1, &zero, hs.data(), &zero, rows.data(), &zero, 1, 4, &untouched,
                      &zero) != ZEBPROPS_ARRAYS_OK ||
        untouched != -1.5)
        fail("arrays: the statuses of a null routine, a negative extent, too many dimensions "
             "or an empty array are wrong");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: temperature_from_enthalpy_test LIBRARY LOOP\n");
        return 2;
    }
    std::fprintf(stderr, "library under test: %s\n", argv[1]);
    void* library = open_library(argv[1]);
    void* loop = open_library(argv[2]);
    if (!library || !loop) {
        std::printf("cannot load %s\n", library ? argv[2] : argv[1]);
        return 1;
    }
    enth = reinterpret_cast<zebprops_mixture_fn>(symbol(library, "QV72NL_ZEBENTH"));
    inverse = reinterpret_cast<scalar_fn>(symbol(loop, "zebprops_arrays_temperature_from_enthalpy"));
    inverse_apply =
        reinterpret_cast<apply_fn>(symbol(loop, "zebprops_arrays_temperature_from_enthalpy_apply"));
    inverse_linked = reinterpret_cast<linked_fn>(
        symbol(loop, "zebprops_arrays_temperature_from_enthalpy_linked"));
    if (!enth || !inverse || !inverse_apply || !inverse_linked) {
        std::printf("an entry point is missing\n");
        return 1;
    }
    round_trips();
    rules();
    refusals_and_edges();
    derived_weights();
    kernel_properties();
    sampled_errors();
    array_forms();
    if (failures == 0) std::printf("every temperature is the contract's answer\n");
    return failures == 0 ? 0 : 1;
}
