// The Excel add-in in a host that plays Excel's side of the C API
// (excel_side.h): loaded by its path and opened with xlAutoOpen, each
// registered worksheet function called through its type text with the
// cells Excel would hand it, every number checked bit for bit against a
// direct call of zebprops.dll in this process, every refusal and error
// cell against the error the cell must show, four threads calling at once,
// a million calls with no memory growing, and xlAutoClose undoing what
// xlAutoOpen did before the add-in is unloaded.
#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "excel_side.h"
#include "host/library_loader.h"
#include "host/state_layout.h"

namespace {

using excel::LPXLOPER12;
using excel::XLOPER12;
using zebprops_host::routine;

// ---- cells as Excel hands them to an argument registered as Q ----

struct given {
    // Holds one of the xltype constants and decides which of the other members
    // built_argument::value() reads; the rest are ignored. A logical travels in `number` as 1.0 or
    // 0.0, since there is no member of its own for it.
    DWORD type = excel::xltypeNil;
    double number = 0.0;
    int error = 0;
    std::wstring text;
};
given N(double v) { return {excel::xltypeNum, v, 0, {}}; }
const given empty{excel::xltypeNil, 0.0, 0, {}};
// Differs from `empty` only in its type: xltypeMissing is an argument left out of the formula,
// xltypeNil a reference to a blank cell. The table expects both to be refused, but they reach the
// add-in as different kinds.
const given omitted{excel::xltypeMissing, 0.0, 0, {}};
given text(const wchar_t* t) { return {excel::xltypeStr, 0.0, 0, t}; }
given logical(bool b) { return {excel::xltypeBool, b ? 1.0 : 0.0, 0, {}}; }
given error(int code) { return {excel::xltypeErr, 0.0, code, {}}; }

// One cell, or a range or inline array of rows x columns (xltypeMulti).
struct argument {
    // The shape counts only when `multi` is set; `cells` must then hold rows * columns entries,
    // row by row, because the add-in is told the shape and given a bare pointer to the cells.
    std::int64_t rows = 1, columns = 1;
    std::vector<given> cells;
    bool multi = false;
};
// Leaves `multi` false, so the add-in receives the bare number, text or error itself and not a 1 x
// 1 array holding it.
argument one(given g) { return {1, 1, {g}, false}; }
argument block(std::int64_t rows, std::int64_t columns, std::vector<given> cells) {
    return {rows, columns, std::move(cells), true};
}
argument row(std::vector<given> cells) {
    // The size is read before the call, not inside it: the order in which arguments are evaluated
    // is unspecified, so cells.size() next to std::move(cells) could see a vector already emptied.
    const auto n = static_cast<std::int64_t>(cells.size());
    return block(1, n, std::move(cells));
}
argument column(std::vector<given> cells) {
    const auto n = static_cast<std::int64_t>(cells.size());
    return block(n, 1, std::move(cells));
}
// `values` run row by row: numbers(3, 2, {0.3, 0.7, 1, 1, 0, 0}) has the rows (0.3, 0.7), (1, 1)
// and (0, 0).
argument numbers(std::int64_t rows, std::int64_t columns, std::vector<double> values) {
    std::vector<given> cells;
    for (double v : values) cells.push_back(N(v));
    return block(rows, columns, std::move(cells));
}

// The XLOPER12s of an argument, alive as long as this is.
class built_argument {
public:
    // Every cell is pushed before cells_.data() is taken, as a later push_back could move the
    // vector's storage and leave lparray dangling. The argument `a` itself may go away afterwards,
    // because its texts are copied into texts_.
    explicit built_argument(const argument& a) {
        for (const given& g : a.cells) cells_.push_back(value(g));
        if (a.multi) {
            top_.xltype = excel::xltypeMulti;
            top_.val.array.lparray = cells_.data();
            top_.val.array.rows = static_cast<excel::RW>(a.rows);
            top_.val.array.columns = static_cast<excel::COL>(a.columns);
        } else {
            // A scalar is a shallow copy of the first cell; the pointer of a text still leads into
            // texts_. An argument without cells makes at(0) throw.
            top_ = cells_.at(0);
        }
    }
    // A copy would hold pointers into the original's cells_ and texts_. Deleting the copy also
    // leaves the class without a move, so a container of these has to build them in place and
    // never relocate them.
    built_argument(const built_argument&) = delete;
    LPXLOPER12 get() { return &top_; }

private:
    // Converts one cell. The XLOPER12 starts zeroed, so the kinds without a value, xltypeNil and
    // xltypeMissing, need only their type set.
    XLOPER12 value(const given& g) {
        XLOPER12 x{};
        x.xltype = g.type;
        if (g.type == excel::xltypeNum) x.val.num = g.number;
        if (g.type == excel::xltypeBool) x.val.xbool = g.number != 0.0;
        if (g.type == excel::xltypeErr) x.val.err = g.error;
        if (g.type == excel::xltypeStr) {
            // The C API's strings are counted: the first character is the length and the text
            // follows, so L"0.3" is stored as 3, '0', '.', '3'. The length must fit one 16-bit
            // wchar_t. The pointer is taken only after the text is appended, since appending can
            // reallocate the string.
            std::wstring& counted = texts_.emplace_back(1, static_cast<wchar_t>(g.text.size()));
            counted += g.text;
            x.val.str = counted.data();
        }
        return x;
    }
    // A deque, because the XLOPER12s keep pointers into these strings. A short wstring usually
    // stores its characters inside the object, so a vector that moved its elements while growing
    // would break the pointers; adding at the end of a deque leaves existing elements where they
    // are.
    std::deque<std::wstring> texts_;
    std::vector<XLOPER12> cells_;
    XLOPER12 top_{};
};

// ---- what each cell must show ----

struct state_cell {
    // One expected cell, described by the library call that yields it and not by a number. The
    // length of `x` is the component count handed to the library, so {0.3, 0.7} is a call with two
    // components.
    routine r = routine::visc;
    double temperature = 0.0;
    std::vector<double> x;
    int molecular_weight = 0;  // 1..4 for ZEBMOLWTS, else 0
};

// Either one error for the whole result, with `cells` unused, or a shape with rows * columns
// cells. A single state whose value is not finite belongs to the second kind: its #NUM! comes out
// of reference(), not out of `error`.
struct expectation {
    int error = -1;  // the whole result is this error, or -1
    std::int64_t rows = 1, columns = 1;
    std::vector<state_cell> cells;  // row by row
};

// For calls the add-in must turn down as a whole, even if only one cell of a range is bad. The
// default is #VALUE!; an error cell in the input is expected to come back as that same error
// instead.
expectation refused(int error = excel::xlerrValue) { return {error, 1, 1, {}}; }

// `each` pairs a temperature with a composition, one pair per result cell, row by row, and must
// hold rows * columns of them, since check() compares just the cells listed. Functions without a
// temperature argument put 0.0 there.
expectation states(routine r, std::int64_t rows, std::int64_t columns,
                   std::vector<std::pair<double, std::vector<double>>> each) {
    expectation e{-1, rows, columns, {}};
    for (auto& [t, x] : each) e.cells.push_back({r, t, x, 0});
    return e;
}

// The same composition at each temperature.
expectation at_temperatures(routine r, std::int64_t rows, std::int64_t columns,
                            std::vector<double> ts, std::vector<double> x) {
    std::vector<std::pair<double, std::vector<double>>> each;
    for (double t : ts) each.emplace_back(t, x);
    return states(r, rows, columns, std::move(each));
}

// The weights lie in one row and are numbered from 1, because 0 in molecular_weight marks a cell
// of another routine. weights(2) expects the first and second weight side by side.
expectation weights(int n) {
    expectation e{-1, 1, n, {}};
    for (int k = 1; k <= n; ++k) e.cells.push_back({routine::molwts, 0.0, {}, k});
    return e;
}

// The arguments stand in the worksheet function's own order, temperature before composition, and
// one is needed for each that the registered type text declares: a wrong count makes add_in::call
// fail, so an argument left out is written as `omitted`.
struct case_ {
    const char* what;
    const wchar_t* function;
    std::vector<argument> arguments;
    expectation expected;
};

const std::vector<double> x4 = {0.1, 0.2, 0.3, 0.4};
const given D0 = error(excel::xlerrDiv0), NA = error(excel::xlerrNA);

// The same shape can mean different things, and the cases pin down which. Three temperatures with
// a 3 x 2 block take one composition per row, while one temperature with a 2 x 2 block takes its
// four cells as one composition. An error cell outranks any refusal wherever it stands: a text
// temperature with #DIV/0! in the composition gives #DIV/0!, not #VALUE!.
std::vector<case_> table() {
    const routine avmolw = routine::avmolw, dmass = routine::dmass, enth = routine::enth,
                  visc = routine::visc;
    // As an input number it is not refused: the cases that use it in a composition or a
    // temperature expect whatever the library computes from it, whereas ZEBMOLWTS must refuse it
    // as a count.
    const double nan = std::nan("");
    return {
        // One composition: a number, a row, a column, a block of up to four cells.
        {"one component", L"ZEBAVMOLW", {one(N(0.5))}, states(avmolw, 1, 1, {{0.0, {0.5}}})},
        {"a row of four", L"ZEBAVMOLW", {numbers(1, 4, x4)}, states(avmolw, 1, 1, {{0.0, x4}})},
        {"a column of three", L"ZEBDMASS", {numbers(3, 1, {0.2, 0.5, 0.3})},
         states(dmass, 1, 1, {{0.0, {0.2, 0.5, 0.3}}})},
        {"zero entries", L"ZEBDMASS", {numbers(1, 4, {0.5, 0.0, 0.5, 0.0})},
         states(dmass, 1, 1, {{0.0, {0.5, 0.0, 0.5, 0.0}}})},
        {"a total that overflows", L"ZEBAVMOLW", {numbers(1, 4, {1e308, 1e308, 0, 0})},
         states(avmolw, 1, 1, {{0.0, {1e308, 1e308, 0, 0}}})},
        {"all zero: NaN, #NUM!", L"ZEBAVMOLW", {numbers(1, 4, {0, 0, 0, 0})},
         states(avmolw, 1, 1, {{0.0, {0, 0, 0, 0}}})},
        {"a NaN entry", L"ZEBDMASS", {numbers(1, 2, {0.5, nan})},
         states(dmass, 1, 1, {{0.0, {0.5, nan}}})},
        // A block of 2 to 4 columns is a composition per row.
        {"a block per row", L"ZEBAVMOLW", {numbers(3, 2, {0.3, 0.7, 1, 1, 0, 0})},
         states(avmolw, 3, 1, {{0.0, {0.3, 0.7}}, {0.0, {1, 1}}, {0.0, {0, 0}}})},
        {"a block of four columns per row", L"ZEBDMASS",
         {numbers(2, 4, {0.1, 0.2, 0.3, 0.4, 1e300, 2e300, 3e300, 0})},
         states(dmass, 2, 1, {{0.0, x4}, {0.0, {1e300, 2e300, 3e300, 0}}})},
        // Refusals of a composition, and error cells.
        {"five cells", L"ZEBAVMOLW", {numbers(1, 5, {0.1, 0.1, 0.1, 0.1, 0.1})}, refused()},
        {"five rows of one", L"ZEBDMASS", {numbers(5, 1, {0.1, 0.1, 0.1, 0.1, 0.1})}, refused()},
        {"a block of five columns", L"ZEBDMASS", {numbers(2, 5, std::vector<double>(10, 0.1))},
         refused()},
        {"an empty cell among numbers", L"ZEBAVMOLW", {row({N(0.1), empty, N(0.3)})}, refused()},
        {"only empty cells", L"ZEBDMASS", {row({empty, empty})}, refused()},
        {"one empty cell", L"ZEBAVMOLW", {one(empty)}, refused()},
        {"no argument", L"ZEBAVMOLW", {one(omitted)}, refused()},
        {"a text cell", L"ZEBAVMOLW", {row({N(0.1), text(L"0.3")})}, refused()},
        {"a text", L"ZEBDMASS", {one(text(L"0.5"))}, refused()},
        {"a logical cell", L"ZEBAVMOLW", {row({N(0.5), logical(false)})}, refused()},
        {"an error cell: its own error", L"ZEBAVMOLW", {row({N(0.1), D0, N(0.3)})},
         refused(excel::xlerrDiv0)},
        {"an error cell in a block row", L"ZEBDMASS", {block(2, 2, {N(1), N(2), text(L"x"), NA})},
         refused(excel::xlerrNA)},
        {"an empty cell in a block row", L"ZEBDMASS", {block(2, 2, {N(1), N(2), empty, N(4)})},
         refused()},

        // One temperature.
        {"a state", L"ZEBVISC", {one(N(298.15)), numbers(1, 4, x4)},
         states(visc, 1, 1, {{298.15, x4}})},
        {"enthalpy, cold", L"ZEBENTH", {one(N(200.0)), numbers(1, 2, {0.3, 0.7})},
         states(enth, 1, 1, {{200.0, {0.3, 0.7}}})},
        {"an inline array", L"ZEBENTH", {one(N(400.0)), numbers(4, 1, x4)},
         states(enth, 1, 1, {{400.0, x4}})},
        {"a block of four is one composition", L"ZEBVISC",
         {one(N(310.0)), numbers(2, 2, {0.4, 0.3, 0.2, 0.1})},
         states(visc, 1, 1, {{310.0, {0.4, 0.3, 0.2, 0.1}}})},
        {"viscosity overflows: #NUM!", L"ZEBVISC", {one(N(1.0)), numbers(1, 2, {1, 1})},
         states(visc, 1, 1, {{1.0, {1, 1}}})},
        {"a NaN temperature", L"ZEBENTH", {one(N(nan)), numbers(1, 4, x4)},
         states(enth, 1, 1, {{nan, x4}})},
        {"0 K and below", L"ZEBENTH", {numbers(1, 2, {0.0, -5.0}), numbers(1, 4, x4)},
         at_temperatures(enth, 1, 2, {0.0, -5.0}, x4)},

        // A range of temperatures gives its shape.
        {"a column of temperatures", L"ZEBVISC",
         {numbers(3, 1, {250, 300, 350}), numbers(1, 4, x4)},
         at_temperatures(visc, 3, 1, {250, 300, 350}, x4)},
        {"a row of temperatures", L"ZEBENTH", {numbers(1, 3, {250, 300, 350}), numbers(4, 1, x4)},
         at_temperatures(enth, 1, 3, {250, 300, 350}, x4)},
        {"a block of temperatures", L"ZEBENTH",
         {numbers(2, 3, {298.15, 1, 400, 0, -5, 273.15}), numbers(3, 1, {0.2, 0.5, 0.3})},
         at_temperatures(enth, 2, 3, {298.15, 1, 400, 0, -5, 273.15}, {0.2, 0.5, 0.3})},
        {"one cell of #NUM! among numbers", L"ZEBVISC",
         {numbers(3, 1, {300, 1, 350}), numbers(1, 2, {1, 1})},
         at_temperatures(visc, 3, 1, {300, 1, 350}, {1, 1})},
        {"a composition per row", L"ZEBVISC",
         {numbers(3, 1, {250, 1, 300}), numbers(3, 2, {0.3, 0.7, 1, 1, 0.5, 0.5})},
         states(visc, 3, 1, {{250, {0.3, 0.7}}, {1, {1, 1}}, {300, {0.5, 0.5}}})},
        {"a composition per row, four columns", L"ZEBENTH",
         {numbers(2, 1, {298.15, 273.1499938964844}),
          numbers(2, 4, {0.1, 0.2, 0.3, 0.4, 1e308, 1e308, 0, 0})},
         states(enth, 2, 1, {{298.15, x4}, {273.1499938964844, {1e308, 1e308, 0, 0}}})},
        {"a column of three stays one composition", L"ZEBVISC",
         {numbers(3, 1, {250, 300, 350}), numbers(3, 1, {0.2, 0.5, 0.3})},
         at_temperatures(visc, 3, 1, {250, 300, 350}, {0.2, 0.5, 0.3})},

        // Refusals of a temperature, and of the pair.
        {"an empty temperature", L"ZEBENTH", {one(empty), numbers(1, 4, x4)}, refused()},
        {"no temperature", L"ZEBVISC", {one(omitted), numbers(1, 4, x4)}, refused()},
        {"a text temperature", L"ZEBVISC", {one(text(L"298.15")), numbers(1, 4, x4)}, refused()},
        {"a logical temperature", L"ZEBENTH", {one(logical(true)), numbers(1, 4, x4)}, refused()},
        {"an error temperature: its own error", L"ZEBVISC", {one(D0), numbers(1, 4, x4)},
         refused(excel::xlerrDiv0)},
        {"an error cell among temperatures", L"ZEBENTH",
         {column({N(300), NA}), numbers(1, 4, x4)}, refused(excel::xlerrNA)},
        {"an error before any refusal", L"ZEBVISC", {one(text(L"warm")), row({N(0.5), D0})},
         refused(excel::xlerrDiv0)},
        {"a text among temperatures", L"ZEBVISC",
         {column({N(300), text(L"warm")}), numbers(1, 4, x4)},
         refused()},
        {"an empty cell among temperatures", L"ZEBENTH", {row({N(300), empty}), numbers(1, 4, x4)},
         refused()},
        {"three rows of four for two temperatures", L"ZEBVISC",
         {numbers(2, 1, {300, 350}), numbers(3, 4, std::vector<double>(12, 0.1))}, refused()},
        {"a text in a row of the block", L"ZEBVISC",
         {numbers(2, 1, {300, 350}), block(2, 2, {N(0.1), N(0.9), N(0.2), text(L"0.8")})},
         refused()},
        {"a bad composition with a good temperature", L"ZEBENTH",
         {one(N(300)), numbers(1, 5, std::vector<double>(5, 0.2))}, refused()},

        // ZEBMOLWTS' count.
        {"four weights", L"ZEBMOLWTS", {one(N(4))}, weights(4)},
        {"two weights", L"ZEBMOLWTS", {one(N(2))}, weights(2)},
        {"one weight", L"ZEBMOLWTS", {one(N(1))}, weights(1)},
        {"count 0", L"ZEBMOLWTS", {one(N(0))}, refused()},
        {"count 5", L"ZEBMOLWTS", {one(N(5))}, refused()},
        {"count 2.5", L"ZEBMOLWTS", {one(N(2.5))}, refused()},
        {"count -1", L"ZEBMOLWTS", {one(N(-1))}, refused()},
        {"count NaN", L"ZEBMOLWTS", {one(N(nan))}, refused()},
        {"count infinite", L"ZEBMOLWTS", {one(N(HUGE_VAL))}, refused()},
        {"count text", L"ZEBMOLWTS", {one(text(L"two"))}, refused()},
        {"count empty", L"ZEBMOLWTS", {one(empty)}, refused()},
        {"count logical", L"ZEBMOLWTS", {one(logical(true))}, refused()},
        {"count of two cells", L"ZEBMOLWTS", {numbers(1, 2, {1, 2})}, refused()},
        {"count an error", L"ZEBMOLWTS", {one(NA)}, refused(excel::xlerrNA)},
    };
}

// ---- the library called directly, the reference ----

const zebprops_host::loaded_library& library() {
    // A function's static is initialised once even when threads race to it, and the fixture's
    // SetUp already calls this on the main thread, so the threads of FourThreadsCallAtOnce find
    // the library loaded.
    static const zebprops_host::loaded_library loaded = zebprops_host::load_library_or_exit(
        std::getenv("ZEBPROPS_TEST_LIBRARY"), "zebprops_xll_host_tests");
    return loaded;
}

// Turns an expected cell into the XLOPER12 it must equal, by calling the library directly with the
// same state. The result is a plain number or error without flag bits, which same() relies on.
XLOPER12 reference(const state_cell& c) {
    double value = 0.0;
    if (c.r == routine::molwts) {
        double w[4] = {};
        const std::int64_t n = 4, first = 1;
        // Asks for all four weights whatever count the case passed to the add-in, then picks one,
        // so weights(2) is held to the first two of the full set. molecular_weight must be 1 to 4
        // here, as it is the index plus one.
        library().fns.molwts(nullptr, nullptr, w, &n, nullptr, &first, nullptr);
        value = w[c.molecular_weight - 1];
    } else {
        zebprops_host::state s;
        for (std::size_t k = 0; k < c.x.size(); ++k) s.x[k] = c.x[k];
        s.temperature = c.temperature;
        value = zebprops_host::call(library().fns, c.r, static_cast<std::int64_t>(c.x.size()), s);
    }
    XLOPER12 x{};
    // An Excel cell can hold neither NaN nor an infinity, so each of them is expected as #NUM!.
    // This covers all three: NaN, plus infinity and minus infinity.
    if (std::isfinite(value)) {
        x.xltype = excel::xltypeNum;
        x.val.num = value;
    } else {
        x.xltype = excel::xltypeErr;
        x.val.err = excel::xlerrNum;
    }
    return x;
}

// Seventeen significant digits tell any two different finite doubles apart, so a mismatch in the
// last bit still shows as two different numbers in the message.
std::string shown(const XLOPER12& x) {
    char buffer[64];
    switch (x.xltype & excel::xltypeKind) {
        case excel::xltypeNum: std::snprintf(buffer, sizeof buffer, "%.17g", x.val.num); break;
        case excel::xltypeErr: std::snprintf(buffer, sizeof buffer, "error %d", x.val.err); break;
        default: std::snprintf(buffer, sizeof buffer, "type 0x%lx", x.xltype); break;
    }
    return buffer;
}

// `want` must be an unflagged number or error. Numbers are compared by their bytes, not with ==,
// so 0.0 and -0.0 differ and no rounding is forgiven. A flag bit left on `got` is a mismatch too.
bool same(const XLOPER12& got, const XLOPER12& want) {
    const DWORD kind = got.xltype & excel::xltypeKind;
    if (kind != want.xltype || (got.xltype & ~excel::xltypeKind) != 0) return false;
    if (kind == excel::xltypeErr) return got.val.err == want.val.err;
    return std::memcmp(&got.val.num, &want.val.num, sizeof(double)) == 0;
}

// What is wrong with the result of a call, or "" when nothing is.
std::string check(const excel_side::result& got, const expectation& want) {
    // Zero counts as an error code, since xlerrNull is 0; that is why -1 stands for "no error".
    // The whole result must then be one bare error: an array of errors, or an error flagged
    // xlbitDLLFree, fails.
    if (want.error >= 0) {
        XLOPER12 e{};
        e.xltype = excel::xltypeErr;
        e.val.err = want.error;
        if (got.type != excel::xltypeErr || got.dll_free || !same(got.cells.at(0), e)) {
            return "shows " + shown(got.cells.at(0)) + ", not " + shown(e);
        }
        return "";
    }
    const bool single = want.rows == 1 && want.columns == 1;
    // For one cell only an array is ruled out here, because a number and an error are both
    // possible until the library's value is known; same() decides that later. Any larger shape
    // must come as an array.
    if (single ? got.type == excel::xltypeMulti : got.type != excel::xltypeMulti) {
        return "a result of type " + std::to_string(got.type) + " for " +
               std::to_string(want.rows) + " x " + std::to_string(want.columns) + " cells";
    }
    // Only an array is the add-in's to free; a single result is its thread's.
    if (got.dll_free != !single) return "xlbitDLLFree is " + std::to_string(got.dll_free);
    // Compared before the cells, which are matched by position alone: a 2 x 3 and a 3 x 2 result
    // both have six cells and could otherwise pass for each other.
    if (got.rows != want.rows || got.columns != want.columns) {
        return std::to_string(got.rows) + " x " + std::to_string(got.columns) + " cells";
    }
    for (std::size_t k = 0; k < want.cells.size(); ++k) {
        const XLOPER12 w = reference(want.cells[k]);
        if (!same(got.cells.at(k), w)) {
            return "cell " + std::to_string(k) + " is " + shown(got.cells[k]) +
                   ", the library gives " + shown(w);
        }
    }
    return "";
}

// ---- the fixture: the add-in opened as Excel opens it ----

class AddIn : public testing::Test {
protected:
    // The record is cleared before the add-in opens, because xlAutoOpen fills it. Without this,
    // registrations left by an earlier test would still be listed and the count of five would not
    // hold.
    void SetUp() override {
        excel_side::recorded() = {};
        std::string why;
        ASSERT_TRUE(xll.open(why)) << why;
        ASSERT_TRUE(library());
    }
    // The check skips the close when nothing is loaded, as after a failed LoadLibrary or in the
    // test that has already closed the add-in itself.
    void TearDown() override {
        if (xll.loaded()) {
            EXPECT_TRUE(xll.close());
        }
    }

