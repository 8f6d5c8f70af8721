// Opening the library the way a host program does: by path at run time,
// resolving the five exported names. Nothing here links against it.
#pragma once

#include <string>

#include "host/routines.h"

namespace zebprops_host {

enum class load_error {
    none,
    cannot_open,    // the file is missing or is not a loadable library
    lacks_routine,  // it loaded, but one of the five names is not exported
};

struct loaded_library {
    load_error error = load_error::cannot_open;
    std::string path;     // what was opened
    std::string message;  // one line, when error != none
    routines fns;
    void* handle = nullptr;
    explicit operator bool() const { return error == load_error::none; }
};

// Opens `path` as a host does (dlopen RTLD_NOW|RTLD_LOCAL, or LoadLibraryA
// on Windows) and resolves the five exported names; on failure closes what
// it opened. A library that loads stays loaded for the life of the process.
loaded_library load_library(const std::string& path);

// The library a test or benchmark program works on, which it names
// explicitly (never through the environment a user may have set for an
// installed copy). One that does not load, or lacks a routine, ends the
// process with status 2 and the loader's message after `program: `.
loaded_library load_library_or_exit(const std::string& path, const char* program);

// Another exported name of a loaded library; null if absent (or if the
// library did not load).
void* find_symbol(const loaded_library& library, const char* name);

}  // namespace zebprops_host
