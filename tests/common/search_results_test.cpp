/*
 * Tests SearchResults, a table of at most 100 rows kept in falling rating order, where an offer
 * near a row already held for the same document either replaces that row or is dropped. The checks
 * read rows through row(), which takes one value from each of the ten columns. LiteralTable
 * repeats add() step by step, removing the near row and then inserting. The random test compares
 * the two tables after every single offer, so any difference is found at the offer that caused it.
 */
#include "common/search_results.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using common::SearchResults;

namespace {

// The table and its add() exactly as first designed: delete the near row, then
// insert, one step after the other. The real table is compared with it.
struct LiteralTable {
    // Stored column first, so one row is t[0][row] through t[9][row]. From fill: document, offset,
    // w, rating, r, s, u, then three columns that fill always sets to zero.
    qint32 t[10][100] = {};
    qint32 count = 0;
    qint32 capacity = 100;
    // These defaults match what SearchResults starts with in the first test.
    qint32 minDistance = 1000;
    bool addRequire = false;

    // Rows after row move up one place in every column, and count drops by one. The old last row's
    // values stay behind, past count. The caller must pass a row below count.
    void removeRow(qint32 row) {
        for (qint32 i = row; i < count - 1; ++i)
            for (auto &column : t) column[i] = column[i + 1];
        --count;
    }
    // When the table is full, count stays the same and the shift writes over the last row, which
    // drops it. The slot at row keeps stale values until fill writes it.
    void insertRow(qint32 row) {
        if (count < capacity) ++count;
        for (qint32 i = count - 1; i > row; --i)
            for (auto &column : t) column[i] = column[i - 1];
    }
    // The difference is signed, so an offer earlier in the document than the row is always near.
    // For example, with minDistance 1000 and a row at offset 500, offers at 30 and at 1499 are
    // near, while one at 1500 is not.
    bool near(qint32 row, qint32 d, qint32 c) const { return t[0][row] == d && c - t[1][row] < minDistance; }
    void fill(qint32 row, qint32 d, qint32 c, qint32 w, qint32 rating, qint32 r, qint32 s, qint32 u) {
        const qint32 values[10] = {d, c, w, rating, r, s, u, 0, 0, 0};
        for (int col = 0; col < 10; ++col) t[col][row] = values[col];
    }
    void add(qint32 d, qint32 c, qint32 w, qint32 r, qint32 s, qint32 u) {
        // Example: with r=3, s=0, u=0 the rating is 0 and the offer is dropped, unless addRequire
        // is set, which makes it 3.
        qint32 rating = s - u;
        if (addRequire) rating += r;
        if (rating <= 0) return;
        if (count == 0) {
            fill(0, d, c, w, rating, r, s, u);
            count = 1;
            return;
        }
        // k becomes the first row whose rating is not above the new one, so the new row goes
        // before rows of equal rating. The scan for k stops inside the table because the last
        // row's rating is at most the new rating.
        if (rating >= t[3][count - 1]) {
            qint32 k = 0;
            while (t[3][k] > rating) ++k;
            // A near row that rates strictly higher wins, and the offer is dropped.
            for (qint32 row = 0; row < k; ++row)
                if (near(row, d, c)) return;
            // Only the first near row at or after k is removed. Its index is at least k, so k is
            // still the right insert place afterwards.
            for (qint32 row = k; row < count; ++row) {
                if (near(row, d, c)) {
                    removeRow(row);
                    break;
                }
            }
            insertRow(k);
            fill(k, d, c, w, rating, r, s, u);
        } else {
            // An offer rating below every row is only appended, and only when there is room and no
            // row is near it.
            if (count == capacity) return;
            for (qint32 row = 0; row < count; ++row)
                if (near(row, d, c)) return;
            fill(count, d, c, w, rating, r, s, u);
            ++count;
        }
    }
};

// Gathers row r in column order, so it can be compared with a whole expected row.
std::vector<qint32> row(const SearchResults &results, qint32 r) {
    std::vector<qint32> out;
    for (const auto &column : results.table) out.push_back(column[r]);
    return out;
}

}  // namespace