    // Runs a case; "" when its result is right.
    std::string run(const case_& c) const {
        // Everything a call needs is local to this function, so several threads can run cases on
        // the one fixture at the same time.
        const excel_side::registration* f = xll.find(c.function);
        if (!f) return "no function registered as " + excel_side::narrow(c.function);
        // built_argument can be neither copied nor moved, and `pointers` keeps addresses inside
        // the elements; a deque builds each in place and does not shift the earlier ones as it
        // grows. It has to outlive the call below.
        std::deque<built_argument> built;
        std::vector<LPXLOPER12> pointers;
        for (const argument& a : c.arguments) pointers.push_back(built.emplace_back(a).get());
        excel_side::result got;
        std::string why;
        if (!xll.call(*f, pointers, got, why)) return why;
        return check(got, c.expected);
    }

    excel_side::add_in xll{excel_side::beside_this_program(ZEBPROPS_XLL_NAME)};
};

std::string json(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t ch : text) {
        char buffer[8];
        if (ch == L'"' || ch == L'\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch >= 32 && ch < 127) {
            out += static_cast<char>(ch);
        } else {
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(ch));
            out += buffer;
        }
    }
    return out + "\"";
}

TEST_F(AddIn, OpenRegistersEachFunctionThreadSafeWithValueArguments) {
    const excel_side::record& r = excel_side::recorded();
    ASSERT_EQ(r.registered.size(), 5u);
    EXPECT_EQ(r.strings_not_freed, 0) << "xlGetName's result handed back to xlFree";
    // The text after << is evaluated only when the expectation fails, so front() is not reached
    // with an empty vector.
    EXPECT_TRUE(r.refused.empty()) << r.refused.front();
    for (const excel_side::registration& f : r.registered) {
        SCOPED_TRACE(excel_side::narrow(f.function_text));
        EXPECT_EQ(f.module, xll.path());
        EXPECT_NE(xll.procedure(f), nullptr) << excel_side::narrow(f.procedure);
        bool thread_safe = false;
        const int arguments = excel_side::argument_count(f.type_text, thread_safe);
        EXPECT_TRUE(thread_safe) << excel_side::narrow(f.type_text);
        // Every argument and the result an XLOPER12 value.
        EXPECT_EQ(f.type_text, std::wstring(static_cast<std::size_t>(arguments + 1), L'Q') + L"$");
        // The names are separated by commas, so there is one more name than commas. An empty text
        // would count as one name, which suits functions with at least one argument.
        const auto names = std::count(f.argument_text.begin(), f.argument_text.end(), L',') + 1;
        EXPECT_EQ(arguments, names) << excel_side::narrow(f.argument_text);
        EXPECT_EQ(f.macro_type, 1.0) << "a worksheet function";
        EXPECT_TRUE(f.shortcut_missing && f.help_topic_missing);
        ASSERT_EQ(f.argument_help.size(), static_cast<std::size_t>(arguments) + 1);
        EXPECT_EQ(f.argument_help.back(), L"") << "the empty one after the arguments' help";
        // at() throws when the function's name was not defined, and the test fails on that as
        // well.
        EXPECT_EQ(r.names.at(f.function_text), f.id);
        // For test_xll_files.py, which holds them to cell_functions.py.
        std::string helps;
        // `helps` is empty only before the first entry, as json() returns at least the two quotes;
        // so the separator is right even when a help text is itself empty.
        for (const std::wstring& h : f.argument_help) {
            helps += (helps.empty() ? "" : ", ") + json(h);
        }
        std::printf("registration: {\"procedure\": %s, \"type_text\": %s, \"function_text\": %s, "
                    "\"argument_text\": %s, \"category\": %s, \"function_help\": %s, "
                    "\"argument_help\": [%s]}\n",
                    json(f.procedure).c_str(), json(f.type_text).c_str(),
                    json(f.function_text).c_str(), json(f.argument_text).c_str(),
                    json(f.category).c_str(), json(f.function_help).c_str(), helps.c_str());
    }
}

