/*
 * Tests common::ConvertX, which reads documents into text with CR LF line ends and reports a
 * message() and an errorCode() for the last call. ODT, DOCX, XLSX and PPTX are built as zip
 * archives with writeZip; HTML, FB2, TXT and RTF are written as plain files; and DOC, XLS, PPT and
 * PDF go through external converters. For those, the fixture places shell scripts under
 * exe/<folder>/<name>, so a test sets their output, exit status and run time. Each test gets fresh
 * docs, exe and temp folders inside its own QTemporaryDir. The last tests run the system's real
 * tools and skip when a tool is not installed.
 */
#include "common/convert_x.h"

#include "legacy_office_fixture.h"
#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

#include "tests/support/zip_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <zip.h>

using common::ConvertX;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

using test_support::writeZip;

QByteArray readFile(const QString &path) {
    QFile f(path);
    // The marker keeps a missing file from matching an expected empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A converter stand-in: a shell script at exeDir/<folder>/<name>.
void writeStub(const QString &exeDir, const QString &folder, const QString &name,
               const QByteArray &script) {
    // ConvertX finds each converter by this layout, for example exe/catdoc/catdoc and
    // exe/xpdf/pdftotext.
    const QString path = exeDir + "/" + folder + "/" + name;
    writeBytes(path, "#!/bin/sh\n" + script);
    // Only the owner's read, write and execute bits are set; execute is what lets ConvertX run the
    // script.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
}

// Turns the UTF-8 literals of this file into QString for comparisons.
QString u8(const char *s) { return QString::fromUtf8(s); }

class ConvertXTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        docs = tmp.path() + "/docs";
        exe = tmp.path() + "/exe";
        temp = tmp.path() + "/temp";
        QDir().mkpath(docs);
        QDir().mkpath(exe);
        QDir().mkpath(temp);
        // Pointing conv at exe and temp inside tmp keeps converter lookup and scratch files inside
        // the test's own folder, which lets tests check that both folders stay empty.
        conv.setExeDir(exe);
        conv.setTempDir(temp);
    }
    QString doc(const QString &name) const { return docs + "/" + name; }
    static bool hasTool(const char *name) {
        // Looks on PATH for the real tool; the tests that use it skip when it is absent.
        return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
    }

    QTemporaryDir tmp;
    QString docs, exe, temp;
    ConvertX conv;
};

}  // namespace

// Everything from a '<' to the next '>' goes, even plain text between a lone '<' and a later '>':
// "a < b and c > d" loses "< b and c >" and keeps both blanks. An unclosed '<' drops the rest.
// Entities are left as they are.
TEST(ConvertXTags, RemoveTags) {
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"a < b and c > d", "a  d"},
        {"x>y", "xy"},
        {"plain text, no tags", "plain text, no tags"},
        {"<p>Один</p><p>Два</p>", "ОдинДва"},
        {"&amp; &lt;", "&amp; &lt;"},
        {"open <never closed", "open "},
        {"", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertX::removeTags(u8(c.in)), u8(c.out)) << c.in;
        // The free function stripTags must agree with ConvertX::removeTags on every case.
        EXPECT_EQ(common::stripTags(u8(c.in)), u8(c.out)) << c.in;
    }
}

TEST(ConvertXTags, FileType) {
    // The extension is returned with its dot and upper-cased, Cyrillic too, so format choice
    // ignores case; a name with no extension gives an empty string.
    EXPECT_EQ(ConvertX::fileType("/a/Story.Docx"), ".DOCX");
    EXPECT_EQ(ConvertX::fileType("/a/story"), "");
    EXPECT_EQ(ConvertX::fileType(u8("/a/книга.фб")), u8(".ФБ"));
}

TEST_F(ConvertXTest, OdtParagraphsEndLinesAndReferencesAreDecoded) {
    writeZip(doc("a.odt"), {{"mimetype", "application/vnd.oasis.opendocument.text"},
                            {"content.xml", "<office:text><text:p>Один</text:p>"
                                            "<text:p>Два &amp;</text:p></office:text>"}});
    // Each text:p ends with CR LF, and &amp; is decoded after the tags are removed.
    EXPECT_EQ(conv.read(doc("a.odt")), u8("Один\r\nДва &\r\n"));
    // A good read leaves the message empty and the error code 0.
    EXPECT_EQ(conv.message(), "");
    EXPECT_EQ(conv.errorCode(), 0);
}

