#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "common/text_file.h"

// Turns one document file into plain text, choosing the way by the file's
// extension (upper-cased):
//   .ODT .ODS .ODP  the zip member "content.xml"
//   .DOCX           the zip member "word/document.xml"
//   .XLSX           the zip member "xl/sharedStrings.xml" (shared strings only)
//   .PPTX           every member whose name begins with "ppt/slides/slide", in
//                   the archive's own order (slide10 may come before slide2)
//   .PDF            pdftotext       .DOC  catdoc
//   .XLS            xls2csv         .PPT  catppt
//   .HTM .HTML .FB2 the file read as text, tags removed
//   .RTF            the RTF reader (platform::rtfToPlainText)
//   anything else   the file read as text (ReadTextFile)
// The result has CR LF after every line. A failure never throws: the text is
// then empty, message() tells what went wrong and the caller goes on.
//
// Zip members are read into memory, never extracted, so no member name ever
// becomes a path. What the members of one document inflate to is capped, all
// members together: 256 MB, and past the first megabyte no more than 100
// times the document's size on disk; a document past it fails as a whole
// ("Ошибка преобразования!"), as does an RTF file over 256 MB or a text file
// too large for a text (see ReadTextFile).
//
// In the markup formats the end of a paragraph (and of a table cell, a shared
// string, an HTML block or an FB2 verse line), a line-break element and the
// opening of an FB2 body, section, title, subtitle, epigraph, poem or stanza
// end a line, so neighbouring paragraphs never run into one word; an HTML
// table cell and the office tab and space elements (w:tab, text:tab, text:s)
// give a blank, w:noBreakHyphen a "-"; comments, and in HTML the contents of
// script and style, are dropped; character references are decoded:
//   content.xml "<text:p>Один</text:p><text:p>Два &amp;</text:p>"
// gives "Один\r\nДва &\r\n", and "<tr><td>Анна</td><td>Москва</td></tr>"
// gives "Анна Москва\r\n".
//
// The converter programs are looked for first in the program folder's
// "xpdf/" (pdftotext) or "catdoc/" (catdoc, xls2csv, catppt), then on PATH,
// and run with an argument list and the document's absolute path, their
// standard output captured in memory. A run is killed when the time limit
// passes or when the caller aborts: the abort check is polled every 100 ms and
// by default asks whether the calling thread was asked to stop
// (QThread::requestInterruption), so a worker's stop request ends the run.
// The same check is asked while a large file is read, inflated or stripped
// of its markup, so a stop ends that within a fraction of a second; the
// stopped read fails with "Ошибка преобразования!".
//
// One object is used by one thread at a time. It keeps the room for a small
// text file's bytes (see ReadTextFile::kKeptBytes) for its next read.
namespace common {

class ConvertX {
public:
    ConvertX();

    // The plain text of the document; the main entry.
    QString read(const QString &path);

    QString readOdt(const QString &path);
    QString readDocx(const QString &path);
    QString readXlsx(const QString &path);
    QString readPptx(const QString &path);
    QString readPdf(const QString &path);
    QString readDoc(const QString &path);
    QString readXls(const QString &path);
    QString readPpt(const QString &path);
    QString readTxt(const QString &path);
    QString readHtml(const QString &path);
    // An RTF document's text (control words, tables and pictures dropped).
    QString readRtf(const QString &path);

    // The text without tags: "<" starts a tag and ">" ends one, both dropped
    // (a lone ">" too); nothing else changes, no entity is decoded.
    // "a < b and c > d" gives "a  d", "x>y" gives "xy".
    static QString removeTags(const QString &text);
    // The upper-cased extension with its dot; "" without a dot.
    static QString fileType(const QString &path);

    // Writes the text of source to target: for .PDF .DOC .XLS .PPT the
    // converter's own output, otherwise read()'s text as UTF-8 with a byte-order
    // mark. False when the source is missing, the conversion failed or the
    // file could not be written.
    bool convert(const QString &source, const QString &target);
    bool copyPdfToText(const QString &source, const QString &target);
    bool copyDocToText(const QString &source, const QString &target);
    bool copyXlsToText(const QString &source, const QString &target);
    bool copyPptToText(const QString &source, const QString &target);

    void setTempDir(const QString &folder) { tempDir_ = folder; }
    void setExeDir(const QString &folder) { exeDir_ = folder; }
    // How long one converter run may take (60 s unless set).
    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    // Replaces the abort check; an empty function restores the default (the
    // calling thread's interruption request). May be called by another thread
    // only while no read is running.
    void setAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }
    // The abort check set by setAbortCheck (empty for the default).
    const std::function<bool()> &abortCheck() const { return abortCheck_; }

    // 2 when the source of a text, HTML or RTF read, or of a copy, is missing;
    // otherwise 0.
    int errorCode() const { return errorCode_; }
    // The last failure's message; empty when the last read succeeded.
    const QString &message() const { return message_; }

private:
    enum class Tool { PdfToText, CatDoc, Xls2Csv, CatPpt };
    QString readZipMember(const QString &path, const QString &member);
    bool readZipMembers(const QString &path, const QStringList &members, QString &text);
    QString readWithTool(const QString &path, Tool tool);
    bool copyWithTool(const QString &source, const QString &target, Tool tool);
    bool runTool(const QString &path, Tool tool, QByteArray &output);
    QString toolPath(Tool tool) const;
    bool aborted() const;

    int errorCode_ = 0;
    QString tempDir_;
    QString exeDir_;
    QString message_;
    int timeLimitMs_ = 60000;
    std::function<bool()> abortCheck_;
    ReadTextFile textReader_;
};

// The same as ConvertX::removeTags.
QString stripTags(const QString &text);

}  // namespace common
