/*
 * Builds each vector as one private mapping with no access at all, then opens only its middle
 * pages, so the first and last page stay behind as guards. The constructor picks where in the open
 * part the elements start, which decides the end that touches a guard. Failed mapping or
 * protection calls abort the process. Separately, a signal handler prints the text last stored by
 * set_current_call, so that text has to be set before the call it describes.
 */
#include "guarded_memory.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zebprops_test {
namespace {

std::size_t page_size() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

std::byte* map_no_access(std::size_t size) {
    void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) fail("mmap");
    return static_cast<std::byte*>(p);
}

void protect(std::byte* at, std::size_t size, int access) {
    if (mprotect(at, size, access) != 0) fail("mprotect");
}

// The pointer itself is volatile, so the handler reads the latest store even though no normal
// control flow connects the two.
const char* volatile current_call = "(no call yet)";

// Only async-signal-safe work from here on: write(2) and plain formatting.
void write_text(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void write_address(const void* address) {
    char text[2 + 2 * sizeof(std::uintptr_t) + 1];
    auto value = reinterpret_cast<std::uintptr_t>(address);
    text[0] = '0';
    text[1] = 'x';
    for (std::size_t i = 0; i < 2 * sizeof value; ++i) {
        // Takes the highest digit first: with 8-byte addresses the shift runs from 60 at i = 0
        // down to 0 at i = 15, keeping leading zeros.
        const unsigned digit = (value >> (4 * (2 * sizeof value - 1 - i))) & 0xfu;
        text[2 + i] = "0123456789abcdef"[digit];
    }
    text[sizeof text - 1] = '\0';
    write_text(text);
}

void on_fault(int signal, siginfo_t* info, void*) {
    write_text("\nzebprops guard-page test: ");
    write_text(current_call);
    write_text("\n  touched inaccessible memory at ");
    write_address(info->si_addr);
    write_text(" (a guard page, or memory the call must not read)\n");
    // Let the faulting access happen again under the default action, so
    // the process ends by this signal and the test is reported as crashed.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
}

}  // namespace

const char* name_of(flush edge) {
    return edge == flush::first_after_guard ? "first element after a guard page"
                                            : "last element before a guard page";
}

const void* no_access() {
    // Mapped once on first use and never unmapped, so pointers into it stay valid until the
    // process ends.
    static const std::byte* const page = map_no_access(page_size());
    return page;
}

template <class Element>
guarded_vector<Element>::guarded_vector(std::size_t count, flush edge) : count_(count) {
    const std::size_t page = page_size();
    const std::size_t bytes = count * sizeof(Element);
    // Rounds up to whole pages, since protection works per page: with 4096-byte pages, 40 bytes
    // take 4096 and 4104 take 8192. A count of zero gives 0 and is raised to one page below.
    usable_size_ = (bytes + page - 1) / page * page;
    if (usable_size_ == 0) usable_size_ = page;
    mapping_size_ = usable_size_ + 2 * page;
    mapping_ = map_no_access(mapping_size_);
    usable_ = mapping_ + page;
    protect(usable_, usable_size_, PROT_READ | PROT_WRITE);
    // Five doubles flush with the last edge start at offset 4056 of a 4096-byte page. Alignment
    // holds because both the page size and the byte count are multiples of the element size.
    std::byte* first = edge == flush::first_after_guard ? usable_ : usable_ + usable_size_ - bytes;
    elements_ = reinterpret_cast<Element*>(first);
}

template <class Element>
guarded_vector<Element>::guarded_vector(guarded_vector&& other) noexcept
    : mapping_(other.mapping_),
      mapping_size_(other.mapping_size_),
      usable_(other.usable_),
      usable_size_(other.usable_size_),
      elements_(other.elements_),
      count_(other.count_) {
    // A null mapping tells the destructor to skip munmap, so the pages are released once, by the
    // new owner.
    other.mapping_ = nullptr;
}

template <class Element>
guarded_vector<Element>::~guarded_vector() {
    if (mapping_ != nullptr) munmap(mapping_, mapping_size_);
}

template <class Element>
void guarded_vector<Element>::make_read_only() {
    protect(usable_, usable_size_, PROT_READ);
}

// The member templates are defined only here, so another element type needs its own instantiation.
template class guarded_vector<double>;
template class guarded_vector<std::int64_t>;

guarded_vector<double> canary_vector(std::size_t size, double canary, flush edge) {
    guarded_vector<double> v(size, edge);
    for (std::size_t i = 0; i < size; ++i) v[i] = canary;
    return v;
}

void set_current_call(const char* description) { current_call = description; }

void report_faults_on_guard_pages() {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    // Selects the three-argument handler, which supplies the faulting address in si_addr.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
    sigaction(SIGBUS, &action, nullptr);
}

}  // namespace zebprops_test
