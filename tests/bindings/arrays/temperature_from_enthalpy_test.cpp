// The temperature at a given enthalpy, from the array loop loaded by path
// beside the library under test, as a host loads both (on Windows under
// wine, aarch64 under qemu-user):
//   - round trips at the domain's ends and inner temperatures, for the
//     compositions of the docs and tests, pure component 4 and one scaled
//     to 1e-300: ENTH(T(ENTH(T))) == ENTH(T) bit for bit, T(ENTH(T)) <= T;
//   - every result the contract's answer, against a brute-force scan of the
//     doubles around it: the smallest preimage, the nearest value (ties
//     included) and the extremes for +-inf;
//   - many states where the scan is widest (pure component 4 near
//     2000 K), each against the brute force;
//   - the refusals and the edges in one table;
//   - the rounding bound the search rests on: the table derived again from
//     the component constants, the properties of the kernel the proof
//     needs, rho as the proof states it, and sampled errors of the routine
//     within it, hardest where each weight is attained;
//   - the array forms, bit for bit the scalar form on every point;
//   - the golden table (tests/golden/temperature_from_enthalpy.txt), which
//     the tool, Python and the WebAssembly module replay too: one answer
//     on every platform.
//
//   temperature_from_enthalpy_test LIBRARY LOOP
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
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

// Found by the fuzzer: the first guess's last Newton step left the domain,
// by an ulp above 2000 K.
const composition fuzzed = {"(2^-9, 0x1.f8p-3, 0x1.fe4cccccccce8p-3, 0x1.ff80000001a18p-3)",
                            {0x1p-9, 0x1.f8p-3, 0x1.fe4cccccccce8p-3, 0x1.ff80000001a18p-3}, 4};
const double fuzzed_h = 0x1.f7cf4bbd954c2p+8;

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
    check_answer("rules", fuzzed_h, fuzzed, inverse(enth, fuzzed_h, fuzzed.x, fuzzed.n), 4096);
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

// The exponent E of a magnitude's binade [2^E, 2^(E+1)).
int binade(double magnitude) {
    int e;
    std::frexp(magnitude, &e);
    return e - 1;
}

// The value of a double's lowest set bit.
double quantum(double v) {
    int e;
    const double m = std::frexp(std::fabs(v), &e);
    const std::uint64_t significand = static_cast<std::uint64_t>(std::ldexp(m, 53));
    return std::ldexp(1.0, e - 53 + std::countr_zero(significand));
}

// The six results of the kernel's nested polynomial for component a at t:
// a3 T, q3 = a3 T + a2, q3 T, q2 = q3 T + a1, q2 T and c = q2 T + a0.
void nested(const double* a, double t, double v[6]) {
    v[0] = a[3] * t;
    v[1] = v[0] + a[2];
    v[2] = v[1] * t;
    v[3] = v[2] + a[1];
    v[4] = v[3] * t;
    v[5] = v[4] + a[0];
}

constexpr double widen = 1 + 0x1p-30;

