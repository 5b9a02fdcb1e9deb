#pragma once
#include <QByteArray>
#include <QString>

namespace orbelline {

// Reads a whole file that may hold at most maxBytes. A larger file is not
// read at all, so a huge file picked by mistake costs neither the memory nor
// the wait: false, with *error set to tooLargeReason. Otherwise as
// platform::readRegularFile (false, with *error telling why, when the file
// cannot be opened or read, or is not a regular file).
bool readFileUpTo(const QString &path, qint64 maxBytes, const QString &tooLargeReason, QByteArray *data,
                  QString *error = nullptr);

}  // namespace orbelline
