/*
 * Chooses which library the tests run against and hands the loading to the host layer. Every
 * accessor reaches it through one function-local static, so the first call loads it and later
 * calls see the same routines and path.
 */
#include "support/library_under_test.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/library_loader.h"

namespace zebprops_test {
namespace {

// CTest names the library in $ZEBPROPS_TEST_LIBRARY; run by hand, a program
// tests the library it was built with.
std::string path_under_test() {
    const char* named = std::getenv("ZEBPROPS_TEST_LIBRARY");
    // An empty variable falls back to the built library, as an unset one does.
    return (named && *named) ? named : ZEBPROPS_BUILT_LIBRARY;
}

const zebprops_host::loaded_library& the_library() {
    static const zebprops_host::loaded_library loaded = [] {
        zebprops_host::loaded_library library =
            zebprops_host::load_library_or_exit(path_under_test(), "zebprops test host");
        // Goes to stderr, apart from what a test prints on stdout.
        std::fprintf(stderr, "library under test: %s\n", library.path.c_str());
        return library;
    }();
    return loaded;
}

}  // namespace

const routines& library() { return the_library().fns; }

const std::string& library_path() { return the_library().path; }

void* library_symbol(const char* name) { return zebprops_host::find_symbol(the_library(), name); }

zebprops_mixture_fn single_result(routine r) { return zebprops_host::single_result(library(), r); }

}  // namespace zebprops_test
