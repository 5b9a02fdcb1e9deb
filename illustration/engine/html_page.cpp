#include "illustration/engine/html_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>

#include "common/folders.h"
#include "illustration/engine/settings.h"
#include "platform/atomic_file.h"
#include "platform/error_texts.h"
#include "platform/paths.h"
#include "platform/text_case.h"

namespace brindleton {

namespace {

// Copies source to target byte for byte. QFile::copy writes a temporary file
// beside the target and renames it into place, so a failed copy leaves no
// half file; it does not wait for the disk as QSaveFile does, which matters
// for a library of a thousand pictures.
bool copyFileExactly(const QString &source, const QString &target) {
    return QFile::copy(source, target);
}

// Where the page names the library's pictures: for every "actors/" in the
// lower-cased text, the name that follows up to the next "/" and the position
// just after that "/". A page names "actors/<n>/" exactly when n is one of
// these names (a folder name holds no "/"), and "actors/<n>/<file>" when the
// file name starts at one of that name's positions.
class LibraryMentions {
public:
    explicit LibraryMentions(const QString &lowered) : lowered_(lowered) {
        const QString marker = QStringLiteral("actors/");
        for (qsizetype p = lowered.indexOf(marker); p >= 0; p = lowered.indexOf(marker, p + 1)) {
            const qsizetype nameStart = p + marker.size();
            const qsizetype slash = lowered.indexOf(u'/', nameStart);
            if (slash < 0) break;
            names_[lowered.mid(nameStart, slash - nameStart)].append(slash + 1);
        }
    }

    bool namesCharacter(const QString &lowerName) const { return names_.contains(lowerName); }

