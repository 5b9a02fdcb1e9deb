#include "passage_collection/ui/connection_messages.h"

#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/long_task.h"
#include "platform/ui/message_boxes.h"

namespace dalvenne {

QString withReason(const QString &words, const QString &reason) {
    if (reason.isEmpty()) return words;
    if (words.isEmpty()) return reason;
    return words + u'\n' + reason;
}

void showFailure(const QString &words, const QString &reason, QWidget *parent) {
    platform::showMessage(withReason(words, reason), parent);
}

bool connectDatabase(CollectionState &state, QWidget *parent) {
    bool opened = false;
    // A file another program holds is waited for behind the progress dialog,
    // so the window goes on painting and "Отмена" ends the wait.
    runWithProgress(state, parent, QStringLiteral("Подключение к базе данных..."),
                    [&](const ProgressCallback &) { opened = state.store.open(state.databasePath); });
    if (opened) return true;
    if (!state.store.cancelled()) showFailure(kConnectionFailedText, state.store.openError(), parent);
    return false;
}

bool ensureConnected(CollectionState &state, QWidget *parent) {
    return state.store.isOpen() || connectDatabase(state, parent);
}

}  // namespace dalvenne
