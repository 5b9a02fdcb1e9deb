#pragma once
#include <QByteArray>
#include <QString>

// Plot files: any name, in one of the six encodings of the text-file dialogs
// (platform/text_encodings.h, index 0 ANSI .. 5 UTF-7).
namespace orbelline {

// The file's text in the encoding: a mark of that same encoding is skipped,
// any other leading bytes are text; CR, LF and CR LF all become CR LF.
QString decodePlot(const QByteArray &bytes, int encoding);

// The bytes of a plot file: the mark for UTF-16LE, UTF-16BE and UTF-8, then
// the text unchanged. Characters the encoding cannot hold become "?".
//   encodePlot("а\r\nб\r\n", 4) == EF BB BF D0 B0 0D 0A D0 B1 0D 0A
QByteArray encodePlot(const QString &text, int encoding);

// A plot file holds at most this many bytes (hundreds of thousands of lines);
// a larger one is refused unread.
constexpr qint64 kMaxPlotFileBytes = qint64(32) << 20;

// Whole-file reading and atomic writing; false (with *error) on failure, and
// then *text and the file on disk are left as they were. A file larger than
// kMaxPlotFileBytes is a failure to read. *wholeText, when given, tells
// whether every byte read was text in the encoding (platform::isValidText).
bool readPlotFile(const QString &path, int encoding, QString *text, QString *error = nullptr,
                  bool *wholeText = nullptr);
bool writePlotFile(const QString &path, const QString &text, int encoding, QString *error = nullptr);

}  // namespace orbelline
