#include "passage_search/ui/search_run.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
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

bool dictionaryFailed() {
    return wordFormsLoader && wordFormsLoader->isFinished() && !(wordForms && wordForms->loaded.load());
}

// The rows of the finished search go into the results grid, the first one is
// shown, and the results tab comes up.
void deliverResults(const SearchWindow &w, common::DocumentProgressDialog *dialog, const common::DocumentRows &documents) {
    if (dialog && dialog->isVisible()) dialog->done(QDialog::Accepted);
    if (w.results) {
        const ResultRows rows = rowsFromSearch(*searchResults, documents);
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
    const common::DocumentRows documents = w.documents ? w.documents() : common::DocumentRows();
    AllFiles = int(documents.size());
    if (documents.isEmpty()) {
        platform::showMessage(noDocumentsText(), w.window);
        return;
    }
    const QString required = w.listText(0), desired = w.listText(1);
    if (required.isEmpty() && desired.isEmpty()) {
        platform::showMessage(noKeywordsText(), w.window);
        return;
    }
    if (!required.isEmpty() && desired.isEmpty() && w.ratingBox && !w.ratingBox->isChecked())
        w.ratingBox->setChecked(true);
    if (!wordForms || !wordForms->loaded.load()) {
        platform::showMessage(dictionaryFailed() ? dictionaryFailedText() : dictionaryLoadingText(), w.window);
        return;
    }
    BlockSize = clampBlockSize(blockSizeFromText(w.blockSizeBox ? w.blockSizeBox->currentText() : QString()));

    if (worker && worker->isRunning()) {
        worker->requestInterruption();
        waitForSearchWorker();
    }

    const QString ignored = w.listText(4);
    common::StringFilter *filters[] = {WORDS_REQUIRE, WORDS_DESIRE, WORDS_UNDESIRE, WORDS_EXCLUDE};
    for (int list = 0; list < 4; ++list) prepareFilter(*filters[list], w.listText(list), ignored, *wordForms);

    dialog.resetForSearch(int(documents.size()));

    QPointer<common::DocumentProgressDialog> dialogGuard(&dialog);
    SearchWorker::Calls calls;
    calls.init = [w](int) {
        DeleteUnnecessaryLineBreaks = w.repairOption ? w.repairOption->isChecked() : true;
        searchResults->Init(BlockSize);
        searchResults->addRequire = w.ratingBox && w.ratingBox->isChecked();
    };
    calls.prepare = [dialogGuard](int, const QString &path) {
        FileName = path;
        if (dialogGuard) dialogGuard->showFileName(path);
    };
    calls.show = [dialogGuard](int done, int all) {
        if (dialogGuard) dialogGuard->showProgress(done, all);
    };
    calls.showResults = [w, dialogGuard, documents] { deliverResults(w, dialogGuard, documents); };

    if (worker) worker->deleteLater();
    auto *search = new SearchWorker(documents, std::move(calls));
    worker = search;
    dialog.setWorker(search);
    search->start();
    dialog.exec();

    if (search->isRunning()) {
        // Stopped: the worker still finishes its document and delivers.
        QPointer<QWidget> window(w.window);
        if (window) window->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        waitForSearchWorker();
        QApplication::restoreOverrideCursor();
        if (window) window->setEnabled(true);
    }
}

}  // namespace marlowick
