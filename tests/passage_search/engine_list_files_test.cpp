/*
 * Checks the helpers that add the list and query extensions to file names, and the query file's
 * encoding, parsing and line-length check. The encoder writes a UTF-8 byte-order mark, then one
 * "Kind\tentry\r\n" line for each trimmed, non-empty entry, in the order Require, Desire,
 * Undesire, Exclude. The parser reads kinds back only in their exact case and keeps file order.
 * The length check counts characters per line, not bytes.
 */
#include "common/documents/file_list.h"
#include "passage_search/engine/query_file.h"

#include <gtest/gtest.h>

using namespace marlowick;

// An extension is added unless the name already ends in it, whatever its case. Another extension
// does not count: "/d/a.Find" gains ".filelist" but keeps its own ".find".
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
    // Entries are cut at CR LF and trimmed of blanks and tabs, and the empty entry between them is
    // dropped. The two empty middle lists write no lines at all.
    const QByteArray bytes = encodeQueryFile(QStringLiteral("  кот \r\n\r\n\tпёс\r\n"), QString(), QString(),
                                             QStringLiteral("мышь"));
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") +
                                QString("Require\tкот\r\nRequire\tпёс\r\nExclude\tмышь\r\n").toUtf8();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(encodeQueryFile({}, {}, {}, {}), QByteArray("\xEF\xBB\xBF"));
    // A lone LF or a lone CR also ends an entry, and every written line ends in CR LF.
    EXPECT_EQ(encodeQueryFile("a", "b\nc", "d\re", "f"),
              QByteArray("\xEF\xBB\xBFRequire\ta\r\nDesire\tb\r\nDesire\tc\r\nUndesire\td\r\n"
                         "Undesire\te\r\nExclude\tf\r\n"));
}

TEST(QueryFile, ReadsKindsExactlyAndInFileOrder) {
    // Traced: "Desire" with no tab gives an empty desire entry, "desire" and "Other" are skipped,
    // the text after a second tab ("y") is dropped, and a bare LF or CR ends a line.
    const QueryLists lists = parseQueryFile(
        "\xEF\xBB\xBF"
        "Desire\tb\r\nRequire\ta\r\nDesire\r\ndesire\tskipped\r\n\r\nExclude\tx\ty\nUndesire\tu\rOther\tz");
    EXPECT_EQ(lists.require, QStringList{"a"});
    EXPECT_EQ(lists.desire, (QStringList{"b", ""}));
    EXPECT_EQ(lists.undesire, QStringList{"u"});
    EXPECT_EQ(lists.exclude, QStringList{"x"});
    EXPECT_EQ(parseQueryFile(""), QueryLists{});
}

// Lines are measured in characters, whatever bytes UTF-8 spends on them, and
// each line break starts the count again.
TEST(QueryFile, LinesFitUpToTheirLengthInCharacters) {
    // Builds a line of `times` copies of one piece, so a case can sit exactly at the bound or one
    // past it.
    const auto repeat = [](const char *text, int times) {
        QByteArray out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    const int bound = kMaxQueryLineLength;
    struct Case { const char *what; QByteArray bytes; bool fits; };
    const Case cases[] = {
        {"empty", "", true},
        {"Latin line at the bound", repeat("a", bound), true},
        {"Latin line one past", repeat("a", bound + 1), false},
        {"Cyrillic line at the bound (two bytes each)", repeat("ж", bound), true},
        {"Cyrillic line one past", repeat("ж", bound + 1), false},
        {"two bound-long lines broken by CR LF", repeat("ж", bound) + "\r\n" + repeat("a", bound), true},
        {"broken by CR alone", repeat("a", bound) + "\r" + repeat("a", bound), true},
        {"broken by LF alone", repeat("a", bound) + "\n" + repeat("a", bound), true},
        {"a kind, a TAB and a long entry", "Require\t" + repeat("a", bound), false},
        {"one long line after short ones", "Require\tкот\r\nDesire\t" + repeat("a", bound + 10), false},
    };
    for (const Case &c : cases) EXPECT_EQ(queryLinesFit(c.bytes), c.fits) << c.what;
}
