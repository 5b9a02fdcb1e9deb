/*
 * Tests SentenceListBuilder end to end. Documents are written into a temporary folder, and build()
 * runs the builder on its own thread while serving the four calls it makes. The tests then compare
 * the output file's bytes, the progress calls and the outcome. The format checked is a UTF-16LE
 * byte-order mark followed by sentences, each ended by CR LF. The file also covers the list-name
 * helpers, a size limit, unwritable outputs, leftover partial files, text, DOCX and PDF input,
 * stop requests and failures on helper threads. It also tests the start-up handling of the shared
 * temporary folder.
 */
#include "common/convert_x.h"
#include "platform/instance_lock.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/engine/sentence_list.h"
#include "tests/common/legacy_office_fixture.h"

#include "tests/support/qt_core_app.h"

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <new>

#include <zip.h>

using namespace quenmoor;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

using test_support::testCoreApp;

// Converts a UTF-8 literal to QString, so that Cyrillic test text reads naturally.
QString u(const char *s) { return QString::fromUtf8(s); }

// Writes each UTF-16 code unit low byte first; "Д" (U+0414) becomes 0x14 0x04. A character outside
// the BMP passes as its two surrogate units.
QByteArray utf16le(const QString &s) {
    QByteArray b;
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

// The bytes of a sentence list holding the sentences.
QByteArray listBytes(const QStringList &sentences) {
    // The output starts with the FF FE mark, and each sentence is followed by CR LF as two
    // UTF-16LE units (four bytes). An empty list gives the two-byte mark alone.
    QByteArray b("\xFF\xFE");
    for (const QString &s : sentences) b += utf16le(s) + QByteArray("\r\0\n\0", 4);
    return b;
}

// A one-paragraph-per-line DOCX.
void writeDocx(const QString &path, const QStringList &paragraphs) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
                     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (const QString &p : paragraphs) xml += "<w:p><w:r><w:t>" + p.toUtf8() + "</w:t></w:r></w:p>";
    xml += "</w:body></w:document>";
    int error = 0;
    // ZIP_TRUNCATE replaces an archive already at the path.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // With freep 0, libzip reads xml's bytes only when the archive is written at zip_close. xml
    // must therefore stay alive until then, which it does as a local.
    zip_source_t *src = zip_source_buffer(z, xml.constData(), xml.size(), 0);
    ASSERT_GE(zip_file_add(z, "word/document.xml", src, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// What a build reported through its four calls.
struct Record {
    // -1 means init was never called.
    int initAll = -1;
    QStringList prepared;
    // Each progress call is recorded as a (done, all) pair.
    QList<QPair<int, int>> shown;
    // showResults appends the outcome the worker holds at that moment, so tests can check it was
    // reported once and matched the return value.
    QList<BuildOutcome> outcomes;
};

// Runs a build to its end on a worker thread, serving its calls.
BuildOutcome build(const QString &output, const QStringList &documents, common::ConvertX &converter,
                   Record &record, std::function<void(SentenceListBuilder &, int index)> onPrepare = {},
                   qint64 maxFileBytes = SentenceList::kMaxFileBytes) {
    testCoreApp();
    SentenceListBuilder::Calls calls;
    // The calls capture self by reference. It is set once the worker exists, before start, so
    // prepare and showResults reach the running builder.
    SentenceListBuilder *self = nullptr;
    calls.init = [&](int all) { record.initAll = all; };
    calls.prepare = [&](int index, const QString &path) {
        record.prepared.append(path);
        if (onPrepare) onPrepare(*self, index);
    };
    calls.show = [&](int done, int all) { record.shown.append({done, all}); };
    calls.showResults = [&] { record.outcomes.append(self->outcome()); };
    SentenceListBuilder worker(output, documents, &converter, calls, nullptr, maxFileBytes);
    self = &worker;
    worker.start();
    // The wait is bounded at 60000 ms. A false result fails the test, but the outcome is still
    // returned for the checks that follow.
    EXPECT_TRUE(platform::waitServingCalls(&worker, 60000));
    return worker.outcome();
}

class ListBuilder : public ::testing::Test {
protected:
    // The executable and temporary folders both point at the test folder. A script written to
    // xpdf/pdftotext there is then the PDF converter a later test runs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        converter.setExeDir(dir.path());
        converter.setTempDir(dir.path());
        // As in the program: a stop request lets the document in work finish.
        converter.setAbortCheck([] { return false; });
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    common::ConvertX converter;
};

}  // namespace

// The extension is added unless the name already ends in ".sentences", in any case. A bare name
// "sentences" with no dot still gets it.
TEST(SentenceListName, Extension) {
    struct Case { const char *name, *result; };
    const Case cases[] = {
        {"/d/список", "/d/список.sentences"},
        {"/d/список.SENTENCES", "/d/список.SENTENCES"},
        {"/d/список.sentences", "/d/список.sentences"},
        {"/d/a.txt", "/d/a.txt.sentences"},
        {"/d/sentences", "/d/sentences.sentences"},
    };
    for (const Case &c : cases) EXPECT_EQ(withSentencesExtension(u(c.name)), u(c.result)) << c.name;
    EXPECT_EQ(sentencesFilter(), u("Списки предложений (*.sentences)|*.sentences|Все файлы (*.*)|*.*"));
}

TEST_F(ListBuilder, OneTextDocumentGivesTheExactBytes) {
    const QByteArray expected = QByteArray::fromHex(
        "FF FE 1E 04 3D 04 20 00 3F 04 40 04 38 04 48 04 51 04 3B 04 2E 00 0D 00 0A 00 "
        "14 04 30 04 2E 00 0D 00 0A 00 0D 00 0A 00");
    // The expected size is pinned, so a mistyped hex string fails here rather than in the
    // comparison.
    ASSERT_EQ(expected.size(), 40);
    // The repair ends the text with CR LF, so the document ends in an empty
    // sentence, with or without a final line break in the file.
    for (const char *text : {"\xEF\xBB\xBFОн пришёл.\nДа.\n", "\xEF\xBB\xBFОн пришёл.\nДа."}) {
        // The same output path is rewritten on each round, so each round's bytes stand alone.
        writeBytes(path("a.txt"), QByteArray(text));
        Record record;
        EXPECT_EQ(build(path("out.sentences"), {path("a.txt")}, converter, record), BuildOutcome::Finished);
        const QByteArray bytes = readBytes(path("out.sentences"));
        EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    }
}

TEST_F(ListBuilder, ThreeDocumentsInOrderWithProgress) {
    writeBytes(path("1.txt"), u("Раз. Два.").toUtf8());
    writeBytes(path("2.txt"), u("Три").toUtf8());
    writeBytes(path("3.txt"), u("Четыре! Пять?").toUtf8());
    Record record;
    const QStringList docs{path("1.txt"), path("2.txt"), path("3.txt")};
    EXPECT_EQ(build(path("out.sentences"), docs, converter, record), BuildOutcome::Finished);
    // init gets the document count once. Progress follows each document as done/all, and
    // showResults runs once.
    EXPECT_EQ(record.initAll, 3);
    EXPECT_EQ(record.prepared, docs);
    EXPECT_EQ(record.shown, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(record.outcomes, QList<BuildOutcome>{BuildOutcome::Finished});
    EXPECT_EQ(readBytes(path("out.sentences")),
              listBytes({u("Раз."), u("Два."), "", u("Три"), u("Четыре!"), u("Пять?"), ""}));
}

TEST_F(ListBuilder, StopsBeforeTheListPassesWhatCanBeOpened) {
    writeBytes(path("1.txt"), u("Раз. Два.").toUtf8());
    writeBytes(path("2.txt"), u("Три").toUtf8());
    writeBytes(path("3.txt"), u("Четыре! Пять?").toUtf8());
    const QStringList docs{path("1.txt"), path("2.txt"), path("3.txt")};
    const QByteArray firstTwo = listBytes({u("Раз."), u("Два."), "", u("Три")});
    struct Case { qint64 limit; BuildOutcome outcome; QByteArray bytes; int done; };
    // The cases use the exact size of the first two documents, one byte more, a limit of 3 (room
    // for the two-byte mark only), and the default maximum.
    const Case cases[] = {
        // Exactly the first two documents fit; the third stays out.
        {firstTwo.size(), BuildOutcome::ListFull, firstTwo, 2},
        {firstTwo.size() + 1, BuildOutcome::ListFull, firstTwo, 2},
        // Not even the first fits: the list holds its mark alone.
        {3, BuildOutcome::ListFull, QByteArray("\xFF\xFE", 2), 0},
        {SentenceList::kMaxFileBytes, BuildOutcome::Finished,
         listBytes({u("Раз."), u("Два."), "", u("Три"), u("Четыре!"), u("Пять?"), ""}), 3},
    };
    for (const Case &c : cases) {
        Record record;
        EXPECT_EQ(build(path("out.sentences"), docs, converter, record, {}, c.limit), c.outcome) << c.limit;
        EXPECT_EQ(readBytes(path("out.sentences")), c.bytes) << c.limit;
        // The written file never exceeds the limit.
        EXPECT_LE(readBytes(path("out.sentences")).size(), c.limit);
        // Progress is shown only for the documents that were written.
        EXPECT_EQ(record.shown.size(), c.done) << c.limit;
        EXPECT_EQ(record.outcomes, QList<BuildOutcome>{c.outcome});
    }
    // The ListFull text names the 4 GB limit.
    EXPECT_TRUE(buildOutcomeText(BuildOutcome::ListFull).contains(u("4 ГБ")));
}

TEST_F(ListBuilder, MissingDocumentsAndTheEmptyList) {
    struct Case { QStringList documents; int shown; };
    // An empty path, missing files and a folder each count as a processed document in the
    // progress, yet add no sentence. The list is the mark alone and the outcome is Finished.
    const Case cases[] = {
        {{""}, 1},                                          // the empty list: one empty row
        {{path("none.txt"), path("no.pdf")}, 2},            // every document missing
        {{dir.path()}, 1},                                  // a folder is no document
    };
    for (const Case &c : cases) {
        Record record;
        EXPECT_EQ(build(path("out.sentences"), c.documents, converter, record), BuildOutcome::Finished);
        EXPECT_EQ(readBytes(path("out.sentences")), QByteArray("\xFF\xFE"));
        EXPECT_EQ(record.shown.size(), c.shown);
        EXPECT_EQ(buildOutcomeText(record.outcomes.value(0)), u("Создание списка предложений завершено!"));
    }
}

TEST_F(ListBuilder, OutputThatCannotBeWritten) {
    writeBytes(path("a.txt"), u("Да.").toUtf8());
    Record record;
    EXPECT_EQ(build(path("no/such/folder/out.sentences"), {path("a.txt")}, converter, record),
              BuildOutcome::WriteFailed);
    EXPECT_EQ(record.outcomes, QList<BuildOutcome>{BuildOutcome::WriteFailed});
    // The output fails before any document is prepared.
    EXPECT_TRUE(record.prepared.isEmpty());
    EXPECT_EQ(buildOutcomeText(BuildOutcome::WriteFailed), u("Ошибка записи файла!"));
    EXPECT_FALSE(QFile::exists(path("no/such/folder/out.sentences")));

    // A folder in the way of the output: the folder stays as it was.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.sentences"));
    EXPECT_EQ(build(path("taken.sentences"), {path("a.txt")}, converter, record), BuildOutcome::WriteFailed);
    EXPECT_TRUE(QFileInfo(path("taken.sentences")).isDir());
}

TEST_F(ListBuilder, ABuildRemovesWhatAKilledBuildOfThatListLeftBehind) {
    writeBytes(path("a.txt"), u("Да.").toUtf8());
    // The leftover ".out.sentences.partial-…" belongs to this output and is removed. The one for
    // "other" belongs to another list and is kept.
    writeBytes(path(".out.sentences.partial-k3j90a7q"), QByteArray(8192, 'x'));
    writeBytes(path(".other.sentences.partial-k3j90a7q"), "another list's");
    Record record;
    EXPECT_EQ(build(path("out.sentences"), {path("a.txt")}, converter, record), BuildOutcome::Finished);
    EXPECT_FALSE(QFile::exists(path(".out.sentences.partial-k3j90a7q")));
    EXPECT_TRUE(QFile::exists(path(".other.sentences.partial-k3j90a7q")));
    EXPECT_TRUE(readBytes(path("out.sentences")).startsWith("\xFF\xFE"));
}

TEST_F(ListBuilder, RealDocumentsOfSeveralFormats) {
    // Plain text in Windows-1251 with hard line breaks, a DOCX and a PDF.
    writeBytes(path("a.txt"), QByteArray("\xCE\xED \xEF\xF0\xE8\xF8\xB8\xEB\r\n\xE4\xEE\xEC\xEE\xE9.\r\n"));
    writeDocx(path("b.docx"), {u("Первый абзац. Второе предложение!"), u("Новый абзац")});
    // The PDF part runs only when pdftotext is on PATH.
    const bool havePdf = !QStandardPaths::findExecutable("pdftotext").isEmpty();
    if (havePdf) writeBytes(path("c.pdf"), legacy_office::pdfDocument("Hello PDF world. Bye"));

    QStringList docs{path("a.txt"), path("b.docx")};
    if (havePdf) docs.append(path("c.pdf"));
    Record record;
    EXPECT_EQ(build(path("out.sentences"), docs, converter, record), BuildOutcome::Finished);

    SentenceList list;
    ASSERT_EQ(list.load(path("out.sentences")), SentenceList::Status::Loaded);
    QStringList sentences;
    for (int i = 0; i < list.count(); ++i) sentences.append(list.sentence(i).toString());
    QStringList expected{u("Он пришёл домой."), "", u("Первый абзац."), u("Второе предложение!"),
                         u("Новый абзац")};
    if (havePdf) {
        // The PDF may yield extra trailing text, so only the first sentence and the start of "Bye"
        // are checked.
        ASSERT_GE(sentences.size(), expected.size() + 2);
        EXPECT_EQ(sentences.mid(0, expected.size()), expected);
        EXPECT_EQ(sentences.at(expected.size()), u("Hello PDF world."));
        EXPECT_TRUE(sentences.at(expected.size() + 1).startsWith(u("Bye"))) << sentences.join('|').toStdString();
    } else {
        EXPECT_EQ(sentences, expected);
    }
}

TEST_F(ListBuilder, AbortFinishesTheDocumentInWork) {
    // A slow converter for the second document.
    ASSERT_TRUE(QDir(dir.path()).mkpath("xpdf"));
    // The script sleeps half a second, then prints two sentences, so that the stop arrives while
    // this document is converting.
    writeBytes(path("xpdf/pdftotext"), "#!/bin/sh\nsleep 0.5\nprintf 'Slow one. Slow two.\\n'\n");
    QFile::setPermissions(path("xpdf/pdftotext"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    writeBytes(path("1.txt"), u("Первый.").toUtf8());
    writeBytes(path("2.pdf"), "%PDF-1.4\n");
    writeBytes(path("3.txt"), u("Третий.").toUtf8());

    Record record;
    const BuildOutcome outcome =
        build(path("out.sentences"), {path("1.txt"), path("2.pdf"), path("3.txt")}, converter, record,
              [](SentenceListBuilder &w, int index) {
                  // The stop is requested when document 1 (the PDF) is prepared.
                  if (index == 1) w.requestInterruption();
              });
    EXPECT_EQ(outcome, BuildOutcome::Aborted);
    // Progress reaches 2 of 3: the PDF finishes and is written, and the third document never
    // starts.
    EXPECT_EQ(record.shown, (QList<QPair<int, int>>{{1, 3}, {2, 3}}));
    EXPECT_EQ(buildOutcomeText(outcome), u("Создание списка предложений прервано!"));
    EXPECT_EQ(readBytes(path("out.sentences")),
              listBytes({u("Первый."), "", "Slow one.", "Slow two.", ""}));
}

TEST_F(ListBuilder, AbortDropsTheDocumentsConvertedAhead) {
    // The third document's converter would run for a minute; the stop after
    // the first document cuts it short.
    ASSERT_TRUE(QDir(dir.path()).mkpath("xpdf"));
    writeBytes(path("xpdf/pdftotext"), "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(path("xpdf/pdftotext"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    writeBytes(path("1.txt"), u("Первый.").toUtf8());
    writeBytes(path("2.txt"), u("Второй.").toUtf8());
    writeBytes(path("3.pdf"), "%PDF-1.4\n");
    QElapsedTimer timer;
    timer.start();
    Record record;
    const BuildOutcome outcome =
        build(path("out.sentences"), {path("1.txt"), path("2.txt"), path("3.pdf")}, converter, record,
              [](SentenceListBuilder &w, int index) {
                  // The stop comes at the first document, before the second and third have
                  // finished converting ahead.
                  if (index == 0) w.requestInterruption();
              });
    EXPECT_EQ(outcome, BuildOutcome::Aborted);
    // Finishing well under the script's 60 s shows the third document's converter was cut short.
    EXPECT_LT(timer.elapsed(), 30000);
    // Only the first document is kept. The second, though plain text, is dropped.
    EXPECT_EQ(readBytes(path("out.sentences")), listBytes({u("Первый."), ""}));
}

TEST(QuenmoorStartUp, SharedTemporaryFolderIsEmptiedByTheFirstInstanceOnly) {
    QTemporaryDir base, runtime;
    // TEMP and XDG_RUNTIME_DIR point into throwaway folders for this test; both are unset at the
    // end.
    qputenv("TEMP", QFile::encodeName(base.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString temp = base.filePath("Marlowick");
    ASSERT_TRUE(QDir().mkpath(temp + "/sub"));

    writeBytes(temp + "/sub/x.txt", "x");
    {
        // Another instance of either program holds the lock: the files stay.
        platform::InstanceLock other("KELVARO_MARLOWICK");
        ASSERT_TRUE(other.isValid());
        ProgramState state(base.path());
        EXPECT_EQ(state.tempFolder(), temp);
        EXPECT_TRUE(QFile::exists(temp + "/sub/x.txt"));
    }
    // Once the lock is released, a new state empties the folder's files but keeps its subfolders.
    ProgramState state(base.path());
    EXPECT_EQ(state.programFolder(), base.path());
    EXPECT_FALSE(QFile::exists(temp + "/sub/x.txt"));
    EXPECT_TRUE(QFileInfo(temp + "/sub").isDir());
    ASSERT_TRUE(bool(state.converter().abortCheck()));  // the converter, set up for quitting
    EXPECT_FALSE(state.quitting());
    qunsetenv("TEMP");
    qunsetenv("XDG_RUNTIME_DIR");
}

// Any failure on a helper thread, want of memory included, ends that one
// document as a failed conversion; the build goes on with the others and
// the program lives.
TEST_F(ListBuilder, AFailureOnAHelperThreadEndsOnlyThatDocument) {
    writeBytes(path("1.txt"), u("Раз.").toUtf8());
    writeBytes(path("2.txt"), u("Два.").toUtf8());
    // The counter is shared. The first abort check throws bad_alloc and every later one returns
    // false, so exactly one document's conversion fails.
    auto calls = std::make_shared<std::atomic<int>>(0);
    converter.setAbortCheck([calls]() -> bool {
        if (calls->fetch_add(1) == 0) throw std::bad_alloc();
        return false;
    });
    Record record;
    EXPECT_EQ(build(path("out.sentences"), {path("1.txt"), path("2.txt")}, converter, record),
              BuildOutcome::Finished);
    // Progress still reaches 2 of 2, since the failed document counts as processed.
    EXPECT_EQ(record.shown, (QList<QPair<int, int>>{{1, 2}, {2, 2}}));
    const QByteArray bytes = readBytes(path("out.sentences"));
    // Which document fails depends on which thread makes the first check, so either
    // single-document list is accepted.
    EXPECT_TRUE(bytes == listBytes({u("Раз."), ""}) || bytes == listBytes({u("Два."), ""}))
        << bytes.toHex(' ').toStdString();
}
