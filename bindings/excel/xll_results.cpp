// Results for Excel: a block of storage per thread for single results,
// and arrays on the process heap that xlAutoFree12 frees.
//
// Each thread that calls gets one block, found through a thread-local
// storage slot. A block is never freed while the add-in is loaded: when
// its thread ends it is marked unused and the next new thread takes it, so
// the blocks number at most the threads that were alive at once (Excel's
// recalculation threads are a fixed pool). All are freed when the add-in
// is unloaded. Only kernel32 is used: the add-in runs without a C runtime
// start-up of its own.
#include "bindings/excel/xll_results.h"

#include <cmath>

namespace zebprops_xll {
namespace {

struct thread_block {
    excel::XLOPER12 result;
    thread_block* next;  // every block, newest first
    volatile LONG in_use;
};

constinit DWORD slot = TLS_OUT_OF_INDEXES;
constinit thread_block* volatile blocks = nullptr;

// Returned when a thread's block cannot be allocated; never written.
constinit excel::XLOPER12 no_storage = {{.err = excel::xlerrValue}, excel::xltypeErr};

thread_block* this_threads_block() {
    if (auto* own = static_cast<thread_block*>(TlsGetValue(slot))) return own;
    thread_block* found = nullptr;
    for (thread_block* b = blocks; b && !found; b = b->next) {
        if (InterlockedCompareExchange(&b->in_use, 1, 0) == 0) found = b;
    }
    if (!found) {
        found = static_cast<thread_block*>(
            HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(thread_block)));
        if (!found) return nullptr;
        found->in_use = 1;
        thread_block* head;
        do {
            head = blocks;
            found->next = head;
        } while (InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&blocks),
                                                   found, head) != head);
    }
    TlsSetValue(slot, found);
    return found;
}

excel::LPXLOPER12 single_result(DWORD type, double number, int error) {
    thread_block* own = this_threads_block();
    if (!own) return &no_storage;
    own->result.xltype = type;
    if (type == excel::xltypeNum) {
        own->result.val.num = number;
    } else {
        own->result.val.err = error;
    }
    return &own->result;
}

}  // namespace

void put_number(excel::XLOPER12& cell, double value) {
    if (std::isfinite(value)) {
        cell.xltype = excel::xltypeNum;
        cell.val.num = value;
    } else {
        cell.xltype = excel::xltypeErr;
        cell.val.err = excel::xlerrNum;
    }
}

excel::LPXLOPER12 number_result(double value) {
    if (!std::isfinite(value)) return error_result(excel::xlerrNum);
    return single_result(excel::xltypeNum, value, 0);
}

excel::LPXLOPER12 error_result(int error) { return single_result(excel::xltypeErr, 0.0, error); }

excel::LPXLOPER12 new_array(std::int64_t rows, std::int64_t columns) {
    // Excel's sheets have 2^20 rows and 2^14 columns.
    if (rows < 1 || columns < 1 || rows > (1 << 20) || columns > (1 << 14)) return nullptr;
    const auto cells = static_cast<SIZE_T>(rows * columns);
    auto* block = static_cast<excel::XLOPER12*>(
        HeapAlloc(GetProcessHeap(), 0, (1 + cells) * sizeof(excel::XLOPER12)));
    if (!block) return nullptr;
    block->xltype = excel::xltypeMulti | excel::xlbitDLLFree;
    block->val.array.lparray = block + 1;
    block->val.array.rows = static_cast<excel::RW>(rows);
    block->val.array.columns = static_cast<excel::COL>(columns);
    return block;
}

bool start_thread_storage() {
    slot = TlsAlloc();
    return slot != TLS_OUT_OF_INDEXES;
}

void end_thread_storage_of_this_thread() {
    if (slot == TLS_OUT_OF_INDEXES) return;
    if (auto* own = static_cast<thread_block*>(TlsGetValue(slot))) {
        TlsSetValue(slot, nullptr);
        InterlockedExchange(&own->in_use, 0);
    }
}

void end_thread_storage() {
    for (thread_block* b = blocks; b;) {
        thread_block* next = b->next;
        HeapFree(GetProcessHeap(), 0, b);
        b = next;
    }
    blocks = nullptr;
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
    slot = TLS_OUT_OF_INDEXES;
}

}  // namespace zebprops_xll

// Excel's call after each array result: the block new_array allocated.
extern "C" void WINAPI xlAutoFree12(excel::LPXLOPER12 result) {
    if (result && (result->xltype & excel::xlbitDLLFree) &&
        (result->xltype & excel::xltypeKind) == excel::xltypeMulti) {
        HeapFree(GetProcessHeap(), 0, result);
    }
}