TEST(SearchResults, StartsEmptyWithDistance1000) {
    SearchResults results;
    EXPECT_EQ(results.count, 0);
    EXPECT_EQ(results.capacity, 100);
    EXPECT_EQ(results.minDistance, 1000);
    EXPECT_FALSE(results.addRequire);
    results.addRequire = true;
    // This adds a row of rating 3 first, so the test can see init() clear count as well as reset
    // the settings.
    results.add(0, 0, 0, 3, 0, 0);
    results.init(250);
    EXPECT_EQ(results.count, 0);
    EXPECT_EQ(results.minDistance, 250);
    EXPECT_FALSE(results.addRequire);
}

TEST(SearchResults, NearWindowsOfOneDocument) {
    SearchResults results;
    results.init(1000);
    // Offsets 0 and 500 are inside the 1000 window. The rating-5 offer is at least 4, so it
    // replaces row 0 entirely.
    results.add(0, 0, 0, 0, 4, 0);
    results.add(0, 500, 9, 0, 5, 0);
    ASSERT_EQ(results.count, 1);
    EXPECT_EQ(row(results, 0), std::vector<qint32>({0, 500, 9, 5, 0, 5, 0, 0, 0, 0}));

    results.init(1000);
    results.add(0, 0, 0, 0, 6, 0);
    // Rating 5 is below the row's 6, so the offer takes the append branch and is dropped there as
    // near.
    results.add(0, 500, 9, 0, 5, 0);
    ASSERT_EQ(results.count, 1);
    EXPECT_EQ(results.table[SearchResults::Rating][0], 6);
    EXPECT_EQ(results.table[SearchResults::Offset][0], 0);

    // Rows of different documents are never near, whatever their offsets.
    results.add(1, 10, 2, 0, 5, 0);
    ASSERT_EQ(results.count, 2);
    EXPECT_EQ(row(results, 1), std::vector<qint32>({1, 10, 2, 5, 0, 5, 0, 0, 0, 0}));

    // Equal ratings: the newer window comes first and takes the near one's place.
    results.init(10);
    // With a window of 10, each offer is 1 past the row before, so each one removes the current
    // row and takes row 0.
    results.add(0, 30, 0, 0, 2, 0);
    results.add(0, 31, 1, 0, 2, 0);
    results.add(0, 32, 2, 0, 2, 0);
    ASSERT_EQ(results.count, 1);
    EXPECT_EQ(results.table[SearchResults::Offset][0], 32);
}

TEST(SearchResults, RatingCountsRequiredHitsOnlyWhenAsked) {
    SearchResults results;
    results.init(1000);
    results.add(0, 0, 0, 3, 0, 0);
    EXPECT_EQ(results.count, 0);
    results.add(0, 0, 0, 0, 2, 2);
    EXPECT_EQ(results.count, 0);
    results.addRequire = true;
    results.add(0, 0, 0, 3, 0, 0);
    ASSERT_EQ(results.count, 1);
    EXPECT_EQ(row(results, 0), std::vector<qint32>({0, 0, 0, 3, 3, 0, 0, 0, 0, 0}));
}

TEST(SearchResults, FullTableDropsItsLastRow) {
    SearchResults results;
    results.init(1000);
    // Every rating is 2, so each new offer goes in at row 0. That leaves document 99 first and
    // document 0 last.
    for (qint32 d = 0; d < 100; ++d) results.add(d, 0, 0, 0, 2, 0);
    ASSERT_EQ(results.count, 100);
    EXPECT_EQ(results.table[SearchResults::Document][0], 99);
    EXPECT_EQ(results.table[SearchResults::Document][99], 0);

    // The table is full, so the insert at row 0 pushes document 0 out of the last row.
    results.add(100, 0, 0, 0, 2, 0);
    EXPECT_EQ(results.count, 100);
    EXPECT_EQ(results.table[SearchResults::Document][0], 100);
    EXPECT_EQ(results.table[SearchResults::Document][99], 1);

    const auto before = results.table;
    // Rating 1 is below the last row and the table is full, so nothing changes.
    results.add(101, 0, 0, 0, 1, 0);
    EXPECT_EQ(results.table, before);
    EXPECT_EQ(results.count, 100);
}

