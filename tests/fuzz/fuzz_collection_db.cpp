// Dalvenne's collection engine over a collection file made of the input
// bytes: the lists, the section lists of the first themes, a search with
// every passage cut as the result grid cuts it, the texts of the first rows
// found, and an import of the file into a new, empty collection.
#include "passage_collection/engine/collection_schema.h"
#include "passage_collection/engine/collection_store.h"

#include <QFile>

#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzz::writeInput(QStringLiteral("Dalvenne.db"), fuzz::view(data, size));
    {
        dalvenne::CollectionStore store;
        if (!store.open(path)) return 0;
        for (auto column : {dalvenne::ListColumn::Themes, dalvenne::ListColumn::Types, dalvenne::ListColumn::Authors,
                            dalvenne::ListColumn::Titles})
            store.values(column);
        const dalvenne::ValueList themes = store.values(dalvenne::ListColumn::Themes);
        for (qsizetype i = 0; i < themes.values.size() && i < 4; ++i) {
            const dalvenne::ValueList sections = store.sections(themes.values[i]);
            if (!sections.values.isEmpty()) store.subsections(themes.values[i], sections.values.first());
        }
        if (const auto rows = store.search({}, 200)) {
            for (qsizetype i = 0; i < rows->size() && i < 8; ++i) {
                bool number = false;
                const qint64 id = rows->at(i).id.toLongLong(&number);
                if (number) store.passageText(id);
            }
        }
    }
    const QString target = fuzz::folder() + QStringLiteral("/target.db");
    QFile::remove(target);
    if (!dalvenne::createEmptyCollection(target)) std::abort();
    dalvenne::CollectionStore collection;
    if (!collection.open(target)) std::abort();
    const dalvenne::ImportResult imported = collection.importFrom(path);
    if (imported.status == dalvenne::ImportResult::Imported) {
        const auto rows = collection.search({});
        if (!rows || rows->size() != imported.count) std::abort();
    }
    return 0;
}
