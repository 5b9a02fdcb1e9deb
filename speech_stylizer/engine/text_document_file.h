#pragma once
#include <QString>
#include <QStringList>

// Tovarle's texts on disk, in one of the six encodings of the text-file
// dialogs (platform/text_encodings.h: 0 ANSI, 1 ASCII, 2 UTF-16LE,
// 3 UTF-16BE, 4 UTF-8, 5 UTF-7).
namespace tovarle {

// The text of the file at path; a byte-order mark of that encoding at the
// start is skipped. False with *error set when the file cannot be read.
// *wholeText, when given, tells whether every byte was text in the encoding
// (platform::isValidText); where not, the text shows U+FFFD for them.
bool loadTextDocument(const QString &path, int encodingIndex, QString *text, QString *error,
                      bool *wholeText = nullptr);

// Writes lines, each followed by CR LF, after the encoding's byte-order mark
// (UTF-16 and UTF-8 only). The file is replaced in one step, so a failed
// save leaves the old file as it was. False with *error set on failure.
bool saveTextDocument(const QString &path, const QStringList &lines, int encodingIndex, QString *error);

}  // namespace tovarle
