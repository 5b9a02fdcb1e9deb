// The story's HTML page: head, body conversion, preview anchor, the body of a
// story that is a page itself, file bytes and file names.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include "common/strings.h"

#include "illustration/engine/html_page.h"
#include "illustration/engine/picture_tags.h"
#include "illustration/engine/settings.h"
#include "tests/support/file_fixture.h"

using namespace brindleton;

namespace {

// Converts to std::string so that gtest prints the text itself when a comparison fails; b does the
// same for raw bytes.
std::string s(const QString &text) { return text.toStdString(); }
std::string b(const QByteArray &bytes) { return bytes.toStdString(); }

// The stored form of a picture tag with an upper-case ACTOR; body conversion turns "<ACTOR " into
// "<img class='im' " and keeps the attributes as written.
const QString kAnn = QStringLiteral("<ACTOR src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>");

// The head that PageStyle{} gives an export page: 50px radius, 100px pictures, 4 columns 300px
// wide with 40px gaps, Tahoma 8pt black, all with CRLF breaks. It ends by opening the body and the
// column div, so the converted story follows at once and the caller appends
// "</div></body></html>".
const QString kExportHead = QStringLiteral(
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset='utf-8'>\r\n<style>\r\n"
    ".im { border-radius: 50px; width: 100px; }\r\n"
    ".col { column-count: 4; column-gap: 40px; column-width: 300px; }\r\n"
    ".txt { font-family: 'Tahoma'; font-size: 8pt; color: rgb(0,0,0); }\r\n"
    "</style>\r\n</head>\r\n<body>\r\n<div class='col'>\r\n");

// A preview head differs from the export head only in this script, which stands in place of
// "</head>\r\n" and moves the page to the CurrentPosition anchor after a 1 ms timeout.
const QString kScript = QStringLiteral(
    "<script>setTimeout('document.location.href=\"#CurrentPosition\"',1);</script></head>\r\n");

}  // namespace

// The whole file is the UTF-8 mark, the head, the converted body and the closing tags. The body
// "kAnn\r\nHi\r\n" becomes the img tag, "\r\n<br>Hi" and a final "\r\n<br>". The "\r\n" after
// "</html>" is the final break that pageFileBytes adds.
TEST(HtmlPage, ExportFileIsExactWithTheDefaultStyle) {
    QTemporaryDir dir;
    const QString file = dir.filePath("story.html");
    const ExportResult r = exportStory(file, kAnn + "\r\nHi\r\n", PageStyle{}, QString(), false);
    ASSERT_TRUE(r.pageWritten);
    EXPECT_TRUE(r.message.isEmpty());
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF")
        + (kExportHead
           + "<img class='im' src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>\r\n<br>Hi\r\n<br>"
             "</div></body></html>\r\n")
              .toUtf8();
    EXPECT_EQ(b(test_support::readBytes(file)), b(expected));
}

// Style values go into the CSS unchecked: "abc" becomes "abcpx". With roundCorners off, the
// border-radius declaration is left out and its two spaces remain. An export head never carries
// the script.
TEST(HtmlPage, HeadCarriesTheSettingsAsWritten) {
    PageStyle style;
    style.roundCorners = false;
    style.pictureWidth = "abc";
    style.columnCount = "1";
    style.columnWidth = "250";
    style.columnGap = "7";
    style.fontFamily = QString::fromUtf8("PT Serif");
    style.fontPoints = 12;
    style.textColor = QColor(200, 16, 3);
    const QString head = pageHead(style, PageKind::Export);
    EXPECT_NE(head.indexOf(".im {  width: abcpx; }\r\n"), -1) << s(head);
    EXPECT_NE(head.indexOf(".col { column-count: 1; column-gap: 7px; column-width: 250px; }\r\n"), -1);
    EXPECT_NE(head.indexOf(".txt { font-family: 'PT Serif'; font-size: 12pt; color: rgb(200,16,3); }\r\n"), -1);
    EXPECT_EQ(head.indexOf("<script>"), -1);

    const QString preview = pageHead(PageStyle{}, PageKind::Preview);
    EXPECT_EQ(s(preview), s(QString(kExportHead).replace("</head>\r\n", kScript)));
}

