// Fuzz target: the temperature at a given enthalpy on any (h, x), the
// search built in with the instrumented library's QV72NL_ZEBENTH. On each
// input the contract holds: NaN exactly when the input is refused;
// otherwise a temperature in [200, 2000] than which no double within 256
// of it, either side, is nearer to h (or as near and smaller), by brute
// force; and the array form gives the same bits.
//
// Layout (missing bytes read as zero):
//   0       count, mod 7, minus 1: -1 .. 5
//   1       bit 0: the entries from their raw bits, else built (below)
//           bit 1: h from its raw bits, else the enthalpy at a temperature
//           bits 2-7: that enthalpy moved by this many doubles, -32 .. 31
//   2, 3    the built entries' power of two (mod 2200, minus 1100)
//   4-35    four entries: raw bits, or (bits >> 11) 2^-53 times that power
//   36-43   h's bits, or the temperature: the double that many doubles
//           above 200 K, modulo the domain's doubles
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "support/bits.h"
#include "support/library_under_test.h"
#include "zebprops_arrays.h"

namespace {

using zebprops_test::bits_of;
using zebprops_test::describe;
using zebprops_test::from_bits;

constexpr double low = 200.0, high = 2000.0;
constexpr int window = 256;
constexpr double inf = std::numeric_limits<double>::infinity();

struct inverse_case {
    std::int64_t n = 0;
    double x[4] = {};
    double h = 0;
};

std::uint64_t word(const std::uint8_t* data, std::size_t size, std::size_t at, std::size_t bytes) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < bytes && at + i < size; ++i) w |= std::uint64_t{data[at + i]} << (8 * i);
    return w;
}

double enthalpy(double t, const inverse_case& c) {
    static const zebprops_mixture_fn enth = zebprops_test::single_result(zebprops_test::routine::enth);
    double work[6] = {t, 0, 0, 0, 0, 0}, h;
    std::memcpy(work + 2, c.x, sizeof c.x);
    const std::int64_t positions[3] = {1, 2, 3}, at = 1;
    enth(work, &c.n, &h, nullptr, positions, &at, nullptr);
    return h;
}

inverse_case decode(const std::uint8_t* data, std::size_t size) {
    inverse_case c;
    c.n = static_cast<std::int64_t>(word(data, size, 0, 1) % 7) - 1;
    const std::uint64_t mode = word(data, size, 1, 1);
    const int power = static_cast<int>(word(data, size, 2, 2) % 2200) - 1100;
    for (int k = 0; k < 4; ++k) {
        const std::uint64_t bits = word(data, size, 4 + 8 * static_cast<std::size_t>(k), 8);
        c.x[k] = (mode & 1) ? from_bits(bits) : std::ldexp(static_cast<double>(bits >> 11) * 0x1p-53, power);
    }
    const std::uint64_t h_bits = word(data, size, 36, 8);
    if (mode & 2) {
        c.h = from_bits(h_bits);
    } else {
        const std::uint64_t span = bits_of(high) - bits_of(low) + 1;
        const double t = from_bits(bits_of(low) + h_bits % span);
        const int nudge = static_cast<int>(mode >> 2) - 32;
        c.h = enthalpy(t, c);
        for (int i = 0; i < (nudge < 0 ? -nudge : nudge); ++i) c.h = std::nextafter(c.h, nudge < 0 ? -inf : inf);
    }
    return c;
}

bool refused(const inverse_case& c) {
    if (c.n < 1 || c.n > 4 || std::isnan(c.h)) return true;
    double largest = 0;
    for (std::int64_t k = 0; k < c.n; ++k) {
        if (!(c.x[k] >= 0) || !std::isfinite(c.x[k])) return true;
        largest = std::fmax(largest, c.x[k]);
    }
    return largest < 0x1p-1000 || !std::isfinite(enthalpy(low, c)) || !std::isfinite(enthalpy(high, c));
}

[[noreturn]] void fail(const inverse_case& c, const char* what, double got, double other) {
    std::fprintf(stderr, "temperature from enthalpy: %s\n  h %s, n %lld, x", what, describe(c.h).c_str(),
                 static_cast<long long>(c.n));
    for (double v : c.x) std::fprintf(stderr, " %s", describe(v).c_str());
    std::fprintf(stderr, "\n  got %s, against %s\n", describe(got).c_str(), describe(other).c_str());
    std::abort();
}

// The sign of |a - h| - |b - h| where the difference can be told apart in
// long double (whose rounding is at most 2^-64): exact on one side of h or
// within 2^10 binades of h, else decided only beyond 2^-62 relative; 2
// when it cannot be told.
int compare_distances(double a, double b, double h) {
    if (a == b) return 0;
    if (a >= h && b >= h) return a < b ? -1 : 1;
    if (a <= h && b <= h) return a > b ? -1 : 1;
    const long double wide_h = static_cast<long double>(h);
    const long double da = std::fabs(static_cast<long double>(a) - wide_h);
    const long double db = std::fabs(static_cast<long double>(b) - wide_h);
    auto near_h = [h](double v) {
        const std::int64_t apart = std::int64_t{std::ilogb(v)} - std::ilogb(h);
        return v == 0 || h == 0 || (apart >= -10 && apart <= 10);
    };
    if (near_h(a) && near_h(b)) return da < db ? -1 : (da > db ? 1 : 0);
    if (da < db * (1 - 0x1p-62L)) return -1;
    if (db < da * (1 - 0x1p-62L)) return 1;
    return 2;
}

void check_contract(const inverse_case& c) {
    static const zebprops_mixture_fn enth = zebprops_test::single_result(zebprops_test::routine::enth);
    const double got = zebprops_arrays_temperature_from_enthalpy(enth, c.h, c.x, c.n);

    double by_array = -1.5;
    const std::int64_t stride = 0;
    if (zebprops_arrays_temperature_from_enthalpy_apply(enth, 0, nullptr, &c.h, &stride, c.x, &stride, 1,
                                                        c.n, &by_array, &stride) != ZEBPROPS_ARRAYS_OK ||
        bits_of(by_array) != bits_of(got))
        fail(c, "the array form differs", by_array, got);

    if (refused(c)) {
        if (!std::isnan(got)) fail(c, "a refused input gave a number", got, std::numeric_limits<double>::quiet_NaN());
        return;
    }
    if (!(got >= low && got <= high)) fail(c, "an accepted input gave no temperature in the domain", got, low);

    const double got_f = enthalpy(got, c);
    double t = got;
    for (int i = 0; i < window && t > low; ++i) t = from_bits(bits_of(t) - 1);
    for (int i = 0; i <= 2 * window && t <= high; ++i, t = from_bits(bits_of(t) + 1)) {
        const int order = compare_distances(enthalpy(t, c), got_f, c.h);
        if (order == -1) fail(c, "a nearer temperature lies in the window", got, t);
        if (order == 0 && t < got) fail(c, "a smaller temperature lies as near", got, t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_contract(decode(data, size));
    return 0;
}
