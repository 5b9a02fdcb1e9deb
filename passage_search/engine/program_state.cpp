/*
 * Turns the block size box's text into an int, then separately clamps it to the range a search
 * accepts.
 */
#include "passage_search/engine/program_state.h"

#include <limits>

namespace marlowick {

int blockSizeFromText(const QString &text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    // Parsing as a 64-bit value first means that "3000000000" falls back to 1000 instead of
    // wrapping.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 1000;
    return int(value);
}

int clampBlockSize(int size) {
    if (size < 100) return 100;
    if (size > 100000) return 100000;
    return size;
}

}  // namespace marlowick
