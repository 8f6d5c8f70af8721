// zebprops.dll as a Windows host meets it through the loader: each routine
// resolves by name and by ordinal to the same address, the ordinals follow
// the alphabetical order of the names, and nothing else is exported.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "zebprops.h"

namespace {

struct export_entry {
    WORD ordinal;
    const char* name;
};

// Alphabetical order of the names, which is the order of the ordinals.
constexpr export_entry exports[] = {
    {1, "QV72NL_ZEBAVMOLW"}, {2, "QV72NL_ZEBDMASS"}, {3, "QV72NL_ZEBENTH"},
    {4, "QV72NL_ZEBMOLWTS"}, {5, "QV72NL_ZEBVISC"},
};

void* by_name(HMODULE dll, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(dll, name));
}

void* by_ordinal(HMODULE dll, WORD ordinal) {
    return reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)));
}

class WindowsLoader : public testing::Test {
protected:
    void SetUp() override {
        dll = LoadLibraryA(ZEBPROPS_DLL);
        ASSERT_NE(dll, nullptr) << "LoadLibrary(" ZEBPROPS_DLL ") failed, error "
                                << GetLastError();
    }
    void TearDown() override {
        if (dll) EXPECT_TRUE(FreeLibrary(dll));
    }
    HMODULE dll = nullptr;
};

TEST_F(WindowsLoader, OrdinalsFollowTheAlphabeticalOrderOfTheNames) {
    EXPECT_TRUE(std::is_sorted(std::begin(exports), std::end(exports),
                               [](const export_entry& a, const export_entry& b) {
                                   return std::string(a.name) < b.name;
                               }));
    WORD expected = 1;
    for (const export_entry& e : exports) EXPECT_EQ(e.ordinal, expected++) << e.name;
}

TEST_F(WindowsLoader, EachRoutineResolvesByNameAndByOrdinalToOneAddress) {
    for (const export_entry& e : exports) {
        void* named = by_name(dll, e.name);
        ASSERT_NE(named, nullptr) << e.name;
        EXPECT_EQ(by_ordinal(dll, e.ordinal), named) << e.name << " @" << e.ordinal;
    }
}

TEST_F(WindowsLoader, NoOtherOrdinalResolves) {
    for (WORD ordinal : {WORD{6}, WORD{7}, WORD{100}}) {
        EXPECT_EQ(by_ordinal(dll, ordinal), nullptr) << "@" << ordinal;
    }
}

TEST_F(WindowsLoader, NamesAreUndecoratedAndCaseSensitive) {
    // The decorations of 32-bit __stdcall (_NAME@28) and of 64-bit included.
    for (const char* other : {"_QV72NL_ZEBAVMOLW", "QV72NL_ZEBAVMOLW@56", "QV72NL_ZEBAVMOLW@28",
                              "_QV72NL_ZEBAVMOLW@28", "qv72nl_zebavmolw", "DllMain",
                              "_DllMain@12", "average_molecular_weight"}) {
        EXPECT_EQ(by_name(dll, other), nullptr) << other;
    }
}

TEST_F(WindowsLoader, ARoutineResolvedByOrdinalComputes) {
    // Ordinal 4, the molecular weights: needs no state.
    auto molwts = reinterpret_cast<zebprops_molwts_fn>(by_ordinal(dll, 4));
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
    EXPECT_NE(by_name(dll, "QV72NL_ZEBVISC"), nullptr);
}

}  // namespace
