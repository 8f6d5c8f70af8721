// The zebprops cell functions as a native UNO component for LibreOffice
// Calc on Linux x86-64: the interface of zebprops.idl under the
// implementation name and service of the Python add-in, so saved sheets
// and the Function Wizard's entries (CalcAddIns.xcu) are the same. The
// extension's manifest hands the office this component on Linux x86-64 and
// the Python add-in elsewhere, so an office loads exactly one.
//
// Each function reads its cells by the rules of
// bindings/cells/cell_arguments.h and calls the library the extension
// carries for this platform, loaded by its path on the first call, once
// per state: every cell holds the double the library wrote. A refusal, or
// a library that does not load, is a UNO RuntimeException, which Calc
// shows as #VALUE!; a NaN or infinite result is left to Calc (#NUM!).
//
// UNO's C++ binding reports through exceptions and needs RTTI, so this
// component, unlike the library, is built with both; nothing of the
// library's own code is.
#include <dlfcn.h>

#include <cstdint>
#include <mutex>
#include <string>

#include <com/sun/star/uno/RuntimeException.hpp>
#include <org/zebprops/calc/XFunctions.hpp>

#include "bindings/cells/cell_calls.h"
#include "bindings/libreoffice/native/uno_add_in.h"
#include "host/library_loader.h"

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Sequence;
using rtl::OUString;
using zebprops_host::routine;

namespace {

using cell_rows = Sequence<Sequence<Any>>;
using results = Sequence<Sequence<double>>;

// The office's cells: a double for a number, a string for text, and for an
// empty cell nothing (void) or "" as the office version has it.
zebprops_cells::cell cell_of(const Any& value) {
    using zebprops_cells::kind;
    switch (value.getValueTypeClass()) {
        case css::uno::TypeClass_VOID: return {kind::empty, 0.0, 0};
        case css::uno::TypeClass_STRING: {
            OUString text;
            value >>= text;
            return {text.isEmpty() ? kind::empty : kind::text, 0.0, 0};
        }
        case css::uno::TypeClass_BOOLEAN: return {kind::logical, 0.0, 0};
        default: break;
    }
    double number = 0.0;
    if (value >>= number) return {kind::number, number, 0};  // integers widen exactly
    return {kind::other, 0.0, 0};
}

class any_cells {
public:
    explicit any_cells(const cell_rows& r) : rows_(r) {}
    std::int64_t rows() const { return rows_.getLength(); }
    std::int64_t columns() const { return rows_.getLength() ? rows_[0].getLength() : 0; }
    zebprops_cells::cell at(std::int64_t row, std::int64_t column) const {
        return cell_of(rows_[static_cast<sal_Int32>(row)][static_cast<sal_Int32>(column)]);
    }

private:
    const cell_rows& rows_;
};

[[noreturn]] void refuse(const std::string& message) {
    throw css::uno::RuntimeException(OUString::createFromAscii(("zebprops: " + message).c_str()));
}

const char* argument_name(zebprops_cells::argument a) {
    switch (a) {
        case zebprops_cells::argument::composition: return "composition";
        case zebprops_cells::argument::temperature: return "temperature";
        case zebprops_cells::argument::count: return "count";
    }
    return "";
}

// The refusal in the words of the Python add-in's (cell_arguments.py).
[[noreturn]] void refuse(const zebprops_cells::verdict& v) {
    using zebprops_cells::reason;
    std::string where = argument_name(v.what);
    if (v.row) where += " row " + std::to_string(v.row);
    if (v.entry) where += " entry " + std::to_string(v.entry);
    const std::string most = std::to_string(zebprops_cells::max_entries);
    switch (v.why) {
        case reason::empty_entry: refuse(where + " is an empty cell");
        case reason::not_a_number: refuse(where + " is not a number");
        case reason::composition_size:
            refuse(where + " has " + std::to_string(v.cells) + " cells; it takes 1 to " + most);
        case reason::no_temperature: refuse(where + " is no cell");
        case reason::not_one_temperature:
        case reason::not_one_count: refuse(where + " must be one number");
        case reason::count_not_integer: refuse(where + " must be an integer from 1 to " + most);
        case reason::error_cell: refuse(where + " holds an error cell");
        case reason::none: break;
    }
    refuse(where + " is refused");
}

// Calc's ranges and inline arrays are rectangular; anything else is refused
// before a cell is read.
const cell_rows& rectangular(const cell_rows& argument, zebprops_cells::argument what) {
    for (sal_Int32 r = 1; r < argument.getLength(); ++r) {
        if (argument[r].getLength() != argument[0].getLength()) {
            refuse(std::string(argument_name(what)) + ": its rows differ in length");
        }
    }
    return argument;
}

// The library of this platform's folder in the extension, which holds this
// component two folders further down (native/linux-x86_64/).
const zebprops_host::routines& library() {
    static std::once_flag once;
    static zebprops_host::loaded_library loaded;
    std::call_once(once, [] {
        Dl_info self{};
        std::string path;
        if (dladdr(reinterpret_cast<void*>(&cell_of), &self) && self.dli_fname) {
            path = self.dli_fname;
            for (int up = 0; up < 3; ++up) path.erase(path.find_last_of('/'));
            path += "/" ZEBPROPS_CALC_LIBRARY;
        }
        loaded = zebprops_host::load_library(path);
    });
    if (!loaded) {
        refuse("this extension's library for Linux x86-64 does not load: " + loaded.message);
    }
    return loaded.fns;
}

// rows x columns results, and where result k (row by row) goes.
class shaped {
public:
    shaped(std::int64_t rows, std::int64_t columns)
        : out_(static_cast<sal_Int32>(rows)), columns_(columns) {
        Sequence<double>* each = out_.getArray();
        for (std::int64_t r = 0; r < rows; ++r) each[r].realloc(static_cast<sal_Int32>(columns));
    }
    void put(std::int64_t k, double value) {
        out_.getArray()[k / columns_].getArray()[k % columns_] = value;
    }
    results done() { return out_; }

private:
    results out_;
    std::int64_t columns_;
};

results per_composition(const cell_rows& composition, routine r) {
    const any_cells x(rectangular(composition, zebprops_cells::argument::composition));
    zebprops_cells::compositions c;
    if (const auto v = zebprops_cells::read_compositions(x, c); !v) refuse(v);
    const zebprops_host::routines& fns = library();
    shaped out(c.count, 1);
    zebprops_cells::each_composition(fns, r, x, c,
                                     [&](std::int64_t k, double value) { out.put(k, value); });
    return out.done();
}

results per_state(const cell_rows& temperature, const cell_rows& composition, routine r) {
    const any_cells t(rectangular(temperature, zebprops_cells::argument::temperature));
    const any_cells x(rectangular(composition, zebprops_cells::argument::composition));
    zebprops_cells::compositions c;
    if (const auto v = zebprops_cells::read_states(t, x, c); !v) refuse(v);
    const zebprops_host::routines& fns = library();
    shaped out(t.rows(), t.columns());
    zebprops_cells::each_state(fns, r, t, x, c,
                               [&](std::int64_t k, double value) { out.put(k, value); });
    return out.done();
}

class functions : public zebprops_uno::add_in<functions, org::zebprops::calc::XFunctions> {
public:
    static constexpr char implementation[] = ZEBPROPS_CALC_IMPLEMENTATION;

