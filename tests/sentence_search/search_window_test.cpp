/*
 * Tests the whole program through its windows: a fixture makes a ProgramState over a temporary
 * program folder, with TEMP and XDG_RUNTIME_DIR pointed at folders of the test, and a SearchWindow
 * over it. Tests call window methods and set the window's widgets directly, and read the results
 * from those widgets and from FakeDesktop, which records messages, clipboard text, opened URLs and
 * file-dialog requests, and answers each dialog from the queued fileAnswers. List building goes
 * through ListPreparationWindow::createSentenceList, which takes a queued save answer, then
 * waitForBuilder blocks on the builder thread. Each test ends in closeProgram, so a test that
 * closes the program reopens it before TearDown.
 */
#include "common/documents/document_rows.h"
#include "common/documents/ui/document_list.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
#include "common/ui/about_box.h"
#include "platform/text_lines.h"
#include "platform/thread_helpers.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/ui/list_preparation_window.h"
#include "sentence_search/ui/search_window.h"

#include "tests/support/picture_warnings.h"
#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

using namespace quenmoor;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

using test_support::testApp;

QString u(const char *s) { return QString::fromUtf8(s); }

// Builds list-file bytes by hand in the layout writeSentences produces: the mark, then each
// sentence as UTF-16LE units and CR LF; an empty string adds only CR LF.
QByteArray listBytes(const QStringList &sentences) {
    QByteArray b("\xFF\xFE");
    for (const QString &s : sentences) {
        for (QChar c : s) {
            b += char(c.unicode() & 0xFF);
            b += char(c.unicode() >> 8);
        }
        b += QByteArray("\r\0\n\0", 4);
    }
    return b;
}

