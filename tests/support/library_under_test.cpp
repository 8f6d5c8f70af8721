#include "support/library_under_test.h"

#include <cstdio>
#include <cstdlib>

#include "host/library_loader.h"

namespace zebprops_test {
namespace {

const zebprops_host::loaded_library& the_library() {
    static const zebprops_host::loaded_library loaded = [] {
        const char* from_env = std::getenv("ZEBPROPS_LIBRARY");
        auto library = zebprops_host::load_library((from_env && *from_env) ? from_env
                                                                           : ZEBPROPS_TEST_LIBRARY);
        if (!library) {
            std::fprintf(stderr, "zebprops test host: %s\n", library.message.c_str());
            std::exit(2);
        }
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
