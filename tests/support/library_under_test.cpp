#include "support/library_under_test.h"

#include "host/library_loader.h"

namespace zebprops_test {
namespace {

const zebprops_host::loaded_library& the_library() {
    static const zebprops_host::loaded_library loaded =
        zebprops_host::load_library_or_exit(ZEBPROPS_TEST_LIBRARY, "zebprops test host");
    return loaded;
}

}  // namespace

const routines& library() { return the_library().fns; }

const std::string& library_path() { return the_library().path; }

void* library_symbol(const char* name) { return zebprops_host::find_symbol(the_library(), name); }

zebprops_mixture_fn single_result(routine r) { return zebprops_host::single_result(library(), r); }

}  // namespace zebprops_test
