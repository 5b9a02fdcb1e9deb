#pragma once
#include <cstddef>

namespace common {

// Memory for the few arrays of tens of megabytes that the word-form index
// builds once and then reads at random. Blocks of 4 MB and more are aligned
// to 2 MB and offered to the kernel for transparent huge pages: a fraction of
// the page faults while the array is first written, and far fewer TLB misses
// while it is read. Smaller blocks come from malloc as usual. Throws
// std::bad_alloc when out of memory, as every allocator does.
void *allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void *block) noexcept;

template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) { return static_cast<T *>(allocateLargeBlock(n * sizeof(T))); }
    void deallocate(T *p, std::size_t) noexcept { freeLargeBlock(p); }

    template <typename U>
    bool operator==(const LargeBlockAllocator<U> &) const noexcept { return true; }
};

}  // namespace common
