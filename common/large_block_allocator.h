#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace common {

// Allocator for the few arrays of tens of megabytes that the word-form index
// builds once and then reads at random. Blocks of 4 MB and more are aligned
// to 2 MB and offered to the kernel for transparent huge pages: a fraction of
// the page faults while the array is first written, and far fewer TLB misses
// while it is read. Smaller blocks come from malloc as usual.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U> &) noexcept {}

    T *allocate(std::size_t n) {
        constexpr std::size_t huge = std::size_t(2) << 20;
        const std::size_t bytes = n * sizeof(T);
        void *p = nullptr;
        if (bytes >= 2 * huge) {
            const std::size_t rounded = (bytes + huge - 1) / huge * huge;
            p = std::aligned_alloc(huge, rounded);
#ifdef __linux__
            if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
        } else {
            p = std::malloc(bytes > 0 ? bytes : 1);
        }
        if (!p) throw std::bad_alloc();
        return static_cast<T *>(p);
    }
    void deallocate(T *p, std::size_t) noexcept { std::free(p); }

    template <typename U>
    bool operator==(const LargeBlockAllocator<U> &) const noexcept { return true; }
};

}  // namespace common
