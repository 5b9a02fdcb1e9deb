/*
 * Checks the window's state, starts a passage search on a SearchWorker, shows a modal progress
 * dialog while it runs, and puts the found rows into the results grid. startPassageSearch checks
 * documents, then keywords, then the dictionary, and returns with a message at the first failure.
 * It then stops any running worker before rewriting the four session filters the worker reads. The
 * worker's callbacks copy the SearchWindow and reach the dialog only through a QPointer, so a
 * destroyed dialog is skipped. If the dialog closes while the worker still runs, the window stays
 * disabled under a busy cursor until the worker ends.
 */
#include "passage_search/ui/search_run.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/results_table.h"
#include "passage_search/engine/search_query.h"
#include "passage_search/engine/word_forms_loader.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/search_worker.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace marlowick {

QString noDocumentsText() {
    return QStringLiteral("Добавьте файлы в набор!");
}

QString noKeywordsText() {
    return QStringLiteral("Введите ключевые слова!");
}

QString dictionaryLoadingText() {
    return QStringLiteral("Подождите пока инициализируется класс словофром!");
}

QString dictionaryFailedText() {
    return QStringLiteral("Не удалось загрузить словарь словоформ (words.zip)!");
}

namespace {

// True only when a loader exists, has finished, and the loaded flag is still false; a loader that
// is still running counts as loading, not failure.
bool dictionaryFailed(const SearchSession &session) {
    return session.wordFormsLoader && session.wordFormsLoader->isFinished() && !session.dictionary.loaded.load();
}

// The rows of the finished search go into the results grid, the first one is
// shown, and the results tab comes up.
void deliverResults(const SearchWindow &w, common::DocumentProgressDialog *dialog, const common::DocumentRows &documents) {
    // Closing a still-visible dialog ends dialog.exec() in startPassageSearch.
    if (dialog && dialog->isVisible()) dialog->done(QDialog::Accepted);
    if (w.results) {
        const ResultRows rows = rowsFromSearch(w.session->results, documents);
        // An empty result still clears the grid, selects row 1 and raises the results tab;
        // showCurrentResult runs only when rows exist.
        if (rows.isEmpty()) {
            w.results->clear();
            w.results->setCurrentRow(1);
        } else {
            w.results->setRows(rows);
            w.results->setCurrentRow(1);
            if (w.showCurrentResult) w.showCurrentResult();
        }
    }
    if (w.showResultsTab) w.showResultsTab();
}

}  // namespace

void startPassageSearch(const SearchWindow &w, common::DocumentProgressDialog &dialog) {
    // The list is counted afresh; the worker gets its own copy of it.
    SearchSession &session = *w.session;
    const common::DocumentRows documents = w.documents ? w.documents() : common::DocumentRows();
    // The count is stored before the empty check, so even a refused search updates it.
    session.documentCount = int(documents.size());
    if (documents.isEmpty()) {
        platform::showMessage(noDocumentsText(), w.window);
        return;
    }
    const QString required = w.listText(0), desired = w.listText(1);
    if (required.isEmpty() && desired.isEmpty()) {
        platform::showMessage(noKeywordsText(), w.window);
        return;
    }
    // With required words but no desired ones, the rating box is switched on. init later copies
    // that box into results.addRequire.
    if (!required.isEmpty() && desired.isEmpty() && w.ratingBox && !w.ratingBox->isChecked())
        w.ratingBox->setChecked(true);
    if (!session.dictionary.loaded.load()) {
        platform::showMessage(dictionaryFailed(session) ? dictionaryFailedText() : dictionaryLoadingText(), w.window);
        return;
    }
    // With no combo box, an empty text goes to blockSizeFromText, and clampBlockSize bounds
    // whatever that yields.
    session.blockSize = clampBlockSize(blockSizeFromText(w.blockSizeBox ? w.blockSizeBox->currentText() : QString()));

    // A running worker is interrupted and waited for before its filters and results are replaced
    // below.
    if (session.worker && session.worker->isRunning()) {
        session.worker->requestInterruption();
        waitForSearchWorker(session);
    }

    const QString ignored = w.listText(4);
    // Lists 0 to 3 each become a filter, and each is prepared with the ignored list's text and the
    // dictionary.
    common::StringFilter *filters[] = {&session.required, &session.desired, &session.undesired, &session.excluding};
    for (int list = 0; list < 4; ++list)
        prepareFilter(*filters[list], w.listText(list), ignored, session.dictionary);

    dialog.resetForSearch(int(documents.size()));

    QPointer<common::DocumentProgressDialog> dialogGuard(&dialog);
    SearchWorker::Calls calls;
    // Options are read when the worker calls init, not here. With no repair checkbox, removing
    // unneeded line breaks defaults to on.
    calls.init = [w](int) {
        SearchSession &s = *w.session;
        s.deleteUnnecessaryLineBreaks = w.repairOption ? w.repairOption->isChecked() : true;
        s.results.init(s.blockSize);
        s.results.addRequire = w.ratingBox && w.ratingBox->isChecked();
    };
    calls.prepare = [w, dialogGuard](int, const QString &path) {
        w.session->currentPath = path;
        if (dialogGuard) dialogGuard->showFileName(path);
    };
    calls.show = [dialogGuard](int done, int all) {
        if (dialogGuard) dialogGuard->showProgress(done, all);
    };
    calls.showResults = [w, dialogGuard, documents] { deliverResults(w, dialogGuard, documents); };

    // The previous worker, already stopped above if it was running, is left to deleteLater rather
    // than deleted at once.
    if (session.worker) session.worker->deleteLater();
    auto *search = new SearchWorker(session, documents, std::move(calls));
    session.worker = search;
    dialog.setWorker(search);
    search->start();
    // Blocks until deliverResults or the user closes the dialog.
    dialog.exec();

    if (search->isRunning()) {
        // Stopped: the worker still finishes its document and delivers.
        QPointer<QWidget> window(w.window);
        if (window) window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        waitForSearchWorker(session);
        QApplication::restoreOverrideCursor();
        if (window) window->setEnabled(true);
    }
}

}  // namespace marlowick