// Default settings and a default PageFont reproduce the default head exactly. Column index 0 gives
// a column count of "1". The test checks only the corner flag, not the cornerRadius value.
TEST(HtmlPage, StyleComesFromTheSettingsAndThePageFont) {
    BrindletonSettings settings;
    PageFont font;
    const PageStyle defaults = pageStyleFrom(settings, font);
    EXPECT_EQ(s(pageHead(defaults, PageKind::Export)), s(kExportHead));

    settings.columnsIndex = 0;
    settings.roundCorners = false;
    settings.cornerRadius = "12";
    font.family = "Arial";
    font.points = 10;
    font.color = QColor(1, 2, 3);
    const PageStyle style = pageStyleFrom(settings, font);
    EXPECT_EQ(s(style.columnCount), "1");
    EXPECT_FALSE(style.roundCorners);
    EXPECT_EQ(s(style.fontFamily), "Arial");
    EXPECT_EQ(style.fontPoints, 10);
    EXPECT_EQ(style.textColor, QColor(1, 2, 3));
}

// Three CRLFs first become "\r\n<br>" three times. The first pair then collapses into "\r\n<p
// class='txt'>", which leaves "\r\n<br>b". Lower-case tags, entities and bare LFs are left
// untouched.
TEST(HtmlPage, BodyConversion) {
    const struct {
        QString text, body;
    } cases[] = {
        {"a\r\n\r\n\r\nb", "a\r\n<p class='txt'>\r\n<br>b"},
        {"a\r\n\r\nb\r\n", "a\r\n<p class='txt'>b\r\n<br>"},
        {"<actor src='x'>\r\n", "<actor src='x'>\r\n<br>"},
        {kAnn, "<img class='im' src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>"},
        {"<b>&amp; \"q\"</b>", "<b>&amp; \"q\"</b>"},
        {"", ""},
        {"a\nb", "a\nb"},
    };
    for (const auto &c : cases) EXPECT_EQ(s(convertStoryBody(c.text)), s(c.body)) << s(c.text);
}

// The fixed seed makes any failure repeatable. The expected text applies the same three
// replacements in the same order, so the paragraph step sees the output of the break step.
TEST(HtmlPage, BodyConversionIsTheThreeReplacementsInTurn) {
    // Random texts built from the pieces the replacements care about.
    const QString pieces[] = {"\r\n", "\r", "\n", "<ACTOR ", "<ACTOR", "<br>", "\r\n<br>", "<", "a", " ", "<actor "};
    QRandomGenerator gen(20261214);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int count = int(gen.bounded(12));
        for (int i = 0; i < count; ++i) text += pieces[gen.bounded(int(std::size(pieces)))];
        QString expected = common::replaceAll("<ACTOR ", "<img class='im' ", text);
        expected = common::replaceAll("\r\n", "\r\n<br>", expected);
        expected = common::replaceAll("\r\n<br>\r\n<br>", "\r\n<p class='txt'>", expected);
        ASSERT_EQ(s(convertStoryBody(text)), s(expected)) << s(text);
    }
}

// Most cases move the anchor to the start of the caret's line: caret 6 in "ab\r\ncd\r\n" lands
// after "ab\r\n", at 4. On the first line it stays at the caret. With tagLength 5 and caret 2,
// "abc" gets the anchor at 0. Only CRLF counts as a line break, and an empty text gives the anchor
// alone.
TEST(HtmlPage, AnchorGoesToTheStartOfTheLine) {
    const QString anchor = QStringLiteral("<a name='CurrentPosition'>&nbsp;</a>");
    const struct {
        QString text;
        int caret, tagLength;
        QString expected;
    } cases[] = {
        {"ab\r\ncd\r\n", 6, 0, "ab\r\n" + anchor + "cd\r\n"},
        {"ab\r\ncd\r\n", 4, 0, "ab\r\n" + anchor + "cd\r\n"},
        {"ab\r\ncd\r\n", 2, 0, "ab" + anchor + "\r\ncd\r\n"},   // first line: at the caret
        {"abc", 2, 0, "ab" + anchor + "c"},
        {"abc", 2, 5, anchor + "abc"},
        {"\nabc", 3, 0, "\nab" + anchor + "c"},   // an LF at the very start does not count
        {"", 0, 0, anchor},
    };
    for (const auto &c : cases)
        EXPECT_EQ(s(insertPreviewAnchor(c.text, c.caret, c.tagLength)), s(c.expected)) << s(c.text);
}

// With {true, true} the tag line is inserted with a blank line before and after it. Passing the
// tag's length puts the anchor just before the tag, not before the blank line.
TEST(HtmlPage, AnchorAfterAnInsertionMarksTheNewTagLine) {
    const TagInsertion r = insertTagLine("a\r\nb\r\n", 3, kAnn, {true, true});
    const QString withAnchor = insertPreviewAnchor(r.text, r.caret, int(r.storedTag.size()));
    EXPECT_EQ(s(withAnchor),
              s("a\r\n\r\n<a name='CurrentPosition'>&nbsp;</a>" + kAnn + "\r\n\r\nb\r\n"));
}

