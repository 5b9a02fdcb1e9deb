#include "sentence_search/engine/list_builder.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "platform/atomic_file.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/sentence_splitter.h"

#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace quenmoor {

QString sentencesFilter() {
    return QStringLiteral("Списки предложений (*.sentences)|*.sentences|Все файлы (*.*)|*.*");
}

QString withSentencesExtension(const QString &name) {
    static const QString ext = QStringLiteral(".sentences");
    if (name.right(ext.size()).toLower() == ext) return name;
    return name + ext;
}

bool isDocumentFile(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

namespace {

// The plain text of a document, repaired; "" when it cannot be converted.
QString documentText(common::ConvertX &converter, const QString &path) {
    QString text;
    try {
        text = converter.read(path);
    } catch (...) {
        text.clear();
    }
    return common::joinWrappedLines(text);
}

}  // namespace

bool writeDocumentSentences(common::ConvertX &converter, const QString &path, QStringList &sentences,
                            QIODevice &out) {
    SplitToSequences(documentText(converter, path), sentences);
    return writeSentences(out, sentences);
}

namespace {

// Turns the documents that come next into the bytes of their sentences on a
// few threads of its own, a bounded number of documents ahead of the one the
// worker writes, so converting and splitting run while the worker writes.
// Each thread has its own copy of the converter. stop() drops what was not
// taken: a converter still running for such a document is cut short.
class ReadAhead {
public:
    ReadAhead(const QStringList &documents, const common::ConvertX &converter)
        : documents_(documents), slots_(std::size_t(documents.size())) {
        const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
        window_ = 2 * threads;
        converters_.reserve(std::size_t(threads));
        for (int t = 0; t < threads && t < documents.size(); ++t) {
            converters_.emplace_back(converter);
            // The caller's own check still counts, next to the build's stop.
            converters_.back().setAbortCheck([this, own = converter.abortCheck()] {
                return cancelled_.load() || (own && own());
            });
        }
        for (common::ConvertX &c : converters_) pool_.emplace_back([this, &c] { work(c); });
    }
    ~ReadAhead() { stop(); }

    // The sentence bytes of document index, waiting until they are ready.
    QByteArray take(int index) {
        std::unique_lock lock(mutex_);
        waitingFor_ = index;
        ready_.wait(lock, [&] { return slots_[std::size_t(index)].done; });
        waitingFor_ = -1;
        Slot &slot = slots_[std::size_t(index)];
        QByteArray bytes = std::move(slot.bytes);
        slot.bytes = QByteArray();
        taken_ = index + 1;
        // One more document may start: one thread is enough to start it.
        wanted_.notify_one();
        return bytes;
    }

    void stop() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        wanted_.notify_all();
        for (std::thread &t : pool_) t.join();
        pool_.clear();
    }

private:
    struct Slot {
        bool done = false;
        QByteArray bytes;
    };

    void work(common::ConvertX &converter) {
        QStringList sentences;
        for (;;) {
            int index;
            {
                std::unique_lock lock(mutex_);
                wanted_.wait(lock, [&] { return cancelled_ || next_ >= int(slots_.size()) || next_ < taken_ + window_; });
                if (cancelled_ || next_ >= int(slots_.size())) return;
                index = next_++;
            }
            QByteArray bytes;
            const QString &path = documents_.at(index);
            // A path that is no file gives no text, so no sentences: the
            // converter finds that out as it opens the file, without a look
            // at the path of its own. A failure here, want of memory
            // included, must not end the program: the document then gives
            // nothing, like one that cannot be converted, and the build goes
            // on.
            try {
                SplitToSequences(documentText(converter, path), sentences);
                appendSentenceBytes(sentences, bytes);
            } catch (...) {
                bytes = QByteArray();
                sentences.clear();
            }
            bool wanted;
            {
                std::lock_guard lock(mutex_);
                slots_[std::size_t(index)] = {true, std::move(bytes)};
                wanted = waitingFor_ == index;
            }
            // The worker is woken only for the document it waits for, not
            // for every one finished ahead of it.
            if (wanted) ready_.notify_one();
        }
    }

    const QStringList &documents_;
    std::vector<Slot> slots_;
    std::vector<common::ConvertX> converters_;
    std::vector<std::thread> pool_;
    std::mutex mutex_;
    std::condition_variable ready_;   // a slot is done
    std::condition_variable wanted_;  // a slot was taken, or stop
    std::atomic<bool> cancelled_{false};
    int next_ = 0;    // the next document to convert
    int taken_ = 0;   // documents the worker has taken
    int window_ = 2;  // how far ahead of the worker the threads may go
    int waitingFor_ = -1;  // the document the worker waits for
};

}  // namespace

QString buildOutcomeText(BuildOutcome outcome) {
    switch (outcome) {
    case BuildOutcome::Finished:
        return QStringLiteral("Создание списка предложений завершено!");
    case BuildOutcome::Aborted:
        return QStringLiteral("Создание списка предложений прервано!");
    case BuildOutcome::ListFull:
        return QStringLiteral("Создание списка предложений остановлено: список достиг наибольшего размера, "
                              "который программа может открыть (4 ГБ). Следующие документы в него не вошли.");
    case BuildOutcome::WriteFailed:
        break;
    }
    return QStringLiteral("Ошибка записи файла!");
}

SentenceListBuilder::SentenceListBuilder(QString outputPath, QStringList documents, common::ConvertX *converter, Calls calls,
               QObject *parent, qint64 maxFileBytes)
    : DocumentWorker(std::move(calls), parent),
      outputPath_(std::move(outputPath)),
      documents_(std::move(documents)),
      sourceFiles_(int(documents_.size())),
      maxFileBytes_(maxFileBytes),
      converter_(converter) {}

void SentenceListBuilder::run() {
    callInit(sourceFiles_);

    processed_ = 0;
    platform::AtomicFileWriter file(outputPath_);
    bool ok = file.open() && file.write("\xFF\xFE", 2);
    qint64 written = 2;
    bool full = false;
    if (ok) {
        const common::ConvertX fallback;
        ReadAhead ahead(documents_, converter_ ? *converter_ : fallback);
        while (ok && !isInterruptionRequested() && processed_ < sourceFiles_) {
            const int index = processed_;
            const QString path = documents_.at(index);
            callPrepare(index, path);
            const QByteArray bytes = ahead.take(index);
            if (written + bytes.size() > maxFileBytes_) {
                full = true;
                break;
            }
            ok = file.write(bytes);
            if (!ok) break;
            written += bytes.size();
            processed_ = index + 1;
            callShow(index + 1, sourceFiles_);
        }
    }
    if (ok) ok = file.commit();
    else file.cancel();

    outcome_ = !ok ? BuildOutcome::WriteFailed
               : full ? BuildOutcome::ListFull
               : processed_ < sourceFiles_ ? BuildOutcome::Aborted
                                       : BuildOutcome::Finished;
    callShowResults();
}

}  // namespace quenmoor