// The whole program's windows over a program folder of the test's own, with
// the shared temporary folder and the instance lock in folders of the test.
class QuenmoorWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // testApp supplies the QApplication; the environment is set before openProgram, so
        // ProgramState picks up these folders (tempFolder becomes TEMP/Marlowick).
        testApp();
        ASSERT_TRUE(temp.isValid() && runtime.isValid() && dir.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // Qt expects XDG_RUNTIME_DIR to have owner-only permissions.
        QFile::setPermissions(runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        openProgram();
    }
    void TearDown() override {
        // When closeProgram returns false, the window and the state are released from their
        // pointers without being deleted.
        if (!closeProgram(*state, window)) {
            (void)window.release();
            (void)state.release();
        }
        qunsetenv("TEMP");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // The program as main() starts it: its state, then its main window.
    void openProgram() {
        // The old state is destroyed before the new one is made, so two never exist over the same
        // program folder at once.
        state.reset();
        state = std::make_unique<ProgramState>(dir.path());
        window = std::make_unique<SearchWindow>(*state);
    }
    ListPreparationWindow &lists() const { return *window->listWindow(); }
    common::DocumentProgressDialog *progress() const { return window->progressDialog(); }
    common::SourceViewer *viewer() const { return window->viewer(); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList messages() const { return desktop.messageTexts(); }

    // Always the same file name, so each load replaces the previous file.
    void load(const QByteArray &bytes) {
        writeBytes(path("list.sentences"), bytes);
        window->loadSentenceList(path("list.sentences"));
    }
    // The words box takes one word per line; runSearch reads all four inputs from the widgets.
    void search(const QString &begin, const QString &words, const QString &end, bool inOrder = false) {
        window->beginningEdit_->setText(begin);
        platform::MemoAdapter(window->wordsEdit_).setText(words);
        window->endEdit_->setText(end);
        window->wordOrderBox_->setChecked(inOrder);
        window->runSearch();
    }
    QStringList resultLines() const { return platform::MemoAdapter(window->resultsView_).lines(); }

    // Builds a list from the given documents through the list window's button.
    void buildFrom(const QStringList &documents, const QString &saveAs) {
        lists().documentList().setRows(common::rowsForPaths(documents));
        lists().show();
        // The accepted answer must be queued before createSentenceList, which asks for the save
        // name; without it the request counts as cancelled.
        desktop.fileAnswers.append(platform::FakeDesktop::accept(saveAs));
        lists().createSentenceList();
        waitForBuilder(*state);
    }

    QTemporaryDir temp, runtime, dir;
    platform::FakeDesktop desktop;
    std::unique_ptr<ProgramState> state;
    std::unique_ptr<SearchWindow> window;
};

}  // namespace

TEST_F(QuenmoorWindows, StartsAsSpecified) {
    EXPECT_EQ(window->windowTitle(), "Quenmoor");
    EXPECT_EQ(window->tabs_->tabText(0), u("Условия поиска"));
    EXPECT_EQ(window->tabs_->tabText(1), u("Результаты"));
    EXPECT_EQ(window->resultsView_->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(lists().windowTitle(), u("Подготовка списка предложений"));
    EXPECT_EQ(progress()->windowTitle(), u("Создание списка предложений"));
    EXPECT_EQ(viewer()->parent(), nullptr);  // usable beside the modal list window
    EXPECT_EQ(viewer()->menuBar()->actions().size(), 3);
    EXPECT_EQ(state->programFolder(), dir.path());
    EXPECT_EQ(state->tempFolder(), temp.filePath("Marlowick"));
    EXPECT_FALSE(window->sentenceList().loaded());
    ASSERT_NE(window->aboutBox(), nullptr);
    bool aboutShown = false;
    // The zero-delay timer runs once showAbout has entered the dialog's event loop: it records
    // that the box is visible and accepts it, so showAbout returns.
    QTimer::singleShot(0, window->aboutBox(), [&] {
        aboutShown = window->aboutBox()->isVisible();
        window->aboutBox()->accept();
    });
    window->showAbout();
    EXPECT_TRUE(aboutShown);
}

// The menus as a user sees them: captions, shortcuts, separators; items
// without any file format behind them are hidden.
QStringList menuText(QMenuBar *bar) {
    // Separators appear as "|", and a shortcut follows its caption after a space.
    QStringList out;
    for (QAction *menu : bar->actions()) {
        QStringList items;
        for (QAction *a : menu->menu()->actions()) {
            if (!a->isVisible()) continue;
            items.append(a->isSeparator() ? "|" : a->text() + (a->shortcut().isEmpty() ? "" : " " + a->shortcut().toString()));
        }
        out.append(menu->text() + ": " + items.join(", "));
    }
    return out;
}

// The program opens its windows without a warning about a picture that is
// missing or scaled before it exists.
TEST_F(QuenmoorWindows, OpensWithoutPictureWarnings) {
    ASSERT_TRUE(closeProgram(*state, window));
    test_support::PictureWarnings warnings;
    openProgram();
    window->show();
    lists().show();
    QApplication::processEvents();
    lists().hide();
    window->hide();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();
}

TEST_F(QuenmoorWindows, Menus) {
    EXPECT_EQ(menuText(window->menuBar()),
              QStringList({u("Файл: Открыть список предложений Ctrl+O, Закрыть список предложений Ctrl+Z, |, "
                             "Подготовить список предложений Ctrl+M, |, Выход"),
                           u("Условия поиска: Очистить F4, Поиск F5"), u("Результаты: Копировать в буфер F8"),
                           u("Помощь: Справка F1, Сетевая справка (обновляется) Shift+F1, О программе Ctrl+F1")}));
    EXPECT_EQ(menuText(lists().menuBar_),
              QStringList({u("Файл: Добавить каталог, Добавить файлы, |, Удалить файлы из списка, |, Открыть список, |, "
                             "Сохранить список, |, Очистить список, |, Закрыть"),
                           u("Список предложений: Создать")}));

    // The online help opens only with a web host set.
    window->openOnlineHelp();
    qputenv("SITE_HOST", "http://127.0.0.1:9");
    window->openOnlineHelp();
    qunsetenv("SITE_HOST");
    EXPECT_EQ(desktop.openedUrls, QList<QUrl>{QUrl("http://127.0.0.1:9/products/hethercombe/help/quenmoor/")});
}

TEST_F(QuenmoorWindows, SearchNeedsAListAndConditions) {
    // The first search runs before any list is loaded; the second has every condition empty.
    search(u("он"), "", "");
    load(listBytes({u("Он пришёл."), u("Да."), ""}));
    search("", "", "");
    EXPECT_EQ(messages(), QStringList({u("Сначала выберите список предложений"), u("Укажите условия поиска")}));
}

TEST_F(QuenmoorWindows, BlankBeginningMatchesEverySentence) {
    const QByteArray bytes = listBytes({u("Он пришёл."), u("Да."), ""});
    // 2 + (10 + 2) × 2 + (3 + 2) × 2 + 2 × 2 = 40 bytes: three sentences, the last one empty.
    ASSERT_EQ(bytes.size(), 40);
    load(bytes);
    search(" ", "", "");
    EXPECT_EQ(messages(), QStringList{u("Найдено записей: 3")});
    // A blank beginning matches all three, the empty one too, and the search switches to the
    // results tab.
    EXPECT_EQ(resultLines(), QStringList({u("Он пришёл."), u("Да."), ""}));
    EXPECT_EQ(window->tabs_->currentWidget(), window->resultsTab_);
}

TEST_F(QuenmoorWindows, ManyMatchesOneLineEach) {
    QStringList sentences;
    for (int i = 0; i < 1234; ++i) sentences.append(QString("Строка %1.").arg(i));
    load(listBytes(sentences));
    search(u("строка"), "", "");
    EXPECT_EQ(messages(), QStringList{u("Найдено записей: 1234")});
    EXPECT_EQ(resultLines(), sentences);
    EXPECT_EQ(platform::MemoAdapter(window->resultsView_).lineCount(), 1234);
}

TEST_F(QuenmoorWindows, BuildSearchAndClick) {
    writeBytes(path("doc.txt"), u("Раз. Два. Три.").toUtf8());
    // The builder adds ".sentences" to a name given without it; "Раз. Два. Три." becomes three
    // sentences.
    buildFrom({path("doc.txt")}, path("список"));
    ASSERT_TRUE(QFile::exists(path("список.sentences")));
    desktop.messages.clear();

    window->loadSentenceList(path("список.sentences"));
    // Only "Три." begins with "т", so one result.
    search(u("т"), "", "");
    EXPECT_EQ(messages(), QStringList{u("Найдено записей: 1")});
    ASSERT_EQ(resultLines(), QStringList{u("Три.")});

    // A real click on the first line.
    window->show();
    const QRect line = window->resultsView_->cursorRect(QTextCursor(window->resultsView_->document()->findBlockByNumber(0)));
    // 10 pixels right of the middle of the first line, still on its text.
    const QPoint at = line.center() + QPoint(10, 0);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->resultsView_->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->resultsView_->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->resultsView_->viewport(), &press);
    QApplication::sendEvent(window->resultsView_->viewport(), &release);
    // A click on a result line shows that sentence, selects all of it and copies it to the
    // clipboard.
    EXPECT_EQ(window->sentenceView_->toPlainText(), u("Три."));
    EXPECT_EQ(window->sentenceView_->textCursor().selectedText(), u("Три."));
    EXPECT_EQ(desktop.clipboardText, u("Три."));

    desktop.messages.clear();
    window->tabs_->setCurrentWidget(window->conditionsTab_);
    search(u("я"), "", "");
    // A search that finds nothing keeps the conditions tab and empties both the results and the
    // sentence view.
    EXPECT_EQ(messages(), QStringList{u("По вашему запросу ничего не найдено")});
    EXPECT_EQ(window->tabs_->currentWidget(), window->conditionsTab_);
    EXPECT_TRUE(window->resultsView_->toPlainText().isEmpty());
    EXPECT_TRUE(window->sentenceView_->toPlainText().isEmpty());
}

TEST_F(QuenmoorWindows, ClickingLinesOfSeveralResults) {
    load(listBytes({u("Первое."), u("Второе\u00A0слово."), u("Третье."), ""}));
    // One empty line is one empty word, which matches every non-empty sentence: 3 of the 4.
    search("", u("\n"), "");  // one empty line: every non-empty sentence
    EXPECT_EQ(messages(), QStringList{u("Найдено записей: 3")});
    struct Case { int block; QString text; };
    // Clicked in reverse order so each click must replace the text of the one before; the no-break
    // space survives into the view.
    const Case cases[] = {{2, u("Третье.")}, {1, u("Второе\u00A0слово.")}, {0, u("Первое.")}};
    for (const Case &c : cases) {
        window->resultsView_->setTextCursor(QTextCursor(window->resultsView_->document()->findBlockByNumber(c.block)));
        window->showClickedSentence();
        EXPECT_EQ(platform::MemoAdapter(window->sentenceView_).text(), c.text);
        EXPECT_EQ(desktop.clipboardText, c.text);
    }
    // The empty line after the last result copies nothing.
    window->resultsView_->setTextCursor(QTextCursor(window->resultsView_->document()->lastBlock()));
    window->showClickedSentence();
    EXPECT_TRUE(window->sentenceView_->toPlainText().isEmpty());
    // The clipboard keeps the last copied sentence.
    EXPECT_EQ(desktop.clipboardText, u("Первое."));
}

TEST_F(QuenmoorWindows, WordsInOrder) {
    load(listBytes({u("Он пришёл."), u("Кто-то ушёл."), ""}));
    struct Case { const char *words; bool inOrder; int found; };
    const Case cases[] = {
        {"он\nпришёл", true, 1},
        {"пришёл\nон", true, 0},
        {"пришёл\nон", false, 1},
        {"он\nон", true, 0},
        {"шёл", false, 2},
    };
    for (const Case &c : cases) {
        desktop.messages.clear();
        search("", u(c.words), "", c.inOrder);
        EXPECT_EQ(messages(), QStringList{c.found ? foundText(c.found) : u("По вашему запросу ничего не найдено")})
            << c.words;
    }
}

TEST_F(QuenmoorWindows, ShortFileKeepsThePreviousList) {
    load(listBytes({u("Он пришёл."), u("Да."), ""}));
    writeBytes(path("short.sentences"), QByteArray(21, 'a'));
    // 21 bytes is one short of the smallest loadable list: the short-file message appears and the
    // list loaded before still answers the search.
    window->loadSentenceList(path("short.sentences"));
    search(u("да"), "", "");
    EXPECT_EQ(messages(), QStringList({u("Пустой список файлов!"), u("Найдено записей: 1")}));

    // An LF-only list loads and matches nothing.
    desktop.messages.clear();
    QByteArray lfOnly("\xFF\xFE");
    // The same hand-made UTF-16LE as listBytes, but with LF alone, which ends no sentence.
    for (QChar c : u("Раз.\nДва.\nТри.\n")) lfOnly += QByteArray(1, char(c.unicode() & 0xFF)) + char(c.unicode() >> 8);
    load(lfOnly);
    search(" ", "", "");
    EXPECT_EQ(messages(), QStringList{u("По вашему запросу ничего не найдено")});

    desktop.messages.clear();
    // After closing, a search asks for a list again.
    window->closeSentenceList();
    search(" ", "", "");
    EXPECT_EQ(messages(), QStringList{u("Сначала выберите список предложений")});
}

TEST_F(QuenmoorWindows, OpenDialogLoadsTheList) {
    writeBytes(path("a.sentences"), listBytes({u("Кот спит."), ""}));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("a.sentences")));
    // The first call takes the queued answer; the second finds none and counts as cancelled,
    // leaving the two-sentence list (one empty) loaded and no message.
    window->openSentenceList();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].filter, sentencesFilter());
    EXPECT_EQ(window->sentenceList().count(), 2);
    window->openSentenceList();  // cancelled: nothing changes
    EXPECT_EQ(window->sentenceList().count(), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(QuenmoorWindows, ClearAndCopyCommands) {
    load(listBytes({u("Кот спит."), ""}));
    search(u("кот"), u("спит"), u("спит"));
    window->resultsView_->setTextCursor(QTextCursor(window->resultsView_->document()->firstBlock()));
    window->showClickedSentence();
    desktop.clipboardText.clear();
    // copyCurrentSentence copies what the sentence view shows; the clipboard was emptied first so
    // the check sees this copy only.
    window->copyCurrentSentence();
    EXPECT_EQ(desktop.clipboardText, u("Кот спит."));
    window->clearConditions();
    EXPECT_TRUE(window->beginningEdit_->text().isEmpty());
    EXPECT_TRUE(window->endEdit_->text().isEmpty());
    EXPECT_TRUE(window->wordsEdit_->toPlainText().isEmpty());
    EXPECT_FALSE(window->saveQueryButton_->isVisibleTo(window.get()));
}

TEST_F(QuenmoorWindows, BuildReportsProgressAndClosesBothWindows) {
    for (const char *name : {"1.txt", "2.txt", "3.txt"}) writeBytes(path(name), u("Да. Нет.").toUtf8());
    QStringList titles, groups;
    // Records each caption and each file-count group title as the build reports progress.
    QObject::connect(progress(), &QWidget::windowTitleChanged, [&](const QString &t) { titles.append(t); });
    QObject::connect(progress(), &common::DocumentProgressDialog::progressShown,
                     [&] { groups.append(progress()->countBox_->title()); });
    buildFrom({path("1.txt"), path("2.txt"), path("3.txt")}, path("out.SENTENCES"));
    // Integer percentages after each of 3 documents: 1/3 gives 33, 2/3 gives 66, 3/3 gives 100.
    EXPECT_EQ(titles, QStringList({u("Создание списка предложений (33%)"), u("Создание списка предложений (66%)"),
                                   u("Создание списка предложений (100%)")}));
    EXPECT_EQ(groups, QStringList({u("Обработано файлов: 1 из 3"), u("Обработано файлов: 2 из 3"),
                                   u("Обработано файлов: 3 из 3")}));
    EXPECT_EQ(messages(), QStringList{u("Создание списка предложений завершено!")});
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_FALSE(lists().isVisible());
    EXPECT_EQ(progress()->progressBar_->maximum(), 3);
    // Each document adds its sentences and then an empty sentence; a name already ending in
    // .SENTENCES, in any case, gets no second extension.
    EXPECT_EQ(readBytes(path("out.SENTENCES")),
              listBytes({u("Да."), u("Нет."), "", u("Да."), u("Нет."), "", u("Да."), u("Нет."), ""}));
    EXPECT_FALSE(QFile::exists(path("out.SENTENCES.sentences")));

    // A second build starts from fresh captions; the list is still there.
    titles.clear();
    // The three document rows stay after the first build; buildFrom then replaces them with one.
    EXPECT_EQ(lists().documentPaths().size(), 3);
    buildFrom({path("1.txt")}, path("second"));
    // The caption is reset to its plain text when a build starts, then reaches 100% after the
    // single document: two changes.
    EXPECT_EQ(titles.value(0), u("Создание списка предложений"));
    EXPECT_EQ(titles.last(), u("Создание списка предложений (100%)"));
    EXPECT_EQ(titles.size(), 2);
    EXPECT_EQ(readBytes(path("second.sentences")), listBytes({u("Да."), u("Нет."), ""}));
}

TEST_F(QuenmoorWindows, EmptyListAndUnwritableOutput) {
    lists().show();
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("empty")));
    lists().createSentenceList();
    waitForBuilder(*state);
    // An empty document list still produces a file, holding only the mark, and the progress box
    // reads one of one.
    EXPECT_EQ(readBytes(path("empty.sentences")), QByteArray("\xFF\xFE"));
    EXPECT_EQ(progress()->countBox_->title(), u("Обработано файлов: 1 из 1"));

    lists().show();
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("no/folder/x")));
    lists().createSentenceList();
    waitForBuilder(*state);
    // The unwritable path adds only the write-error message, after the first build's completion
    // message.
    EXPECT_EQ(messages(),
              QStringList({u("Создание списка предложений завершено!"), u("Ошибка записи файла!")}));

    lists().show();
    // No answer is queued, so the save dialog counts as cancelled: the window stays open and no
    // message is added.
    lists().createSentenceList();  // the save dialog cancelled: nothing happens
    EXPECT_TRUE(lists().isVisible());
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(QuenmoorWindows, EscapeStopsTheBuildAfterTheDocumentInWork) {
    // The second document is slow to convert.
    ASSERT_TRUE(QDir(dir.path()).mkpath("xpdf"));
    writeBytes(path("xpdf/pdftotext"), "#!/bin/sh\nsleep 1\nprintf 'Slow.\\n'\n");
    QFile::setPermissions(path("xpdf/pdftotext"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeBytes(path("1.txt"), u("Первый.").toUtf8());
    writeBytes(path("2.pdf"), "%PDF-1.4\n");
    writeBytes(path("3.txt"), u("Третий.").toUtf8());
    QObject::connect(progress(), &common::DocumentProgressDialog::progressShown, [this](int done, int) {
        // 200 ms after the first document is reported, while the slow converter runs, Escape is
        // sent to the progress dialog.
        if (done == 1) QTimer::singleShot(200, progress(), [this] {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(progress(), &esc);
        });
    });
    buildFrom({path("1.txt"), path("2.pdf"), path("3.txt")}, path("out"));
    EXPECT_FALSE(lists().isVisible());
    EXPECT_EQ(messages(), QStringList{u("Создание списка предложений прервано!")});
    // The document in work is finished and written, then the build stops before the third one.
    EXPECT_EQ(readBytes(path("out.sentences")), listBytes({u("Первый."), "", "Slow.", ""}));
}

TEST_F(QuenmoorWindows, QuittingDuringABuild) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("xpdf"));
    writeBytes(path("xpdf/pdftotext"), "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(path("xpdf/pdftotext"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeBytes(path("1.pdf"), "%PDF-1.4\n");
    QObject::connect(progress(), &common::DocumentProgressDialog::progressShown, [] {});
    // The stop comes at 300 ms, while the converter sleeps for 60 seconds.
    QTimer::singleShot(300, progress(), [this] { progress()->interrupt(); });
    lists().documentList().setRows(common::rowsForPaths({path("1.pdf")}));
    lists().show();
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("out")));
    lists().createSentenceList();
    ASSERT_NE(state->builder(), nullptr);
    // Stopping does not end the running converter, so the builder thread is still busy.
    EXPECT_TRUE(state->builder()->isRunning());  // still converting after the stop
    // closeProgram ends the converter, resets the window and the builder, and shows no message.
    closeProgram(*state, window);  // quitting: the converter is cut short
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(state->builder(), nullptr);
    EXPECT_TRUE(messages().isEmpty());
    // TearDown calls closeProgram on the window and state, so they must exist again.
    openProgram();  // for TearDown
}

