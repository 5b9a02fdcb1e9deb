#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orbelline {

// How an event group file is encoded on disk. A byte-order mark decides
// (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE). Without one the bytes are
// UTF-8 when they are valid UTF-8 and hold at least one multi-byte sequence
// (files written by Linux editors), otherwise Windows-1251 (files written on
// the old platform, whose Cyrillic bytes are practically never valid UTF-8).
enum class GroupEncoding { Windows1251, Utf8, Utf8WithoutMark, Utf16LE, Utf16BE };

// A group file's text and the encoding it was found in, so it can be written
// back in the same form. The text keeps the file's own line breaks.
struct GroupText {
    QString text;
    GroupEncoding encoding = GroupEncoding::Windows1251;
};

GroupText decodeGroupBytes(const QByteArray &bytes);

// The bytes of a group file: the encoding's byte-order mark (UTF-8 and UTF-16
// only), then the text as given. Characters Windows-1251 cannot hold become
// "?".
QByteArray encodeGroupText(const QString &text, GroupEncoding encoding);

// The events of a group file: one per line, lines ending at CR LF, CR or LF,
// a final break adding no line; empty lines are events with empty text and
// nothing is trimmed. A file of 0 bytes has no events.
//
//   "волк\r\nлиса\r\n"                    -> [волк, лиса]
//   1251 bytes of "дождь\rснег\n\nград"   -> [дождь, снег, "", град]
QStringList groupLines(const GroupText &group);

// Reads the whole file; false (with *error, when given, telling why) when it
// cannot be opened or read.
bool readGroupFile(const QString &path, GroupText *group, QString *error = nullptr);
// Replaces the file atomically; false (with *error) when it was not written.
bool writeGroupFile(const QString &path, const QString &text, GroupEncoding encoding,
                    QString *error = nullptr);

}  // namespace orbelline
