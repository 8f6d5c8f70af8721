// The heap entry points are replaced for the whole process (the dynamic
// loader binds the library's calls to a program's own definitions first);
// each one notes the call and forwards to the C library's implementation.
// Counting is lock-free and enters no system call, so it works inside a
// seccomp strict-mode sandbox.
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace {

std::atomic<bool> armed{false};
std::atomic<long> heap_calls{0};

void note_heap_call() {
    if (armed.load(std::memory_order_relaxed)) heap_calls.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    note_heap_call();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    note_heap_call();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    note_heap_call();
    return __libc_realloc(block, size);
}

void free(void* block) noexcept {
    if (block != nullptr) note_heap_call();
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    note_heap_call();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    note_heap_call();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    note_heap_call();
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *block = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    note_heap_call();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    note_heap_call();
    return __libc_pvalloc(size);
}

}  // extern "C"

namespace zebprops_test {

void arm_allocation_counter() {
    heap_calls.store(0, std::memory_order_relaxed);
    armed.store(true, std::memory_order_seq_cst);
}

long disarm_allocation_counter() {
    armed.store(false, std::memory_order_seq_cst);
    return heap_calls.load(std::memory_order_relaxed);
}

long allocations_so_far() { return heap_calls.load(std::memory_order_relaxed); }

}  // namespace zebprops_test
