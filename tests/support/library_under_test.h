// The library a test program exercises, opened through the host layer the
// way a host program opens it: by path, resolving the five exported names.
#pragma once

#include <string>

#include "host/routines.h"

namespace zebprops_test {

using zebprops_host::routine;
using zebprops_host::routines;

// The library CTest names in $ZEBPROPS_TEST_LIBRARY, else the one this
// program was built to test; never one a user's $ZEBPROPS_LIBRARY names.
// Loaded once per process, on first use, and its path printed on stderr; a
// library that does not load or lacks a routine ends the process with the
// loader's message.
const routines& library();

// The path that library() loaded.
const std::string& library_path();

// Another exported name of that library, or null.
void* library_symbol(const char* name);

// The resolved routine of a single-result routine (null for molwts).
zebprops_mixture_fn single_result(routine r);

}  // namespace zebprops_test
