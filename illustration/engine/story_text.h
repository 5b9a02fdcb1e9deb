#pragma once
#include <QByteArray>
#include <QString>

namespace brindleton {

// The story text as the editor holds it: CR LF line breaks, positions counting
// a break as two characters.

// Reads a story file in whatever encoding it has (byte-order marks, UTF-8,
// the Cyrillic code pages) into CR LF text; when repairBreaks is set, lines
// broken inside a paragraph are joined again (repairStoryLines).
QString readStoryFile(const QString &path, bool repairBreaks = true);

// The line repair of an opened story: hard-wrapped lines of a paragraph are
// joined as common::joinWrappedLines joins them, but a line that holds a
// picture tag ("<actor", any letter case) stays a line of its own and is
// never joined to the lines around it, since the story format keeps each tag
// on its own line:
//   "<ACTOR src='a.jpg'>\r\nОн вошёл\r\nи сел.\r\n"
//     -> "<ACTOR src='a.jpg'>\r\nОн вошёл и сел.\r\n"
// Every line of the result is followed by CR LF.
QString repairStoryLines(const QString &text);

// The bytes a story is saved as: UTF-8 with a byte-order mark, every line of
// the text followed by CR LF. An empty last line is not a line, so "a\r\nb"
// and "a\r\nb\r\n" both give EF BB BF "a\r\nb\r\n", and "" gives EF BB BF.
QByteArray storyFileBytes(const QString &text);

// Writes the story atomically; false (with the reason) when it was not written.
bool writeStoryFile(const QString &path, const QString &text, QString *error = nullptr);

// Line arithmetic on CR LF text.
int lineOfPosition(const QString &text, int position);    // 0-based line holding position
int lineStartPosition(const QString &text, int line);     // position where the line starts
int lineLength(const QString &text, int line);            // without its break
int storyLineCount(const QString &text);                  // an empty last line is not counted

// The five texts of the status bar for the text and the caret (selection
// start), with every number grouped by blanks ("1 234"):
//   "Формат: HTML" / "Формат: Text", "Изображений: n", "Строка: l из c",
//   "Колонка: k из w", "Позиция: s из n".
struct StatusTexts {
    QString format;
    QString pictures;
    QString line;
    QString column;
    QString position;
    int caretLine = 0;
};
StatusTexts statusTexts(const QString &text, int selectionStart);

// The panels before the first refresh.
StatusTexts initialStatusTexts();

// Number of places where "<actor" starts, in any letter case.
int pictureTagCount(const QString &text);

}  // namespace brindleton
