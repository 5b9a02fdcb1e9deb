// Wyndlass's heading store over a Structure.db made of the input bytes: the
// file is opened read-only and the sections and their subsections are read.
#include "profile_browser/heading_store.h"

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzz::writeInput(QStringLiteral("Structure.db"), fuzz::view(data, size));
    wyndlass::HeadingStore store;
    if (!store.open(path)) return 0;
    const wyndlass::HeadingRows sections = store.sections();
    for (qsizetype i = 0; i < sections.values.size() && i < 32; ++i) store.subsections(sections.values[i]);
    store.subsections(QStringLiteral("Тело"));
    return 0;
}