// The relative error of component a's d c(T) over [ta, tb], in units of
// 2^-53, derived as temperature_from_enthalpy.c does from the kernel's
// order of operations: the binades of the six results of the nested
// polynomial at the ends, widened by 2^-30 either way for the values
// between, give each error half an ulp of the larger, or none for a sum
// whose result's ulp is no larger than either operand's quantum; times
// T^2, T^2, T, T, 1, 1 over the lesser c, plus the rounding of d's
// scaling over the lesser |d| (T - t_ref is exact).
double twentieth_weight(const double* a, double ta, double tb) {
    double hi[6], lo[6], ends[2][6];
    nested(a, ta, ends[0]);
    nested(a, tb, ends[1]);
    for (int m = 0; m < 6; ++m) {
        hi[m] = std::fmax(std::fabs(ends[0][m]), std::fabs(ends[1][m]));
        lo[m] = std::fmin(std::fabs(ends[0][m]), std::fabs(ends[1][m]));
    }
    double error[6];
    for (int m = 0; m < 6; ++m) error[m] = std::ldexp(1.0, binade(hi[m] * widen) - 53);
    // The sums q3, q2, c: each of a computed operand and a constant.
    const int sums[3][2] = {{1, 0}, {3, 2}, {5, 4}};
    const double constants[3] = {a[2], a[1], a[0]};
    for (int j = 0; j < 3; ++j) {
        const int result = sums[j][0], operand = sums[j][1];
        const double q =
            std::fmin(std::ldexp(1.0, binade(lo[operand] / widen) - 52), quantum(constants[j]));
        if (std::ldexp(1.0, binade(hi[result] * widen) - 52) <= q) error[result] = 0;
    }
    const double c_error =
        tb * tb * (error[0] + error[1]) + tb * (error[2] + error[3]) + error[4] + error[5];
    const double c_part = c_error / (lo[5] / widen) * 0x1p53;
    const double da = (ta - t_ref) * zebprops_test::figures::enth_scale;
    const double db = (tb - t_ref) * zebprops_test::figures::enth_scale;
    double d_part = 1;
    if (da * db > 0) {
        const double most = std::fmax(std::fabs(da), std::fabs(db)) * widen;
        const double least = std::fmin(std::fabs(da), std::fabs(db)) / widen;
        d_part = std::fmin(1.0, std::ldexp(1.0, binade(most) - 53) / least * 0x1p53);
    }
    return c_part + d_part;
}

// What the widening assumes: at t in [ta, tb], each of the six results
// lies within 2^-30 of the range of its magnitudes at the ends.
bool between_ends(const double* a, double ta, double tb, double t) {
    double ends[2][6], v[6];
    nested(a, ta, ends[0]);
    nested(a, tb, ends[1]);
    nested(a, t, v);
    for (int m = 0; m < 6; ++m) {
        const double hi = std::fmax(std::fabs(ends[0][m]), std::fabs(ends[1][m]));
        const double lo = std::fmin(std::fabs(ends[0][m]), std::fabs(ends[1][m]));
        if (!(std::fabs(v[m]) <= hi * widen && std::fabs(v[m]) >= lo / widen)) return false;
    }
    return true;
}

constexpr double band_width = (high - low) / static_cast<int>(enthalpy_bound_bands);

// Where each component's weight for each band is attained: the start of
// its worst twentieth of a kelvin, sampled hardest below.
double worst_twentieth[enthalpy_bound_components][enthalpy_bound_bands];

// The table again, from the component constants: each weight the largest
// over its band's twentieths of a kelvin, rounded up to eighths with room
// of at least 0.02 (no more than an eighth above that, so the table is the
// derivation's and not a looser one); and at two temperatures inside each
// twentieth, the values between its ends as the widening assumes.
void derived_weights() {
    using zebprops_test::figures::cp;
    std::uint64_t state = 0x2545f4914f6cdd1du;
    auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int k = 0; k < enthalpy_bound_components; ++k) {
        for (int i = 0; i < enthalpy_bound_bands; ++i) {
            double largest = 0;
            const int twentieths = static_cast<int>(band_width * 20);
            for (int j = 0; j < twentieths; ++j) {
                const double ta = low + band_width * i + 0.05 * j, tb = ta + 0.05;
                const double w = twentieth_weight(cp[k], ta, tb);
                if (w > largest) largest = w, worst_twentieth[k][i] = ta;
                for (int r = 0; r < 2; ++r) {
                    const double t = ta + 0.05 * uniform();
                    if (!between_ends(cp[k], ta, tb, t))
                        fail("bound: component %d at %s strays beyond the values at %g and %g K",
                             k + 1, describe(t).c_str(), ta, tb);
                }
            }
            const double weight = enthalpy_component_weight[k][i];
            if (!(weight >= largest + 0.02) || !(weight <= largest + 0.02 + 0.125)) {
                fail("bound: component %d's weight %g on [%g, %g) K, derived %.4f + 0.02", k + 1,
                     weight, low + band_width * i, low + band_width * (i + 1), largest);
            }
        }
    }
}

