// The text a reader expects from markup: what is not text (style, script,
// comments) is dropped, cells and tabs separate words, and RTF is read as
// the document's text, not its control words.
#include "common/convert_x.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/file_fixture.h"
#include "tests/support/zip_fixture.h"

namespace {

using common::ConvertX;

struct Case {
    const char *name;    // the document's file name, whose extension picks the way
    const char *member;  // the zip member, or nullptr for a plain file
    const char *markup;
    const char *text;
};

const Case kCases[] = {
    // HTML: style, script and comments hold no text, in any letter case.
    {"page.html", nullptr,
     "<html><head><title>Заголовок</title><style>p { color: red; } td > b {}</style>"
     "<script type=\"text/javascript\">if (a < b && c > d) { x = \"<p>нет</p>\"; }</script></head>"
     "<body><!-- комментарий > с угловой скобкой --><p>Текст</p>"
     "<SCRIPT>var y = 1;</SCRIPT><Style>.z{}</Style><p>Конец</p></body></html>",
     "Заголовок\r\nТекст\r\nКонец\r\n"},
    {"unclosed.htm", nullptr, "<p>До</p><script>никогда не кончается", "До\r\n"},
    {"comment.htm", nullptr, "а<!-- не текст -->б<!-- без конца", "аб\r\n"},
    // HTML table cells are separated by a blank, rows by a line end.
    {"table.html", nullptr,
     "<table><tr><td>Анна</td><td>Москва</td></tr><tr><th>Борис</th><td>Тверь</td></tr></table>",
     "Анна Москва\r\nБорис Тверь\r\n"},
    // DOCX tabs give a blank, a no-break hyphen a "-".
    {"tabs.docx", "word/document.xml",
     "<w:document><w:body><w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
     "<w:r><w:t>слово</w:t><w:tab/><w:t>слово2</w:t></w:r></w:p>"
     "<w:p><w:r><w:t>серо</w:t><w:noBreakHyphen/><w:t>буро</w:t></w:r></w:p></w:body></w:document>",
     "слово слово2\r\nсеро-буро\r\n"},
    // ODT tabs and spaces give a blank.
    {"tabs.odt", "content.xml",
     "<office:document-content><office:body><office:text>"
     "<text:p>слово<text:tab/>слово2</text:p><text:p>один<text:s text:c=\"3\"/>два</text:p>"
     "</office:text></office:body></office:document-content>",
     "слово слово2\r\nодин два\r\n"},
    // FB2: an opening body, section, title, subtitle, epigraph, poem or
    // stanza ends the line before it.
    {"book.fb2", nullptr,
     "<FictionBook><description><title-info><book-title>Книга</book-title></title-info></description>"
     "<body><section><title><p>Глава 1</p></title><epigraph>Эпиграф</epigraph>"
     "<poem><stanza><v>Строка</v></stanza></poem><subtitle>Подзаголовок</subtitle></section></body>"
     "</FictionBook>",
     "Книга\r\nГлава 1\r\nЭпиграф\r\nСтрока\r\nПодзаголовок\r\n"},
    // RTF through the RTF reader, in read() as everywhere else.
    {"letter.rtf", nullptr,
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
     "\\f0\\fs24 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2, \\u1084?\\u1080?\\u1088?!\\par \\'c2\\'f2\\'ee\\'f0\\'e0\\'ff\\par}",
     "Привет, мир!\r\nВторая\r\n"},
};

TEST(MarkupText, EveryFormatGivesTheTextAReaderSees) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ConvertX conv;
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        const QByteArray markup(c.markup);
        if (c.member) test_support::writeZip(path, c.member, markup);
        else if (path.endsWith(".rtf")) test_support::writeBytes(path, markup);  // 7-bit, no mark
        else test_support::writeBytes(path, "\xEF\xBB\xBF" + markup);
        EXPECT_EQ(conv.read(path), QString::fromUtf8(c.text));
        EXPECT_EQ(conv.message(), QString());
    }
}

// convert() writes the same text that read() gives, RTF included.
TEST(MarkupText, ConvertWritesTheRtfText) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("note.rtf");
    test_support::writeBytes(source, "{\\rtf1\\ansi \\'d2\\'e5\\'ea\\'f1\\'f2\\par}");
    ConvertX conv;
    ASSERT_TRUE(conv.convert(source, dir.filePath("note.txt")));
    EXPECT_EQ(test_support::readBytes(dir.filePath("note.txt")), "\xEF\xBB\xBF" + QString::fromUtf8("Текст\r\n").toUtf8());
    EXPECT_FALSE(conv.convert(dir.filePath("missing.rtf"), dir.filePath("x.txt")));
    EXPECT_EQ(conv.errorCode(), 2);
}

}  // namespace
