// Which library the tool loads: the one --library names, or else the one
// built or installed beside this program.
#pragma once

#include <string>
#include <vector>

#include "host/library_loader.h"

namespace zebprops_tool {

// Loads `path`, or when it is empty the first default candidate that
// loads. A candidate that loads but lacks a routine ends the search: that
// is the library beside the tool, and it is broken.
zebprops_host::loaded_library find_library(const std::string& path);

// The places the default search tries, in order, each once.
std::vector<std::string> default_library_candidates();

}  // namespace zebprops_tool
