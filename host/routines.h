// The five exported routines as a host names them, and the one choice a
// host makes per routine: what it passes in slot 5.
#pragma once

#include <cstdint>

#include "zebprops.h"

namespace zebprops_host {

// In alphabetical order of the exported names, which is also their ordinal
// order (1 to 5).
enum class routine { avmolw, dmass, enth, molwts, visc };

inline constexpr routine all_routines[] = {routine::avmolw, routine::dmass, routine::enth,
                                           routine::molwts, routine::visc};

// The routines that write one result from a state.
inline constexpr routine single_result_routines[] = {routine::avmolw, routine::dmass,
                                                     routine::enth, routine::visc};

// "QV72NL_ZEBAVMOLW", "QV72NL_ZEBDMASS", ...
const char* exported_name(routine r);

// The ordinal the Windows DLL exports it at.
constexpr int ordinal(routine r) { return static_cast<int>(r) + 1; }

struct routines {
    zebprops_mixture_fn avmolw = nullptr, dmass = nullptr, enth = nullptr;
    zebprops_molwts_fn molwts = nullptr;
    zebprops_mixture_fn visc = nullptr;
};

// The resolved address of a single-result routine; null for molwts, whose
// slots differ.
zebprops_mixture_fn single_result(const routines& fns, routine r);

// Slot 5: AVMOLW reads one integer, the composition position; the state
// routines read all three positions. The one place that choice is made.
// `positions` is [temperature, second state value, first composition entry].
const std::int64_t* slot5(routine r, const std::int64_t positions[3]);

}  // namespace zebprops_host
