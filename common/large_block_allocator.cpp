/*
 * Requests of 4 MB and more get memory aligned to 2 MB, advised for huge pages on Linux; smaller
 * requests come from malloc.
 */
#include "common/large_block_allocator.h"

#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace common {

void *allocateLargeBlock(std::size_t bytes) {
    constexpr std::size_t huge = std::size_t(2) << 20;
    void *p = nullptr;
    if (bytes >= 2 * huge) {
        // aligned_alloc wants a size that is a multiple of the alignment, so 5 MB is rounded up to
        // 6 MB.
        const std::size_t rounded = (bytes + huge - 1) / huge * huge;
        p = std::aligned_alloc(huge, rounded);
#ifdef __linux__
        if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
    } else {
        p = std::malloc(bytes > 0 ? bytes : 1);
    }
    if (!p) throw std::bad_alloc();
    return p;
}

void freeLargeBlock(void *block) noexcept { std::free(block); }

}  // namespace common
