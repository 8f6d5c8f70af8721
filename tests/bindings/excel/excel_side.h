// Excel's side of the C API, played by a Windows program for the add-in
// under test: the callback an add-in's Excel12v reaches (exported from this
// program as Excel exports it from its own), the functions the add-in
// calls there (xlGetName, xlFree, xlCoerce, xlfRegister, xlfSetName,
// xlfUnregister), a record of what it registered and which names it
// defined, and the calls Excel makes: xlAutoOpen, each worksheet function
// through its registered type text, xlAutoFree12 for a result flagged
// xlbitDLLFree, xlAutoClose, and unloading. Shared by the test host and
// the call-speed benchmark.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bindings/excel/excel_c_api.h"

namespace excel_side {

struct registration {
    std::wstring module, procedure, type_text, function_text, argument_text, category,
        function_help;
    double macro_type = 0.0;
    bool shortcut_missing = false, help_topic_missing = false;
    std::vector<std::wstring> argument_help;
    double id = 0.0;
};

// What the add-in did through Excel12v, main thread only.
struct record {
    std::vector<registration> registered;  // in order, unregistered ones too
    std::map<std::wstring, double> names;  // defined names and the ID each stands for
    std::vector<double> unregistered;
    int strings_not_freed = 0;              // xlGetName's results not yet handed to xlFree
    std::vector<std::string> refused;       // calls this side could not answer
};
record& recorded();

// A worksheet function's result as Excel copies it out before freeing it.
struct result {
    DWORD type = 0;  // the kind, flags removed
    bool dll_free = false;  // flagged xlbitDLLFree
    std::int64_t rows = 1, columns = 1;
    std::vector<excel::XLOPER12> cells;  // numbers and errors, row by row
};

// The add-in, loaded by its full path.
class add_in {
public:
    explicit add_in(std::wstring path) : path_(std::move(path)) {}
    ~add_in();
    add_in(const add_in&) = delete;
    add_in& operator=(const add_in&) = delete;

    // LoadLibrary, then xlAutoOpen; false with `why` set when either fails.
    bool open(std::string& why);
    // xlAutoClose, then FreeLibrary; false when either fails.
    bool close();
    bool loaded() const { return module_ != nullptr; }
    const std::wstring& path() const { return path_; }

    // The registration whose function text is `name`, or null.
    const registration* find(const std::wstring& name) const;
    // Calls `f` through its type text with these arguments, copies the
    // result out and hands a flagged one to xlAutoFree12, on this thread.
    // An unknown type text or a wrong count of arguments is a failure.
    bool call(const registration& f, const std::vector<excel::LPXLOPER12>& arguments,
              result& out, std::string& why) const;
    // The raw call, for the benchmark: the add-in's result, not yet freed.
    excel::LPXLOPER12 call_raw(void* procedure, const std::vector<excel::LPXLOPER12>& arguments,
                               std::size_t count) const;
    void* procedure(const registration& f) const;
    void free_result(excel::LPXLOPER12 r) const { auto_free_(r); }

    using info_fn = excel::LPXLOPER12(WINAPI*)(excel::LPXLOPER12);
    info_fn manager_info() const { return manager_info_; }

private:
    std::wstring path_;
    HMODULE module_ = nullptr;
    int(WINAPI* auto_open_)() = nullptr;
    int(WINAPI* auto_close_)() = nullptr;
    void(WINAPI* auto_free_)(excel::LPXLOPER12) = nullptr;
    info_fn manager_info_ = nullptr;
};

// The argument count a type text declares (its letters after the return
// type, up to the modifiers), or -1 when it is not one of XLOPER12 values
// and references throughout (Q, U); `thread_safe` tells of its '$'.
int argument_count(const std::wstring& type_text, bool& thread_safe);

// The full path of a file beside this program.
std::wstring beside_this_program(const wchar_t* file);

std::string narrow(const std::wstring& text);

}  // namespace excel_side
