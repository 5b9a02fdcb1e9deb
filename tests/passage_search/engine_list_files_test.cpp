#include "passage_search/engine/file_list.h"
#include "passage_search/engine/query_file.h"

#include <gtest/gtest.h>

using namespace marlowick;

TEST(FileList, WritesBomTabsAndCrLfWithEmptySizesKept) {
    const DocumentRows rows{{"/d/Роман.docx", ".DOCX", "1234"}, {"/d/b", "", ""}};
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + QString("/d/Роман.docx").toUtf8() +
                                "\t.DOCX\t1234\r\n/d/b\t\t\r\n";
    EXPECT_EQ(encodeFileList(rows), expected);
    EXPECT_EQ(encodeFileList({}), QByteArray("\xEF\xBB\xBF"));
}

TEST(FileList, ReadsAnyLineBreakWithOrWithoutBom) {
    const DocumentRows expected{{"/a.txt", ".TXT", "5"}, {"/b", "", ""}};
    const QByteArray variants[] = {
        "\xEF\xBB\xBF/a.txt\t.TXT\t5\r\n/b\t\t\r\n",
        "/a.txt\t.TXT\t5\n/b\t\t\n",
        "/a.txt\t.TXT\t5\r/b\t\t",
        "/a.txt\t.TXT\t5\r\n/b",
    };
    for (const QByteArray &bytes : variants) EXPECT_EQ(parseFileList(bytes), expected) << bytes.constData();
}

TEST(FileList, KeepsEmptyLinesAndDropsTextAfterAThirdTab) {
    const DocumentRows rows = parseFileList("/a\t.X\t1\textra\r\n\r\n/b\t.Y\r\n");
    const DocumentRows expected{{"/a", ".X", "1"}, {"", "", ""}, {"/b", ".Y", ""}};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(parseFileList("\xEF\xBB\xBF").isEmpty());
    EXPECT_TRUE(parseFileList("").isEmpty());
}

TEST(FileList, RoundTrip) {
    const DocumentRows rows{{"/x y/«ё».txt", ".TXT", "0"}, {"/z", "", ""}};
    EXPECT_EQ(parseFileList(encodeFileList(rows)), rows);
}

TEST(ListFiles, ExtensionsAreAddedUnlessPresentInAnyCase) {
    struct Case { const char *name; const char *list; const char *query; };
    const Case cases[] = {
        {"/d/список", "/d/список.filelist", "/d/список.find"},
        {"/d/a.FILELIST", "/d/a.FILELIST", "/d/a.FILELIST.find"},
        {"/d/a.Find", "/d/a.Find.filelist", "/d/a.Find"},
        {"/d/a.txt", "/d/a.txt.filelist", "/d/a.txt.find"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(withFileListExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.list));
        EXPECT_EQ(withQueryExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.query));
    }
}

TEST(QueryFile, WritesTheFourListsTrimmedWithoutEmptyEntries) {
    const QByteArray bytes = encodeQueryFile(QStringLiteral("  кот \r\n\r\n\tпёс\r\n"), QString(), QString(),
                                             QStringLiteral("мышь"));
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                QString("Require\tкот\r\nRequire\tпёс\r\nExclude\tмышь\r\n").toUtf8();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(encodeQueryFile({}, {}, {}, {}), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(encodeQueryFile("a", "b\nc", "d\re", "f"),
              QByteArray("\xEF\xBB\xBFRequire\ta\r\nDesire\tb\r\nDesire\tc\r\nUndesire\td\r\n"
                         "Undesire\te\r\nExclude\tf\r\n"));
}

TEST(QueryFile, ReadsKindsExactlyAndInFileOrder) {
    const QueryLists lists = parseQueryFile(
        "\xEF\xBB\xBF"
        "Desire\tb\r\nRequire\ta\r\nDesire\r\ndesire\tskipped\r\n\r\nExclude\tx\ty\nUndesire\tu\rOther\tz");
    EXPECT_EQ(lists.require, QStringList{"a"});
    EXPECT_EQ(lists.desire, (QStringList{"b", ""}));
    EXPECT_EQ(lists.undesire, QStringList{"u"});
    EXPECT_EQ(lists.exclude, QStringList{"x"});
    EXPECT_EQ(parseQueryFile(""), QueryLists{});
}
