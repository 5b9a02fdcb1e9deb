#pragma once
#include <QtGlobal>

#include <array>

namespace common {

// The best-rated passages of one search: at most 100 rows, highest rating
// first, stored as ten columns of 100 rows (table[column][row]).
//
// A window offered with add() is rated desired - undesired hits (plus the
// required hits when addRequire is set); ratings of 0 or less are dropped.
// A row is near a new window when it belongs to the same document and the new
// window's character offset minus the row's is below minDistance. Among equal
// ratings the newest offer comes first, and it replaces a near row rated no
// higher; a near row rated higher keeps the new window out:
//     init(1000); add(0, 0, 0, 0, 4, 0); add(0, 500, 9, 0, 5, 0);
//     -> one row: document 0, offset 500, word 9, rating 5
// A full table drops its last row for a window rated at least as high.
class SearchResults {
public:
    enum Column {
        Document,           // 0-based row of the document in the searched list
        Offset,             // character offset of the window's first word
        WordIndex,          // word index of the window's first word
        Rating,
        Required,           // hits in the window
        Desired,
        Undesired,
        DistinctRequired,   // distinct initial forms; filled by the search run
        DistinctDesired,
        DistinctUndesired,
        ColumnCount
    };
    static constexpr qint32 kCapacity = 100;

    SearchResults();

    // Empties the table, sets minDistance and clears addRequire.
    void init(qint32 distance);

    // Offers one window (see the class comment). Offers that cannot enter (a
    // rating of 0 or less, or below the last row of a full table) cost O(1).
    void add(qint32 document, qint32 charOffset, qint32 wordIndex, qint32 required, qint32 desired,
             qint32 undesired);

    // Removes the row, moving the rows below it up. Rows outside the table
    // are ignored.
    void removeRow(qint32 row);
    // Opens an empty row at the position (0..count), moving the rows from it
    // down; a full table loses its last row.
    void insertRow(qint32 row);

    std::array<std::array<qint32, kCapacity>, ColumnCount> table{};
    qint32 count = 0;
    const qint32 capacity = kCapacity;
    qint32 minDistance = 1000;
    bool addRequire = false;

private:
    bool isNear(qint32 row, qint32 document, qint32 charOffset) const;
    // Moves rows from..to-1 one place down (to from+1..to).
    void shiftDown(qint32 from, qint32 to);
    void fill(qint32 row, qint32 document, qint32 charOffset, qint32 wordIndex, qint32 rating,
              qint32 required, qint32 desired, qint32 undesired);
};

}  // namespace common
