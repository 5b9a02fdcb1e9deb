#include "platform/atomic_file.h"

#include <QFile>
#include <QSaveFile>

#include "platform/error_texts.h"
#include "platform/regular_file.h"

namespace platform {

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = fileErrorText(file);
        return false;
    }
    if (file.write(data) != data.size()) {
        if (error) *error = fileErrorText(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = fileErrorText(file);
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray *data, QString *error) {
    data->clear();
    // Regular files only: a FIFO would block the reader for ever and a device
    // such as /dev/zero would never end.
    QFile file;
    if (!openRegularFile(path, file, error)) return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = fileErrorText(file);
        return false;
    }
    *data = std::move(bytes);
    return true;
}

}  // namespace platform
