#pragma once
#include <QString>

#include "passage_collection/engine/collection_settings.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/text_encodings.h"

namespace dalvenne {

// Everything Dalvenne keeps for one run, owned by main() and handed to the
// window: the program's folder, the collection file and its connection, the
// encoding of the last opened text, the marking option, the folder the file
// dialogs of "Выбрать" and "Импортировать данные" start in, and whether long
// work is using the store.
struct CollectionState {
    QString programFolder;
    QString databasePath;
    CollectionStore store;
    int textEncoding = platform::Ansi;
    bool deleteMarkedText = true;
    QString lastDialogFolder;
    // True while long work uses the store on a helper thread; the window's
    // own refreshes leave the store alone meanwhile.
    bool storeBusy = false;

    // The state at start-up: the settings file of the folder read (not yet
    // connected).
    static CollectionState atStartUp(const QString &folder) {
        CollectionState state;
        state.programFolder = folder;
        const CollectionSettings settings = readSettings(folder);
        state.databasePath = settings.databasePath;
        state.deleteMarkedText = settings.deleteMarkedText;
        return state;
    }
    CollectionSettings settings() const { return {databasePath, deleteMarkedText}; }
};

}  // namespace dalvenne