// What the proof needs of the kernel on the domain, checked every 1/100 K
// with room: every c_k positive (the terms share the sign of d), every
// d c_k increasing by at least 0.04 per kelvin (so is H, for entries
// >= 0) and at most 1000 in magnitude; and rho below 2^-49 anywhere, for
// the composition that makes it largest.
void kernel_properties() {
    using zebprops_test::figures::cp;
    for (int j = 0; j <= 180000; ++j) {
        const long double t = 200.0L + j / 100.0L;
        for (const auto& a : cp) {
            const long double c = ((a[3] * t + a[2]) * t + a[1]) * t + a[0];
            const long double slope = ((3 * a[3] * t + 2 * a[2]) * t + a[1]);
            const long double d = zebprops_test::figures::enth_scale * (t - t_ref);
            const long double dh = zebprops_test::figures::enth_scale * c + d * slope;
            if (!(c > 1) || !(dh > 0.04L) || !(std::fabs(d * c) < 999)) {
                fail("bound: at %.2f K a component has c %g, d c %g and d(d c)/dT %g",
                     static_cast<double>(t), static_cast<double>(c), static_cast<double>(d * c),
                     static_cast<double>(dh));
                return;
            }
        }
    }
    const double every[4] = {0.1, 0.2, 0.3, 0.4};
    if (!(enthalpy_relative_bound(low, high, every, 4) < 0x1p-49))
        fail("bound: rho reaches %g 2^-53, not below 2^-49",
             enthalpy_relative_bound(low, high, every, 4) * 0x1p53);
}

// rho as the derivation states it, (max_k (weight_k + q_k) + m + 1/8)
// 2^-53 over the bands the interval meets, worked out by hand from the
// table: k over the nonzero entries, q_k 0 for a power of two, m their
// count; at a band's first double and the one below it too.
void relative_bounds() {
    struct rho_case {
        const char* what;
        composition c;
        double from, to, units;
    };
    const double below_1900 = down(1900.0);
    const rho_case cases[] = {
        {"one entry of 1", {"(1)", {1}, 1}, 210, 210, 4.125 + 1.125},
        {"pure component 4", {"(0, 0, 0, 1)", {0, 0, 0, 1}, 4}, 1950, 1950, 5.875 + 1.125},
        {"at a band's start", {"(0, 0, 0, 1)", {0, 0, 0, 1}, 4}, 1900, 1900, 5.75 + 1.125},
        {"just below it", {"(0, 0, 0, 1)", {0, 0, 0, 1}, 4}, below_1900, below_1900, 9 + 1.125},
        {"across it", {"(0, 0, 0, 1)", {0, 0, 0, 1}, 4}, 1899, 1901, 9 + 1.125},
        {"four entries", {"(0.1, 0.2, 0.3, 0.4)", {0.1, 0.2, 0.3, 0.4}, 4}, 1875, 1875,
         9 + 1 + 4.125},
        {"powers of two", {"(2, 0.5, 1)", {2, 0.5, 1}, 3}, 1875, 1875, 7.125 + 3.125},
        {"a zero and a subnormal", {"(0.7, -0, 0.3, 5e-324)", {0.7, -0.0, 0.3, 5e-324}, 4}, 1875,
         1875, 9 + 1 + 3.125},
    };
    for (const rho_case& r : cases) {
        const double got = enthalpy_relative_bound(r.from, r.to, r.c.x, r.c.n) * 0x1p53;
        if (got != r.units)
            fail("bound: rho for %s, %s on [%s, %s] K is %g 2^-53, not %g", r.what, r.c.name,
                 describe(r.from).c_str(), describe(r.to).c_str(), got, r.units);
    }
}

