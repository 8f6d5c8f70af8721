// zebprops.dll loaded as a Windows host loads it, for the tests that look
// at it through the loader: LoadLibrary in SetUp, FreeLibrary in TearDown,
// each routine resolved by name or by ordinal.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "host/routines.h"

class LoadedDll : public testing::Test {
protected:
    void SetUp() override {
        dll = LoadLibraryA(ZEBPROPS_DLL);
        ASSERT_NE(dll, nullptr) << "LoadLibrary(" ZEBPROPS_DLL ") failed, error "
                                << GetLastError();
    }
    void TearDown() override {
        if (dll) {
            EXPECT_TRUE(FreeLibrary(dll));
        }
    }

    void* by_name(const char* name) const {
        return reinterpret_cast<void*>(GetProcAddress(dll, name));
    }
    void* by_name(zebprops_host::routine r) const {
        return by_name(zebprops_host::exported_name(r));
    }
    void* by_ordinal(int ordinal) const {
        return reinterpret_cast<void*>(
            GetProcAddress(dll, MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
    }
    void* by_ordinal(zebprops_host::routine r) const {
        return by_ordinal(zebprops_host::ordinal(r));
    }

    HMODULE dll = nullptr;
};
