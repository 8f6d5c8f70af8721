/*
 * Plays Excel's side of the add-in interface, so that an XLL can be loaded, called and unloaded
 * without Excel. Control runs both ways: add_in loads the library and calls its entry points, and
 * the library calls back through MdCallBack12, which picks a handler by function number. The
 * handlers note what was asked in one record shared by the whole process. add_in::find reads the
 * registrations from there, and call turns one into a real procedure call and copies its result
 * out. open must succeed before find, call or close is of use.
 */
#include "excel_side.h"

#include <mutex>

using excel::LPXLOPER12;
using excel::XLOPER12;

namespace excel_side {
namespace {

std::mutex guard;  // the add-in calls back on Excel's main thread only; held anyway

// The strings are counted, not null-terminated: for "abc" str[0] is 3 and the characters start at
// str + 1. A null operand, another type or a null str gives an empty string.
std::wstring text_of(const XLOPER12* x) {
    if (!x || (x->xltype & excel::xltypeKind) != excel::xltypeStr || !x->val.str) return L"";
    return std::wstring(x->val.str + 1, x->val.str + 1 + x->val.str[0]);
}

// Masking with xltypeKind drops the ownership bits, so a string that also carries xlbitXLFree
// still counts as a string.
bool is(const XLOPER12* x, DWORD kind) {
    return x && (x->xltype & excel::xltypeKind) == kind;
}

void set_bool(LPXLOPER12 result, bool value) {
    if (!result) return;
    result->xltype = excel::xltypeBool;
    result->val.xbool = value;
}

// The caller owns the new string until it hands it back through xlFree. xlbitXLFree marks it for
// free_values, and strings_not_freed stays above zero while one is outstanding.
int get_name(LPXLOPER12 result, record& r, const std::wstring& path) {
    auto* counted = new excel::XCHAR[path.size() + 1];
    counted[0] = static_cast<excel::XCHAR>(path.size());
    path.copy(counted + 1, path.size());
    result->xltype = excel::xltypeStr | excel::xlbitXLFree;
    result->val.str = counted;
    ++r.strings_not_freed;
    return excel::xlretSuccess;
}

int free_values(int count, LPXLOPER12* opers, record& r) {
    for (int k = 0; k < count; ++k) {
        LPXLOPER12 x = opers[k];
        // Only strings marked by get_name are deleted; other operands pass untouched. The type
        // bits stay set, so freeing the same operand twice deletes nothing more but takes the
        // counter from 0 to -1.
        if (x && (x->xltype & excel::xlbitXLFree) && is(x, excel::xltypeStr)) {
            delete[] x->val.str;
            x->val.str = nullptr;
            --r.strings_not_freed;
        }
    }
    return excel::xlretSuccess;
}

int coerce(int count, LPXLOPER12* opers, LPXLOPER12 result) {
    // Only conversion to an integer is supported, and the second operand must name that type.
    if (count != 2 || !is(opers[1], excel::xltypeInt) || opers[1]->val.w != excel::xltypeInt) {
        return excel::xlretInvXloper;
    }
    const XLOPER12* x = opers[0];
    if (is(x, excel::xltypeInt)) {
        *result = *x;
    } else if (is(x, excel::xltypeNum)) {
        result->xltype = excel::xltypeInt;
        // The cast cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
        result->val.w = static_cast<int>(x->val.num);
    } else {
        result->xltype = excel::xltypeErr;
        result->val.err = excel::xlerrValue;
    }
    return excel::xlretSuccess;
}

int register_function(int count, LPXLOPER12* opers, LPXLOPER12 result, record& r) {
    // Operands 0 to 9 are fixed and read without further checks; those from 10 on are help texts
    // for the arguments, so 12 operands give two.
    if (count < 10) return excel::xlretInvCount;
    registration f;
    f.module = text_of(opers[0]);
    f.procedure = text_of(opers[1]);
    f.type_text = text_of(opers[2]);
    f.function_text = text_of(opers[3]);
    f.argument_text = text_of(opers[4]);
    // -1 records that the macro type was not passed as a number.
    f.macro_type = is(opers[5], excel::xltypeNum) ? opers[5]->val.num : -1.0;
    f.category = text_of(opers[6]);
    f.shortcut_missing = is(opers[7], excel::xltypeMissing);
    f.help_topic_missing = is(opers[8], excel::xltypeMissing);
    f.function_help = text_of(opers[9]);
    for (int k = 10; k < count; ++k) f.argument_help.push_back(text_of(opers[k]));
    // Ids follow the order of registration: 1000, then 1001. Unregistering removes nothing from
    // the list, so no id is given twice.
    f.id = 1000.0 + static_cast<double>(r.registered.size());
    r.names[f.function_text] = f.id;
    r.registered.push_back(f);
    result->xltype = excel::xltypeNum;
    result->val.num = f.id;
    return excel::xlretSuccess;
}

int set_name(int count, LPXLOPER12* opers, LPXLOPER12 result, record& r) {
    // With no definition, SET.NAME deletes the name.
    if (count != 1 || !is(opers[0], excel::xltypeStr)) return excel::xlretInvCount;
    // The result is true only if the name was there, so deleting it a second time gives false.
    set_bool(result, r.names.erase(text_of(opers[0])) == 1);
    return excel::xlretSuccess;
}

int unregister(int count, LPXLOPER12* opers, LPXLOPER12 result, record& r) {
    if (count != 1 || !is(opers[0], excel::xltypeNum)) return excel::xlretInvCount;
    r.unregistered.push_back(opers[0]->val.num);
    set_bool(result, true);
    return excel::xlretSuccess;
}

// Set by add_in::open and given out by xlGetName; with several add-ins it holds the path opened
// last.
std::wstring loaded_path;

}  // namespace

record& recorded() {
    static record r;
    return r;
}

// The entry point, as Excel's process exports it.
extern "C" __declspec(dllexport) int WINAPI MdCallBack12(int function, int count,
                                                         LPXLOPER12* opers, LPXLOPER12 result) {
    std::lock_guard<std::mutex> lock(guard);
    record& r = recorded();
    switch (function) {
        case excel::xlGetName: return get_name(result, r, loaded_path);
        case excel::xlFree: return free_values(count, opers, r);
        case excel::xlCoerce: return coerce(count, opers, result);
        case excel::xlfRegister: return register_function(count, opers, result, r);
        case excel::xlfSetName: return set_name(count, opers, result, r);
        case excel::xlfUnregister: return unregister(count, opers, result, r);
        default:
            // An unsupported function is noted as well as refused, so that a test can see what the
            // add-in asked for.
            r.refused.push_back("function " + std::to_string(function));
            return excel::xlretInvXlfn;
    }
}

// Unloads the library if open failed after loading it or close was not called; xlAutoClose is not
// run here.
add_in::~add_in() {
    if (module_) FreeLibrary(module_);
}

template <class Fn>
Fn entry(HMODULE module, const char* name) {
    // The step through void* avoids the warning some compilers give for a direct cast between
    // function pointer types.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

bool add_in::open(std::string& why) {
    // Must come before xlAutoOpen runs, because the add-in may ask for its own path from there.
    loaded_path = path_;
    module_ = LoadLibraryW(path_.c_str());
    if (!module_) {
        why = "LoadLibraryW(" + narrow(path_) + ") failed, error " + std::to_string(GetLastError());
        return false;
    }
    auto_open_ = entry<decltype(auto_open_)>(module_, "xlAutoOpen");
    auto_close_ = entry<decltype(auto_close_)>(module_, "xlAutoClose");
    auto_free_ = entry<decltype(auto_free_)>(module_, "xlAutoFree12");
    manager_info_ = entry<info_fn>(module_, "xlAddInManagerInfo12");
    if (!auto_open_ || !auto_close_ || !auto_free_ || !manager_info_) {
        why = "the add-in lacks one of xlAutoOpen, xlAutoClose, xlAutoFree12, "
              "xlAddInManagerInfo12";
        return false;
    }
    if (auto_open_() != 1) {
        why = "xlAutoOpen did not return 1";
        return false;
    }
    return true;
}

bool add_in::close() {
    const bool closed = auto_close_() == 1;
    const bool freed = FreeLibrary(module_) != 0;
    // Keeps the destructor from freeing the library a second time.
    module_ = nullptr;
    return closed && freed;
}

// Returns the first match, pointing into the shared record, so don't keep the pointer across a
// later registration.
const registration* add_in::find(const std::wstring& name) const {
    for (const registration& f : recorded().registered) {
        if (f.function_text == name) return &f;
    }
    return nullptr;
}

void* add_in::procedure(const registration& f) const {
    return reinterpret_cast<void*>(GetProcAddress(module_, narrow(f.procedure).c_str()));
}

// The pointer type must match the procedure's true argument count, since under 32-bit WINAPI the
// callee removes the arguments from the stack.
LPXLOPER12 add_in::call_raw(void* procedure, const std::vector<LPXLOPER12>& arguments,
                            std::size_t count) const {
    using one = LPXLOPER12(WINAPI*)(LPXLOPER12);
    using two = LPXLOPER12(WINAPI*)(LPXLOPER12, LPXLOPER12);
    switch (count) {
        case 1: return reinterpret_cast<one>(procedure)(arguments[0]);
        case 2: return reinterpret_cast<two>(procedure)(arguments[0], arguments[1]);
        default: return nullptr;
    }
}

bool add_in::call(const registration& f, const std::vector<LPXLOPER12>& arguments, result& out,
                  std::string& why) const {
    bool thread_safe = false;
    const int count = argument_count(f.type_text, thread_safe);
    // This also guards the indexing in call_raw; -1 from an unreadable type text is refused here
    // too.
    if (count < 1 || count > 2 || static_cast<std::size_t>(count) != arguments.size()) {
        why = "type text " + narrow(f.type_text) + " for " + std::to_string(arguments.size()) +
              " arguments";
        return false;
    }
    void* p = procedure(f);
    if (!p) {
        why = "no procedure " + narrow(f.procedure);
        return false;
    }
    LPXLOPER12 r = call_raw(p, arguments, static_cast<std::size_t>(count));
    if (!r) {
        why = narrow(f.function_text) + " returned a null pointer";
        return false;
    }
    out = {};
    out.type = r->xltype & excel::xltypeKind;
    out.dll_free = (r->xltype & excel::xlbitDLLFree) != 0;
    if (out.type == excel::xltypeMulti) {
        out.rows = r->val.array.rows;
        out.columns = r->val.array.columns;
        out.cells.assign(r->val.array.lparray, r->val.array.lparray + out.rows * out.columns);
    } else {
        out.cells.push_back(*r);
    }
    // Comes last because r must not be read once the add-in has freed it.
    if (out.dll_free) auto_free_(r);
    return true;
}

// Counts the arguments in a type text of Q and U letters with an optional closing $: "QQU$" gives
// 2 and sets thread_safe. Any other letter, or anything after the $, gives -1.
int argument_count(const std::wstring& type_text, bool& thread_safe) {
    thread_safe = false;
    int letters = 0;
    for (wchar_t ch : type_text) {
        if ((ch == L'Q' || ch == L'U') && !thread_safe) {
            ++letters;
        } else if (ch == L'$' && !thread_safe) {
            thread_safe = true;
        } else {
            return -1;
        }
    }
    // The first letter is the result's; it must be a value.
    if (letters < 1 || type_text[0] != L'Q') return -1;
    return letters - 1;
}

std::wstring beside_this_program(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    // The separator is kept, so file can be appended directly. Without one, npos + 1 wraps to 0
    // and the folder becomes empty.
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + file;
}

std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}

}  // namespace excel_side
