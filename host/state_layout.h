// The one state layout the host programs here use, written once: a state
// vector work = [T, second, x1 .. xn], n up to ZEBPROPS_MAX_COMPONENTS, so the temperature is at position 1,
// a second state value that no routine reads at 2, and the composition
// from 3. A vector may hold several such states one after another; the one
// at zero-based offset b has its positions at b + 1, b + 2 and b + 3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "host/routines.h"

namespace zebprops_host {

inline constexpr std::size_t max_components = ZEBPROPS_MAX_COMPONENTS;
inline constexpr std::size_t state_size = 2 + max_components;

using composition = std::array<double, max_components>;

struct state {
    double temperature = 0.0;
    composition x{};
    double second = 0.0;  // never read; any value will do
};

// Writes `s` into work[offset .. offset + state_size).
void lay_out(const state& s, double* work, std::size_t offset = 0);

// The three positions of the state laid out at `offset`.
std::array<std::int64_t, 3> positions_at(std::size_t offset = 0);

// Calls single-result routine `r` on the state laid out at `offset` of
// `work`, reading ncomp entries, and writes element `result_position` of
// `results`, as any host does.
void call_at(const routines& fns, routine r, const double* work, std::size_t offset,
             const std::int64_t* ncomp, double* results, std::int64_t result_position);

// The common case: `s` laid out in a vector of its own, the result written
// into a one-element vector that holds `before` until the routine writes it.
double call(const routines& fns, routine r, std::int64_t ncomp, const state& s,
            double before = 0.0);

}  // namespace zebprops_host
