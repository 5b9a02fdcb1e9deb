/*
 * Reads one classification list file whole and turns its bytes into entries with the platform text
 * helpers.
 */
#include "passage_collection/engine/classification_lists.h"

#include "platform/text_lines.h"

#include <QFile>

namespace dalvenne {

QStringList loadListFile(const QString &path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty list as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return platform::splitLines(platform::decodeStringListBytes(file.readAll()));
}

}  // namespace dalvenne