// Each case rewrites the same m.odt before reading it. The last case shows that a newline between
// the XML declaration and the body stays as an empty first line.
TEST_F(ConvertXTest, OfficeXmlMarkup) {
    struct Case {
        const char *xml;
        const char *text;
    };
    const Case cases[] = {
        // Headings, empty paragraphs, references.
        {"<text:h>Глава</text:h><text:p/><text:p>&#1040;&#x411; &lt;&gt;&quot;&apos;</text:p>",
         "Глава\r\n\r\nАБ <>\"'\r\n"},
        // Unknown or broken references stay as they are.
        {"<text:p>&nbsp;&unknown; &#0; &#xZZ; a & b &#</text:p>",
         "&nbsp;&unknown; &#0; &#xZZ; a & b &#\r\n"},
        // A table: each cell's paragraph ends a line, the cell adds none.
        {"<table:table-row><table:table-cell><text:p>A1</text:p></table:table-cell>"
         "<table:table-cell/><table:table-cell><text:p>B1</text:p></table:table-cell>"
         "</table:table-row>",
         "A1\r\nB1\r\n"},
        // A line break inside a paragraph.
        {"<text:p>Строка<text:line-break/>ещё</text:p>", "Строка\r\nещё\r\n"},
        // An XML declaration on its own line keeps that line.
        {"<?xml version=\"1.0\"?>\n<office:text><text:p>x</text:p></office:text>", "\r\nx\r\n"},
    };
    for (const Case &c : cases) {
        writeZip(doc("m.odt"), {{"content.xml", c.xml}});
        EXPECT_EQ(conv.read(doc("m.odt")), u8(c.text)) << c.xml;
    }
}

// Runs within one paragraph join with no separator, so the preserved leading blank of " абзац" is
// what separates the words. w:br and each table cell's paragraph end lines, and the byte order
// mark before the XML leaves no trace.
TEST_F(ConvertXTest, DocxAnyCaseOfExtension) {
    writeZip(doc("Story.Docx"),
             {{"[Content_Types].xml", "<Types/>"},
              {"word/document.xml",
               "\xEF\xBB\xBF<w:document><w:body><w:p><w:r><w:t>Первый</w:t></w:r>"
               "<w:r><w:t xml:space=\"preserve\"> абзац</w:t></w:r></w:p>"
               "<w:p><w:r><w:t>Второй</w:t><w:br/><w:t>строка</w:t></w:r></w:p>"
               "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>ячейка</w:t></w:r></w:p></w:tc>"
               "<w:tc><w:p><w:r><w:t>2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
               "</w:body></w:document>"}});
    EXPECT_EQ(conv.read(doc("Story.Docx")), u8("Первый абзац\r\nВторой\r\nстрока\r\nячейка\r\n2\r\n"));
}

// Only sharedStrings.xml is read: the sheet's value 42 does not appear. Rich-text runs of one item
// join into one line, and an empty item gives an empty line.
TEST_F(ConvertXTest, XlsxGivesSharedStrings) {
    writeZip(doc("t.xlsx"),
             {{"xl/worksheets/sheet1.xml", "<c><v>42</v></c>"},
              {"xl/sharedStrings.xml", "<sst><si><t>Имя</t></si><si><r><t>Ф</t></r><r><t>ИО</t></r></si>"
                                       "<si><t/></si></sst>"}});
    EXPECT_EQ(conv.read(doc("t.xlsx")), u8("Имя\r\nФИО\r\n\r\n"));
}

// Slides are taken in the order they stand in the archive, not by their numbers, and only members
// under ppt/slides/ count. rels, layouts and presentation.xml add nothing.
TEST_F(ConvertXTest, PptxSlidesComeInArchiveOrder) {
    writeZip(doc("s.pptx"),
             {{"ppt/presentation.xml", "<p>presentation</p>"},
              {"ppt/slides/slide2.xml", "<p:sld><a:p><a:r><a:t>Второй</a:t></a:r></a:p></p:sld>"},
              {"ppt/slides/_rels/slide2.xml.rels", "<Relationships>rels</Relationships>"},
              {"ppt/slides/slide1.xml",
               "<p:sld><a:p><a:r><a:t>Первый</a:t></a:r></a:p><a:p><a:t>ещё</a:t></a:p></p:sld>"},
              {"ppt/slideLayouts/slideLayout1.xml", "<a:p><a:t>layout</a:t></a:p>"}});
    EXPECT_EQ(conv.read(doc("s.pptx")), u8("Второй\r\nПервый\r\nещё\r\n"));
    EXPECT_EQ(conv.message(), "");
}