    results SAL_CALL zebavmolw(const cell_rows& composition) override {
        return per_composition(composition, routine::avmolw);
    }
    results SAL_CALL zebmolwts(const cell_rows& count) override {
        const any_cells cells(rectangular(count, zebprops_cells::argument::count));
        std::int64_t n = 0;
        if (const auto v = zebprops_cells::read_count(cells, n); !v) refuse(v);
        double weights[zebprops_cells::max_components];
        zebprops_cells::molecular_weights(library(), n, weights);
        shaped out(1, n);
        for (std::int64_t k = 0; k < n; ++k) out.put(k, weights[k]);
        return out.done();
    }
    results SAL_CALL zebdmass(const cell_rows& composition) override {
        return per_composition(composition, routine::dmass);
    }
    results SAL_CALL zebenth(const cell_rows& temperature, const cell_rows& composition) override {
        return per_state(temperature, composition, routine::enth);
    }
    results SAL_CALL zebvisc(const cell_rows& temperature, const cell_rows& composition) override {
        return per_state(temperature, composition, routine::visc);
    }
};

}  // namespace

// The office finds the factory by this name (the extension's
// zebprops_calc.components names the implementation and its service).
extern "C" SAL_DLLPUBLIC_EXPORT void* SAL_CALL component_getFactory(const char* name,
                                                                    void* services,
                                                                    void* registry) {
    return zebprops_uno::factory<functions>(name, services, registry);
}
