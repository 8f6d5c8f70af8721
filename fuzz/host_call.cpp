/*
 * Turns a decoded case into argument vectors and passes them to the library. lay_out sizes work
 * and results from the routine and count, leaving them empty where nothing is read or written, and
 * invoke copies the integer arguments to the heap and points the unread slots at an unmapped
 * address. The two steps are separate so that a caller can copy or alter the laid-out call in
 * between.
 */
#include "host_call.h"

#include <algorithm>
#include <memory>

#include "support/bits.h"
#include "support/library_under_test.h"

namespace zebprops_fuzz {
namespace {

// An address that is never mapped: any dereference of an unread slot faults.
const void* const unread_slot = reinterpret_cast<const void*>(std::uintptr_t{0x10});

bool reads_state(const fuzz_case& c) {
    return is_single_result(c.which) && count_in_range(c.ncomp);
}

}  // namespace

// Valid only when the routine reads the temperature and the count is 1 to 4; otherwise
// positions[0] may be an arbitrary integer.
double host_call::temperature() const { return work[positions[0] - 1]; }

const double* host_call::composition() const { return work.data() + (positions[2] - 1); }

host_call lay_out(const fuzz_case& c) {
    host_call call;
    call.which = c.which;
    call.ncomp = c.ncomp;
    const std::int64_t raw = c.raw_position;
    const bool temperature_read = reads_state(c) && reads_temperature(c.which);

    call.positions[0] = c.temperature_position;
    call.positions[1] = c.second_position_raw ? raw : 2;
    call.positions[2] = c.composition_position;
    if (reads_state(c)) {
        // Composition at 3 with four entries ends at 6; a temperature at 9 stretches work to 9
        // elements.
        std::int64_t last = c.composition_position + c.ncomp - 1;
        if (temperature_read) last = std::max(last, c.temperature_position);
        call.work.assign(static_cast<std::size_t>(last), c.filler);
        if (temperature_read) call.work[c.temperature_position - 1] = c.temperature;
        // Entries are stored after the temperature, so where they overlap the entry wins, and
        // temperature() returns that entry rather than the case's value.
        for (std::int64_t k = 0; k < c.ncomp; ++k) {
            call.work[c.composition_position - 1 + k] = c.entries[k];
        }
        if (!temperature_read && c.unread_positions_raw) call.positions[0] = raw ^ 0x5a5a;
    } else if (c.unread_positions_raw) {
        call.positions[0] = raw ^ 0x5a5a;
        call.positions[2] = ~raw;
    }

    // A molwts count of 6 gives 4 elements and -2 gives none.
    call.written = is_single_result(c.which) ? 1 : std::clamp<std::int64_t>(c.ncomp, 0, 4);
    if (call.written > 0) {
        call.result_position = c.result_position;
        call.results.assign(static_cast<std::size_t>(c.result_position + call.written - 1),
                            zebprops_test::canary);
    } else {
        call.result_position = c.unread_positions_raw ? ~raw : c.result_position;
    }
    return call;
}

void invoke(routine which, std::int64_t ncomp, const double* work, double* results,
            const std::int64_t* positions, std::int64_t result_position) {
    const auto count = std::make_unique<std::int64_t[]>(1);
    const auto result_at = std::make_unique<std::int64_t[]>(1);
    count[0] = ncomp;
    result_at[0] = result_position;

    // This routine takes the count in slot 4 and reads no state, so work and positions are ignored
    // here.
    if (which == routine::molwts) {
        zebprops_test::library().molwts(unread_slot, unread_slot, results, count.get(),
                                        unread_slot, result_at.get(), unread_slot);
        return;
    }
    // For the average molecular weight slot 5 is the last of the three, so
    // reading it as a positions vector runs past the allocation.
    const auto state_at = std::make_unique<std::int64_t[]>(3);
    std::copy(positions, positions + 3, state_at.get());
    zebprops_test::single_result(which)(work, count.get(), results, unread_slot,
                                        zebprops_host::slot5(which, state_at.get()),
                                        result_at.get(), unread_slot);
}

}  // namespace zebprops_fuzz
