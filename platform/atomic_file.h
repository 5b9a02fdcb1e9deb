#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at path with data in one step (QSaveFile: written to a
// temporary file beside it, then renamed over it), so a reader never sees half
// a file and a failed write leaves the old file as it was. Returns true only
// when the new contents are in place; on failure *error, when given, gets the
// reason, in Russian (platform/error_texts.h).
//
//   QString why;
//   if (!platform::writeFileAtomically(path, platform::encodeUtf8ListFile(lines), &why))
//       showMessage("Не удалось записать файл: " + path);
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// Reads the whole file. Returns false (and leaves *data empty) when it cannot be
// opened or read, or is not a regular file (a FIFO, socket or device, also
// behind a symlink); *error, when given, gets the reason in Russian.
bool readWholeFile(const QString &path, QByteArray *data, QString *error = nullptr);

}  // namespace platform
