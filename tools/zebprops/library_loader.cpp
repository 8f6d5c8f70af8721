/*
 * Opens the zebprops library at run time and fills a table with its five entry points. The
 * platform block at the top gives Windows and dlopen systems the same set of helpers, so the code
 * below it is shared. load_library() passes either the given path or each default candidate to
 * load_exact(), which returns all five pointers with the library left open, or closes it and
 * returns an error. The handle is not kept in the result, so a library that loads stays open for
 * the life of the process.
 */
#include "library_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <climits>

namespace zebprops_tool {
namespace {

#if defined(_WIN32)
constexpr const char* library_file = "zebprops.dll";
constexpr char separator = '\\';

std::string executable_path() {
    char buffer[MAX_PATH];
    // A return equal to MAX_PATH means the path was cut short, so it is treated like a failure and
    // gives an empty string.
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::string(buffer, n) : std::string();
}

void* open_library(const std::string& path, std::string& error) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (!handle) error = "error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(handle);
}

void* find_symbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
constexpr const char* library_file = "libzebprops.so.1";
constexpr char separator = '/';

std::string executable_path() {
    char buffer[PATH_MAX];
    // readlink() adds no NUL and cuts a long path silently. A result that fills the buffer may
    // therefore be incomplete and is dropped, and the string is built from the length.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    return (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) ? std::string(buffer, n)
                                                                   : std::string();
}

void* open_library(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved function in the library fail here, with a message, and not at
    // its first call. RTLD_LOCAL keeps its names out of the lookup for other libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror() may return null, which must not be assigned to a std::string.
        const char* message = dlerror();
        error = message ? message : "unknown error";
    }
    return handle;
}

void* find_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }
#endif

std::string directory_of(const std::string& path) {
    // "/usr/bin/zebprops" gives "/usr/bin". A path with no separator gives ".", and so does the
    // empty path from a failed executable_path(), so the search then starts in the current
    // directory.
    const auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string(".") : path.substr(0, cut);
}

template <class Fn>
bool resolve(void* handle, const char* name, Fn& into, load_result& result) {
    into = reinterpret_cast<Fn>(find_symbol(handle, name));
    if (into) return true;
    // load_library() looks for the words "lacks routine" in this message to tell this failure from
    // a library that could not be opened, so the two must change together.
    result.error = "library " + result.path + " lacks routine " + name;
    return false;
}

load_result load_exact(const std::string& path) {
    load_result result;
    result.path = path;
    std::string why;
    void* handle = open_library(path, why);
    if (!handle) {
        result.error = "cannot load library " + path + ": " + why;
        return result;
    }
    // The chain stops at the first name not found, so the error names that one. fns may be used
    // only when ok is true: after a failure it can hold pointers into the library closed below.
    if (resolve(handle, "QV72NL_ZEBAVMOLW", result.fns.avmolw, result) &&
        resolve(handle, "QV72NL_ZEBDMASS", result.fns.dmass, result) &&
        resolve(handle, "QV72NL_ZEBENTH", result.fns.enth, result) &&
        resolve(handle, "QV72NL_ZEBMOLWTS", result.fns.molwts, result) &&
        resolve(handle, "QV72NL_ZEBVISC", result.fns.visc, result)) {
        result.ok = true;
    } else {
        close_library(handle);
    }
    return result;
}

}  // namespace

std::vector<std::string> default_library_candidates() {
    const std::string dir = directory_of(executable_path());
    std::vector<std::string> candidates = {dir + separator + library_file};
#if !defined(_WIN32)
    // A build tree and an installed prefix both keep the library in the
    // library directory next to bin/.
    candidates.push_back(dir + "/" ZEBPROPS_RELATIVE_LIBDIR "/" + library_file);
    candidates.push_back(dir + "/../lib/" + library_file);
#endif
    return candidates;
}

load_result load_library(const std::string& path) {
    if (!path.empty()) return load_exact(path);
    std::string tried;
    for (const std::string& candidate : default_library_candidates()) {
        load_result result = load_exact(candidate);
        if (result.ok) return result;
        // A library that loads but lacks a routine is reported as such.
        if (result.error.find("lacks routine") != std::string::npos) return result;
        // Only the path is kept from a candidate that did not open; the system's reason for it is
        // dropped.
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    load_result failed;
    failed.error = "cannot find the zebprops library (tried " + tried +
                   "); give its path with --library";
    return failed;
}

}  // namespace zebprops_tool
