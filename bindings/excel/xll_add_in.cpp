// The add-in's side of Excel's start and end: xlAutoOpen registers the
// five worksheet functions from the generated table (cell_functions.py's
// names, arguments and help texts), xlAutoClose deletes their names and
// unregisters them, xlAddInManagerInfo12 names the add-in, and DllMain
// keeps the per-thread result storage. Excel calls these on its main
// thread; only there does the add-in call back into Excel, through
// Excel12v, which reaches the callback Excel's own process exports.
#include <iterator>

#include "bindings/excel/excel_c_api.h"
#include "bindings/excel/xll_registrations.h"
#include "bindings/excel/xll_results.h"

using excel::LPXLOPER12;
using excel::XLOPER12;

namespace {

int excel12v(int function, LPXLOPER12 result, int count, LPXLOPER12* arguments) {
    // Through void*: a FARPROC is of no one function type.
    auto callback = reinterpret_cast<excel::callback_fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(nullptr), excel::callback_name)));
    if (!callback) return excel::xlretFailed;
    return callback(function, count, arguments, result);
}

// A length-counted copy of a text for one call into Excel; registration
// texts are at most 255 characters (write_registrations.py checks them).
struct counted_text {
    excel::XCHAR characters[1 + excel::max_registration_text];
    XLOPER12 value;

    LPXLOPER12 of(const wchar_t* text) {
        int n = 0;
        while (text[n] && n < excel::max_registration_text) {
            characters[1 + n] = text[n];
            ++n;
        }
        characters[0] = static_cast<excel::XCHAR>(n);
        value.xltype = excel::xltypeStr;
        value.val.str = characters;
        return &value;
    }
};

XLOPER12 number(double value) {
    XLOPER12 x;
    x.xltype = excel::xltypeNum;
    x.val.num = value;
    return x;
}

XLOPER12 missing() {
    XLOPER12 x;
    x.xltype = excel::xltypeMissing;
    return x;
}

constexpr auto function_count = std::size(zebprops_xll::registrations);
// Each function's registration ID, as xlfUnregister takes it; 0 for none.
constinit double registered[function_count] = {};

// xlfRegister's arguments for one function: the module, its procedure,
// type text, name, argument names, 1 (a worksheet function), category, no
// shortcut, no help topic, its help, each argument's help, and an empty
// one after them (Excel's Function Wizard can cut the last one short).
double register_function(LPXLOPER12 module, const zebprops_xll::registration& f) {
    constexpr int fixed = 10;
    counted_text texts[fixed + zebprops_xll::max_arguments + 1];
    XLOPER12 worksheet_function = number(1.0), none = missing();
    LPXLOPER12 arguments[fixed + zebprops_xll::max_arguments + 1] = {
        module,
        texts[1].of(f.procedure),
        texts[2].of(f.type_text),
        texts[3].of(f.function_text),
        texts[4].of(f.argument_text),
        &worksheet_function,
        texts[6].of(zebprops_xll::category),
        &none,
        &none,
        texts[9].of(f.function_help)};
    int count = fixed;
    for (int k = 0; k < f.arguments; ++k) {
        arguments[count++] = texts[fixed + k].of(f.argument_help[k]);
    }
    arguments[count] = texts[fixed + f.arguments].of(L"");
    ++count;
    XLOPER12 id;
    if (excel12v(excel::xlfRegister, &id, count, arguments) != excel::xlretSuccess) return 0.0;
    return id.xltype == excel::xltypeNum ? id.val.num : 0.0;
}

// Returned from Excel's main thread only; never written. The add-in runs
// without a C runtime start-up, so every static is constant-initialised.
constinit XLOPER12 add_in_name_text = {
    {.str = const_cast<excel::XCHAR*>(zebprops_xll::add_in_name)}, excel::xltypeStr};
constinit XLOPER12 value_error = {{.err = excel::xlerrValue}, excel::xltypeErr};

}  // namespace

extern "C" {

int WINAPI xlAutoOpen() {
    XLOPER12 module;
    if (excel12v(excel::xlGetName, &module, 0, nullptr) != excel::xlretSuccess) return 0;
    for (std::size_t k = 0; k < function_count; ++k) {
        registered[k] = register_function(&module, zebprops_xll::registrations[k]);
    }
    LPXLOPER12 owned[] = {&module};
    excel12v(excel::xlFree, nullptr, 1, owned);
    return 1;
}

int WINAPI xlAutoClose() {
    for (std::size_t k = 0; k < function_count; ++k) {
        counted_text name;
        LPXLOPER12 set_name[] = {name.of(zebprops_xll::registrations[k].function_text)};
        XLOPER12 done;
        excel12v(excel::xlfSetName, &done, 1, set_name);
        if (registered[k] != 0.0) {
            XLOPER12 id = number(registered[k]);
            LPXLOPER12 unregister[] = {&id};
            excel12v(excel::xlfUnregister, &done, 1, unregister);
            registered[k] = 0.0;
        }
    }
    return 1;
}

// The add-in's name for the Add-in Manager when asked with 1.
LPXLOPER12 WINAPI xlAddInManagerInfo12(LPXLOPER12 action) {
    XLOPER12 type;
    type.xltype = excel::xltypeInt;
    type.val.w = excel::xltypeInt;
    XLOPER12 as_integer;
    LPXLOPER12 coerce[] = {action, &type};
    if (excel12v(excel::xlCoerce, &as_integer, 2, coerce) == excel::xlretSuccess &&
        as_integer.xltype == excel::xltypeInt && as_integer.val.w == 1) {
        return &add_in_name_text;
    }
    return &value_error;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH: return zebprops_xll::start_thread_storage();
        case DLL_THREAD_DETACH: zebprops_xll::end_thread_storage_of_this_thread(); break;
        case DLL_PROCESS_DETACH:
            // At process exit (reserved set) the system reclaims everything.
            if (!reserved) zebprops_xll::end_thread_storage();
            break;
        default: break;
    }
    return TRUE;
}

}  // extern "C"
