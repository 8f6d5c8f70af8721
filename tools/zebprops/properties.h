// The properties the tool prints, in the order it prints them: the rows of
// the one table of them, host/properties.csv, which the build writes out
// for the tool as property_table.inc (cmake/mixture_facts.cmake).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "host/routines.h"

namespace zebprops_tool {

struct property {
    // The name in every output: the JSON key, the CSV column, the table's
    // row. The molecular weights, one per component, are rows KEY_1 ..
    // KEY_n of a table and a JSON list named in the plural, KEYs.
    std::string_view key;
    std::string_view unit;
    zebprops_host::routine routine;
};

inline constexpr property property_table[] = {
#include "property_table.inc"
};

constexpr bool one_per_state(const property& p) {
    return p.routine != zebprops_host::routine::molwts;
}

// The properties with one value per state, in the table's order: the
// columns of sweep and of eval --states.
inline constexpr std::size_t single_result_count = static_cast<std::size_t>(
    std::count_if(std::begin(property_table), std::end(property_table), one_per_state));

inline constexpr std::array<property, single_result_count> single_result_properties = [] {
    std::array<property, single_result_count> chosen{};
    std::copy_if(std::begin(property_table), std::end(property_table), chosen.begin(),
                 one_per_state);
    return chosen;
}();

}  // namespace zebprops_tool
