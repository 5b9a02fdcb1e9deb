/*
 * Checks the list file format: a UTF-8 byte order mark, then one line per row holding path, type
 * and size joined by tabs and ended by CR LF. Encoding and parsing are tested on their own and
 * then chained into a round trip.
 */
#include "common/documents/file_list.h"

#include <gtest/gtest.h>

using namespace common;

TEST(FileList, WritesBomTabsAndCrLfWithEmptySizesKept) {
    const DocumentRows rows{{"/d/Роман.docx", ".DOCX", "1234"}, {"/d/b", "", ""}};
    // The empty second row still writes both tabs, so every line carries three fields.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + QString("/d/Роман.docx").toUtf8() +
                                "\t.DOCX\t1234\r\n/d/b\t\t\r\n";
    EXPECT_EQ(encodeFileList(rows), expected);
    EXPECT_EQ(encodeFileList({}), QByteArray("\xEF\xBB\xBF"));
}

TEST(FileList, ReadsAnyLineBreakWithOrWithoutBom) {
    const DocumentRows expected{{"/a.txt", ".TXT", "5"}, {"/b", "", ""}};
    // The parser accepts CR LF, LF or a lone CR, with or without the mark, and with or without a
    // final line break. A line with fewer tabs gets empty values for the missing fields.
    const QByteArray variants[] = {
        "\xEF\xBB\xBF/a.txt\t.TXT\t5\r\n/b\t\t\r\n",
        "/a.txt\t.TXT\t5\n/b\t\t\n",
        "/a.txt\t.TXT\t5\r/b\t\t",
        "/a.txt\t.TXT\t5\r\n/b",
    };
    for (const QByteArray &bytes : variants) EXPECT_EQ(parseFileList(bytes), expected) << bytes.constData();
}

TEST(FileList, KeepsEmptyLinesAndDropsTextAfterAThirdTab) {
    // A fourth field is dropped, a blank line becomes an all-empty row instead of being skipped,
    // and the final line break adds no extra row.
    const DocumentRows rows = parseFileList("/a\t.X\t1\textra\r\n\r\n/b\t.Y\r\n");
    const DocumentRows expected{{"/a", ".X", "1"}, {"", "", ""}, {"/b", ".Y", ""}};
    EXPECT_EQ(rows, expected);
    // The mark alone, like no bytes at all, yields no rows.
    EXPECT_TRUE(parseFileList("\xEF\xBB\xBF").isEmpty());
    EXPECT_TRUE(parseFileList("").isEmpty());
}

TEST(FileList, RoundTrip) {
    const DocumentRows rows{{"/x y/«ё».txt", ".TXT", "0"}, {"/z", "", ""}};
    EXPECT_EQ(parseFileList(encodeFileList(rows)), rows);
}