TEST_F(QuenmoorWindows, DocumentListWindow) {
    ListPreparationWindow &w = lists();
    EXPECT_TRUE(w.grid_->horizontalHeader()->sectionsMovable());
    // Column 1 is the file column, fixed at 500 pixels; row 0 holds the headers, so data rows
    // start at 1.
    EXPECT_EQ(w.grid_->horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(w.grid_->contextMenuPolicy(), Qt::NoContextMenu);
    platform::GridAdapter &grid = w.documentList().grid();
    EXPECT_EQ(grid.cell(1, 0), u("Файл"));
    EXPECT_EQ(grid.columnWidth(1), 500);

    // Five rows, rows 2-3 removed: old rows 1, 4, 5 remain, numbered 1-3.
    common::DocumentRows rows;
    for (int i = 1; i <= 5; ++i) rows.append({QString("/d/%1.txt").arg(i), ".TXT", QString::number(i)});
    w.documentList().setRows(rows);
    // Rows 2 and 3 are removed; the rest are renumbered in column 0, so old row 5 shows "3".
    grid.selectRows(2, 3);
    w.removeSelected();
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.cell(1, 1), "/d/1.txt");
    EXPECT_EQ(grid.cell(1, 2), "/d/4.txt");
    EXPECT_EQ(grid.cell(1, 3), "/d/5.txt");
    EXPECT_EQ(grid.cell(0, 3), "3");

    // Status: several rows selected, then one.
    rows = {{"/d/a", "", "5"}, {"/d/b", "", "1000"}, {"/d/c", "", "234"}, {"/d/d", "", "1"}, {"/d/e", "", "x"}};
    w.documentList().setRows(rows);
    // Rows 2 to 4 are selected: sizes 1000 + 234 + 1 = 1235, shown with a space as thousands
    // separator.
    grid.selectRows(2, 4);
    w.updateStatus();
    EXPECT_EQ(w.statusPanels_[0]->text(), u("Файлов: 5"));
    EXPECT_EQ(w.statusPanels_[1]->text(), u("Выделено: 3"));
    EXPECT_EQ(w.statusPanels_[2]->text(), u("Суммарный размер: 1 235"));
    // With one current row the selection panel is empty and the total covers every row: 5 + 1000 +
    // 234 + 1 = 1240, the non-number "x" adding nothing.
    grid.setCurrentRow(1);
    w.updateStatus();
    EXPECT_TRUE(w.statusPanels_[1]->text().isEmpty());
    EXPECT_EQ(w.statusPanels_[2]->text(), u("Суммарный размер: 1 240"));

    // Everything selected and removed: the empty state.
    grid.selectRows(1, 5);
    w.removeSelected();
    EXPECT_TRUE(grid.isEmpty());
    w.updateStatus();
    EXPECT_TRUE(w.statusPanels_[0]->text().isEmpty());
    EXPECT_TRUE(w.statusPanels_[2]->text().isEmpty());
}

