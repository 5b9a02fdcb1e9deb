#pragma once
#include <QString>

class QWidget;

namespace platform {

// What the programs say when a text file and the encoding it is read or
// written in do not fit together, so that nothing of a file is lost without a
// word (text_encodings.h tells which bytes and characters fit). The encoding
// is named as the text-file dialogs list it ("ANSI", "UTF-8"); the questions
// go through message_boxes.h with "Нет" as the default answer.
//
//   if (!platform::isValidText(bytes, encoding)) platform::warnUnreadableText(this, path, encoding);
//   ...
//   if (!platform::confirmTextSave(this, path, text, encoding, readWithErrors)) return;   // nothing written

// Tells that the file holds bytes that are not text in the encoding, shown as
// U+FFFD, and that saving over the file would lose them.
void warnUnreadableText(QWidget *parent, const QString &path, int encodingIndex);

// Asks before writing text to path in the encoding where that loses
// something: the bytes that could not be read, when overwritesUnreadableFile
// says the file was read with some; and the characters the encoding cannot
// hold, which would be written as "?". True when the write may go on: nothing
// to ask, or "Да" to every question.
bool confirmTextSave(QWidget *parent, const QString &path, const QString &text, int encodingIndex,
                     bool overwritesUnreadableFile);

}  // namespace platform
