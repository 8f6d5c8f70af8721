// What the native cell functions make of their arguments: the rules of
// docs/spreadsheets.md, written once for the Excel add-in and the native
// Calc add-in, which each hand their host's cells over as a grid. The
// Python add-in keeps the same rules in bindings/libreoffice/cell_arguments.py;
// the Calc tests hold both to the same cells.
//
// A grid is rows of cells, read row by row: a number, one cell, a range or
// an inline array alike. The shapes the functions take:
// - a composition: 1 to 4 cells, a row, a column or a block, is one
//   composition;
// - a block of N > 1 rows and 2 to 4 columns is N compositions, one a row,
//   where a function gives a result per composition (ZEBAVMOLW, ZEBDMASS)
//   or where the temperatures are N cells (ZEBENTH, ZEBVISC);
// - temperatures: one number, or N > 1 cells, whose results come back in
//   their shape.
// The first error cell among the arguments, in their order and row by
// row, is the result (Excel hands error cells over; Calc refuses them
// before calling). Then everything else is checked before any routine is
// called, so a refusal is the whole call's: an array formula shows it in
// every cell. Nothing here allocates or throws.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "host/state_layout.h"

namespace zebprops_cells {

using zebprops_host::max_components;
constexpr std::int64_t max_entries = static_cast<std::int64_t>(max_components);

enum class kind : unsigned char { number, empty, text, logical, error, other };

struct cell {
    kind what = kind::empty;
    double number = 0.0;  // kind::number
    int error = 0;        // kind::error: the host's own code for it
};

// A grid: rows(), columns() and at(row, column), zero-based, giving cells.
template <class Grid>
concept grid = requires(const Grid& g, std::int64_t i) {
    { g.rows() } -> std::convertible_to<std::int64_t>;
    { g.columns() } -> std::convertible_to<std::int64_t>;
    { g.at(i, i) } -> std::convertible_to<cell>;
};

// Why an argument is refused; `row` and `entry` (1-based, 0 for none) and
// `cells` say where and how many.
enum class reason {
    none,
    error_cell,           // an error cell: `error` is its code
    empty_entry,          // an empty cell among the entries
    not_a_number,         // text, a logical or anything but a number
    composition_size,     // not 1 to 4 cells (`cells`)
    no_temperature,       // no cell at all
    not_one_temperature,  // one cell, not a number
    not_one_count,        // not one cell holding a number
    count_not_integer,    // not an integer from 1 to 4
};

enum class argument { composition, temperature, count };

struct verdict {
    reason why = reason::none;
    argument what = argument::composition;
    std::int64_t row = 0, entry = 0, cells = 0;
    int error = 0;
    explicit operator bool() const { return why == reason::none; }
};

template <grid Grid>
std::int64_t cell_count(const Grid& g) {
    return static_cast<std::int64_t>(g.rows()) * static_cast<std::int64_t>(g.columns());
}

// Visits the cells of rows [first, last) of the grid, row by row, while
// visit(cell) returns true; whether it visited them all. Rows and columns
// are counted, not divided out of an index: on 32-bit Windows a 64-bit
// division is a call.
template <grid Grid, class Visit>
bool each_cell(const Grid& g, std::int64_t first, std::int64_t last, Visit&& visit) {
    const std::int64_t columns = g.columns();
    for (std::int64_t r = first; r < last; ++r) {
        for (std::int64_t c = 0; c < columns; ++c) {
            if (!visit(g.at(r, c))) return false;
        }
    }
    return true;
}

// The first error cell of the argument, as a refusal; none without one.
template <grid Grid>
verdict first_error(const Grid& g, argument what) {
    verdict found;
    each_cell(g, 0, g.rows(), [&](const cell& c) {
        if (c.what != kind::error) return true;
        found = {reason::error_cell, what, 0, 0, 0, c.error};
        return false;
    });
    return found;
}

// The cells of rows [first, last) must all be numbers; `row` names them in
// a refusal (0: the argument is not read by rows).
template <grid Grid>
verdict numbers(const Grid& g, std::int64_t first, std::int64_t last, argument what,
                std::int64_t row) {
    verdict found;
    std::int64_t entry = 0;
    each_cell(g, first, last, [&](const cell& c) {
        ++entry;
        if (c.what == kind::number) return true;
        found = {c.what == kind::empty ? reason::empty_entry : reason::not_a_number, what, row,
                 entry};
        return false;
    });
    return found;
}

inline bool is_block(std::int64_t rows, std::int64_t columns) {
    return rows > 1 && columns >= 2 && columns <= max_entries;
}

// The compositions of a composition argument: `count` of them, one a row
// of a block, or one of all its cells.
struct compositions {
    std::int64_t count = 0;
    bool per_row = false;
};

// What the rules below share: each public reader first looks for an error
// cell, then applies these, which see no error cells.
namespace checked {

// `temperatures` is how many the temperatures call for (0 where there are
// none): a block of that many rows is one composition a row, anything else
// one composition for all.
template <grid Grid>
verdict compositions_of(const Grid& g, std::int64_t temperatures, compositions& out) {
    const std::int64_t rows = g.rows(), columns = g.columns();
    if (is_block(rows, columns) && (temperatures == 0 || rows == temperatures)) {
        out = {rows, true};
        for (std::int64_t r = 0; r < rows; ++r) {
            if (verdict v = numbers(g, r, r + 1, argument::composition, r + 1); !v) return v;
        }
        return {};
    }
    const std::int64_t n = cell_count(g);
    if (n < 1 || n > max_entries) {
        return {reason::composition_size, argument::composition, 0, 0, n};
    }
    out = {1, false};
    return numbers(g, 0, rows, argument::composition, 0);
}

template <grid Grid>
verdict temperatures_of(const Grid& g) {
    const std::int64_t n = cell_count(g);
    if (n == 0) return {reason::no_temperature, argument::temperature};
    if (n == 1 && g.at(0, 0).what != kind::number) {
        return {reason::not_one_temperature, argument::temperature};
    }
    return numbers(g, 0, g.rows(), argument::temperature, 0);
}

}  // namespace checked

// ZEBAVMOLW's and ZEBDMASS' argument: the compositions of `g`, one result
// each, as a column.
template <grid Grid>
verdict read_compositions(const Grid& g, compositions& out) {
    if (verdict v = first_error(g, argument::composition); !v) return v;
    return checked::compositions_of(g, 0, out);
}

// ZEBENTH's and ZEBVISC's arguments: state k has temperature k of `t`
// (row by row), and composition k of `x` or its only one; the results
// come back in the shape of `t`.
template <grid Temperatures, grid Composition>
verdict read_states(const Temperatures& t, const Composition& x, compositions& out) {
    if (verdict v = first_error(t, argument::temperature); !v) return v;
    if (verdict v = first_error(x, argument::composition); !v) return v;
    if (verdict v = checked::temperatures_of(t); !v) return v;
    return checked::compositions_of(x, cell_count(t), out);
}

// Composition k (0-based) of a composition argument read as `c`, into x;
// returns its number of entries.
template <grid Grid>
std::int64_t composition_at(const Grid& g, const compositions& c, std::int64_t k,
                            zebprops_host::composition& x) {
    x = {};
    std::size_t n = 0;
    each_cell(g, c.per_row ? k : 0, c.per_row ? k + 1 : g.rows(), [&](const cell& entry) {
        x[n++] = entry.number;
        return true;
    });
    return static_cast<std::int64_t>(n);
}

// ZEBMOLWTS' count: one integer from 1 to 4.
template <grid Grid>
verdict read_count(const Grid& g, std::int64_t& count) {
    if (verdict v = first_error(g, argument::count); !v) return v;
    if (cell_count(g) != 1 || g.at(0, 0).what != kind::number) {
        return {reason::not_one_count, argument::count, 0, 0, cell_count(g)};
    }
    const double value = g.at(0, 0).number;
    // The range first: a NaN or an infinity is no integer either.
    if (!(value >= 1.0 && value <= static_cast<double>(max_entries)) ||
        value != static_cast<double>(static_cast<std::int64_t>(value))) {
        return {reason::count_not_integer, argument::count};
    }
    count = static_cast<std::int64_t>(value);
    return {};
}

}  // namespace zebprops_cells
