#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orbelline {

// How an event group file is encoded on disk. A byte-order mark decides
// (EF BB BF UTF-8, FF FE UTF-16LE, FE FF UTF-16BE). Without one the bytes are
// UTF-8 when the suite's text reader takes them for UTF-8 (common::getEncoding),
// they are valid UTF-8 throughout, and their UTF-8 reading is mostly Cyrillic,
// Latin, punctuation and symbols (files written by Linux editors); otherwise
// Windows-1251 (files written on the old platform). A short 1251 file can be
// valid UTF-8 by chance: D6 A8 0D 0A DF BB ("ЦЁ", "Я»") reads as a Hebrew
// and an NKo sign in UTF-8, so it is taken for 1251.
enum class GroupEncoding { Windows1251, Utf8, Utf8WithoutMark, Utf16LE, Utf16BE };

// A group file's text and the encoding it was found in, so it can be written
// back in the same form. The text keeps the file's own line breaks.
struct GroupText {
    QString text;
    GroupEncoding encoding = GroupEncoding::Windows1251;
    // False when some bytes were not text in that encoding (a UTF-8 file with
    // a mark and broken sequences, UTF-16 with an odd last byte): the text
    // shows U+FFFD for them, and writing it back would lose them.
    bool wholeText = true;
};

// The text-file dialogs' index of the encoding (platform/text_encodings.h),
// which names it to the user: Windows-1251 is "ANSI", UTF-8 with or without
// a mark "UTF-8".
int textEncodingIndex(GroupEncoding encoding);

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

// A group file holds at most this many bytes (some 50,000 events of a line
// each); a larger one is refused unread.
constexpr qint64 kMaxGroupFileBytes = qint64(4) << 20;

// Reads the whole file; false (with *error, when given, telling why) when it
// cannot be opened or read, or is larger than kMaxGroupFileBytes.
bool readGroupFile(const QString &path, GroupText *group, QString *error = nullptr);
// Replaces the file atomically; false (with *error) when it was not written.
bool writeGroupFile(const QString &path, const QString &text, GroupEncoding encoding,
                    QString *error = nullptr);

}  // namespace orbelline