TEST(SearchResults, DeleteAndInsertMoveAllColumns) {
    SearchResults results;
    // Window 0: rising offsets in different documents are never near. The ratings are 9, 8 and 7,
    // which keeps documents 1, 2 and 3 in that order.
    results.init(0);
    for (qint32 d = 1; d <= 3; ++d) results.add(d, d * 10, d, 0, 10 - d, 0);
    // Column 8 is set by hand because add() never fills it. This checks that removeRow moves every
    // column.
    results.table[SearchResults::DistinctDesired][2] = 5;
    results.removeRow(1);
    ASSERT_EQ(results.count, 2);
    EXPECT_EQ(row(results, 1), std::vector<qint32>({3, 30, 3, 7, 0, 7, 0, 0, 5, 0}));
    // The real insertRow clears the opened slot to zeros.
    results.insertRow(1);
    ASSERT_EQ(results.count, 3);
    EXPECT_EQ(row(results, 1), std::vector<qint32>(10, 0));
    EXPECT_EQ(row(results, 2), std::vector<qint32>({3, 30, 3, 7, 0, 7, 0, 0, 5, 0}));

    const auto before = results.table;
    // Inserting at count is allowed, so 4 is the first bad insert position here, where 3 is the
    // first bad removal.
    for (qint32 bad : {-1, 3, 100}) results.removeRow(bad);
    for (qint32 bad : {-1, 4, 100}) results.insertRow(bad);
    EXPECT_EQ(results.count, 3);
    EXPECT_EQ(results.table, before);
}

// Many thousands of random offers with frequent ties and near windows, each
// compared with the literal table.
TEST(SearchResults, AgreesWithTheLiteralTable) {
    // A fixed seed makes any failure happen again on the same round and offer.
    std::mt19937 random(1103);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
    const qint32 distances[] = {0, 1, 40, 200, 1000};
    int fullRounds = 0;
    for (int round = 0; round < 60; ++round) {
        SearchResults results;
        LiteralTable literal;
        // The window cycles through 0, 1, 40, 200 and 1000. Every third round also counts required
        // hits.
        const qint32 distance = distances[round % 5];
        results.init(distance);
        literal.minDistance = distance;
        results.addRequire = literal.addRequire = round % 3 == 0;

        const int documents = pick(1, 12);
        const int maxRating = pick(2, 12);
        qint32 document = 0, offset = 0;
        for (int offer = 0; offer < 3000; ++offer) {
            // About one offer in 61 moves to another document and starts its offsets over from 0.
            if (pick(0, 60) == 0) {
                document = pick(0, documents - 1);
                offset = 0;
            }
            offset += pick(0, 120);
            // About one offer in 41 jumps anywhere, often backwards, which exercises negative
            // differences in near.
            if (pick(0, 40) == 0) offset = pick(0, 20000);  // out of order
            // u can cancel s, so many offers rate zero or below. A small maxRating makes ties
            // common.
            const qint32 r = pick(0, 4), s = pick(0, maxRating), u = pick(0, 3);
            results.add(document, offset, offer, r, s, u);
            literal.add(document, offset, offer, r, s, u);

            ASSERT_EQ(results.count, literal.count) << round << " " << offer;
            for (qint32 row = 0; row < literal.count; ++row)
                for (int col = 0; col < 10; ++col)
                    ASSERT_EQ(results.table[col][row], literal.t[col][row]) << round << " " << offer;
        }
        // Counts the rounds that ended with a full table, so the drop-last-row path is known to
        // have run.
        fullRounds += results.count == results.capacity;
    }
    EXPECT_GT(fullRounds, 10);  // the full table was exercised too
}
