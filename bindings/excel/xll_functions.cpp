// The five worksheet functions, exported under the procedure names that
// xlAutoOpen registers (cell_functions.py's method names). Each reads its
// arguments by the rules of bindings/cells/cell_arguments.h and calls the
// library's routines, which the add-in carries: the library's own objects,
// linked in, so nothing is looked for on the DLL search path.
//
// A refusal is #VALUE!, an error cell among the arguments gives its own
// error, and either fills every cell of an array formula. A NaN or
// infinite result is #NUM! in its own cell.
#include "bindings/cells/cell_calls.h"
#include "bindings/excel/xll_cells.h"
#include "bindings/excel/xll_results.h"
#include "zebprops.h"

using excel::LPXLOPER12;
using zebprops_host::routine;

namespace {

constexpr zebprops_host::routines linked{QV72NL_ZEBAVMOLW, QV72NL_ZEBDMASS, QV72NL_ZEBENTH,
                                         QV72NL_ZEBMOLWTS, QV72NL_ZEBVISC};

LPXLOPER12 refusal(const zebprops_cells::verdict& v) {
    return zebprops_xll::error_result(v.why == zebprops_cells::reason::error_cell
                                          ? v.error
                                          : excel::xlerrValue);
}

// rows x columns results, put(k, value) for result k: a single result in
// the thread's storage, more in an array.
template <class Fill>
LPXLOPER12 results(std::int64_t rows, std::int64_t columns, Fill&& fill) {
    if (rows == 1 && columns == 1) {
        double single = 0.0;
        fill([&](std::int64_t, double value) { single = value; });
        return zebprops_xll::number_result(single);
    }
    LPXLOPER12 out = zebprops_xll::new_array(rows, columns);
    if (!out) return zebprops_xll::error_result(excel::xlerrValue);
    excel::XLOPER12* cells = out->val.array.lparray;
    fill([&](std::int64_t k, double value) { zebprops_xll::put_number(cells[k], value); });
    return out;
}

LPXLOPER12 per_composition(LPXLOPER12 composition, routine r) {
    const zebprops_xll::argument_cells x(composition);
    zebprops_cells::compositions c;
    if (const auto v = zebprops_cells::read_compositions(x, c); !v) return refusal(v);
    return results(c.count, 1, [&](auto&& put) {
        zebprops_cells::each_composition(linked, r, x, c, put);
    });
}

LPXLOPER12 per_state(LPXLOPER12 temperature, LPXLOPER12 composition, routine r) {
    const zebprops_xll::argument_cells t(temperature), x(composition);
    zebprops_cells::compositions c;
    if (const auto v = zebprops_cells::read_states(t, x, c); !v) return refusal(v);
    return results(t.rows(), t.columns(), [&](auto&& put) {
        zebprops_cells::each_state(linked, r, t, x, c, put);
    });
}

}  // namespace

extern "C" {

LPXLOPER12 WINAPI zebavmolw(LPXLOPER12 composition) {
    return per_composition(composition, routine::avmolw);
}

LPXLOPER12 WINAPI zebmolwts(LPXLOPER12 count) {
    const zebprops_xll::argument_cells cells(count);
    std::int64_t n = 0;
    if (const auto v = zebprops_cells::read_count(cells, n); !v) return refusal(v);
    double weights[zebprops_cells::max_components];
    zebprops_cells::molecular_weights(linked, n, weights);
    // A row, as Calc gives it.
    return results(1, n, [&](auto&& put) {
        for (std::int64_t k = 0; k < n; ++k) put(k, weights[k]);
    });
}

LPXLOPER12 WINAPI zebdmass(LPXLOPER12 composition) {
    return per_composition(composition, routine::dmass);
}

LPXLOPER12 WINAPI zebenth(LPXLOPER12 temperature, LPXLOPER12 composition) {
    return per_state(temperature, composition, routine::enth);
}

LPXLOPER12 WINAPI zebvisc(LPXLOPER12 temperature, LPXLOPER12 composition) {
    return per_state(temperature, composition, routine::visc);
}

}  // extern "C"
