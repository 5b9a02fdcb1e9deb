#include "passage_collection/ui/connection_messages.h"

#include "passage_collection/engine/collection_state.h"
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
    if (state.store.open(state.databasePath)) return true;
    showFailure(kConnectionFailedText, state.store.openError(), parent);
    return false;
}

bool ensureConnected(CollectionState &state, QWidget *parent) {
    if (state.store.ensureOpen(state.databasePath)) return true;
    showFailure(kConnectionFailedText, state.store.openError(), parent);
    return false;
}

}  // namespace dalvenne
