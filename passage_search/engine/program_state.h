#pragma once
#include <QString>
#include <QStringList>

#include <atomic>

class QThread;

namespace common {
class SizeFiller;
class WordForms;
class SourceText;
class StringFilter;
class SearchResults;
class ConvertX;
}  // namespace common

namespace platform {
class InstanceLock;
}

// Marlowick's program-wide state: the engine objects the main window creates
// at start-up and shares with the search worker and the viewers. Everything
// here is created once and lives until the process ends; only AllFiles and
// CurFile are read by another thread while the main thread may write them.
namespace marlowick {

class WordFormsLoader;

extern QString CurPath;         // the program's folder; data and settings lie here
extern QString TempDir;         // private temporary folder shared with Quenmoor
extern QString FilterFilename;  // thematic list last opened for editing
extern QStringList WORDS;       // companion word list of the last result file

extern common::StringFilter *WORDS_REQUIRE;
extern common::StringFilter *WORDS_DESIRE;
extern common::StringFilter *WORDS_UNDESIRE;
extern common::StringFilter *WORDS_EXCLUDE;

// Number of documents in the list (0 when it is empty) and the index of the
// document being searched; the search worker reads both.
extern std::atomic<int> AllFiles;
extern std::atomic<int> CurFile;

extern int BlockSize;                      // window length in words of the search
extern QString FileName;                   // document being searched
extern bool DeleteUnnecessaryLineBreaks;   // option copied at each search start

extern int KEYWORDS_FIELD;  // query list the word-list composer writes back to, 1..5
extern int MemoFocused;     // query list last entered, 0 = none yet, 1..4 (5 = ignored)

extern common::WordForms *wordForms;
extern common::SearchResults *searchResults;
extern common::SourceText *sourceText;
extern common::ConvertX *ConvX;

// Background threads. The search owns `worker` (its own QThread subclass is
// stored here so that the window can wait for it and stop it at exit).
extern QThread *worker;
extern WordFormsLoader *wordFormsLoader;
extern common::SizeFiller *findEncoding;

extern platform::InstanceLock *instanceLock;

// The block size typed in the combo box: a decimal integer with an optional
// sign and surrounding blanks; anything else (overflow included) gives 1000.
// Not clamped.
int blockSizeFromText(const QString &text);

// Clamps a block size to the range a search accepts, 100..100000.
int clampBlockSize(int size);

}  // namespace marlowick
