/*
 * Turns a path into a table of typed function pointers. load_library opens the file and calls
 * resolve for one routine after another; each call fills one pointer or records the error, so the
 * first failure decides the message. The platform branch gives open_library, symbol_in and
 * close_library the same signatures, which keeps the rest free of conditionals.
 */
#include "host/library_loader.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace zebprops_host {
namespace {

#if defined(_WIN32)
void* open_library(const std::string& path, std::string& why) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) why = "error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(handle);
}

void* symbol_in(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* open_library(const std::string& path, std::string& why) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, and assigning a null pointer to a std::string is undefined.
        const char* message = dlerror();
        why = message ? message : "unknown error";
    }
    return handle;
}

void* symbol_in(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }
#endif

// Fn is deduced from the field passed in, so the cast follows that field's type.
template <class Fn>
bool resolve(loaded_library& library, routine r, Fn& into) {
    const char* name = exported_name(r);
    into = reinterpret_cast<Fn>(symbol_in(library.handle, name));
    if (into) return true;
    library.error = load_error::lacks_routine;
    library.message = "library " + library.path + " lacks routine " + name;
    return false;
}

}  // namespace

loaded_library load_library(const std::string& path) {
    loaded_library library;
    library.path = path;
    std::string why;
    library.handle = open_library(path, why);
    if (!library.handle) {
        library.error = load_error::cannot_open;
        library.message = "cannot load library " + path + ": " + why;
        return library;
    }
    routines& fns = library.fns;
    // && stops at the first missing name: without enth, molwts and visc are never looked up.
    if (resolve(library, routine::avmolw, fns.avmolw) &&
        resolve(library, routine::dmass, fns.dmass) &&
        resolve(library, routine::enth, fns.enth) &&
        resolve(library, routine::molwts, fns.molwts) &&
        resolve(library, routine::visc, fns.visc)) {
        library.error = load_error::none;
        return library;
    }
    // Addresses resolved so far would dangle once the library closes, so they are cleared with the
    // handle; error and message stay for the caller.
    close_library(library.handle);
    library.handle = nullptr;
    library.fns = routines{};
    return library;
}

loaded_library load_library_or_exit(const std::string& path, const char* program) {
    loaded_library library = load_library(path);
    if (!library) {
        std::fprintf(stderr, "%s: %s\n", program, library.message.c_str());
        std::exit(2);
    }
    return library;
}

void* find_symbol(const loaded_library& library, const char* name) {
    // On glibc a null handle means RTLD_DEFAULT, and dlsym would search the whole process.
    return library.handle ? symbol_in(library.handle, name) : nullptr;
}

}  // namespace zebprops_host
