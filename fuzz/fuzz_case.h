// Turns a fuzzer's byte string into one call of one routine: which routine,
// the count, where the host keeps its state and result, and the state's
// values taken as raw 64-bit patterns, so NaN payloads (quiet and
// signalling), signed zeros, infinities and subnormals all turn up.
//
// Layout (missing bytes read as zero):
//   0       routine (mod 5, in the order of the exported names)
//   1       count, mod 9, minus 2: -2 .. 6
//   2       composition position 1 .. 8
//   3       temperature position 1 .. 12 (may overlap the composition)
//   4       result position 1 .. 4
//   5       bit 0: second position from the raw integer below
//           bit 1: positions that are never read from the raw integer
//           bits 2-4: element the aliased call writes (temperature, entries)
//   6, 7    power-of-two exponent for the scaling check (int16, mod 1100)
//   8-15    raw integer for positions that are never read
//   16-23   temperature bits
//   24-55   four composition entries' bits
//   56-63   bits of every element of work that no routine should read
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/routines.h"

namespace zebprops_fuzz {

using zebprops_host::routine;

struct fuzz_case {
    routine which = routine::avmolw;
    std::int64_t ncomp = 0;
    std::int64_t composition_position = 1;
    std::int64_t temperature_position = 1;
    std::int64_t result_position = 1;
    bool second_position_raw = false;
    bool unread_positions_raw = false;
    unsigned alias_choice = 0;
    int scale_exponent = 0;
    std::int64_t raw_position = 0;
    double temperature = 0;
    double entries[4] = {};
    double filler = 0;
};

fuzz_case decode(const std::uint8_t* data, std::size_t size);

// The count lies within the contract, so the state is read.
inline bool count_in_range(std::int64_t n) { return n >= 1 && n <= 4; }

inline bool is_single_result(routine r) { return r != routine::molwts; }

inline bool reads_temperature(routine r) { return r == routine::enth || r == routine::visc; }

}  // namespace zebprops_fuzz
