#include "passage_collection/ui/connection_messages.h"

#include "passage_collection/engine/collection_state.h"
#include "platform/ui/message_boxes.h"

namespace dalvenne {

bool connectDatabase(CollectionState &state, QWidget *parent) {
    if (state.store.open(state.databasePath)) return true;
    platform::showMessage(kConnectionFailedText, parent);
    return false;
}

bool ensureConnected(CollectionState &state, QWidget *parent) {
    if (state.store.ensureOpen(state.databasePath)) return true;
    platform::showMessage(kConnectionFailedText, parent);
    return false;
}

}  // namespace dalvenne