TEST_F(AddIn, TheAddInManagerIsGivenItsName) {
    XLOPER12 one{}, two{};
    one.xltype = two.xltype = excel::xltypeNum;
    one.val.num = 1.0;
    two.val.num = 2.0;
    LPXLOPER12 name = xll.manager_info()(&one);
    // The full type is compared, not just the kind, so a name flagged for freeing would fail. The
    // text is then copied out by its leading count, without relying on a terminator.
    ASSERT_EQ(name->xltype, excel::xltypeStr);
    const std::wstring text(name->val.str + 1, name->val.str + 1 + name->val.str[0]);
    EXPECT_FALSE(text.empty());
    std::printf("add-in name: %s\n", json(text).c_str());
    LPXLOPER12 other = xll.manager_info()(&two);
    EXPECT_EQ(other->xltype, excel::xltypeErr);
    EXPECT_EQ(other->val.err, excel::xlerrValue);
}

TEST_F(AddIn, EveryCellIsTheLibrarysBitsOrItsError) {
    for (const case_& c : table()) {
        EXPECT_EQ(run(c), "") << excel_side::narrow(c.function) << ": " << c.what;
    }
}

TEST_F(AddIn, FourThreadsCallAtOnce) {
    // Each thread's single results live in its own storage: a shared one
    // would be overwritten between a call's return and its check.
    const std::vector<case_> cases = table();
    // `go` holds the threads back until all four exist, so that their calls overlap; otherwise the
    // first could be well ahead before the last had started.
    std::atomic<int> wrong{0};
    std::atomic<bool> go{false};
    std::string first_wrong;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, because the loop changes `t` while the threads
        // run. The rest is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int round = 0; round < 300; ++round) {
                for (std::size_t k = 0; k < cases.size(); ++k) {
                    // Each thread starts seven cases after the previous one, thread 3 at case 21,
                    // so different functions and shapes run side by side. The modulo wraps round,
                    // and each thread still covers the whole table in a round.
                    const case_& c = cases[(k + static_cast<std::size_t>(t) * 7) % cases.size()];
                    const std::string why = run(c);
                    // Only one thread can see the counter go from 0 to 1, so only one writes the
                    // string, and it is read after the joins. A case that passes does not touch
                    // the counter, because && stops at the empty text.
                    if (!why.empty() && wrong++ == 0) first_wrong = c.what + (": " + why);
                }
            }
        });
    }
    go = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0) << "first: " << first_wrong;
}

