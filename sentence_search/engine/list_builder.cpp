#include "sentence_search/engine/list_builder.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/sentence_splitter.h"

#include <QFileInfo>
#include <QSaveFile>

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

bool writeDocumentSentences(common::ConvertX &converter, const QString &path, QStringList &sentences,
                            QIODevice &out) {
    QString text;
    try {
        text = converter.Read(path);
    } catch (...) {
        text.clear();
    }
    text = common::delete_unnecessary_line_breaks(text);
    SplitToSequences(text, sentences);
    return writeSentences(out, sentences);
}

QString buildOutcomeText(BuildOutcome outcome) {
    switch (outcome) {
    case BuildOutcome::Finished:
        return QStringLiteral("Создание списка предложений завершено!");
    case BuildOutcome::Aborted:
        return QStringLiteral("Создание списка предложений прервано!");
    case BuildOutcome::WriteFailed:
        break;
    }
    return QStringLiteral("Ошибка записи файла!");
}

Worker::Worker(QString outputPath, QStringList documents, common::ConvertX *converter, Calls calls,
               QObject *parent)
    : QThread(parent),
      FileName(std::move(outputPath)),
      documents_(std::move(documents)),
      SourceFiles(int(documents_.size())),
      converter_(converter),
      calls_(std::move(calls)) {}

void Worker::call(const std::function<void()> &fn) {
    platform::runOnMainThread(fn);
}

void Worker::run() {
    if (calls_.init) call([this] { calls_.init(SourceFiles); });

    CurFile = 0;
    QSaveFile file(FileName);
    bool ok = file.open(QIODevice::WriteOnly) && file.write("\xFF\xFE", 2) == 2;
    QStringList sentences;
    while (ok && !isInterruptionRequested() && CurFile < SourceFiles) {
        const int index = CurFile;
        const QString path = documents_.at(index);
        if (calls_.prepare) call([&] { calls_.prepare(index, path); });
        if (isDocumentFile(path) && converter_)
            ok = writeDocumentSentences(*converter_, path, sentences, file);
        if (!ok) break;
        CurFile = index + 1;
        if (calls_.show) call([&] { calls_.show(index + 1, SourceFiles); });
    }
    if (ok) ok = file.commit();
    else file.cancelWriting();

    outcome_ = !ok ? BuildOutcome::WriteFailed
               : CurFile < SourceFiles ? BuildOutcome::Aborted
                                       : BuildOutcome::Finished;
    if (calls_.showResults) call([this] {
        delivering_ = true;
        calls_.showResults(outcome_);
        delivering_ = false;
    });
}

}  // namespace quenmoor
