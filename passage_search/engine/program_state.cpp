#include "passage_search/engine/program_state.h"

#include <limits>

namespace marlowick {

QString CurPath;
QString TempDir;
QString FilterFilename;
QStringList WORDS;

common::StringFilter *WORDS_REQUIRE = nullptr;
common::StringFilter *WORDS_DESIRE = nullptr;
common::StringFilter *WORDS_UNDESIRE = nullptr;
common::StringFilter *WORDS_EXCLUDE = nullptr;

std::atomic<int> AllFiles{0};
std::atomic<int> CurFile{0};

int BlockSize = 1000;
QString FileName;
bool DeleteUnnecessaryLineBreaks = true;

int KEYWORDS_FIELD = 1;
int MemoFocused = 0;

common::WordForms *wordForms = nullptr;
common::SearchResults *searchResults = nullptr;
common::SourceText *sourceText = nullptr;
common::ConvertX *ConvX = nullptr;

QThread *worker = nullptr;
WordFormsLoader *wordFormsLoader = nullptr;
common::SizeFiller *findEncoding = nullptr;

platform::InstanceLock *instanceLock = nullptr;

int blockSizeFromText(const QString &text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 1000;
    return int(value);
}

int clampBlockSize(int size) {
    if (size < 100) return 100;
    if (size > 100000) return 100000;
    return size;
}

}  // namespace marlowick