TEST_F(QuenmoorWindows, ViewerKeepsItsTextWhenTheListIsCleared) {
    writeBytes(path("a.txt"), u("Он шёл\nпо улице.\n").toUtf8());
    ListPreparationWindow &w = lists();
    w.documentList().setRows(common::rowsForPaths({path("a.txt"), path("missing.txt")}));
    platform::GridAdapter &grid = w.documentList().grid();
    grid.setCurrentRow(2);
    // The missing file is not shown, so the viewer stays hidden.
    w.showCurrentDocument();  // no such file: nothing happens
    EXPECT_FALSE(viewer()->isVisible());
    grid.setCurrentRow(1);
    w.showCurrentDocument();
    EXPECT_TRUE(viewer()->isVisible());
    EXPECT_EQ(viewer()->windowTitle(), path("a.txt"));
    // The line break inside the sentence becomes a space and the text ends with CR LF.
    EXPECT_EQ(viewer()->text(), u("Он шёл по улице.\r\n"));  // always repaired

    w.updateStatus();
    EXPECT_FALSE(w.statusPanels_[0]->text().isEmpty());
    w.clearList();
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_TRUE(w.statusPanels_[0]->text().isEmpty());
    // Clearing the document list empties the grid and the status but leaves the viewer's text.
    EXPECT_EQ(viewer()->text(), u("Он шёл по улице.\r\n"));

    viewer()->hide();
    w.showCurrentDocument();  // the empty row: nothing
    EXPECT_FALSE(viewer()->isVisible());
}