TEST_F(ConvertXTest, CraftedMemberNamesNeverReachTheFileSystem) {
    const QString victim = tmp.path() + "/victim.txt";
    writeBytes(victim, "keep me");
    writeZip(doc("evil.pptx"), {{"ppt/slides/slide/../../victim.txt", "<a:p><a:t>inside</a:t></a:p>"},
                                {"ppt/slides/slide/../../../victim.txt", "<a:p><a:t>deeper</a:t></a:p>"}});
    // Both members still count as slides by their ppt/slides/ prefix, and their text is returned.
    EXPECT_EQ(conv.read(doc("evil.pptx")), "inside\r\ndeeper\r\n");
    EXPECT_EQ(readFile(victim), "keep me");
    // The victim file is unchanged and temp and exe stay empty, so the members are read in memory
    // and never written out under their names.
    EXPECT_TRUE(QDir(temp).isEmpty());
    EXPECT_TRUE(QDir(exe).isEmpty());
}

// One converter object runs every case in turn, so each read must reset the message left by the
// one before.
TEST_F(ConvertXTest, ZipFailures) {
    // Missing archive: the message, an empty text, the error code untouched.
    EXPECT_EQ(conv.read(doc("none.docx")), "");
    EXPECT_EQ(conv.message(), u8("Архив не найден!"));
    // Archive failures set only the message; the error code stays 0, unlike a missing text file,
    // which gives 2.
    EXPECT_EQ(conv.errorCode(), 0);

    writeBytes(doc("notzip.docx"), "this is not a zip");
    EXPECT_EQ(conv.read(doc("notzip.docx")), "");
    // A file that is not a zip counts as a conversion error, while a zip without the needed member
    // counts as file not found.
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));

    writeZip(doc("nomember.odt"), {{"styles.xml", "<x/>"}});
    EXPECT_EQ(conv.read(doc("nomember.odt")), "");
    EXPECT_EQ(conv.message(), u8("Файл не найден!"));

    writeZip(doc("empty.pptx"), {{"ppt/presentation.xml", "<x/>"}});
    EXPECT_EQ(conv.read(doc("empty.pptx")), "");
    // A PPTX with no slides is empty text, not an error.
    EXPECT_EQ(conv.message(), "");

    QDir().mkpath(doc("folder.odt"));
    EXPECT_EQ(conv.read(doc("folder.odt")), "");
    // A folder is not an archive, even with an .odt name.
    EXPECT_EQ(conv.message(), u8("Архив не найден!"));

    // The next document converts normally.
    writeZip(doc("ok.odt"), {{"content.xml", "<text:p>ok</text:p>"}});
    EXPECT_EQ(conv.read(doc("ok.odt")), "ok\r\n");
    EXPECT_EQ(conv.message(), "");
}

// Block tags (p, br, li, tr, headings, div, pre, hr, dt, dd) end lines, td cells are joined by a
// blank, and inline tags leave their text glued. Entities are decoded after tags are removed, so
// "&lt;b&gt;" stays text. &nbsp; and &shy; become the characters U+00A0 and U+00AD, not blanks,
// and title text is kept.
TEST_F(ConvertXTest, HtmlBlocksEndLinesAndEntitiesAreDecoded) {
    struct Case {
        const char *html;
        const char *text;
    };
    const Case cases[] = {
        {"a < b and c > d", "a  d\r\n"},
        {"<html><head><TITLE>Заголовок</TITLE></head><body><p>Один<p>Два</body></html>",
         "Заголовок\r\nОдин\r\nДва\r\n"},
        {"<p>Один</p>\n<p>Два</p>\n", "Один\r\nДва\r\n"},
        {"a<br>b<br/><br />c", "a\r\nb\r\n\r\nc\r\n"},
        {"<ul><li>x</li><li>y</li></ul><table><tr><td>1</td><td>2</td></tr></table>",
         "x\r\ny\r\n1 2\r\n"},
        {"<h1>H</h1><div>d</div><blockquote>q</blockquote><pre>p</pre><hr><dl><dt>t</dt><dd>d</dd></dl>",
         "H\r\nd\r\nq\r\np\r\nt\r\nd\r\n"},
        {"&laquo;Ёлка&raquo;&nbsp;&mdash; &bdquo;x&ldquo; &hellip;&shy;&copy;&amp;&#1071;&#x44F;",
         "«Ёлка»\xC2\xA0— „x“ …\xC2\xAD©&Яя\r\n"},
        {"&lt;b&gt; stays text", "<b> stays text\r\n"},
        {"<span>in</span><b>line</b> tags glue", "inline tags glue\r\n"},
        // What scripts and styles hold is not text.
        {"<style>p{}</style><script>var a=1;</script>x", "x\r\n"},
    };
    for (const Case &c : cases) {
        writeBytes(doc("page.html"), QByteArray(c.html));
        EXPECT_EQ(conv.read(doc("page.html")), u8(c.text)) << c.html;
    }
    writeBytes(doc("page.HTM"), "<p>x</p>");
    // An upper-case .HTM is read as HTML too.
    EXPECT_EQ(conv.read(doc("page.HTM")), "x\r\n");
}

