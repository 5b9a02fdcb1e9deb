#pragma once
#include "common/convert_x.h"
#include "common/documents/shared_temp_folder.h"
#include "common/search_results.h"
#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/word_forms.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

class QThread;

namespace common {
class SizeFiller;
}

// Marlowick's state for one run: the dictionary, the four criteria filters,
// the best-passage table, the converter, the folders, the options and the
// background threads. main() makes one and hands it to the main window, which
// hands it (or the part they need) to the windows and workers it makes; a test
// makes its own. Nothing here is shared through a global.
//
// Only documentCount and currentDocument are read by another thread while the
// GUI thread may write them; the engine objects belong to the search worker
// while it runs (see waitForSearchWorker).
namespace marlowick {

class WordFormsLoader;

struct SearchSession {
    QString programFolder;     // the program's folder; data and settings lie here
    // The private temporary folder shared with Quenmoor, and the instance lock.
    std::optional<common::SharedTempFolder> sharedTemp;
    QString thematicListPath;  // thematic list last opened for editing
    QStringList resultWords;   // companion word list of the last result file

    common::StringFilter required;
    common::StringFilter desired;
    common::StringFilter undesired;
    common::StringFilter excluding;

    common::WordForms dictionary;  // loaded in the background by wordFormsLoader
    common::SearchResults results;
    common::SourceText sourceText;
    common::ConvertX converter;

    // Number of documents in the list (0 when it is empty) and the index of
    // the document being searched; the search worker reads both.
    std::atomic<int> documentCount{0};
    std::atomic<int> currentDocument{0};

    int blockSize = 1000;                     // window length in words of the search
    QString currentPath;                      // document being searched
    bool deleteUnnecessaryLineBreaks = true;  // option copied at each search start

    int composerField = 1;  // query list the word-list composer writes back to, 1..5
    int focusedList = 0;    // query list last entered, 0 = none yet, 1..5

    // Background threads. The search keeps its own worker here so that the
    // windows can wait for it and stop it at exit; the document list owns the
    // size filler, the main window the dictionary loader.
    QThread *worker = nullptr;
    WordFormsLoader *wordFormsLoader = nullptr;
    common::SizeFiller *sizeFiller = nullptr;
};

}  // namespace marlowick
