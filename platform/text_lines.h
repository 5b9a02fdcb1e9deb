#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// Lines of a text broken by CR LF, LF or CR. A final break adds no empty
// line, and "" has no lines: "a\r\nb\n" and "a\rb" both give [a, b].
QStringList splitLines(QStringView text);
// How many lines splitLines gives, counted without making them.
int countLines(QStringView text);

// The list text of the suite's string lists: every line, the last included,
// followed by CR LF.
QString listText(const QStringList &lines);

// Bytes of a file as the old string list loaded them: a UTF-8, UTF-16LE or
// UTF-16BE byte-order mark chooses that encoding (and is dropped); without
// one the bytes are Windows-1251.
QString decodeStringListBytes(const QByteArray &bytes);

// UTF-8 with an optional byte-order mark.
QString decodeUtf8(const QByteArray &bytes);

// The suite's own list files: UTF-8 with a byte-order mark, CR LF after
// every line.
QByteArray encodeUtf8ListFile(const QStringList &lines);

}  // namespace platform
