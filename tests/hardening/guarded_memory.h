// Host vectors laid flush against inaccessible pages, so that a routine that
// touches one element too many, or any memory it was told it need not read,
// faults at once instead of passing by luck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zebprops_test {

// Which end of its vector sits against a guard page.
enum class flush { first_after_guard, last_before_guard };

const char* name_of(flush edge);

// Memory no routine may touch: a page mapped without any access. Pointers
// into it stand for unread slots and for vectors that must not be read.
const void* no_access();

// A vector of `count` elements between two inaccessible pages, with one of
// its ends against a guard: the element before the first, or the one after
// the last, is unmapped for any access.
template <class Element>
class guarded_vector {
public:
    guarded_vector(std::size_t count, flush edge);
    ~guarded_vector();
    guarded_vector(guarded_vector&& other) noexcept;
    guarded_vector(const guarded_vector&) = delete;
    guarded_vector& operator=(const guarded_vector&) = delete;
    guarded_vector& operator=(guarded_vector&&) = delete;

    Element* data() { return elements_; }
    const Element* data() const { return elements_; }
    Element& operator[](std::size_t i) { return elements_[i]; }
    std::size_t size() const { return count_; }

    // From now on a write faults too: for the vectors a routine only reads.
    void make_read_only();

private:
    std::byte* mapping_ = nullptr;
    std::size_t mapping_size_ = 0;
    std::byte* usable_ = nullptr;
    std::size_t usable_size_ = 0;
    Element* elements_ = nullptr;
    std::size_t count_ = 0;
};

extern template class guarded_vector<double>;
extern template class guarded_vector<std::int64_t>;

// A vector holding `values`, against a guard page at `edge`, that faults on
// any write: for what a routine only reads.
template <class Element>
guarded_vector<Element> read_only_vector(std::initializer_list<Element> values, flush edge) {
    guarded_vector<Element> v(values.size(), edge);
    std::size_t i = 0;
    for (const Element& value : values) v[i++] = value;
    v.make_read_only();
    return v;
}

// A vector of `size` elements, each holding `canary`, against a guard page
// at `edge`: for results.
guarded_vector<double> canary_vector(std::size_t size, double canary, flush edge);

// Names what the test is about to call, so that a fault can say so. The
// text must outlive the call; it is printed by the fault handler.
void set_current_call(const char* description);

// Turns a fault on a guard page into a message naming the call in flight
// and the address, then ends the process with a failure status.
void report_faults_on_guard_pages();

}  // namespace zebprops_test