// Each FB2 block (p, v, text-author, subtitle, empty-line) ends a line, even when they all sit on
// one source line; &#160; becomes U+00A0.
TEST_F(ConvertXTest, Fb2ParagraphsOnOneLineAreSeparated) {
    writeBytes(doc("book.fb2"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><FictionBook><body><section><title><p>Глава 1</p>"
              "</title><epigraph><p>Эпиграф</p><text-author>Автор</text-author></epigraph>"
              "<p>Один&#160;раз</p><empty-line/><p>Два &amp; три</p><poem><stanza><v>Строка</v>"
              "<v>вторая</v></stanza></poem><subtitle>*</subtitle></section></body></FictionBook>");
    EXPECT_EQ(conv.read(doc("book.fb2")),
              u8("Глава 1\r\nЭпиграф\r\nАвтор\r\nОдин\xC2\xA0раз\r\n\r\nДва & три\r\nСтрока\r\n"
                 "вторая\r\n*\r\n"));
    // Embedded pictures are text between tags like any other.
    writeBytes(doc("pic.fb2"), "<FictionBook><body><p>x</p></body><binary id=\"a\">QUJD</binary></FictionBook>");
    EXPECT_EQ(conv.read(doc("pic.fb2")), "x\r\nQUJD\r\n");
}

TEST_F(ConvertXTest, TextFilesInAnyEncoding) {
    const QString russian = u8("Привет, мир! Это проверка чтения текста в однобайтовой кодировке.");
    // CP1251 with no byte order mark is still read correctly. LF becomes CR LF, and a last line
    // without an end gets one.
    writeBytes(doc("cp1251.txt"), platform::toCp1251(russian) + "\n" + platform::toCp1251(u8("Вторая строка")));
    EXPECT_EQ(conv.read(doc("cp1251.txt")), russian + u8("\r\nВторая строка\r\n"));
    // The file has no extension, so its byte order mark is what marks it as UTF-8; the mark itself
    // is dropped.
    writeBytes(doc("utf8"), "\xEF\xBB\xBFстрока\r\n");
    EXPECT_EQ(conv.read(doc("utf8")), u8("строка\r\n"));
    // RTF is read through the RTF reader, control words dropped.
    writeBytes(doc("Story.rtf"), "{\\rtf1 text\\par}");
    EXPECT_EQ(conv.read(doc("Story.rtf")), "text\r\n");
}

TEST_F(ConvertXTest, MissingTextFile) {
    EXPECT_EQ(conv.read("/x/none.txt"), "");
    EXPECT_EQ(conv.message(), u8("Файл не найден!"));
    // Unlike archive failures, a missing text or HTML file sets error code 2.
    EXPECT_EQ(conv.errorCode(), 2);
    EXPECT_EQ(conv.read(doc("none.html")), "");
    EXPECT_EQ(conv.errorCode(), 2);
    // A successful read clears both.
    writeBytes(doc("a.txt"), "a");
    EXPECT_EQ(conv.read(doc("a.txt")), "a\r\n");
    EXPECT_EQ(conv.message(), "");
    EXPECT_EQ(conv.errorCode(), 0);
}

TEST_F(ConvertXTest, ReadRtf) {
    writeBytes(doc("s.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8\\par \\u1074?\\'e2}");
    EXPECT_EQ(conv.readRtf(doc("s.rtf")), u8("При\r\nвв\r\n"));
    EXPECT_EQ(conv.message(), "");
    EXPECT_EQ(conv.readRtf(doc("none.rtf")), "");
    // readRtf reports a missing file through the same message as read, with no text.
    EXPECT_EQ(conv.message(), u8("Файл не найден!"));
}

// Converter output goes through the same cleanup as other text: tags removed, LF made CR LF, and a
// last line end added.
TEST_F(ConvertXTest, StubConverterOutputIsCapturedAndTagsRemoved) {
    writeStub(exe, "catdoc", "catdoc", "printf 'текст <b>жирный</b>\\nвторая'\n");
    writeBytes(doc("a.doc"), "doc");
    EXPECT_EQ(conv.read(doc("a.doc")), u8("текст жирный\r\nвторая\r\n"));
    EXPECT_EQ(conv.message(), "");
}

// The script prints its working folder and then each argument on its own line.
TEST_F(ConvertXTest, ConvertersGetAnAbsolutePathAndTheirWorkingFolder) {
    // Each stub prints its working folder and its arguments, one per line.
    const QByteArray report = "pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n";
    writeStub(exe, "xpdf", "pdftotext", report);
    writeStub(exe, "catdoc", "catdoc", report);
    writeStub(exe, "catdoc", "xls2csv", report);
    writeStub(exe, "catdoc", "catppt", report);
    const QString before = QDir::currentPath();
    // Running from docs lets the reads below use bare relative names.
    ASSERT_TRUE(QDir::setCurrent(docs));
    for (const char *name : {"-n.pdf", "a.doc", "b.xls", "c.ppt"}) writeBytes(doc(name), "x");
    const QString t = QDir(temp).canonicalPath(), e = QDir(exe).canonicalPath();
    // pdftotext runs in temp and gets "-enc UTF-8", the absolute path and "-" as its last
    // argument. The path is absolute even for "-n.pdf", so the leading dash is never read as an
    // option.
    EXPECT_EQ(conv.read("-n.pdf"), t + "\r\n-enc\r\nUTF-8\r\n" + doc("-n.pdf") + "\r\n-\r\n");
    // The catdoc tools run in the exe folder and get "-d utf-8" and the absolute path.
    EXPECT_EQ(conv.read("a.doc"), e + "\r\n-d\r\nutf-8\r\n" + doc("a.doc") + "\r\n");
    EXPECT_EQ(conv.read("b.xls"), e + "\r\n-d\r\nutf-8\r\n" + doc("b.xls") + "\r\n");
    EXPECT_EQ(conv.read("c.ppt"), e + "\r\n-d\r\nutf-8\r\n" + doc("c.ppt") + "\r\n");
    // The working folder of the test process is unchanged by the reads; pwd and currentPath give
    // resolved paths, hence the canonicalPath comparisons.
    EXPECT_EQ(QDir::currentPath(), QDir(docs).canonicalPath());
    QDir::setCurrent(before);
}

// An empty output, a non-zero exit (even after some output), death by signal and a file that
// cannot run all give an empty text and the conversion error.
TEST_F(ConvertXTest, ConverterFailuresGiveTheMessageAndAnEmptyText) {
    writeBytes(doc("a.pdf"), "x");
    struct Case {
        const char *what;
        QByteArray script;  // empty: no converter at all
    };
    const Case cases[] = {
        {"silent", "exit 0\n"},
        {"exit code", "echo partial; exit 1\n"},
        {"crash", "kill -KILL $$\n"},
        {"not executable", ""},
    };
    for (const Case &c : cases) {
        // Each case starts with no converter folder, so no earlier stub is left behind.
        QDir(exe + "/xpdf").removeRecursively();
        if (!c.script.isEmpty()) writeStub(exe, "xpdf", "pdftotext", c.script);
        else writeBytes(exe + "/xpdf/pdftotext", "not a program");
        // With no converter of its own, the one on PATH (if any) would take
        // over; a PDF that is not a PDF fails there too.
        EXPECT_EQ(conv.read(doc("a.pdf")), "") << c.what;
        EXPECT_EQ(conv.message(), u8("Ошибка преобразования!")) << c.what;
    }
    EXPECT_EQ(conv.read(doc("none.pdf")), "");
    EXPECT_EQ(conv.message(), u8("Файл не найден!"));
    // A missing source of a converter format gives the not-found message but leaves the error code
    // 0.
    EXPECT_EQ(conv.errorCode(), 0);
}

TEST_F(ConvertXTest, HangingConverterIsKilledAtTheTimeLimit) {
    // exec makes sleep the process itself, so killing the converter process ends the wait.
    writeStub(exe, "catdoc", "catdoc", "exec sleep 30\n");
    writeBytes(doc("a.doc"), "x");
    conv.setTimeLimit(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(conv.read(doc("a.doc")), "");
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));
    // Ten seconds, far below the script's 30, shows the 300 ms limit ended the wait.
    EXPECT_LT(clock.elapsed(), 10000);
    // The next document converts normally.
    writeStub(exe, "catdoc", "catdoc", "echo fine\n");
    // After a kill, the next read runs normally with no state left over.
    EXPECT_EQ(conv.read(doc("a.doc")), "fine\r\n");
    EXPECT_EQ(conv.message(), "");
}

TEST_F(ConvertXTest, AbortCheckStopsTheConverter) {
    writeStub(exe, "catdoc", "xls2csv", "exec sleep 30\n");
    writeBytes(doc("a.xls"), "x");
    std::atomic<bool> stop{false};
    // The check is called from the reading thread while the converter runs.
    conv.setAbortCheck([&] { return stop.load(); });
    QString text = "unset";
    QThread *worker = QThread::create([&] { text = conv.read(doc("a.xls")); });
    QElapsedTimer clock;
    clock.start();
    worker->start();
    // stop can turn true before or after the converter starts; either way the read must end with
    // an empty text.
    stop = true;
    // The worker must end well within the sleep of 30 seconds; conv is read from this thread only
    // after the worker has finished.
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(text, "");
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(ConvertXTest, WorkerInterruptionStopsTheConverter) {
    writeStub(exe, "catdoc", "catppt", "exec sleep 30\n");
    writeBytes(doc("a.ppt"), "x");
    QString text = "unset";
    QThread *worker = QThread::create([&] { text = conv.read(doc("a.ppt")); });
    QElapsedTimer clock;
    clock.start();
    worker->start();
    // An interruption request on the thread running read stops the converter as the abort check
    // does; only the text is checked here.
    worker->requestInterruption();
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    EXPECT_EQ(text, "");
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(ConvertXTest, Convert) {
    writeZip(doc("a.docx"), {{"word/document.xml", "<w:p><w:t>Текст</w:t></w:p>"}});
    const QString target = temp + "/out.txt";
    // Formats read in-house are written as UTF-8 with a byte order mark and CR LF line ends.
    EXPECT_TRUE(conv.convert(doc("a.docx"), target));
    EXPECT_EQ(readFile(target), "\xEF\xBB\xBF" + u8("Текст\r\n").toUtf8());

    // A failed read writes nothing and says so.
    EXPECT_FALSE(conv.convert(doc("none.docx"), temp + "/none.txt"));
    EXPECT_FALSE(QFile::exists(temp + "/none.txt"));
    // A missing text file also writes nothing and leaves error code 2.
    EXPECT_FALSE(conv.convert(doc("none.txt"), temp + "/none.txt"));
    EXPECT_EQ(conv.errorCode(), 2);
    EXPECT_FALSE(QFile::exists(temp + "/none.txt"));

    // Converter formats: the converter's own output, as it wrote it.
    writeStub(exe, "xpdf", "pdftotext", "printf 'raw <b>out</b>\\n'\n");
    writeBytes(doc("a.pdf"), "x");
    EXPECT_TRUE(conv.convert(doc("a.pdf"), temp + "/pdf.txt"));
    // For converter formats, convert keeps the converter's raw output: tags and LF line ends stay
    // as the tool wrote them.
    EXPECT_EQ(readFile(temp + "/pdf.txt"), "raw <b>out</b>\n");
    EXPECT_TRUE(conv.copyPdfToText(doc("a.pdf"), temp + "/pdf2.txt"));

    EXPECT_FALSE(conv.convert(doc("none.pdf"), temp + "/x.txt"));
    // Converter formats report a missing source with a different message from read's, and with
    // error code 2.
    EXPECT_EQ(conv.message(), u8("Исходный файл не найден!"));
    EXPECT_EQ(conv.errorCode(), 2);
    EXPECT_FALSE(conv.copyDocToText(doc("none.doc"), temp + "/x.txt"));
    EXPECT_EQ(conv.message(), u8("Исходный файл не найден!"));

    writeStub(exe, "xpdf", "pdftotext", "exit 1\n");
    EXPECT_FALSE(conv.convert(doc("a.pdf"), temp + "/fail.txt"));
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));
    // A failing converter leaves no target file behind.
    EXPECT_FALSE(QFile::exists(temp + "/fail.txt"));
}

// The real converters of the system, on documents made here.

TEST_F(ConvertXTest, RealPdfToText) {
    if (!hasTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
    // The tags inside the document text are removed by read, as with any converter output.
    writeBytes(doc("a.pdf"), legacy_office::pdfDocument("Hello <b>PDF</b> world"));
    const QString text = conv.read(doc("a.pdf"));
    EXPECT_EQ(conv.message(), "");
    // Only the start is compared; what pdftotext writes after the text is its own.
    EXPECT_TRUE(text.startsWith("Hello PDF world\r\n")) << text.toStdString();

    writeBytes(doc("broken.pdf"), "%PDF-1.4\nnot really\n");
    EXPECT_EQ(conv.read(doc("broken.pdf")), "");
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));
}

