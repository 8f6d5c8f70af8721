// The library's routines on the states that the readers of
// cell_arguments.h accepted: one call a result, through the host layer's
// one state layout, so every cell holds the double the library wrote.
#pragma once

#include <cstdint>

#include "bindings/cells/cell_arguments.h"
#include "host/state_layout.h"

namespace zebprops_cells {

// Routine r (ZEBAVMOLW's or ZEBDMASS') on each composition: put(k, result)
// for composition k.
template <grid Composition, class Put>
void each_composition(const zebprops_host::routines& fns, zebprops_host::routine r,
                      const Composition& x, const compositions& c, Put&& put) {
    zebprops_host::state s;
    for (std::int64_t k = 0; k < c.count; ++k) {
        const std::int64_t n = composition_at(x, c, k, s.x);
        put(k, zebprops_host::call(fns, r, n, s));
    }
}

// Routine r (ZEBENTH's or ZEBVISC') on each state: put(k, result) for
// temperature k, row by row.
template <grid Temperatures, grid Composition, class Put>
void each_state(const zebprops_host::routines& fns, zebprops_host::routine r,
                const Temperatures& t, const Composition& x, const compositions& c, Put&& put) {
    zebprops_host::state s;
    std::int64_t n = c.per_row ? 0 : composition_at(x, c, 0, s.x);
    std::int64_t k = 0;
    each_cell(t, 0, t.rows(), [&](const cell& temperature) {
        if (c.per_row) n = composition_at(x, c, k, s.x);
        s.temperature = temperature.number;
        put(k++, zebprops_host::call(fns, r, n, s));
        return true;
    });
}

// ZEBMOLWTS: the molecular weights of components 1 to `count` into w.
inline void molecular_weights(const zebprops_host::routines& fns, std::int64_t count,
                              double (&w)[max_components]) {
    const std::int64_t first = 1;
    fns.molwts(nullptr, nullptr, w, &count, nullptr, &first, nullptr);
}

}  // namespace zebprops_cells
