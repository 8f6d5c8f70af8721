// What the worksheet functions hand back to Excel. They are registered
// thread-safe, so Excel may call them on several threads at once: a single
// result lives in storage of the calling thread, valid until that thread's
// next call, by when Excel has copied it. An array is allocated for its
// call and flagged xlbitDLLFree; Excel hands it back to xlAutoFree12, on
// the same thread, before that thread computes another cell.
#pragma once

#include <cstdint>

#include "bindings/excel/excel_c_api.h"

namespace zebprops_xll {

// A number, or #NUM! for a NaN or an infinity: Excel is never handed one.
void put_number(excel::XLOPER12& cell, double value);

// The calling thread's single result: a number (as put_number) or an error.
excel::LPXLOPER12 number_result(double value);
excel::LPXLOPER12 error_result(int error);

// An array of rows x columns cells to fill (lparray, row by row); null when
// it cannot be allocated.
excel::LPXLOPER12 new_array(std::int64_t rows, std::int64_t columns);

// The DLL's entry: per-thread storage is set up when the process loads
// the add-in, released as each thread ends, and all of it when the add-in
// is unloaded.
bool start_thread_storage();
void end_thread_storage_of_this_thread();
void end_thread_storage();

}  // namespace zebprops_xll
