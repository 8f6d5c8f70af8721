// One line of the golden sweep: a call (routine, count, temperature, four
// entries) and the exact bits it wrote. The generator writes these lines;
// the test reads them back and replays each call.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/routines.h"

namespace zebprops_golden {

using zebprops_host::routine;

struct sweep_record {
    routine which = routine::avmolw;
    std::int64_t ncomp = 0;
    double temperature = 0;           // not written for the molecular weights
    std::array<double, 4> entries{};  // likewise
    std::vector<double> outputs;      // the result elements, in order
};

// Elements of the result window a molecular-weights call is given; those it
// does not write keep their canary.
inline constexpr int molwts_window = 6;

// Calls the library for the record's inputs and fills in its outputs.
void replay(sweep_record& record);

std::string format_line(const sweep_record& record);

// Reads a line written by format_line; nothing for a comment, a blank line or
// a malformed one (malformed sets `malformed`).
std::optional<sweep_record> parse_line(const std::string& line, bool& malformed);

// The exported name without its prefix: "AVMOLW", "DMASS", ...
const char* mnemonic(routine r);

}  // namespace zebprops_golden
