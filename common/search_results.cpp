/*
 * Keeps the table sorted by descending rating as windows are offered. add() rates a window, finds
 * its place by halving, and drops or replaces windows that lie near a row already kept. Rows move
 * as whole records across every column through shiftDown, and fill() writes every column of one
 * row, zeroing the distinct counts.
 */
#include "common/search_results.h"

#include <algorithm>

namespace common {

SearchResults::SearchResults() = default;

void SearchResults::init(qint32 distance) {
    count = 0;
    minDistance = distance;
    addRequire = false;
}

bool SearchResults::isNear(qint32 row, qint32 document, qint32 charOffset) const {
    // The difference is taken in 64 bits so it cannot overflow; a row lying after the new window
    // gives a negative difference, and so it also counts as near.
    return table[Document][row] == document &&
           qint64(charOffset) - table[Offset][row] < qint64(minDistance);
}

void SearchResults::shiftDown(qint32 from, qint32 to) {
    if (to <= from) return;
    // copy_backward moves the last row first, so the overlapping ranges lose nothing: from 2, to 5
    // copies rows 4, 3, 2 into 5, 4, 3.
    for (auto &column : table)
        std::copy_backward(column.begin() + from, column.begin() + to, column.begin() + to + 1);
}

void SearchResults::fill(qint32 row, qint32 document, qint32 charOffset, qint32 wordIndex,
                         qint32 rating, qint32 required, qint32 desired, qint32 undesired) {
    table[Document][row] = document;
    table[Offset][row] = charOffset;
    table[WordIndex][row] = wordIndex;
    table[Rating][row] = rating;
    table[Required][row] = required;
    table[Desired][row] = desired;
    table[Undesired][row] = undesired;
    table[DistinctRequired][row] = 0;
    table[DistinctDesired][row] = 0;
    table[DistinctUndesired][row] = 0;
}

void SearchResults::add(qint32 document, qint32 charOffset, qint32 wordIndex, qint32 required,
                        qint32 desired, qint32 undesired) {
    // Summed in 64 bits and clamped below, so large hit counts cannot wrap into a low or negative
    // rating.
    const qint64 wide = qint64(desired) - undesired + (addRequire ? required : 0);
    if (wide <= 0) return;
    const qint32 rating = static_cast<qint32>(std::min<qint64>(wide, INT32_MAX));
    if (count == 0) {
        fill(0, document, charOffset, wordIndex, rating, required, desired, undesired);
        count = 1;
        return;
    }
    // The last row holds the lowest rating, so a lower offer can only be appended.
    const qint32 lastRating = table[Rating][count - 1];
    if (rating < lastRating) {
        if (count == capacity) return;
        for (qint32 row = 0; row < count; ++row)
            if (isNear(row, document, charOffset)) return;
        fill(count, document, charOffset, wordIndex, rating, required, desired, undesired);
        ++count;
        return;
    }

    // The new row goes before the rows of equal rating: k is the first row
    // rated no higher. Ratings descend, so k is found by halving.
    const auto &ratings = table[Rating];
    // Ratings [9, 5, 5, 2] and an offer rated 5 give k = 1, ahead of both rows rated 5.
    const qint32 k = static_cast<qint32>(
        std::partition_point(ratings.begin(), ratings.begin() + count,
                             [rating](qint32 r) { return r > rating; }) - ratings.begin());
    for (qint32 row = 0; row < k; ++row)
        if (isNear(row, document, charOffset)) return;  // a better window close by wins
    qint32 nearRow = -1;
    for (qint32 row = k; row < count; ++row) {
        if (isNear(row, document, charOffset)) {
            nearRow = row;
            break;
        }
    }
    if (nearRow >= 0) {
        // Replacing the near row: the rows between move down into its place.
        shiftDown(k, nearRow);
    } else {
        // A full table stops the shift at capacity - 1, so its last row is overwritten instead of
        // moved past the end.
        shiftDown(k, std::min(count, capacity - 1));
        count = std::min(count + 1, capacity);
    }
    fill(k, document, charOffset, wordIndex, rating, required, desired, undesired);
}

void SearchResults::removeRow(qint32 row) {
    if (row < 0 || row >= count) return;
    for (auto &column : table) {
        std::copy(column.begin() + row + 1, column.begin() + count, column.begin() + row);
        // The freed last row is zeroed in every column.
        column[count - 1] = 0;
    }
    --count;
}

void SearchResults::insertRow(qint32 row) {
    // Position count appends; a position at or past capacity is ignored.
    if (row < 0 || row > count || row >= capacity) return;
    shiftDown(row, std::min(count, capacity - 1));
    for (auto &column : table) column[row] = 0;
    count = std::min(count + 1, capacity);
}

}  // namespace common
