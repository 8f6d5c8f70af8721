// The calling convention of the 32-bit zebprops.dll as a host meets it: after
// a call through the pointer GetProcAddress gives, by name or by ordinal,
// the stack pointer is where this host's declarations (zebprops.h as this
// program is compiled) leave it. Under __stdcall the routine removes its 28
// bytes of arguments, under __cdecl the caller does; a host that assumes
// the wrong one corrupts its stack. The suite builds this program for the
// DLL's own convention, where every test passes, and for the other one,
// where the comparison must find every routine at odds with the host.
//
// The calls go through a few instructions of assembly that push the seven
// arguments as both conventions do, call, note the stack pointer and put it
// back, so that a mismatch is measured rather than suffered.
#include <array>
#include <cstdint>
#include <string>
#include <utility>

// This host's convention, chosen by the build rather than by the DLL's.
#undef ZEBPROPS_CDECL
#if ZEBPROPS_HOST_CDECL
#define ZEBPROPS_CDECL
#endif
#include "host/state_layout.h"
#include "loaded_dll.h"
#include "zebprops.h"

namespace {

using zebprops_host::all_routines;
using zebprops_host::exported_name;
using zebprops_host::routine;

constexpr std::intptr_t argument_bytes = 7 * sizeof(void*);
static_assert(argument_bytes == 28, "a 32-bit host");

struct arguments {
    const void* slot[7];
};

// Calls fn with the stack pointer `misalignment` bytes below a multiple of 16
// before the arguments are pushed, and returns how many of the argument bytes
// were gone from the stack when fn returned.
std::intptr_t bytes_removed_by_call(const void* fn, const arguments& args,
                                    std::uintptr_t misalignment = 0) {
    const void* const* slots = args.slot;
    std::intptr_t moved;
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"  // the stack pointer to put back
        "andl $-16, %%esp\n\t"
        "subl %[misalignment], %%esp\n\t"
        "movl %[slots], %%eax\n\t"
        "movl %%esp, %[slots]\n\t"  // the stack pointer before the arguments
        "pushl 24(%%eax)\n\t"
        "pushl 20(%%eax)\n\t"
        "pushl 16(%%eax)\n\t"
        "pushl 12(%%eax)\n\t"
        "pushl 8(%%eax)\n\t"
        "pushl 4(%%eax)\n\t"
        "pushl (%%eax)\n\t"
        "call *%[fn]\n\t"
        "movl %%esp, %%eax\n\t"
        "subl %[slots], %%eax\n\t"
        "movl %%esi, %%esp\n\t"
        : "=&a"(moved), [slots] "+D"(slots), [misalignment] "+d"(misalignment)
        : [fn] "b"(fn)
        : "esi", "ecx", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6",
          "xmm7");
    return moved + argument_bytes;
}

// Functions of this host with the header's pointer types: the compiler
// gives them the convention the host believes the DLL's routines have.
void ZEBPROPS_CALL host_mixture_routine(const double*, const std::int64_t*, double*, const void*,
                                        const std::int64_t*, const std::int64_t*, const void*) {}
void ZEBPROPS_CALL host_molwts_routine(const void*, const void*, double*, const std::int64_t*,
                                       const void*, const std::int64_t*, const void*) {}
constexpr zebprops_mixture_fn host_mixture = &host_mixture_routine;
constexpr zebprops_molwts_fn host_molwts = &host_molwts_routine;

// A state every routine computes from, in the host layer's layout, and the
// slots that hand it over.
struct call_data {
    double work[zebprops_host::state_size];
    std::int64_t ncomp = 4;
    std::array<std::int64_t, 3> positions = zebprops_host::positions_at();
    std::int64_t result_position = 1;
    double results[4] = {};

    call_data() { zebprops_host::lay_out({298.15, {0.25, 0.25, 0.25, 0.25}}, work); }

    arguments slots_for(routine r) {
        if (r == routine::molwts) {
            return {{nullptr, nullptr, results, &ncomp, nullptr, &result_position, nullptr}};
        }
        return {{work, &ncomp, results, nullptr, zebprops_host::slot5(r, positions.data()),
                 &result_position, nullptr}};
    }
};

const void* host_routine_like(routine r) {
    return r == routine::molwts ? reinterpret_cast<const void*>(host_molwts)
                                : reinterpret_cast<const void*>(host_mixture);
}

using CallingConvention = LoadedDll;

TEST_F(CallingConvention, ThisHostsDeclarationsFollowTheHeadersMacro) {
    // __stdcall unless the host defines ZEBPROPS_CDECL.
    const std::intptr_t expected = ZEBPROPS_HOST_CDECL ? 0 : argument_bytes;
    call_data data;
    for (routine r : all_routines) {
        EXPECT_EQ(bytes_removed_by_call(host_routine_like(r), data.slots_for(r)), expected)
            << exported_name(r);
    }
}

TEST_F(CallingConvention, TheDllRemovesWhatItsBuildsConventionSays) {
    for (routine r : all_routines) {
        ASSERT_NE(by_name(r), nullptr) << exported_name(r);
        call_data data;
        EXPECT_EQ(bytes_removed_by_call(by_name(r), data.slots_for(r)),
                  ZEBPROPS_DLL_REMOVES_ARGUMENT_BYTES)
            << exported_name(r);
    }
}

// The one test the host built for the other convention runs: it must fail,
// naming every resolution.
TEST_F(CallingConvention, EachRoutineLeavesTheStackWhereThisHostsDeclarationsDo) {
    std::string at_odds;
    int resolutions = 0, mismatches = 0;
    for (routine r : all_routines) {
        const std::pair<const void*, const char*> resolved[] = {{by_name(r), ""},
                                                                {by_ordinal(r), " by ordinal"}};
        for (const auto& [fn, how] : resolved) {
            ASSERT_NE(fn, nullptr) << exported_name(r) << how;
            call_data data;
            const std::intptr_t dll_removes = bytes_removed_by_call(fn, data.slots_for(r));
            const std::intptr_t host_expects =
                bytes_removed_by_call(host_routine_like(r), data.slots_for(r));
            ++resolutions;
            if (dll_removes != host_expects) {
                ++mismatches;
                at_odds += std::string(" ") + exported_name(r) + how +
                           " (removes " + std::to_string(dll_removes) + ", host expects " +
                           std::to_string(host_expects) + ")";
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "routines at odds with this host's declarations: " << mismatches
                             << " of " << resolutions << ":" << at_odds;
}

TEST_F(CallingConvention, RoutinesComputeOnAStackAlignedToFourBytesOnly) {
    // 32-bit Windows keeps the stack 4-byte aligned, and so do VBA and many
    // 32-bit hosts; the routines must not assume more.
    for (routine r : all_routines) {
        call_data aligned;
        bytes_removed_by_call(by_name(r), aligned.slots_for(r), 0);
        for (std::uintptr_t misalignment : {4u, 8u, 12u}) {
            call_data data;
            bytes_removed_by_call(by_name(r), data.slots_for(r), misalignment);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(data.results[k], aligned.results[k])
                    << exported_name(r) << " element " << k << ", stack 16n-" << misalignment;
            }
        }
        EXPECT_GT(aligned.results[0], 0.0) << exported_name(r);
    }
}

}  // namespace