// The bytes in use in the process heap, where the add-in allocates (wine
// reports no private bytes of a process, so the heap is walked).
std::size_t heap_bytes() {
    // The zeroed entry makes HeapWalk start at the first block, and the lock keeps other threads
    // from changing the heap during the walk. Only busy blocks are added up, so memory freed but
    // kept by the heap does not look like growth.
    HANDLE heap = GetProcessHeap();
    std::size_t busy = 0;
    PROCESS_HEAP_ENTRY entry{};
    HeapLock(heap);
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heap);
    return busy;
}

SIZE_T working_set() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

TEST_F(AddIn, NoMemoryGrowsOverAMillionCalls) {
    // Single results and arrays, each freed as Excel frees it; the
    // arguments are built once, so only the add-in could allocate.
    const excel_side::registration* visc = xll.find(L"ZEBVISC");
    const excel_side::registration* molwts = xll.find(L"ZEBMOLWTS");
    ASSERT_TRUE(visc && molwts);
    // These must stay alive to the end of the test, as `calls` holds only pointers into them.
    built_argument t(numbers(3, 1, {250, 300, 350})), x(numbers(1, 4, x4)), t1(one(N(300))),
        count(one(N(4))), bad(one(text(L"warm")));
    // The four calls give, in turn, an array of three, a single number, a refusal and an array of
    // four, so both freed and unfreed results occur in every round of four.
    const std::vector<std::vector<LPXLOPER12>> calls = {
        {t.get(), x.get()}, {t1.get(), x.get()}, {bad.get(), x.get()}, {count.get()}};
    auto calls_of = [&](int n) {
        for (int k = 0; k < n; ++k) {
            const auto& arguments = calls[static_cast<std::size_t>(k) % calls.size()];
            // The call for ZEBMOLWTS is the one with a single argument, so the count is enough to
            // choose the function.
            const excel_side::registration& f = arguments.size() == 1 ? *molwts : *visc;
            LPXLOPER12 r = xll.call_raw(xll.procedure(f), arguments, arguments.size());
            if (r->xltype & excel::xlbitDLLFree) xll.free_result(r);
        }
    };
    // A first run before measuring, so that whatever is allocated once, on first use, is already
    // in the baseline and is not taken for a leak.
    calls_of(10'000);
    const std::size_t heap_before = heap_bytes();
    const SIZE_T set_before = working_set();
    calls_of(1'000'000);
    // Both readings are taken before the printf, whose own buffers could add to them.
    const std::size_t heap_after = heap_bytes();
    const SIZE_T set_after = working_set();
    std::printf("heap in use: %zu bytes before, %zu after a million calls; working set: %zu "
                "before, %zu after\n",
                heap_before, heap_after, static_cast<std::size_t>(set_before),
                static_cast<std::size_t>(set_after));
    // A leak of one array in four calls would be some 30 MB.
    EXPECT_LE(heap_after, heap_before + 4096);
    // Allows 4 MiB, far looser than the heap's 4096 bytes, because the working set also moves with
    // the system's paging. A leak of 16 bytes in one call of four would add 4,000,000 bytes, which
    // this limit would miss and the heap's would catch.
    EXPECT_LT(set_after, set_before + (4u << 20));
}

TEST_F(AddIn, CloseUnregistersDeletesTheNamesAndUnloads) {
    // Collected before the close, to be compared with what xlAutoClose unregisters: the same IDs,
    // each once and in the order of registration.
    std::vector<double> ids;
    for (const excel_side::registration& f : excel_side::recorded().registered) ids.push_back(f.id);
    ASSERT_TRUE(xll.close());
    const excel_side::record& r = excel_side::recorded();
    EXPECT_TRUE(r.names.empty()) << r.names.size() << " names left";
    EXPECT_EQ(r.unregistered, ids);
    // The module handle is gone only when the last reference to the DLL is released, so an extra
    // LoadLibrary left unbalanced would show here even though close() succeeded.
    EXPECT_EQ(GetModuleHandleW(xll.path().c_str()), nullptr) << "the add-in is still loaded";
}

}  // namespace
