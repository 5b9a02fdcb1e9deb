#include "common/convert_x.h"

#include "common/folders.h"
#include "common/text_file.h"
#include "platform/atomic_file.h"
#include "platform/child_process.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "platform/rtf_text.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "platform/zip_reader.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace common {

namespace {

const QString kFileNotFound = QStringLiteral("Файл не найден!");
const QString kArchiveNotFound = QStringLiteral("Архив не найден!");
const QString kConversionFailed = QStringLiteral("Ошибка преобразования!");
const QString kSourceNotFound = QStringLiteral("Исходный файл не найден!");

// What the zip members of one document may inflate to, all members together:
// at most kMaxInflated, and past the first kFreeInflation never more than
// kMaxInflationRatio times the document's size on disk (real office files
// inflate 5 to 20 times). A document past its allowance fails as a whole.
constexpr qint64 kMaxInflated = qint64(256) << 20;
constexpr qint64 kFreeInflation = qint64(1) << 20;
constexpr qint64 kMaxInflationRatio = 100;

// How many characters of markup go between two looks at the abort check.
constexpr qsizetype kMarkupPiece = qsizetype(1) << 20;

using AbortCheck = std::function<bool()>;

// Which tags end a line, and which references are decoded, per markup.
enum Markup { OfficeXml, Html, Fb2 };

// What a tag does to the text. A hard break always adds a line end (two
// empty paragraphs give two empty lines); a soft break only ends a line that
// has text, so nested blocks ("</p></td></tr>") give one break, not three. A
// blank separates the words on either side (a table cell, a tab) and is
// dropped at the start or end of a line or beside another blank; a hyphen is
// the character "-".
enum class Break { None, Soft, Hard, Blank, Hyphen };

QString lowerAscii(QStringView name) {
    QString key = name.toString();
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return key;
}

Break officeBreak(QStringView name, bool opening, bool closing) {
    static const QSet<QString> paragraphs = {"w:p", "text:p", "text:h", "a:p", "si"};
    static const QSet<QString> lineBreaks = {"w:br", "w:cr", "text:line-break", "a:br"};
    static const QSet<QString> cells = {"w:tc", "table:table-cell", "table:covered-table-cell"};
    static const QSet<QString> blanks = {"w:tab", "text:tab", "text:s"};
    const QString key = name.toString();
    if (lineBreaks.contains(key)) return opening ? Break::Hard : Break::None;
    if (blanks.contains(key)) return opening ? Break::Blank : Break::None;
    if (key == u"w:noBreakHyphen") return opening ? Break::Hyphen : Break::None;
    if (!closing) return Break::None;
    if (paragraphs.contains(key)) return Break::Hard;
    if (cells.contains(key)) return Break::Soft;
    return Break::None;
}

Break htmlBreak(QStringView name, bool closing) {
    static const QSet<QString> blocks = {"p",  "div", "li", "tr", "h1",         "h2",
                                         "h3", "h4",  "h5", "h6", "title",      "blockquote",
                                         "pre", "table", "hr", "dt", "dd"};
    const QString key = lowerAscii(name);
    if (key == u"br") return Break::Hard;
    if (key == u"td" || key == u"th") return closing ? Break::None : Break::Blank;
    return blocks.contains(key) ? Break::Soft : Break::None;
}

Break fb2Break(QStringView name, bool opening, bool closing) {
    static const QSet<QString> lines = {"p", "v", "subtitle", "text-author", "empty-line"};
    static const QSet<QString> blocks = {"title", "epigraph", "stanza", "section"};
    static const QSet<QString> opened = {"section", "title", "subtitle", "epigraph",
                                         "poem",    "stanza", "body"};
    const QString key = name.toString();
    if (closing && lines.contains(key)) return Break::Hard;
    if (closing && blocks.contains(key)) return Break::Soft;
    if (opening && opened.contains(key)) return Break::Soft;
    return Break::None;
}

const QHash<QString, char16_t> &namedReferences(Markup markup) {
    static const QHash<QString, char16_t> xml = {
        {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}};
    static const QHash<QString, char16_t> html = {
        {"amp", u'&'},       {"lt", u'<'},         {"gt", u'>'},         {"quot", u'"'},
        {"apos", u'\''},     {"nbsp", 0x00A0},     {"laquo", 0x00AB},    {"raquo", 0x00BB},
        {"bdquo", 0x201E},   {"ldquo", 0x201C},    {"rdquo", 0x201D},    {"lsquo", 0x2018},
        {"rsquo", 0x2019},   {"sbquo", 0x201A},    {"mdash", 0x2014},    {"ndash", 0x2013},
        {"hellip", 0x2026},  {"copy", 0x00A9},     {"reg", 0x00AE},      {"trade", 0x2122},
        {"shy", 0x00AD},     {"deg", 0x00B0},      {"middot", 0x00B7},   {"bull", 0x2022},
        {"times", 0x00D7},   {"minus", 0x2212},    {"euro", 0x20AC},     {"sect", 0x00A7},
        {"para", 0x00B6},    {"thinsp", 0x2009},   {"ensp", 0x2002},     {"emsp", 0x2003},
        {"zwnj", 0x200C},    {"zwj", 0x200D},      {"prime", 0x2032},    {"Prime", 0x2033},
        {"plusmn", 0x00B1},  {"numero", 0x2116},   {"acute", 0x00B4},    {"frac12", 0x00BD},
    };
    return markup == Html ? html : xml;
}

// The character reference starting at text[at] ("&...;"): its text and its
// length, or nothing when it is not one we know (it then stays as it is).
bool decodeReference(QStringView text, qsizetype at, Markup markup, QString &value,
                     qsizetype &length) {
    constexpr qsizetype kLongest = 32;
    const QStringView window = text.sliced(at + 1, std::min(kLongest, text.size() - at - 1));
    const qsizetype semicolon = window.indexOf(u';');
    if (semicolon <= 0) return false;
    const qsizetype end = at + 1 + semicolon;
    const QStringView body = text.sliced(at + 1, end - at - 1);
    length = end - at + 1;
    if (body[0] == u'#') {
        bool ok = false;
        uint code = 0;
        if (body.size() > 1 && (body[1] == u'x' || body[1] == u'X'))
            code = body.size() > 2 ? body.sliced(2).toUInt(&ok, 16) : 0;
        else
            code = body.sliced(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        for (QChar c : body.sliced(1))
            if (!c.isLetterOrNumber() || c.unicode() > 0x7F) return false;
        const char32_t ucs4 = code;
        value = QString::fromUcs4(&ucs4, 1);
        return true;
    }
    const auto &names = namedReferences(markup);
    const auto found = names.constFind(body.toString());
    if (found == names.cend()) return false;
    value = QString(QChar(found.value()));
    return true;
}

// Tags removed as removeTags removes them ("<" starts a tag, ">" ends one),
// with the markup's line ends, blanks and character references on top.
// Comments ("<!--" to "-->") are dropped whole, and in HTML so is what the
// elements script and style hold, up to their end tag. The abort check is
// asked every kMarkupPiece characters; when it stops the work, *aborted is
// set and the result is empty.
QString markupToText(QStringView text, Markup markup, const AbortCheck &abort = {},
                     bool *aborted = nullptr) {
    QString out;
    out.reserve(text.size());
    bool outside = true;
    QString tag;          // the text between "<" and ">", at most kTagKept characters
    QChar lastInTag;      // its last non-blank character, to spot "<x/>"
    constexpr qsizetype kTagKept = 64;
    int pendingBreaks = 0;
    bool pendingBlank = false;

    auto endsLine = [&] { return out.isEmpty() || out.endsWith(u'\n') || out.endsWith(u'\r'); };
    auto endsBlank = [&] { return endsLine() || out.endsWith(u' ') || out.endsWith(u'\t'); };
    auto putText = [&](QStringView piece) {
        for (QChar c : piece) {
            const bool lineEnd = c == u'\r' || c == u'\n';
            if (pendingBreaks > 0) {
                // A line break of the source serves as one of the breaks.
                if (lineEnd) --pendingBreaks;
                for (; pendingBreaks > 0; --pendingBreaks) out += QLatin1String("\r\n");
                pendingBlank = false;
            }
            if (pendingBlank) {
                if (!lineEnd && !c.isSpace() && !endsBlank()) out += u' ';
                pendingBlank = false;
            }
            out += c;
        }
    };
    // The tag just ended: what it does; the name of the HTML element it
    // opens when that element's contents are not text, else "".
    auto endTag = [&]() -> QString {
        QStringView body(tag);
        const bool closing = body.startsWith(u'/');
        if (closing) body = body.sliced(1);
        qsizetype n = 0;
        while (n < body.size()) {
            const QChar c = body[n];
            if (!(c.isLetterOrNumber() || c == u':' || c == u'_' || c == u'-' || c == u'.')) break;
            ++n;
        }
        const QStringView name = body.first(n);
        const bool selfClosing = lastInTag == u'/';
        Break kind = Break::None;
        QString rawText;
        if (!name.isEmpty()) {
            switch (markup) {
            case OfficeXml:
                kind = officeBreak(name, !closing, closing || selfClosing);
                break;
            case Html: {
                kind = htmlBreak(name, closing);
                const QString key = lowerAscii(name);
                if (!closing && !selfClosing && (key == u"script" || key == u"style")) rawText = key;
                break;
            }
            case Fb2:
                kind = fb2Break(name, !closing, closing || selfClosing);
                break;
            }
        }
        switch (kind) {
        case Break::Hard:
            ++pendingBreaks;
            break;
        case Break::Soft:
            if (pendingBreaks == 0 && !endsLine()) pendingBreaks = 1;
            break;
        case Break::Blank:
            pendingBlank = true;
            break;
        case Break::Hyphen:
            putText(u"-");
            break;
        case Break::None:
            break;
        }
        return rawText;
    };

    qsizetype nextCheck = kMarkupPiece;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (abort && i >= nextCheck) {
            nextCheck = i + kMarkupPiece;
            if (abort()) {
                if (aborted) *aborted = true;
                return {};
            }
        }
        const QChar c = text[i];
        if (c == u'<') {
            if (outside && text.sliced(i).startsWith(u"<!--")) {
                const qsizetype end = text.indexOf(u"-->", i + 4);
                i = end < 0 ? text.size() : end + 2;
                continue;
            }
            outside = false;
            tag.clear();
            lastInTag = QChar();
        } else if (c == u'>') {
            const QString rawText = outside ? QString() : endTag();
            if (!rawText.isEmpty()) {
                // script or style: its text runs to its own end tag.
                const qsizetype end = text.indexOf(QString(QStringLiteral("</") + rawText), i + 1, Qt::CaseInsensitive);
                i = (end < 0 ? text.size() : end) - 1;
            }
            outside = true;
        } else if (!outside) {
            if (tag.size() < kTagKept) tag += c;
            if (!c.isSpace()) lastInTag = c;
        } else if (c == u'&') {
            QString value;
            qsizetype length = 0;
            if (decodeReference(text, i, markup, value, length)) {
                putText(value);
                i += length - 1;
            } else {
                putText(QStringView(&c, 1));
            }
        } else {
            putText(QStringView(&c, 1));
        }
    }
    for (; pendingBreaks > 0; --pendingBreaks) out += QLatin1String("\r\n");
    return out;
}

// Every line followed by CR LF, whatever breaks the text had.
QString asListText(const QString &text) {
    return crLfLines(text);
}

// What the members of the zip document at path may inflate to in all.
qint64 inflationAllowance(const QString &path) {
    const qint64 onDisk = QFileInfo(path).size();
    return std::min(kMaxInflated, std::max(kFreeInflation, onDisk * kMaxInflationRatio));
}

bool isFile(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace

ConvertX::ConvertX() = default;

QString ConvertX::removeTags(const QString &text) {
    QString out;
    out.reserve(text.size());
    bool outside = true;
    for (const QChar c : text) {
        if (c == u'<') outside = false;
        else if (c == u'>') outside = true;
        else if (outside) out += c;
    }
    return out;
}

QString stripTags(const QString &text) {
    return ConvertX::removeTags(text);
}

QString ConvertX::fileType(const QString &path) {
    return platform::upper(extensionOf(path));
}

QString ConvertX::read(const QString &path) {
    message_.clear();
    errorCode_ = 0;
    const QString type = fileType(path);
    if (type == u".ODT" || type == u".ODS" || type == u".ODP") return readOdt(path);
    if (type == u".DOCX") return readDocx(path);
    if (type == u".XLSX") return readXlsx(path);
    if (type == u".PPTX") return readPptx(path);
    if (type == u".PDF") return readPdf(path);
    if (type == u".DOC") return readDoc(path);
    if (type == u".XLS") return readXls(path);
    if (type == u".PPT") return readPpt(path);
    if (type == u".HTM" || type == u".HTML" || type == u".FB2") return readHtml(path);
    if (type == u".RTF") return readRtf(path);
    return readTxt(path);
}

bool ConvertX::readZipMembers(const QString &path, const QStringList &members, QString &text) {
    text.clear();
    if (!isFile(path)) {
        message_ = kArchiveNotFound;
        return false;
    }
    platform::ZipReader zip;
    if (!zip.open(path)) {
        message_ = kConversionFailed;
        return false;
    }
    const auto abort = [this] { return aborted(); };
    qint64 allowance = inflationAllowance(path);
    bool missing = false;
    for (const QString &member : members) {
        const qint64 size = zip.memberSize(member);
        if (size < 0) {
            missing = true;
            continue;
        }
        if (size > allowance) {
            // Past what this document may inflate to: a bomb, or damaged.
            text.clear();
            message_ = kConversionFailed;
            return false;
        }
        allowance -= size;
        std::optional<QByteArray> bytes = zip.read(member, size, abort);
        if (!bytes) {
            text.clear();
            message_ = kConversionFailed;
            return false;
        }
        QString markup = platform::decodeUtf8(*bytes);
        bytes.reset();
        bool stopped = false;
        const QString plain = markupToText(markup, OfficeXml, abort, &stopped);
        if (stopped) {
            text.clear();
            message_ = kConversionFailed;
            return false;
        }
        markup.clear();
        text += asListText(plain);
    }
    message_ = missing ? kFileNotFound : QString();
    return true;
}

QString ConvertX::readZipMember(const QString &path, const QString &member) {
    QString text;
    readZipMembers(path, {member}, text);
    return text;
}

QString ConvertX::readOdt(const QString &path) {
    return readZipMember(path, QStringLiteral("content.xml"));
}

QString ConvertX::readDocx(const QString &path) {
    return readZipMember(path, QStringLiteral("word/document.xml"));
}

QString ConvertX::readXlsx(const QString &path) {
    return readZipMember(path, QStringLiteral("xl/sharedStrings.xml"));
}

QString ConvertX::readPptx(const QString &path) {
    QStringList slides;
    if (isFile(path)) {
        platform::ZipReader zip;
        if (zip.open(path)) {
            for (const QString &name : zip.names())
                if (name.startsWith(u"ppt/slides/slide")) slides.append(name);
        }
    }
    QString text;
    readZipMembers(path, slides, text);
    return text;
}

QString ConvertX::toolPath(Tool tool) const {
    QString folder, name;
    switch (tool) {
    case Tool::PdfToText:
        folder = QStringLiteral("xpdf");
        name = QStringLiteral("pdftotext");
        break;
    case Tool::CatDoc:
        folder = QStringLiteral("catdoc");
        name = QStringLiteral("catdoc");
        break;
    case Tool::Xls2Csv:
        folder = QStringLiteral("catdoc");
        name = QStringLiteral("xls2csv");
        break;
    case Tool::CatPpt:
        folder = QStringLiteral("catdoc");
        name = QStringLiteral("catppt");
        break;
    }
    if (!exeDir_.isEmpty()) {
        const QFileInfo own(platform::joinPath(platform::joinPath(exeDir_, folder), name));
        if (own.isFile() && own.isExecutable()) return own.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

bool ConvertX::aborted() const {
    if (abortCheck_) return abortCheck_();
    return QThread::currentThread()->isInterruptionRequested();
}

bool ConvertX::runTool(const QString &path, Tool tool, QByteArray &output) {
    const QString program = toolPath(tool);
    if (program.isEmpty()) return false;
    // An absolute path, so a document named "-x.doc" is never taken for an option.
    const QString source = QFileInfo(path).absoluteFilePath();
    QStringList arguments;
    QString folder;
    if (tool == Tool::PdfToText) {
        arguments = {QStringLiteral("-enc"), QStringLiteral("UTF-8"), source, QStringLiteral("-")};
        folder = tempDir_;
    } else {
        arguments = {QStringLiteral("-d"), QStringLiteral("utf-8"), source};
        folder = exeDir_;
    }
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) folder.clear();
    const platform::ChildRun run = platform::runCapturingOutput(
        program, arguments, folder, timeLimitMs_, [this] { return aborted(); });
    // A converter that says nothing has not understood the document.
    if (!run.succeeded() || run.output.isEmpty()) return false;
    output = run.output;
    return true;
}

QString ConvertX::readWithTool(const QString &path, Tool tool) {
    if (!isFile(path)) {
        message_ = kFileNotFound;
        return {};
    }
    QByteArray output;
    if (!runTool(path, tool, output)) {
        message_ = kConversionFailed;
        return {};
    }
    message_.clear();
    return removeTags(asListText(platform::decodeUtf8(output)));
}

QString ConvertX::readPdf(const QString &path) { return readWithTool(path, Tool::PdfToText); }
QString ConvertX::readDoc(const QString &path) { return readWithTool(path, Tool::CatDoc); }
QString ConvertX::readXls(const QString &path) { return readWithTool(path, Tool::Xls2Csv); }
QString ConvertX::readPpt(const QString &path) { return readWithTool(path, Tool::CatPpt); }

QString ConvertX::readTxt(const QString &path) {
    errorCode_ = 0;
    message_.clear();
    // Set for every read: a copy of this converter holds a copy of the reader.
    textReader_.setAbortCheck([this] { return aborted(); });
    QString text = textReader_.read(path);
    // Whether the file is missing is asked only of a file that could not be
    // opened, so that a read costs no look at its path besides the open.
    if (textReader_.failure() == ReadTextFile::Failure::CannotRead && !isFile(path)) {
        errorCode_ = 2;
        message_ = kFileNotFound;
        return {};
    }
    // Unreadable, too large for a text, or stopped.
    if (textReader_.failure() != ReadTextFile::Failure::None) message_ = kConversionFailed;
    return text;
}

QString ConvertX::readHtml(const QString &path) {
    const QString text = readTxt(path);
    if (errorCode_ != 0 || !message_.isEmpty()) return {};
    bool stopped = false;
    QString plain = markupToText(text, fileType(path) == u".FB2" ? Fb2 : Html,
                                 [this] { return aborted(); }, &stopped);
    if (stopped) {
        message_ = kConversionFailed;
        return {};
    }
    return asListText(plain);
}

QString ConvertX::readRtf(const QString &path) {
    if (!isFile(path)) {
        errorCode_ = 2;
        message_ = kFileNotFound;
        return {};
    }
    QByteArray bytes;
    // RTF is markup like the office formats' XML, and held to the same
    // allowance, so reading it stays short enough for a stop to be timely.
    if (platform::readRegularFile(path, &bytes, kMaxInflated, [this] { return aborted(); }) !=
        platform::ReadFailure::None) {
        message_ = kConversionFailed;
        return {};
    }
    message_.clear();
    return asListText(platform::rtfToPlainText(bytes));
}

bool ConvertX::copyWithTool(const QString &source, const QString &target, Tool tool) {
    errorCode_ = 0;
    message_.clear();
    if (!isFile(source)) {
        errorCode_ = 2;
        message_ = kSourceNotFound;
        return false;
    }
    QByteArray output;
    if (!runTool(source, tool, output) || !platform::writeFileAtomically(target, output)) {
        message_ = kConversionFailed;
        return false;
    }
    return true;
}

bool ConvertX::copyPdfToText(const QString &source, const QString &target) {
    return copyWithTool(source, target, Tool::PdfToText);
}
bool ConvertX::copyDocToText(const QString &source, const QString &target) {
    return copyWithTool(source, target, Tool::CatDoc);
}
bool ConvertX::copyXlsToText(const QString &source, const QString &target) {
    return copyWithTool(source, target, Tool::Xls2Csv);
}
bool ConvertX::copyPptToText(const QString &source, const QString &target) {
    return copyWithTool(source, target, Tool::CatPpt);
}

bool ConvertX::convert(const QString &source, const QString &target) {
    errorCode_ = 0;
    message_.clear();
    const QString type = fileType(source);
    if (type == u".PDF") return copyPdfToText(source, target);
    if (type == u".DOC") return copyDocToText(source, target);
    if (type == u".XLS") return copyXlsToText(source, target);
    if (type == u".PPT") return copyPptToText(source, target);
    const QString text = read(source);
    if (errorCode_ != 0 || !message_.isEmpty()) return false;
    return platform::writeFileAtomically(target,
                                         platform::encodeUtf8ListFile(platform::splitLines(text)));
}

}  // namespace common