    bool namesPicture(const QString &lowerName, const QString &lowerFile) const {
        const auto it = names_.constFind(lowerName);
        if (it == names_.constEnd()) return false;
        for (const qsizetype at : *it) {
            if (QStringView(lowered_).mid(at).startsWith(lowerFile)) return true;
        }
        return false;
    }

private:
    const QString &lowered_;
    QHash<QString, QList<qsizetype>> names_;
};

}  // namespace

PageStyle pageStyleFrom(const BrindletonSettings &settings, const PageFont &font) {
    PageStyle style;
    style.pictureWidth = settings.pictureWidth;
    style.cornerRadius = settings.cornerRadius;
    style.roundCorners = settings.roundCorners;
    style.columnCount = settings.columnCountText();
    style.columnWidth = settings.columnWidth;
    style.columnGap = settings.columnGap;
    style.fontFamily = font.family;
    style.fontPoints = font.points;
    style.textColor = font.color;
    return style;
}

QString pageHead(const PageStyle &style, PageKind kind) {
    QString head = QStringLiteral(
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset='utf-8'>\r\n<style>\r\n.im { ");
    if (style.roundCorners) head += QStringLiteral("border-radius: ") + style.cornerRadius + QStringLiteral("px;");
    head += QStringLiteral(" width: ") + style.pictureWidth + QStringLiteral("px; }\r\n.col { column-count: ");
    head += style.columnCount + QStringLiteral("; column-gap: ") + style.columnGap
            + QStringLiteral("px; column-width: ") + style.columnWidth
            + QStringLiteral("px; }\r\n.txt { font-family: '");
    head += style.fontFamily + QStringLiteral("'; font-size: ") + QString::number(style.fontPoints)
            + QStringLiteral("pt; color: rgb(") + QString::number(style.textColor.red()) + u','
            + QString::number(style.textColor.green()) + u',' + QString::number(style.textColor.blue());
    if (kind == PageKind::Preview) {
        head += QStringLiteral(
            "); }\r\n</style>\r\n<script>setTimeout('document.location.href=\"#CurrentPosition\"',1);"
            "</script></head>\r\n<body>\r\n<div class='col'>\r\n");
    } else {
        head += QStringLiteral("); }\r\n</style>\r\n</head>\r\n<body>\r\n<div class='col'>\r\n");
    }
    return head;
}

namespace {

// Appends the converted text to out. One pass does the work of the three
// replacements: "<ACTOR " becomes the image element; each CR LF becomes
// "\r\n<br>", except that two CR LF in a row become "\r\n<p class='txt'>"
// (the third replacement pairs the breaks of a run from its left end, so
// three in a row give a paragraph and one break).
void appendConvertedBody(QString &out, QStringView text) {
    static const QString actor = QStringLiteral("<ACTOR ");
    static const QString image = QStringLiteral("<img class='im' ");
    static const QString lineBreak = QStringLiteral("\r\n<br>");
    static const QString paragraph = QStringLiteral("\r\n<p class='txt'>");
    const qsizetype n = text.size();
    qsizetype done = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            if (text.mid(i, actor.size()) == actor) {
                out += text.mid(done, i - done);
                out += image;
                i += actor.size() - 1;
                done = i + 1;
            }
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            out += text.mid(done, i - done);
            if (i + 3 < n && text[i + 2] == u'\r' && text[i + 3] == u'\n') {
                out += paragraph;
                i += 3;
            } else {
                out += lineBreak;
                i += 1;
            }
            done = i + 1;
        }
    }
    out += text.mid(done);
}

// The page: head, converted text, end, built in one buffer.
QString wrapPage(const PageStyle &style, PageKind kind, QStringView text) {
    QString page = pageHead(style, kind);
    page.reserve(page.size() + text.size() + text.size() / 8 + 64);
    appendConvertedBody(page, text);
    page += QLatin1String(kPageEnd);
    return page;
}

}  // namespace

QString convertStoryBody(const QString &text) {
    QString body;
    body.reserve(text.size() + text.size() / 8);
    appendConvertedBody(body, text);
    return body;
}

bool isHtmlStory(const QString &text) {
    // What the lower-cased text would show, without lower-casing a long story.
    static const char16_t html[] = u"<html";
    const qsizetype n = text.size();
    for (qsizetype p = text.indexOf(u'<'); p >= 0 && p + 5 <= n; p = text.indexOf(u'<', p + 1)) {
        int k = 1;
        while (k < 5 && text[p + k].toLower() == QChar(html[k])) ++k;
        if (k == 5) return true;
    }
    return false;
}

QString insertPreviewAnchor(const QString &text, int selectionStart, int storedTagLength) {
    // Positions here are the old 1-based ones: p names text[p - 1].
    const qsizetype from = std::min<qsizetype>(qsizetype(selectionStart) - storedTagLength, text.size());
    qsizetype cut = -1;
    for (qsizetype p = from; p >= 2; --p) {
        if (text[p - 1] == u'\n') {
            cut = p;
            break;
        }
    }
    if (cut < 0) cut = std::max<qsizetype>(from, 0);
    return text.left(cut) + QStringLiteral("<a name='CurrentPosition'>&nbsp;</a>") + text.mid(cut);
}

QString htmlBodyContent(const QString &text) {
    QString content = text;
    const qsizetype body = platform::lower(content).indexOf(QStringLiteral("<body"));
    if (body > 0) content = content.mid(body);
    const qsizetype close = content.indexOf(u'>');
    if (close >= 0) content = content.mid(close + 1);
    const qsizetype end = platform::lower(content).indexOf(QStringLiteral("</body>"));
    if (end >= 0) content.truncate(end);
    return content;
}

QString previewPage(const QString &storyText, int selectionStart, int storedTagLength,
                    const PageStyle &style) {
    QString text = insertPreviewAnchor(storyText, selectionStart, storedTagLength);
    if (isHtmlStory(text)) text = htmlBodyContent(text);
    return wrapPage(style, PageKind::Preview, text);
}

QString exportPage(const QString &storyText, const PageStyle &style) {
    // The conversion adds no "<html", so the story itself tells.
    if (isHtmlStory(storyText)) return convertStoryBody(storyText);
    return wrapPage(style, PageKind::Export, storyText);
}

QByteArray pageFileBytes(const QString &page) {
    return QByteArray("\xEF\xBB\xBF") + page.toUtf8() + QByteArray("\r\n");
}

QString previewFilePath(const QString &openedTextPath, const QString &tempFolder) {
    if (!openedTextPath.isEmpty()) return openedTextPath + QStringLiteral(".html");
    if (!tempFolder.isEmpty()) return platform::joinPath(tempFolder, QStringLiteral("preview.html"));
    return QString();
}

bool writePreviewFile(const QString &file, const QString &storyText, int selectionStart,
                      int storedTagLength, const PageStyle &style, QString *error) {
    if (file.isEmpty()) {
        if (error) *error = platform::ownFailureText(platform::OwnFailure::NoFileName);
        return false;
    }
    return platform::writeFileAtomically(
        file, pageFileBytes(previewPage(storyText, selectionStart, storedTagLength, style)), error);
}

QString exportFileName(const QString &chosen) {
    if (platform::lower(common::extensionOf(chosen)) == QStringLiteral(".html")) return chosen;
    return chosen + QStringLiteral(".html");
}

ExportResult exportStory(const QString &pageFile, const QString &storyText,
                         const PageStyle &style, const QString &picturePath, bool copyAll) {
    ExportResult result;
    const QString body = convertStoryBody(storyText);
    // The conversion adds no "<html", so the story itself tells.
    const QString page = isHtmlStory(storyText)
                             ? body
                             : pageHead(style, PageKind::Export) + body + QLatin1String(kPageEnd);
    if (!platform::writeFileAtomically(pageFile, pageFileBytes(page))) {
        result.message = QStringLiteral("Не удалось записать файл: ") + pageFile;
        return result;
    }
    result.pageWritten = true;

    const QString library = QFileInfo(pageFile).absolutePath() + QStringLiteral("/actors");
    result.libraryFolder = library;
    if (!QFileInfo(library).isDir()) QDir().mkpath(library);
    if (!QFileInfo(library).isDir()) {
        result.message = QStringLiteral("Ошибка создания каталога: ") + library;
        return result;
    }
    result.libraryReady = true;
    if (picturePath.isEmpty()) return result;

    const QString lowered = platform::lower(body);
    const LibraryMentions mentions(lowered);
    QStringList characters;
    common::foldersInFolder(picturePath, false, characters);
    for (const QString &folder : characters) {
        const QString name = common::fileNameOf(folder);
        const QString lowerName = platform::lower(name);
        if (!copyAll && !mentions.namesCharacter(lowerName)) continue;
        const QString targetFolder = library + u'/' + name;
        if (!QFileInfo(targetFolder).isDir()) QDir().mkpath(targetFolder);
        QStringList pictures;
        common::picturesInFolder(folder, pictures);
        for (const QString &picture : pictures) {
            const QString file = common::fileNameOf(picture);
            if (!copyAll && !mentions.namesPicture(lowerName, platform::lower(file))) continue;
            const QString target = targetFolder + u'/' + file;
            const QFileInfo targetInfo(target);
            if (targetInfo.exists() || targetInfo.isSymLink()) {
                if (platform::isSameFile(picture, target)) continue;   // the library's own file
                QFile::remove(target);
            }
            if (copyFileExactly(picture, target)) ++result.picturesCopied;
            else ++result.picturesFailed;
        }
    }
    return result;
}

}  // namespace brindleton
