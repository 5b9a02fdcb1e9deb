#pragma once
#include <QString>

#include <functional>

#include "passage_collection/engine/collection_store.h"

class QWidget;

namespace dalvenne {

struct CollectionState;

// Runs work on a helper thread and returns when it has ended, while the
// window goes on repainting. Work that lasts longer than a second gets an
// application-modal progress dialog with the label, filled from the progress
// the work reports (a busy bar while the total is unknown), and "Отмена",
// which asks state.store to stop (CollectionStore::requestCancel); every
// other input waits until the work is over. An exception thrown by work is
// thrown again here.
//
//   ImportResult result;
//   runWithProgress(this, "Импорт данных...", [&](const ProgressCallback &progress) {
//       result = state.store.importFrom(file, progress);
//   });
//
// work must not touch widgets; the caller must not use what work uses until
// this returns.
void runWithProgress(CollectionState &state, QWidget *parent, const QString &label,
                     const std::function<void(const ProgressCallback &progress)> &work);

}  // namespace dalvenne
