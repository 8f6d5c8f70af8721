#pragma once

#include "host/routines.h"
#include "request.h"

namespace zebprops_tool {

// zebprops sweep --temperature FROM:TO:STEP --composition x1,..,xn
//                [--composition ...] [--format table|csv|json]
// Every property at each temperature of the range, for each composition in
// turn.
void run_sweep(const sweep_request& request, const zebprops_host::routines& lib);

}  // namespace zebprops_tool
