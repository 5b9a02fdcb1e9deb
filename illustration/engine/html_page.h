#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

namespace brindleton {

struct BrindletonSettings;
struct PageFont;

// The story as an HTML page: tag lines become pictures, line breaks <br>,
// empty lines paragraphs, laid out in CSS columns. The preview page is written
// beside the text and shown in the window; the export page is written where the
// user chooses, with the pictures it uses copied into an "actors" folder beside
// it.
//
// Preview (the window, after "Обновить", an insertion, undo, redo...):
//
//   const QString file = brindleton::previewFilePath(state.openedTextPath, state.tempFolder);
//   QString error;
//   if (brindleton::writePreviewFile(file, memo.text(), memo.selectionStart(),
//                                      state.lastTag.size(), style, &error))
//       preview->showFile(file, brindleton::kPreviewAnchor);  // JavaScript off
//
// Export (menu "Экспорт в HTML"):
//
//   const QString page = brindleton::exportFileName(chosenName);
//   const auto r = brindleton::exportStory(page, memo.text(), style, state.picturePath,
//                                            settings.copyImages == 1);
//   if (!r.message.isEmpty()) platform::showMessage(r.message);
//   if (r.pageWritten && r.libraryReady) platform::openLocalPath(page);

// The page's look, as the settings dialog holds it. The values are text and go
// into the style sheet as written ("abc" gives "width: abcpx").
struct PageStyle {
    QString pictureWidth = QStringLiteral("100");   // "Размер изображения"
    QString cornerRadius = QStringLiteral("50");    // "Радиус скругления углов"
    bool roundCorners = true;                       // "Скруглять углы"
    QString columnCount = QStringLiteral("4");      // the text of the chosen entry "1".."5"
    QString columnWidth = QStringLiteral("300");
    QString columnGap = QStringLiteral("40");
    QString fontFamily = QStringLiteral("Tahoma");
    int fontPoints = 8;
    QColor textColor = QColor(0, 0, 0);
};

// The style from the settings and the page font.
PageStyle pageStyleFrom(const BrindletonSettings &settings, const PageFont &font);

enum class PageKind {
    Preview,   // the head carries the script that scrolls to the caret
    Export,
};

// The fragment the preview scrolls to; the page's own script does the same in
// a browser that runs it.
inline constexpr const char *kPreviewAnchor = "CurrentPosition";

// Everything before the body:
//   <!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset='utf-8'>\r\n<style>\r\n
//   .im { border-radius: 50px; width: 100px; }\r\n
//   .col { column-count: 4; column-gap: 40px; column-width: 300px; }\r\n
//   .txt { font-family: 'Tahoma'; font-size: 8pt; color: rgb(0,0,0); }\r\n</style>\r\n
//   [preview: <script>setTimeout('document.location.href="#CurrentPosition"',1);</script>]
//   </head>\r\n<body>\r\n<div class='col'>\r\n
// (with rounding off the first rule reads ".im {  width: 100px; }", two blanks).
QString pageHead(const PageStyle &style, PageKind kind);
// What closes the page.
inline constexpr const char *kPageEnd = "</div></body></html>";

// The body conversion, case-sensitive, in this order: "<ACTOR " becomes
// "<img class='im' ", every CR LF "\r\n<br>", and then every
// "\r\n<br>\r\n<br>" "\r\n<p class='txt'>". Nothing else is escaped, so a
// story may carry its own HTML; a tag in other letter cases stays as it is.
//   "a\r\n\r\n\r\nb" -> "a\r\n<p class='txt'>\r\n<br>b"
QString convertStoryBody(const QString &text);

// True when the lower-cased text holds "<html": the story is a page of its own.
bool isHtmlStory(const QString &text);

// Puts <a name='CurrentPosition'>&nbsp;</a> at the start of the line where the
// last inserted tag (storedTagLength characters, with its added breaks) begins
// when the caret is just after it, and otherwise at the start of the caret's
// line: after the last LF at or before position selectionStart - storedTagLength
// - 1, not counting an LF at position 0; with none (the first line), at
// selectionStart - storedTagLength itself (at least 0).
//   ("ab\r\ncd\r\n", 6, 0) -> "ab\r\n<a name='CurrentPosition'>&nbsp;</a>cd\r\n"
//   ("ab\r\ncd\r\n", 2, 0) -> "ab<a name='CurrentPosition'>&nbsp;</a>\r\ncd\r\n"
QString insertPreviewAnchor(const QString &text, int selectionStart, int storedTagLength);

// For a story that is a page of its own: what stands between the end of the
// first "<body...>" and the first "</body>" (letter case ignored; without a
// "<body" the text after the first ">"; without "</body>" to the end).
QString htmlBodyContent(const QString &text);

// The preview page: anchor, then the body cut of an HTML story, then the
// conversion, between the preview head and the end.
QString previewPage(const QString &storyText, int selectionStart, int storedTagLength,
                    const PageStyle &style);
// The export page: the converted text between the export head and the end, or
// an HTML story converted and nothing added.
QString exportPage(const QString &storyText, const PageStyle &style);

// A page's file bytes: UTF-8 with a byte-order mark, the page, then CR LF.
QByteArray pageFileBytes(const QString &page);

// Where the preview goes: the opened text's path + ".html" ("story.txt.html"
// beside the text); with no text open, "preview.html" in the program's private
// temporary folder (tempFolder), never the working folder. Empty when neither
// is known.
QString previewFilePath(const QString &openedTextPath, const QString &tempFolder);

// Builds the preview page and writes it to file atomically. False with the
// reason when it could not be written.
bool writePreviewFile(const QString &file, const QString &storyText, int selectionStart,
                      int storedTagLength, const PageStyle &style, QString *error = nullptr);

// The export file's name: chosen + ".html" unless chosen already ends in
// ".html" in any letter case ("story" -> "story.html", "story.htm" ->
// "story.htm.html", "x.HTML" stays).
QString exportFileName(const QString &chosen);

struct ExportResult {
    bool pageWritten = false;
    bool libraryReady = false;   // the "actors" folder beside the page exists
    QString libraryFolder;
    int picturesCopied = 0;      // pictures written (those left in place not counted)
    int picturesFailed = 0;      // copies that failed (not reported to the user)
    QString message;             // for the user when not empty:
                                 // "Не удалось записать файл: " + page, or
                                 // "Ошибка создания каталога: " + library folder
};

// Writes the export page to pageFile (atomically), makes the folder "actors"
// beside it and copies the library's pictures into it byte for byte:
// with copyAll false only the pictures the page names ("actors/<name>/" and
// "actors/<name>/<file>" found in the converted text, letter case ignored),
// with copyAll true every picture of every character. picturePath is the
// library (".../actors/"); empty copies nothing. The placeholder
// unknown.jpg is never copied. An existing target file is replaced, except
// when it is the library's own file (export into the text's folder): that is
// left untouched. The page is written even when the folder cannot be made.
ExportResult exportStory(const QString &pageFile, const QString &storyText,
                         const PageStyle &style, const QString &picturePath, bool copyAll);

}  // namespace brindleton