TEST_F(ConvertXTest, RealCatdoc) {
    if (!hasTool("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    writeBytes(doc("a.doc"), legacy_office::wordDocument(u8("Первый абзац\rВторой абзац\r")));
    // Each paragraph mark yields the paragraph's line and then an empty line.
    EXPECT_EQ(conv.read(doc("a.doc")), u8("Первый абзац\r\n\r\nВторой абзац\r\n\r\n"));
    EXPECT_EQ(conv.message(), "");
}

TEST_F(ConvertXTest, RealXls2csv) {
    if (!hasTool("xls2csv")) GTEST_SKIP() << "xls2csv is not installed";
    writeBytes(doc("a.xls"), legacy_office::excelWorkbook({{u8("Имя"), u8("Город")}, {u8("Анна"), u8("Тверь")}}));
    // xls2csv gives quoted CSV rows and then a line with a form feed.
    EXPECT_EQ(conv.read(doc("a.xls")), u8("\"Имя\",\"Город\"\r\n\"Анна\",\"Тверь\"\r\n\f\r\n"));
    EXPECT_EQ(conv.message(), "");
    // Not a workbook: xls2csv prints nothing.
    writeBytes(doc("b.xls"), "plain text");
    // No output from the tool counts as a conversion error.
    EXPECT_EQ(conv.read(doc("b.xls")), "");
    EXPECT_EQ(conv.message(), u8("Ошибка преобразования!"));
}

TEST_F(ConvertXTest, RealCatppt) {
    if (!hasTool("catppt")) GTEST_SKIP() << "catppt is not installed";
    writeBytes(doc("a.ppt"), legacy_office::powerPointPresentation({u8("Слайд один"), u8("второй")}));
    // As with xls2csv, a form-feed line follows the slide texts.
    EXPECT_EQ(conv.read(doc("a.ppt")), u8("Слайд один\r\nвторой\r\n\f\r\n"));
    EXPECT_EQ(conv.message(), "");
}

TEST_F(ConvertXTest, DocumentNamesNeverReachAShell) {
    if (!hasTool("catdoc")) GTEST_SKIP() << "catdoc is not installed";
    const QString marker = tmp.path() + "/PWNED";
    const QByteArray word = legacy_office::wordDocument(u8("безопасно\r"));
    // The names hold quotes, $( ), backquotes, a leading dash and & | >; each must reach catdoc as
    // one plain argument.
    const QStringList names = {"a\"; touch " + marker + "; \".doc", "$(touch " + marker + ").doc",
                               "`touch " + marker + "`.doc", "-V.doc", "a b & c | d > e.doc"};
    for (const QString &name : names) {
        writeBytes(doc(name), word);
        EXPECT_EQ(conv.read(doc(name)), u8("безопасно\r\n\r\n")) << name.toStdString();
    }
    // The absence of the marker and of e.doc shows that no name was run as a command or
    // redirection.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(docs + "/e.doc"));
}
