/*
 * Maps each routine to its exported name, its resolved pointer and its slot 5 argument, by plain
 * switches that hold no state.
 */
#include "host/routines.h"

namespace zebprops_host {

const char* exported_name(routine r) {
    switch (r) {
        case routine::avmolw: return "QV72NL_ZEBAVMOLW";
        case routine::dmass: return "QV72NL_ZEBDMASS";
        case routine::enth: return "QV72NL_ZEBENTH";
        case routine::molwts: return "QV72NL_ZEBMOLWTS";
        case routine::visc: return "QV72NL_ZEBVISC";
    }
    return "";
}

zebprops_mixture_fn single_result(const routines& fns, routine r) {
    switch (r) {
        case routine::avmolw: return fns.avmolw;
        case routine::dmass: return fns.dmass;
        case routine::enth: return fns.enth;
        case routine::visc: return fns.visc;
        case routine::molwts: break;
    }
    return nullptr;
}

const std::int64_t* slot5(routine r, const std::int64_t positions[3]) {
    // With positions {1, 2, 3}, avmolw gets the address of the 3 and the others that of the 1. The
    // pointer refers to the caller's array, which must outlive the call.
    return r == routine::avmolw ? &positions[2] : positions;
}

}  // namespace zebprops_host
