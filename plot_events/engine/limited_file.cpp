#include "plot_events/engine/limited_file.h"

#include "platform/atomic_file.h"

#include <QFileInfo>

namespace orbelline {

bool readFileUpTo(const QString &path, qint64 maxBytes, const QString &tooLargeReason, QByteArray *data,
                  QString *error) {
    data->clear();
    auto tooLarge = [&] {
        data->clear();
        if (error) *error = tooLargeReason;
        return false;
    };
    const QFileInfo info(path);
    if (info.isFile() && info.size() > maxBytes) return tooLarge();
    if (!platform::readWholeFile(path, data, error)) return false;
    if (data->size() > maxBytes) return tooLarge();   // it grew while being read
    return true;
}

}  // namespace orbelline
