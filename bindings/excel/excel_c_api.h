// The part of Excel's C API that the add-in uses, declared from Microsoft's
// public documentation of it ("Excel XLL SDK" pages on learn.microsoft.com:
// Data Types Used by Excel, Excel4/Excel12, xlfRegister (Form 1),
// xlAutoFree/xlAutoFree12, Memory Management in Excel, Multithreaded
// Recalculation in Excel). Only what the add-in and its test host need.
//
// The layout is Excel's own, so every size and offset below is checked at
// compile time against the documented structure: a union of the value
// kinds, then the type word.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

namespace excel {

using XCHAR = wchar_t;  // UTF-16 code unit; strings are length-counted
using RW = std::int32_t;
using COL = std::int32_t;
using IDSHEET = std::uintptr_t;

struct XLREF12 {
    RW rwFirst, rwLast;
    COL colFirst, colLast;
};

struct XLMREF12 {
    WORD count;
    XLREF12 reftbl[1];
};

struct XLOPER12 {
    union {
        double num;    // xltypeNum
        XCHAR* str;    // xltypeStr: str[0] is the length, the text follows
        BOOL xbool;    // xltypeBool
        int err;       // xltypeErr
        int w;         // xltypeInt
        struct {
            WORD count;
            XLREF12 ref;
        } sref;        // xltypeSRef
        struct {
            XLMREF12* lpmref;
            IDSHEET idSheet;
        } mref;        // xltypeRef
        struct {
            XLOPER12* lparray;  // rows x columns values, row by row
            RW rows;
            COL columns;
        } array;       // xltypeMulti
        struct {
            union {
                int level;
                int tbctrl;
                IDSHEET idSheet;
            } valflow;
            RW rw;
            COL col;
            BYTE xlflow;
        } flow;        // xltypeFlow
        struct {
            union {
                BYTE* lpbData;
                HANDLE hdata;
            } h;
            long cbData;
        } bigdata;     // xltypeBigData
    } val;
    DWORD xltype;
};
using LPXLOPER12 = XLOPER12*;

static_assert(sizeof(XLOPER12) == 32, "XLOPER12 is 32 bytes on x86 and x64");
static_assert(offsetof(XLOPER12, xltype) == 24, "the type word follows the 24-byte union");

// xltype: the kind of value, and two flags that say who frees it.
inline constexpr DWORD xltypeNum = 0x0001;
inline constexpr DWORD xltypeStr = 0x0002;
inline constexpr DWORD xltypeBool = 0x0004;
inline constexpr DWORD xltypeRef = 0x0008;
inline constexpr DWORD xltypeErr = 0x0010;
inline constexpr DWORD xltypeFlow = 0x0020;
inline constexpr DWORD xltypeMulti = 0x0040;
inline constexpr DWORD xltypeMissing = 0x0080;
inline constexpr DWORD xltypeNil = 0x0100;
inline constexpr DWORD xltypeSRef = 0x0400;
inline constexpr DWORD xltypeInt = 0x0800;
inline constexpr DWORD xlbitXLFree = 0x1000;   // Excel allocated it: free with xlFree
inline constexpr DWORD xlbitDLLFree = 0x4000;  // the add-in did: Excel calls xlAutoFree12
inline constexpr DWORD xltypeKind = 0x0FFF;    // the kind without the two flags

// Error values (val.err), the codes Excel's file formats store.
inline constexpr int xlerrNull = 0;
inline constexpr int xlerrDiv0 = 7;
inline constexpr int xlerrValue = 15;
inline constexpr int xlerrRef = 23;
inline constexpr int xlerrName = 29;
inline constexpr int xlerrNum = 36;
inline constexpr int xlerrNA = 42;

// Return codes of Excel12v.
inline constexpr int xlretSuccess = 0;
inline constexpr int xlretAbort = 1;
inline constexpr int xlretInvXlfn = 2;
inline constexpr int xlretInvCount = 4;
inline constexpr int xlretInvXloper = 8;
inline constexpr int xlretFailed = 32;

// Function numbers: the XLM macro functions by their number in Excel's
// function table (REGISTER 149, UNREGISTER 201, SET.NAME 88), and the
// functions only an add-in can call, flagged xlSpecial.
inline constexpr int xlSpecial = 0x4000;
inline constexpr int xlFree = 0 | xlSpecial;
inline constexpr int xlCoerce = 2 | xlSpecial;
inline constexpr int xlGetName = 9 | xlSpecial;
inline constexpr int xlfSetName = 88;
inline constexpr int xlfRegister = 149;
inline constexpr int xlfUnregister = 201;

// Excel12v accepts up to 255 arguments; a registration string up to 255
// characters.
inline constexpr int max_arguments = 255;
inline constexpr int max_registration_text = 255;

// The entry point Excel exports from its own process for the add-ins'
// Excel12v calls (the SDK's Excel12v looks it up there by this name). Its
// arguments come in another order than Excel12v's.
inline constexpr char callback_name[] = "MdCallBack12";
using callback_fn = int(WINAPI*)(int xlfn, int count, LPXLOPER12* opers, LPXLOPER12 result);

}  // namespace excel
