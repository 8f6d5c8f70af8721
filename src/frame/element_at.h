// Turning a host's 1-based position into the address of one element.
#pragma once

#include <cstdint>

namespace zebprops {

// The address of element `position` (1-based) of a host vector. Hosts may
// pass any integer for a position whose element is never read (the second
// state value, the temperature for density, everything when the count is
// zero or below), so the address is formed by wrapping integer arithmetic
// rather than pointer arithmetic, which would be undefined for such values.
// Forming the address reads nothing.
template <class Element>
inline Element* element_at(Element* vector, std::int64_t position) {
    const std::uintptr_t offset =
        (static_cast<std::uintptr_t>(position) - 1u) * sizeof(Element);
    return reinterpret_cast<Element*>(reinterpret_cast<std::uintptr_t>(vector) + offset);
}

}  // namespace zebprops
