/*
 * Opens the library through the platform's own loader, Windows or POSIX, and resolves its five
 * routines into a table. The accessors share one function-local static, so whichever is called
 * first triggers the load and the others reuse it. A failed load or a missing routine ends the
 * process with status 2.
 */
#include "host_library.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zebprops_test {
namespace {

#if defined(_WIN32)
using handle_type = HMODULE;
handle_type open_library(const char* path) { return LoadLibraryA(path); }
void* find(handle_type handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(handle, name));
}
const char* last_error() { return "LoadLibrary failed"; }
#else
using handle_type = void*;
// RTLD_NOW makes an undefined function fail here, at load, instead of at its first call.
handle_type open_library(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void* find(handle_type handle, const char* name) { return dlsym(handle, name); }
const char* last_error() {
    const char* message = dlerror();
    // dlerror returns null when no error is pending, and a null pointer must not reach the string
    // built from this.
    return message ? message : "unknown error";
}
#endif

struct loaded {
    std::string path;
    handle_type handle{};
    routines fns;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "zebprops test host: %s\n", what.c_str());
    std::exit(2);
}

// The cast is unchecked: Fn must match the routine's real signature.
template <class Fn>
Fn resolve(handle_type handle, const char* name) {
    void* address = find(handle, name);
    if (address == nullptr) fail(std::string("library lacks routine ") + name);
    return reinterpret_cast<Fn>(address);
}

const loaded& the_library() {
    static const loaded instance = [] {
        loaded l;
        const char* from_env = std::getenv("ZEBPROPS_LIBRARY");
        // A variable set to the empty string counts as unset.
        l.path = (from_env && *from_env) ? from_env : ZEBPROPS_TEST_LIBRARY;
        l.handle = open_library(l.path.c_str());
        if (!l.handle) fail("cannot load " + l.path + ": " + last_error());
        l.fns.avmolw = resolve<zebprops_mixture_fn>(l.handle, "QV72NL_ZEBAVMOLW");
        l.fns.dmass = resolve<zebprops_mixture_fn>(l.handle, "QV72NL_ZEBDMASS");
        l.fns.enth = resolve<zebprops_mixture_fn>(l.handle, "QV72NL_ZEBENTH");
        l.fns.molwts = resolve<zebprops_molwts_fn>(l.handle, "QV72NL_ZEBMOLWTS");
        l.fns.visc = resolve<zebprops_mixture_fn>(l.handle, "QV72NL_ZEBVISC");
        return l;
    }();
    return instance;
}

}  // namespace

const routines& library() { return the_library().fns; }
const std::string& library_path() { return the_library().path; }
// Unlike resolve, a missing name gives null here and the process goes on.
void* library_symbol(const char* name) { return find(the_library().handle, name); }

}  // namespace zebprops_test
