/*
 * Gives back to the kernel, with madvise(MADV_DONTNEED), only the whole pages inside a byte range;
 * the partial pages at either edge are kept.
 */
#include "platform/memory_pages.h"

#include <QtGlobal>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

void releasePages(const void *begin, const void *end) {
    static const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    // The start rounds up and the end rounds down to a page boundary: with 4096-byte pages, begin
    // 5000 and end 12000 both become 8192, so nothing is released.
    const quintptr from = (quintptr(begin) + page - 1) & ~(page - 1);
    const quintptr to = quintptr(end) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
}

}  // namespace platform
