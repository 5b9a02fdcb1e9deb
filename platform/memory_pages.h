#pragma once

namespace platform {

// Gives the whole pages inside [begin, end) back to the system; what they held
// reads as zero bytes afterwards. For a buffer whose contents nobody reads any
// more but which is freed only later, as a whole: the memory goes back while
// the buffer is still worked through piece by piece.
void releasePages(const void *begin, const void *end);

}  // namespace platform
