// Writes the empty collection Dalvenne.db beside the programs, unless a file
// is there already: a collection the user has filled is never replaced. An
// empty file (0 bytes, no schema) is made into the collection.
#include "passage_collection/engine/collection_schema.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_empty_collection PATH/Dalvenne.db\n");
        return 2;
    }
    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink()) {
        if (!existing.isFile() || existing.isSymLink() || existing.size() != 0) return 0;
        QFile::remove(path);
    }
    QString error;
    if (!dalvenne::createEmptyCollection(path, &error)) {
        std::fprintf(stderr, "make_empty_collection: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