// Where the scan is widest and its end matters most: the flattest
// enthalpy (pure component 4) over 1700-2000 K, at h that some T attains,
// one double beside it or midway between two neighbours' values; each
// answer the brute force's over the doubles around it.
void widest_scans() {
    const composition c{"pure component 4", {0, 0, 0, 1}, 4};
    std::uint64_t state = 0x853c49e6748fea9bu;
    auto uniform = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(state >> 11) * 0x1p-53;
    };
    for (int i = 0; i < 20000; ++i) {
        const double t = 1700.0 + 300.0 * uniform(), f = enthalpy(t, c);
        const double targets[4] = {f, std::nextafter(f, inf), std::nextafter(f, -inf),
                                   f + (enthalpy(up(t), c) - f) / 2};
        const double h = targets[i % 4];
        check_answer("widest scans", h, c, inverse(enth, h, c.x, c.n), 128);
    }
}

// The routine's real error stays within the bound, for single components
// and mixtures: at random temperatures, at the ends of every band, and
// throughout the twentieth of a kelvin where each component's weight for
// each band is attained.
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
    for (int i = 0; i <= enthalpy_bound_bands; ++i) {
        const double edge = low + band_width * i;
        for (double t = down(down(edge)); t < up(up(edge)); t = up(t)) ts.push_back(t);
    }
    for (int i = 0; i < 20000; ++i) ts.push_back(low + (high - low) * uniform());
    for (const auto& row : worst_twentieth)
        for (double ta : row)
            for (int i = 0; i < 64; ++i) ts.push_back(ta + 0.05 * uniform());
    double worst = 0;
    for (const composition& c : cs) {
        for (double t : ts) {
            if (t < low || t > high) continue;
            const long double exact = exact_enthalpy(t, c);
            const long double error = std::fabs(enthalpy(t, c) - exact);
            const long double bound = enthalpy_relative_bound(t, t, c.x, c.n) * std::fabs(exact) +
                                      enthalpy_absolute_bound;
            if (!(error <= bound + 0x1p-58L * std::fabs(exact))) {
                fail("bound: %s at %s errs by %g, beyond %g", c.name, describe(t).c_str(),
                     static_cast<double>(error), static_cast<double>(bound));
            }
            if (std::fabs(exact) > 0x1p-1000L)
                worst = std::fmax(worst, static_cast<double>(error / bound));
        }
    }
    std::printf("largest sampled error: %.2f of the bound\n", worst);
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

// Each line: h <bits> x <bits>... -> <bits> or nan, every real as its
// binary64 bits in hex.
void golden_table() {
    std::ifstream in(ZEBPROPS_GOLDEN_TEMPERATURES);
    if (!in) {
        fail("golden table: cannot open %s", ZEBPROPS_GOLDEN_TEMPERATURES);
        return;
    }
    const auto bits = [](const std::string& hex) {
        return static_cast<std::uint64_t>(std::strtoull(hex.c_str(), nullptr, 16));
    };
    const auto real = [&](const std::string& hex) { return from_bits(bits(hex)); };
    int states = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string word, h_bits, answer;
        composition c{"golden", {0, 0, 0, 0}, 0};
        fields >> word >> h_bits >> word;
        while (fields >> word && word != "->" && c.n < 4) c.x[c.n++] = real(word);
        if (!(fields >> answer) || h_bits.empty() || c.n == 0) {
            fail("golden table, line %d is malformed: %s", number, line.c_str());
            continue;
        }
        const double h = real(h_bits), got = inverse(enth, h, c.x, c.n);
        const bool same = answer == "nan" ? std::isnan(got) : bits_of(got) == bits(answer);
        if (!same) {
            fail("golden table, line %d: got %s, the table has %s", number, describe(got).c_str(),
                 answer.c_str());
        }
        ++states;
    }
    if (states < 300) fail("golden table: only %d states read", states);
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
    relative_bounds();
    widest_scans();
    sampled_errors();
    array_forms();
    golden_table();
    if (failures == 0) std::printf("every temperature is the contract's answer\n");
    return failures == 0 ? 0 : 1;
}
