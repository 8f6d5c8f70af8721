#pragma once

#include "host/routines.h"
#include "request.h"

namespace zebprops_tool {

// zebprops eval --temperature K --composition x1,..,xn [--format table|csv|json]
// Prints every property of the one state: an aligned table of property,
// value and unit, the CSV eval --states writes for it, or one JSON object.
void run_eval(const eval_request& request, const zebprops_host::routines& lib);

}  // namespace zebprops_tool