// A story file gets its preview beside it as "<text>.html", and the temporary folder argument is
// then ignored. The anchor comes before the body conversion, so the "<br>" added after "ab\r\n"
// sits in front of it.
TEST(HtmlPage, PreviewFileBesideTheText) {
    QTemporaryDir dir;
    const QString text = dir.filePath("story.txt");
    const QString file = previewFilePath(text, "/unused");
    EXPECT_EQ(s(file), s(text + ".html"));
    QString error;
    ASSERT_TRUE(writePreviewFile(file, "ab\r\ncd\r\n", 6, 0, PageStyle{}, &error)) << s(error);
    const QByteArray bytes = test_support::readBytes(file);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("</div></body></html>\r\n"));
    const QString page = QString::fromUtf8(bytes.mid(3));
    EXPECT_NE(page.indexOf("ab\r\n<br><a name='CurrentPosition'>&nbsp;</a>cd\r\n<br></div>"), -1) << s(page);
    EXPECT_NE(page.indexOf("\r\n</style>\r\n" + kScript + "<body>\r\n<div class='col'>\r\nab"), -1);
}

// Without a story path, the preview goes to the temporary folder as preview.html. With neither
// path the result is an empty path, and writing to it fails with a message.
TEST(HtmlPage, PreviewWithoutATextGoesToTheTemporaryFolder) {
    EXPECT_EQ(s(previewFilePath(QString(), "/tmp/Brindleton-1000")), "/tmp/Brindleton-1000/preview.html");
    EXPECT_EQ(s(previewFilePath(QString(), QString())), "");
    QString error;
    EXPECT_FALSE(writePreviewFile(QString(), "x", 0, 0, PageStyle{}, &error));
    EXPECT_FALSE(error.isEmpty());
}

// Only the body of an HTML story is shown, converted and wrapped in the preview head. previewPage
// returns text, so there is no final CRLF after "</html>".
TEST(HtmlPage, PreviewOfAPageShowsItsBody) {
    const QString page =
        previewPage("<html><head></head><BODY class=x>Hi\r\n</body></html>\r\n", 0, 0, PageStyle{});
    const QString head = pageHead(PageStyle{}, PageKind::Preview);
    EXPECT_EQ(s(page), s(head + "Hi\r\n<br></div></body></html>"));
}

// Tag names match in any case. An opening body tag is skipped up to its '>', even across a line
// break. With no closing tag, the rest of the text is taken. With no body tag, the text after
// "<html>" is taken. "<html" without '>' comes back whole, and anything before "<body>" is
// dropped.
TEST(HtmlPage, BodyOfAPage) {
    const struct {
        QString text, body;
    } cases[] = {
        {"<HTML><body>x</BODY></html>", "x"},
        {"<html><body\r\nid=1>a\r\nb", "a\r\nb"},
        {"<html>no body", "no body"},
        {"<html", "<html"},
        {"<p>x</p><body><i>y</i></body>", "<i>y</i>"},
    };
    for (const auto &c : cases) EXPECT_EQ(s(htmlBodyContent(c.text)), s(c.body)) << s(c.text);
}

// An HTML story is exported as its own converted markup with no head added. isHtmlStory looks for
// "<html>" anywhere, in any case.
TEST(HtmlPage, ExportOfAPageKeepsItWithoutAHead) {
    const QString text = "<html><body>Hi\r\n<ACTOR src='actors/A/a.jpg'>\r\n</body></html>";
    EXPECT_EQ(s(exportPage(text, PageStyle{})),
              s(QString("<html><body>Hi\r\n<br><img class='im' src='actors/A/a.jpg'>\r\n<br></body></html>")));
    EXPECT_TRUE(isHtmlStory("x <HtMl>"));
    EXPECT_FALSE(isHtmlStory("<htm>"));
}

// ".html" is appended unless the file name already ends in it, in any case. ".htm" and a folder
// named like an HTML file do not count.
TEST(HtmlPage, ExportFileNames) {
    const struct {
        const char *chosen, *name;
    } cases[] = {
        {"/d/story", "/d/story.html"},
        {"/d/story.htm", "/d/story.htm.html"},
        {"/d/x.HTML", "/d/x.HTML"},
        {"/d/x.html", "/d/x.html"},
        {"/d.html/story", "/d.html/story.html"},
        {"/d/story.txt", "/d/story.txt.html"},
    };
    for (const auto &c : cases) EXPECT_EQ(s(exportFileName(c.chosen)), c.name);
}

// The bytes are the UTF-8 mark, the text in UTF-8, then CRLF.
TEST(HtmlPage, FileBytesAreUtf8WithMarkAndFinalBreak) {
    EXPECT_EQ(b(pageFileBytes(QString::fromUtf8("Ёж"))), b(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Ёж").toUtf8() + "\r\n"));
}