TEST_F(QuenmoorWindows, FileListsAsMarlowickWritesThem) {
    writeBytes(path("a.txt"), "12 bytes....");
    writeBytes(path("b.doc"), "x");
    ListPreparationWindow &w = lists();
    // With the size filler stopped the size column stays empty, so the saved rows end in an empty
    // size field.
    w.documentList().stopFiller(-1);
    w.documentList().setRows(common::rowsForPaths({path("a.txt"), path("b.doc")}));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("docs")));
    w.saveList();
    const QByteArray unsized = readBytes(path("docs.filelist"));
    // A UTF-8 byte-order mark, then path, tab, upper-cased extension with its dot, tab, size and
    // CR LF for each row.
    EXPECT_EQ(unsized, "\xEF\xBB\xBF" + (path("a.txt") + "\t.TXT\t\r\n" + path("b.doc") + "\t.DOC\t\r\n").toUtf8());

    w.documentList().setRows({{path("a.txt"), ".TXT", "12"}});
    ASSERT_TRUE(w.documentList().saveTo(path("sized.filelist")));
    EXPECT_EQ(readBytes(path("sized.filelist")), "\xEF\xBB\xBF" + (path("a.txt") + "\t.TXT\t12\r\n").toUtf8());

    // LF only and no byte-order mark: the same rows.
    writeBytes(path("lf.filelist"), (path("a.txt") + "\t.TXT\t12\n" + path("b.doc") + "\t.DOC\t1\n").toUtf8());
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path("lf.filelist")));
    // The loader accepts LF line ends and no mark, and reads the size back into column 3.
    w.openList();
    EXPECT_EQ(w.documentPaths(), QStringList({path("a.txt"), path("b.doc")}));
    EXPECT_EQ(w.documentList().grid().cell(3, 1), "12");
}

