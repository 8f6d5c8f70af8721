// Which library the tool loads, by the rule the Python package follows too:
//   1. the path --library gives;
//   2. else the path $ZEBPROPS_LIBRARY gives, when it is set and not empty;
//   3. else the library built or installed beside this program;
//   4. else the system loader's search for the library's file name.
// A path given in 1 or 2 that does not load is an error, not a reason to
// look further.
#pragma once

#include <string>
#include <vector>

#include "host/library_loader.h"

namespace zebprops_tool {

// Loads `path` (empty: not given) by the rule above. A candidate that loads
// but lacks a routine ends the search: that is the library beside the tool,
// and it is broken. When nothing is found, the message names every place
// tried.
zebprops_host::loaded_library find_library(const std::string& path);

// The places the default search tries, in order, each once.
std::vector<std::string> default_library_candidates();

}  // namespace zebprops_tool
