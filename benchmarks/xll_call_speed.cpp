// What a worksheet function of the Excel add-in costs beyond the library's
// own call, in the test host that plays Excel's side (tests/bindings/excel),
// under wine: ZEBVISC and ZEBAVMOLW called through their registered
// procedures with XLOPER12 arguments built once, as Excel holds a cell's
// arguments, against the same routine called directly in zebprops.dll
// through the host layer, as a careful C host calls it; and an array
// formula over 1000 temperatures per element, its array freed through
// xlAutoFree12 as Excel frees it. Fastest of the repetitions, per call.
//
//     cmake --build --preset windows --target xll_call_speed
//
// Under wine the clock is Linux's; what Excel adds around a call (its
// recalculation, its copying of the result into the cell) is not here.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "excel_side.h"
#include "host/library_loader.h"
#include "host/state_layout.h"

namespace {

using excel::LPXLOPER12;
using excel::XLOPER12;

double seconds_now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Nanoseconds per item of `run(n)` over n items, fastest of `repeats`.
double fastest_ns(const std::function<void(int)>& run, int n, int repeats) {
    double best = 1e300;
    for (int r = 0; r < repeats; ++r) {
        const double start = seconds_now();
        run(n);
        best = std::min(best, (seconds_now() - start) / n * 1e9);
    }
    return best;
}

XLOPER12 number(double v) {
    XLOPER12 x{};
    x.xltype = excel::xltypeNum;
    x.val.num = v;
    return x;
}

volatile double sink;

}  // namespace

int main() {
    const auto library = zebprops_host::load_library_or_exit("zebprops.dll", "xll_call_speed");
    excel_side::add_in xll(excel_side::beside_this_program(ZEBPROPS_XLL_NAME));
    std::string why;
    if (!xll.open(why)) {
        std::fprintf(stderr, "xll_call_speed: %s\n", why.c_str());
        return 2;
    }
    const excel_side::registration* visc = xll.find(L"ZEBVISC");
    const excel_side::registration* avmolw = xll.find(L"ZEBAVMOLW");
    void* visc_procedure = xll.procedure(*visc);
    void* avmolw_procedure = xll.procedure(*avmolw);

    // One state: 300 K and four components, a row of cells as Excel hands it.
    std::vector<XLOPER12> x = {number(0.1), number(0.2), number(0.3), number(0.4)};
    XLOPER12 composition{};
    composition.xltype = excel::xltypeMulti;
    composition.val.array = {x.data(), 1, 4};
    XLOPER12 temperature = number(300.0);
    const int points = 1000;
    std::vector<XLOPER12> ts;
    for (int k = 0; k < points; ++k) ts.push_back(number(250.0 + 0.1 * k));
    XLOPER12 column{};
    column.xltype = excel::xltypeMulti;
    column.val.array = {ts.data(), points, 1};

    const zebprops_host::state s{300.0, {0.1, 0.2, 0.3, 0.4}};
    const int calls = 200'000, repeats = 15;
    const double direct_visc = fastest_ns([&](int n) {
        for (int k = 0; k < n; ++k) {
            sink = zebprops_host::call(library.fns, zebprops_host::routine::visc, 4, s);
        }
    }, calls, repeats);
    const double direct_avmolw = fastest_ns([&](int n) {
        for (int k = 0; k < n; ++k) {
            sink = zebprops_host::call(library.fns, zebprops_host::routine::avmolw, 4, s);
        }
    }, calls, repeats);
    const std::vector<LPXLOPER12> state_arguments = {&temperature, &composition};
    const std::vector<LPXLOPER12> composition_argument = {&composition};
    const std::vector<LPXLOPER12> column_arguments = {&column, &composition};
    const double cell_visc = fastest_ns([&](int n) {
        for (int k = 0; k < n; ++k) {
            sink = xll.call_raw(visc_procedure, state_arguments, 2)->val.num;
        }
    }, calls, repeats);
    const double cell_avmolw = fastest_ns([&](int n) {
        for (int k = 0; k < n; ++k) {
            sink = xll.call_raw(avmolw_procedure, composition_argument, 1)->val.num;
        }
    }, calls, repeats);
    const double array_visc = fastest_ns([&](int n) {
        for (int k = 0; k < n / points; ++k) {
            LPXLOPER12 r = xll.call_raw(visc_procedure, column_arguments, 2);
            sink = r->val.array.lparray[points - 1].val.num;
            xll.free_result(r);
        }
    }, calls, repeats);
    xll.close();

    std::printf("ns per call, fastest of %d repetitions of %d calls, under wine\n", repeats, calls);
    std::printf("ZEBVISC direct call of zebprops.dll          %7.1f\n", direct_visc);
    std::printf("ZEBVISC through the add-in, one cell         %7.1f  (+%.1f)\n", cell_visc,
                cell_visc - direct_visc);
    std::printf("ZEBVISC through the add-in, per array cell   %7.1f  (+%.1f, %d temperatures)\n",
                array_visc, array_visc - direct_visc, points);
    std::printf("ZEBAVMOLW direct call of zebprops.dll        %7.1f\n", direct_avmolw);
    std::printf("ZEBAVMOLW through the add-in, one cell       %7.1f  (+%.1f)\n", cell_avmolw,
                cell_avmolw - direct_avmolw);
    return 0;
}
