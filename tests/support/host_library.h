// Loads the built library the way a host program does: by path, resolving
// the five exported names. Every test that is about the boundary goes
// through this.
#pragma once

#include <string>

#include "zebprops.h"

namespace zebprops_test {

struct routines {
    zebprops_mixture_fn avmolw = nullptr;
    zebprops_mixture_fn dmass = nullptr;
    zebprops_mixture_fn enth = nullptr;
    zebprops_molwts_fn molwts = nullptr;
    zebprops_mixture_fn visc = nullptr;
};

// The library under test: $ZEBPROPS_LIBRARY if set, else the one this test
// was built with. Loaded once per process; a failure to load or resolve ends
// the process with a message naming what is missing.
const routines& library();

// The path that library() loaded.
const std::string& library_path();

// Resolves one more exported name, or returns null.
void* library_symbol(const char* name);

}  // namespace zebprops_test
