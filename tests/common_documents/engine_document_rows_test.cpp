/*
 * Checks the pure helpers over document rows: how a path yields its upper-cased extension as the
 * type, which paths may be stored, how new rows are built, and how rows are removed by range,
 * sorted by size, type or name, reversed and summed. Each test builds rows from literal paths and
 * then compares only the paths, the sizes or whole rows. The two small helpers below turn one
 * column into a list so the comparisons stay readable.
 */
#include "common/documents/document_rows.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// Collects the path column in row order, so an ordering check compares one list instead of whole
// rows.
QStringList paths(const DocumentRows &rows) {
    QStringList out;
    for (const DocumentRow &r : rows) out.append(r.path);
    return out;
}

// Collects the size column the same way; sizes are strings, so a size not yet filled shows up as
// an empty entry.
QStringList sizes(const DocumentRows &rows) {
    QStringList out;
    for (const DocumentRow &r : rows) out.append(r.size);
    return out;
}

}  // namespace

TEST(DocumentRows, TypeIsTheUpperCasedExtensionOfTheFileName) {
    struct Case { const char *path; const char *type; };
    // The type comes from the last dot of the final path component only. A dot in a folder name
    // gives no type, a double extension keeps only its last part, a leading dot counts as an
    // extension, and a trailing dot yields just the dot.
    const Case cases[] = {
        {"/книги/Роман.docx", ".DOCX"},
        {"/a/b.TxT", ".TXT"},
        {"/a/README", ""},
        {"/a/b.dir/README", ""},
        {"/a/archive.tar.gz", ".GZ"},
        {"/a/.hidden", ".HIDDEN"},
        {"/a/trailing.", "."},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(documentType(QString::fromUtf8(c.path)), QString::fromUtf8(c.type)) << c.path;
}

TEST(DocumentRows, PathsWithTabOrLineBreaksCannotBeStored) {
    // Tab, CR and LF are the field and line separators of the list file tested below, so a path
    // containing one is refused; a space is accepted.
    EXPECT_TRUE(isStorablePath(QStringLiteral("/a b/c.txt")));
    EXPECT_FALSE(isStorablePath(QStringLiteral("/a\tb.txt")));
    EXPECT_FALSE(isStorablePath(QStringLiteral("/a\rb.txt")));
    EXPECT_FALSE(isStorablePath(QStringLiteral("/a\nb.txt")));
}

TEST(DocumentRows, NewRowsCarryTypeAndEmptySize) {
    // A path without an extension gets an empty type, and every new row starts with an empty size.
    const DocumentRows rows = rowsForPaths({QStringLiteral("/d/a.txt"), QStringLiteral("/d/b")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (DocumentRow{QStringLiteral("/d/a.txt"), QStringLiteral(".TXT"), QString()}));
    EXPECT_EQ(rows[1], (DocumentRow{QStringLiteral("/d/b"), QString(), QString()}));
}

TEST(DocumentRows, RemovingAMiddleRangeKeepsTheOtherRowsInOrder) {
    DocumentRows rows = rowsForPaths({"1", "2", "3", "4", "5"});
    // The two numbers are the first and last index, both included: (1, 2) drops "2" and "3", and
    // (0, 2) then drops all three remaining rows.
    removeRows(rows, 1, 2);
    EXPECT_EQ(paths(rows), (QStringList{"1", "4", "5"}));
    removeRows(rows, 0, 2);
    EXPECT_TRUE(rows.isEmpty());
    DocumentRows same = rowsForPaths({"1"});
    removeRows(same, 3, 4);  // out of range: nothing
    EXPECT_EQ(same.size(), 1);
}

TEST(DocumentRows, SortBySizeIsNumericWithEmptySizesFirstAndNoBlanksLeft) {
    DocumentRows rows{{"/c", ".X", "100"}, {"/a", ".X", "9"}, {"/b", ".X", ""}, {"/d", ".X", "10"}};
    // Sizes compare as numbers, so 9 sorts before 10 and 100, where a text compare would put "10"
    // first; an empty size sorts before every number. The checks below show that no spaces are
    // left in any size and that whole rows move together.
    sortRows(rows, DocumentSort::Size);
    EXPECT_EQ(sizes(rows), (QStringList{"", "9", "10", "100"}));
    EXPECT_EQ(paths(rows), (QStringList{"/b", "/a", "/d", "/c"}));
    for (const DocumentRow &r : rows) EXPECT_FALSE(r.size.contains(u' '));
    EXPECT_EQ(rows[1].type, QStringLiteral(".X"));
}

TEST(DocumentRows, SortBySizeKeepsASizeWiderThanTheKey) {
    DocumentRows rows{{"/a", "", "12345678901234"}, {"/b", "", "5"}};
    // A 14-digit size still sorts after 5 and comes back unchanged, not cut short.
    sortRows(rows, DocumentSort::Size);
    EXPECT_EQ(sizes(rows), (QStringList{"5", "12345678901234"}));
}

TEST(DocumentRows, SortByTypeKeepsPathOrderWithinAType) {
    DocumentRows rows{{"/z.txt", ".TXT", "1"}, {"/b.doc", ".DOC", "2"}, {"/a.txt", ".TXT", "3"},
                      {"/c", "", "4"}};
    sortRows(rows, DocumentSort::Type);
    EXPECT_EQ(paths(rows), (QStringList{"/c", "/b.doc", "/a.txt", "/z.txt"}));
    EXPECT_EQ(sizes(rows), (QStringList{"4", "2", "3", "1"}));
}

TEST(DocumentRows, SortByNameIsOrdinal) {
    DocumentRows rows{{"/б", "", ""}, {"/a", "", ""}, {"/B", "", ""}, {"/а", "", ""}};
    sortRows(rows, DocumentSort::Name);
    // Ordinal means by code point: Latin capital B (U+0042) comes before Latin a (U+0061), and
    // both come before the Cyrillic letters, whose code points are higher.
    EXPECT_EQ(paths(rows), (QStringList{"/B", "/a", "/а", "/б"}));
}

TEST(DocumentRows, ReverseTwiceRestoresTheOrder) {
    const DocumentRows original = rowsForPaths({"/1", "/2", "/3"});
    DocumentRows rows = original;
    reverseRows(rows);
    EXPECT_EQ(paths(rows), (QStringList{"/3", "/2", "/1"}));
    reverseRows(rows);
    // Comparing whole rows shows that reversing changes nothing but the order.
    EXPECT_EQ(rows, original);
}

TEST(DocumentRows, TotalSizeIs64BitAndSkipsNonNumbers) {
    const DocumentRows rows{{"/a", "", "3000000000"}, {"/b", "", "x"}, {"/c", "", ""},
                            {"/d", "", "5"}, {"/e", "", "7"}};
    // Both bounds are included: rows 0 to 4 sum to 3000000000 + 5 + 7 = 3000000012. The "x" and
    // the empty size are skipped, and the total is too large for 32 bits.
    EXPECT_EQ(totalSize(rows, 0, 4), 3000000012LL);
    EXPECT_EQ(totalSize(rows, 3, 4), 12);
    // An empty list gives 0 even when the last index is out of range.
    EXPECT_EQ(totalSize({}, 0, 5), 0);
    const DocumentRows huge{{"/a", "", "9223372036854775807"}, {"/b", "", "9223372036854775807"}};
    // Two maximum values would overflow; the sum stops at the largest qint64 instead of wrapping
    // around.
    EXPECT_EQ(totalSize(huge, 0, 1), std::numeric_limits<qint64>::max());
}
