#include "library_search.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace zebprops_tool {
namespace {

constexpr const char* library_variable = "ZEBPROPS_LIBRARY";
// The library's file name, as the build made it (its SONAME, or the DLL's).
constexpr const char* library_file = ZEBPROPS_LIBRARY_FILE;

#if defined(_WIN32)

std::string executable_path() {
    char buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return (n > 0 && n < MAX_PATH) ? std::string(buffer, n) : std::string();
}
#else

std::string executable_path() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    return (n > 0 && static_cast<std::size_t>(n) < sizeof buffer) ? std::string(buffer, n)
                                                                   : std::string();
}
#endif

}  // namespace

std::vector<std::string> default_library_candidates() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(executable_path()).parent_path();
    if (dir.empty()) dir = ".";
    const fs::path places[] = {
        dir / library_file,
#if !defined(_WIN32)
        // A build tree and an installed prefix both keep the library in the
        // library directory next to bin/; under the default libdir that is
        // also ../lib, so the two can name one place.
        dir / ZEBPROPS_RELATIVE_LIBDIR / library_file,
        dir / ".." / "lib" / library_file,
#endif
    };
    // The executable's own path has no symbolic links left, so resolving
    // ".." by the text alone names the same file.
    std::vector<std::string> candidates;
    for (const fs::path& place : places) {
        const std::string normal = place.lexically_normal().string();
        if (std::find(candidates.begin(), candidates.end(), normal) == candidates.end()) {
            candidates.push_back(normal);
        }
    }
    return candidates;
}

zebprops_host::loaded_library find_library(const std::string& path) {
    using zebprops_host::load_error;
    using zebprops_host::load_library;
    if (!path.empty()) return load_library(path);
    const char* from_environment = std::getenv(library_variable);
    if (from_environment && *from_environment) {
        zebprops_host::loaded_library library = load_library(from_environment);
        if (!library) library.message += std::string(" (from $") + library_variable + ")";
        return library;
    }
    std::string tried;
    for (const std::string& candidate : default_library_candidates()) {
        zebprops_host::loaded_library library = load_library(candidate);
        if (library.error != load_error::cannot_open) return library;
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    // The system loader's own search, by file name alone: the library a
    // package installed, or one on the loader's path.
    zebprops_host::loaded_library by_name = load_library(library_file);
    if (by_name.error != load_error::cannot_open) return by_name;
    zebprops_host::loaded_library none;
    none.error = load_error::cannot_open;
    none.message = "cannot find the zebprops library (tried " + tried +
                   ", then the system loader's search for " + library_file +
                   "); give its path with --library or $" + library_variable;
    return none;
}

}  // namespace zebprops_tool
