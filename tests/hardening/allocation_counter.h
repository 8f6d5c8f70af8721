// Counts every entry into the C heap made by anything in this process (the
// library under test included) while the counter is armed. C++ allocation
// goes through malloc too, so it is counted as well.
#pragma once

namespace zebprops_test {

void arm_allocation_counter();

// Stops counting; returns how many heap calls were made since arming.
long disarm_allocation_counter();

// Heap calls made since arming, counter still armed.
long allocations_so_far();

}  // namespace zebprops_test
