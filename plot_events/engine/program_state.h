#pragma once
#include <QString>
#include <QStringList>

#include <memory>

#include "common/random_source.h"
#include "plot_events/engine/event_library.h"
#include "plot_events/engine/variants_client.h"

namespace orbelline {

// Everything Orbelline keeps while it runs, owned by main() and handed to the
// main window: the library, the event pool of the current theme, the random
// generator, the plot file's name and encoding, the variants switch and the
// variants client.
struct ProgramState {
    // curPath: the program's folder (the library and Orbelline.ini lie there).
    // serviceHost: scheme and host of the wording service, "" for none.
    explicit ProgramState(const QString &curPath, const QString &serviceHost = {},
                          std::unique_ptr<common::RandomSource> random = common::makeClockSeededRandom());

    QString curPath;
    EventLibrary library;
    // Every event of the current theme, for the random picks; rebuilt only
    // when a theme with groups is chosen.
    QStringList pool;
    std::unique_ptr<common::RandomSource> random;
    // The plot file: its name ("" until one is opened or saved) and its
    // encoding index (-1 until then, otherwise 0..5 as in the text dialogs).
    QString plotFileName;
    int plotEncoding = -1;
    // Set when the plot file was opened with bytes that are not text in
    // plotEncoding: a plain save over it asks first.
    bool plotFileUnreadable = false;
    bool showVariants = true;
    VariantsClient variants;
};

}  // namespace orbelline