TEST_F(QuenmoorWindows, AddFilesTakesAnyNameAndAFolder) {
    writeBytes(path("a.xyz"), "x");
    ListPreparationWindow &w = lists();
    // Files are taken as given, so one that does not exist is still added.
    desktop.fileAnswers.append(platform::FakeDesktop::acceptMany({path("a.xyz"), path("gone.txt")}));
    w.addFiles();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests[0].filter.isEmpty());
    EXPECT_EQ(w.documentPaths(), QStringList({path("a.xyz"), path("gone.txt")}));

    ASSERT_TRUE(QDir(dir.path()).mkpath("tree/sub"));
    writeBytes(path("tree/sub/b.txt"), "b");
    writeBytes(path("tree/a.txt"), "a");
    // The responder fills and confirms the folder picker in place of a user; the folder is
    // searched with its subfolders and the matches are appended after the rows already there.
    common::FolderPicker::setResponder([&](common::FolderPicker &d) {
        d.setDirectory(path("tree"));
        d.maskEdit_->setText("*.txt");
        d.confirm();
    });
    w.addFolder();
    // The responder is cleared so that later pickers are not answered by it.
    common::FolderPicker::setResponder({});
    EXPECT_EQ(w.documentPaths(),
              QStringList({path("a.xyz"), path("gone.txt"), path("tree/a.txt"), path("tree/sub/b.txt")}));
    // The size filler runs on this window's grid; a missing file gets "0".
    ASSERT_NE(state->sizeFiller, nullptr);
    EXPECT_EQ(state->sizeFiller, w.documentList().filler());
    // Waits up to 60 seconds for the filler thread to serve its pending calls; sizes land in
    // column 3: 1 byte for a.xyz, "0" for the missing file, 1 for sub/b.txt.
    ASSERT_TRUE(platform::waitServingCalls(state->sizeFiller, 60000));
    EXPECT_EQ(w.documentList().grid().cell(3, 1), "1");
    EXPECT_EQ(w.documentList().grid().cell(3, 2), "0");
    EXPECT_EQ(w.documentList().grid().cell(3, 4), "1");
}

TEST_F(QuenmoorWindows, ATypedNameWithALineBreakIsRefusedByName) {
    ListPreparationWindow &w = lists();
    desktop.fileAnswers.append(platform::FakeDesktop::acceptMany({path("one\ntwo.txt"), path("a.txt")}));
    w.addFiles();
    // Only the name with a line break is refused; the other file is added.
    EXPECT_EQ(w.documentPaths(), QStringList{path("a.txt")});
    ASSERT_EQ(desktop.messages.size(), 1);
    // The message names the refused file with U+21B5 shown in place of the line break.
    EXPECT_TRUE(desktop.messages[0].text.contains(path("one\u21B5two.txt"))) << desktop.messages[0].text.toStdString();
    // The filler is stopped before the test ends.
    w.documentList().stopFiller(-1);
}
