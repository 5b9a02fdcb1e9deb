#include "common/documents/file_list.h"
#include "passage_search/engine/query_file.h"

#include <gtest/gtest.h>

using namespace marlowick;

TEST(ListFiles, ExtensionsAreAddedUnlessPresentInAnyCase) {
    struct Case { const char *name; const char *list; const char *query; };
    const Case cases[] = {
        {"/d/список", "/d/список.filelist", "/d/список.find"},
        {"/d/a.FILELIST", "/d/a.FILELIST", "/d/a.FILELIST.find"},
        {"/d/a.Find", "/d/a.Find.filelist", "/d/a.Find"},
        {"/d/a.txt", "/d/a.txt.filelist", "/d/a.txt.find"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(common::withFileListExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.list));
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
