#pragma once
#include <QIODevice>
#include <QString>
#include <QStringList>

#include "platform/document_worker.h"
#include "sentence_search/engine/sentence_list.h"

#include <atomic>
#include <functional>

namespace common {
class ConvertX;
}

// Building a sentence list file from the documents of a document list.
namespace quenmoor {

// Filter of the sentence list's open and save dialogs (old form).
QString sentencesFilter();

// name + ".sentences" unless its last ten characters, lower-cased, are
// already ".sentences": "список" gives "список.sentences", "список.SENTENCES"
// stays as it is.
QString withSentencesExtension(const QString &name);

// A path that names a regular file (or a link to one); folders and "" do not.
bool isDocumentFile(const QString &path);

// One document's step: its plain text through the converter, hard line breaks
// repaired, cut into sentences (into `sentences`, which the caller reuses for
// every document) and appended to out. A document that cannot be converted
// adds nothing. False only on a write error.
bool writeDocumentSentences(common::ConvertX &converter, const QString &path, QStringList &sentences,
                            QIODevice &out);

// How a build ended. ListFull: the next document would have made the list
// larger than the program can open; the list keeps the documents before it.
enum class BuildOutcome { Finished, Aborted, WriteFailed, ListFull };

// The message a build ends with: "Создание списка предложений завершено!",
// "... прервано!", "Ошибка записи файла!", or for ListFull a plain word that
// the list reached the largest size the program opens.
QString buildOutcomeText(BuildOutcome outcome);

// The list-building thread. It writes the sentences of the documents, in
// order, into the output file: the byte-order mark FF FE first, then each
// existing document's sentences (a missing one is skipped and still counted).
// The list never grows past maxFileBytes (what the program can open): the
// document that would pass it and every later one stay out, the list is kept
// as written, and the build ends ListFull.
// A stop request (requestInterruption) is looked at between documents only,
// so the document in work is finished; the file then keeps what was written.
// The file is written atomically: it appears complete, or (when it cannot be
// created or written) the old file stays and the build ends WriteFailed.
//
// The documents are converted, repaired and split a few at a time on helper
// threads, each with its own copy of the converter, a few documents ahead of
// the one being written; the bytes go to the file strictly in list order.
// On a stop the documents converted ahead are dropped (a converter still
// running for one of them is cut short).
// A document whose conversion, repair or split fails in any way on a helper
// thread, want of memory included, adds nothing, like one that cannot be
// converted, and the build goes on. The helpers' converters stop when the
// given converter's own abort check (if any) says so, too.
//
// It touches windows only through the four calls of platform::DocumentWorker;
// outcome() holds the result once showResults() is called.
// The converter is copied when the worker starts; the worker never uses the
// object itself.
class SentenceListBuilder : public platform::DocumentWorker {
    Q_OBJECT
public:
    // documents: the path cells of the grid's rows 1..RowCount-1, so the
    // empty list is one empty path.
    SentenceListBuilder(QString outputPath, QStringList documents, common::ConvertX *converter, Calls calls,
           QObject *parent = nullptr, qint64 maxFileBytes = SentenceList::kMaxFileBytes);

    const QString &outputPath() const { return outputPath_; }
    int sourceFiles() const { return sourceFiles_; }
    // Documents done so far.
    int processed() const { return processed_.load(); }
    BuildOutcome outcome() const { return outcome_; }

protected:
    void run() override;

private:
    const QString outputPath_;
    const QStringList documents_;
    const int sourceFiles_;
    const qint64 maxFileBytes_;
    common::ConvertX *converter_;
    std::atomic<int> processed_{0};
    BuildOutcome outcome_ = BuildOutcome::Finished;
};

}  // namespace quenmoor
