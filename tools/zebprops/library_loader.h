// The tool is a host like any other: it loads the library by path at run
// time and resolves the five exported names.
#pragma once

#include <string>
#include <vector>

#include "zebprops.h"

namespace zebprops_tool {

struct routines {
    zebprops_mixture_fn avmolw = nullptr;
    zebprops_mixture_fn dmass = nullptr;
    zebprops_mixture_fn enth = nullptr;
    zebprops_molwts_fn molwts = nullptr;
    zebprops_mixture_fn visc = nullptr;
};

struct load_result {
    bool ok = false;
    routines fns;
    std::string path;   // what was loaded
    std::string error;  // one line, when !ok
};

// Loads `path`, or when it is empty the library built or installed beside
// this program.
load_result load_library(const std::string& path);

// The places the default lookup tries, in order.
std::vector<std::string> default_library_candidates();

}  // namespace zebprops_tool
