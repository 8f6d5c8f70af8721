// zebprops.dll as a Windows host meets it through the loader: each routine
// resolves by name and by ordinal to the same address, the ordinals follow
// the alphabetical order of the names, and nothing else is exported.
#include <algorithm>
#include <cstdint>
#include <string>

#include "loaded_dll.h"
#include "zebprops.h"

namespace {

using zebprops_host::all_routines;
using zebprops_host::exported_name;
using zebprops_host::ordinal;
using zebprops_host::routine;

using WindowsLoader = LoadedDll;

TEST_F(WindowsLoader, OrdinalsFollowTheAlphabeticalOrderOfTheNames) {
    EXPECT_TRUE(std::is_sorted(std::begin(all_routines), std::end(all_routines),
                               [](routine a, routine b) {
                                   return std::string(exported_name(a)) < exported_name(b);
                               }));
    int expected = 1;
    for (routine r : all_routines) EXPECT_EQ(ordinal(r), expected++) << exported_name(r);
}

TEST_F(WindowsLoader, EachRoutineResolvesByNameAndByOrdinalToOneAddress) {
    for (routine r : all_routines) {
        void* named = by_name(r);
        ASSERT_NE(named, nullptr) << exported_name(r);
        EXPECT_EQ(by_ordinal(r), named) << exported_name(r) << " @" << ordinal(r);
    }
}

TEST_F(WindowsLoader, NoOtherOrdinalResolves) {
    for (int other : {6, 7, 100}) {
        EXPECT_EQ(by_ordinal(other), nullptr) << "@" << other;
    }
}

TEST_F(WindowsLoader, NamesAreUndecoratedAndCaseSensitive) {
    // The decorations of 32-bit __stdcall (_NAME@28) and of 64-bit included.
    for (const char* other : {"_QV72NL_ZEBAVMOLW", "QV72NL_ZEBAVMOLW@56", "QV72NL_ZEBAVMOLW@28",
                              "_QV72NL_ZEBAVMOLW@28", "qv72nl_zebavmolw", "DllMain",
                              "_DllMain@12", "average_molecular_weight"}) {
        EXPECT_EQ(by_name(other), nullptr) << other;
    }
}

TEST_F(WindowsLoader, ARoutineResolvedByOrdinalComputes) {
    // The molecular weights (ordinal 4) need no state.
    auto molwts = reinterpret_cast<zebprops_molwts_fn>(by_ordinal(routine::molwts));
    ASSERT_NE(molwts, nullptr);
    double out[4] = {};
    const std::int64_t n = 4, at = 1;
    molwts(nullptr, nullptr, out, &n, nullptr, &at, nullptr);
    EXPECT_EQ(out[1], 120.19499969482422);
}

TEST_F(WindowsLoader, ASecondLoadGivesTheSameModule) {
    HMODULE again = LoadLibraryA(ZEBPROPS_DLL);
    ASSERT_EQ(again, dll);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_NE(by_name(routine::visc), nullptr);
}

}  // namespace
