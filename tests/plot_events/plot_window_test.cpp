/*
 * Drives PlotWindow over a temporary folder that holds a small theme library. A FakeDesktop
 * records messages, file dialogs, clipboard text and opened links, and replays the answers a test
 * queues. Each test sets up its files first, then calls open(), which builds a ProgramState and a
 * PlotWindow over it. The state gets the folder, a service host and a ScriptedRandom fed from
 * draws, and holds the pool and the plot file name. Commands are triggered by their menu text, and
 * results are read from list widgets, box titles, the plot text and the fake desktop.
 */
#include "plot_events/ui/plot_window.h"

#include "platform/ui/fake_desktop.h"
#include "platform/ui/message_boxes.h"
#include "plot_events/engine/group_file.h"
#include "plot_events/engine/plot_file.h"
#include "plot_events/engine/program_state.h"
#include "plot_events/ui/library_dialogs.h"
#include "stand_in_service.h"
#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;
using test_support::readBytes;
using test_support::testApp;
using test_support::waitUntil;
using test_support::writeBytes;

namespace {

// Draws the values a test lists, in order; 0 once they are used up.
class ScriptedRandom : public common::RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> *values) : values_(values) {}
    // Records every bound it is asked for, so tests can check how many draws happened and over
    // what range. A queued value at or above the bound is clamped to bound - 1.
    int below(int bound) override {
        bounds.push_back(bound);
        if (values_->empty()) return 0;
        const int v = values_->front();
        values_->pop_front();
        return v < bound ? v : bound - 1;
    }
    // The bounds passed to below, in call order.
    std::vector<int> bounds;

private:
    // Points at the fixture's draws, so a test can push values between calls.
    std::deque<int> *values_;
};

// The item texts in row order, to compare a list widget with a QStringList.
QStringList texts(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
}

class PlotWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(dir.isValid());
        cur = dir.path();
        lib = cur + u"/Темы"_s;
        // The UTF-8 group holds a repeated line, which shows both the sorting and the kept
        // duplicates. The архив sub-folder and the dotted folder are meant to be left out: there
        // are two groups and two themes.
        writeBytes(lib + u"/Лес/Встречи.txt"_s, "\xEF\xBB\xBF" + u"волк\r\nлиса\r\nаист\r\nлиса\r\n"_s.toUtf8());
        writeBytes(lib + u"/Лес/Погода"_s, QByteArray::fromHex("e4eee6e4fc0df1ede5e30a0ae3f0e0e4"));
        QDir().mkpath(lib + u"/Лес/архив"_s);
        QDir().mkpath(lib + u"/Море"_s);
        QDir().mkpath(lib + u"/.скрытая"_s);
        // Unsetting SITE_HOST keeps the network help command inert unless a test sets it.
        qunsetenv("SITE_HOST");
    }
    void TearDown() override {
        // The window goes first, because it was built over the state.
        window.reset();
        state.reset();
    }

    // Builds a fresh state and window. The random source reads from draws, so values pushed later
    // still reach it. An empty serviceHost means there is no variants service.
    void open(const QString &serviceHost = {}) {
        auto random = std::make_unique<ScriptedRandom>(&draws);
        random_ = random.get();
        state = std::make_unique<ProgramState>(cur, serviceHost, std::move(random));
        window = std::make_unique<PlotWindow>(*state);
    }
    void chooseThemeByUser(int index) {
        window->themeList()->setCurrentIndex(index);
        // activated is emitted by hand because setCurrentIndex alone does not emit it; only this
        // signal stands for a user's choice.
        emit window->themeList()->activated(index);
    }
    // The group list reacts to a change of its current row, so setting the row is enough.
    void chooseGroupByUser(int row) { window->groupList()->setCurrentRow(row); }
    QString plotText() { return window->plot().text(); }
    void setCaretLine(int line) {
        // An empty selection at the start of the line puts the caret on that line.
        window->plot().select(lineStart(plotText(), line), 0);
    }
    // Queues the draw, adds one pool event and returns the last counted line, which is where the
    // new event landed.
    QString poolPick(int index) {
        draws.push_back(index);
        window->addRandomPoolEvent();
        return lineAt(plotText(), lineCount(plotText()) - 1);
    }

    platform::FakeDesktop desktop;
    QTemporaryDir dir;
    QString cur;
    QString lib;
    std::deque<int> draws;
    ScriptedRandom *random_ = nullptr;
    std::unique_ptr<ProgramState> state;
    std::unique_ptr<PlotWindow> window;
};

// ---------------------------------------------------------------- library

TEST_F(PlotWindowTest, StartUpChoosesTheFirstThemeAndGroup) {
    open();
    EXPECT_EQ(window->windowTitle(), u"Orbelline"_s);
    // The count in the title leaves out the dotted folder.
    EXPECT_EQ(window->themeBox()->title(), u"Темы (2)"_s);
    EXPECT_EQ(window->themeList()->currentText(), u"Лес"_s);
    EXPECT_EQ(window->groupBox()->title(), u"Группы событий (2)"_s);
    EXPECT_EQ(texts(window->groupList()), QStringList({u"Встречи.txt"_s, u"Погода"_s}));
    EXPECT_EQ(window->groupList()->currentRow(), 0);
    // The event list shows the current group sorted, with its duplicate kept.
    EXPECT_EQ(texts(window->eventList()), QStringList({u"аист"_s, u"волк"_s, u"лиса"_s, u"лиса"_s}));
    EXPECT_EQ(window->eventBox()->title(), u"Список событий (4)"_s);
    // The pool joins every group of the theme in file order, group after group. It includes an
    // empty line.
    EXPECT_EQ(state->pool, QStringList({u"волк"_s, u"лиса"_s, u"аист"_s, u"лиса"_s, u"дождь"_s, u"снег"_s,
                                        QString(), u"град"_s}));
    EXPECT_EQ(window->plotBox()->title(), u"Сценарий"_s);
    EXPECT_EQ(window->variantsBox()->title(), u"Варианты"_s);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(PlotWindowTest, ChoosingAGroupShowsItsEventsSorted) {
    open();
    chooseGroupByUser(1);
    // Sorting puts the empty line first.
    EXPECT_EQ(texts(window->eventList()), QStringList({QString(), u"град"_s, u"дождь"_s, u"снег"_s}));
    EXPECT_EQ(window->eventBox()->title(), u"Список событий (4)"_s);
}

TEST_F(PlotWindowTest, ThemeWithoutGroupsKeepsThePoolAndCountsNoEvents) {
    open();
    // Море has no group files, so its lists are empty, but the pool built from Лес is kept.
    chooseThemeByUser(1);
    EXPECT_EQ(window->themeList()->currentText(), u"Море"_s);
    EXPECT_EQ(window->groupBox()->title(), u"Группы событий (0)"_s);
    EXPECT_EQ(window->groupList()->count(), 0);
    EXPECT_EQ(window->eventList()->count(), 0);
    EXPECT_EQ(window->eventBox()->title(), u"Список событий (0)"_s);
    EXPECT_EQ(poolPick(7), u"град"_s);   // still the pool of Лес
}

TEST_F(PlotWindowTest, MissingLibraryStartsEmptyAndQuiet) {
    QDir(lib).removeRecursively();
    open();
    EXPECT_EQ(window->themeBox()->title(), u"Темы (0)"_s);
    EXPECT_EQ(window->groupBox()->title(), u"Группы событий (0)"_s);
    EXPECT_EQ(window->eventBox()->title(), u"Список событий (0)"_s);
    EXPECT_TRUE(desktop.messages.isEmpty());
    window->deleteCurrentTheme();   // nothing selected: nothing asked, nothing deleted
    window->command(u"Случайная тема"_s)->trigger();
    window->command(u"Случайная группа"_s)->trigger();
    // No number was drawn at all: with nothing to choose from, the random commands return before
    // asking.
    EXPECT_TRUE(random_->bounds.empty());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(PlotWindowTest, RefreshKeepsTheShownThemeByName) {
    open();
    chooseGroupByUser(1);
    // A new theme folder appears. Refreshing must keep the shown theme by its name and restore its
    // group row, even though the list itself changed.
    QDir().mkpath(lib + u"/Аа"_s);
    window->command(u"Обновить список"_s)->trigger();
    EXPECT_EQ(window->themeBox()->title(), u"Темы (3)"_s);
    EXPECT_EQ(window->themeList()->currentText(), u"Лес"_s);
    EXPECT_EQ(texts(window->groupList()), QStringList({u"Встречи.txt"_s, u"Погода"_s}));
    EXPECT_EQ(window->groupList()->currentRow(), 1);
    EXPECT_EQ(window->eventList()->item(1)->text(), u"град"_s);

    // The shown theme vanished: the list and the groups agree again.
    QDir(lib + u"/Лес"_s).removeRecursively();
    writeBytes(lib + u"/Море/Шторм"_s, "\xEF\xBB\xBF" + u"волна\r\n"_s.toUtf8());
    // The shown theme is gone. Refreshing the groups moves to Море, and its groups, events and
    // pool all come from it together.
    window->command(u"Обновить список групп"_s)->trigger();
    EXPECT_EQ(window->themeList()->currentText(), u"Море"_s);
    EXPECT_EQ(texts(window->groupList()), QStringList{u"Шторм"_s});
    EXPECT_EQ(texts(window->eventList()), QStringList{u"волна"_s});
    EXPECT_EQ(state->pool, QStringList{u"волна"_s});
}

TEST_F(PlotWindowTest, RandomThemeAndGroup) {
    QDir(lib + u"/Море"_s).removeRecursively();
    open();
    state->pool.clear();
    window->command(u"Случайная тема"_s)->trigger();
    // There is one theme, so the draw is over a bound of 1. The same theme is chosen again, and
    // that rebuilds the pool.
    EXPECT_EQ(random_->bounds, std::vector<int>{1});
    EXPECT_EQ(state->pool.size(), 8);   // the one theme chosen again, its pool rebuilt

    state->pool.clear();
    // Draws row 1 for the random group. The event list follows the new row, but the pool stays as
    // it is.
    draws.push_back(1);
    window->command(u"Случайная группа"_s)->trigger();
    EXPECT_EQ(window->groupList()->currentRow(), 1);
    EXPECT_EQ(window->eventList()->item(1)->text(), u"град"_s);
    EXPECT_TRUE(state->pool.isEmpty());   // a random group does not rebuild the pool
}

TEST_F(PlotWindowTest, UnreadableGroupShowsAMessageAndTheProgramGoesOn) {
    QFile::link(lib + u"/нет"_s, lib + u"/Лес/Битая"_s);   // a dangling link is no group
    // Sorted, row 0 is Аварийная. It is deleted after the list was built, so choosing it gives one
    // message. Row 1 still loads its four events afterwards.
    writeBytes(lib + u"/Лес/Аварийная"_s, "x");
    open();
    chooseGroupByUser(1);
    QFile::remove(lib + u"/Лес/Аварийная"_s);
    chooseGroupByUser(0);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith(u"Не удалось открыть файл \""_s + lib + u"/Лес/Аварийная\""_s));
    chooseGroupByUser(1);
    EXPECT_EQ(window->eventList()->count(), 4);
}

// ---------------------------------------------------------------- adding events

TEST_F(PlotWindowTest, AddingEventsAppendsAtTheEnd) {
    open();
    // Adds the sorted event list with its duplicate. Each line gets a break because the plot was
    // empty.
    window->command(u"Все события из группы"_s)->trigger();
    EXPECT_EQ(plotText(), u"аист\r\nволк\r\nлиса\r\nлиса\r\n"_s);
    window->plot().setText(u"a"_s);
    draws = {1};
    window->bottomButtons()[0]->click();   // "Событие из текущей группы"
    // Draw 1 picks from the sorted list, giving волк. The plot had no final break, so none
    // follows.
    EXPECT_EQ(plotText(), u"a\r\nволк"_s);
    window->eventList()->setCurrentRow(2);
    window->addSelectedEvent();
    EXPECT_EQ(plotText(), u"a\r\nволк\r\nлиса"_s);
    // Three counted lines, none ending in a break.
    window->updatePlotCaption();
    EXPECT_EQ(window->plotBox()->title(), u"Сценарий (3)"_s);

    window->plot().clear();
    // Ten draws from the eight-line pool: each index 0 to 7 once, then 0 twice. Index 6 is the
    // empty line.
    draws = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0};
    window->bottomButtons()[3]->click();   // "Десяток случайных событий"
    EXPECT_EQ(lineCount(plotText()), 10);
    EXPECT_EQ(lineAt(plotText(), 6), QString());
    EXPECT_EQ(lineAt(plotText(), 7), u"град"_s);
}

TEST_F(PlotWindowTest, EachBottomCommandIsOneEditAndOneUndoStep) {
    // The pool of Лес: волк, лиса, аист, лиса, дождь, снег, "", град.
    const struct {
        int button;
        std::deque<int> draws;
        QStringList added;
    } cases[] = {
        {2, {}, {u"аист"_s, u"волк"_s, u"лиса"_s, u"лиса"_s}},   // "Все события из группы"
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 0, 4},                    // "Десяток случайных событий"
         {u"волк"_s, u"лиса"_s, u"аист"_s, u"лиса"_s, u"дождь"_s, u"снег"_s, QString(), u"град"_s, u"волк"_s,
          u"дождь"_s}},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(window->bottomButtons()[c.button]->text().toStdString());
        window->plot().setText(u"a"_s);
        draws = c.draws;
        int edits = 0;
        // Counts the document's contentsChange signals, so a button that inserted line by line
        // would count more than one edit.
        const QMetaObject::Connection counting = QObject::connect(
            window->plotEditor()->document(), &QTextDocument::contentsChange, [&] { ++edits; });
        window->bottomButtons()[c.button]->click();
        QObject::disconnect(counting);
        EXPECT_EQ(edits, 1);
        QString expected = u"a"_s;
        for (const QString &line : c.added) expected = appendLine(expected, line);
        EXPECT_EQ(plotText(), expected);
        // One undo must bring back the text from before the click, so the whole addition was a
        // single undo step.
        window->plotEditor()->undo();
        EXPECT_EQ(plotText(), u"a"_s);
    }
}

TEST_F(PlotWindowTest, LineCountFollowsTheTextAndAnIdleWindowRunsNoTimer) {
    open();
    // The caption is awaited rather than read at once, because it may be updated after the text
    // changes.
    ASSERT_TRUE(waitUntil([&] { return window->plotBox()->title() == u"Сценарий (0)"_s; }, 10000));
    const struct {
        QString text;
        QString caption;
    } cases[] = {
        {u"a\r\nb"_s, u"Сценарий (2)"_s},
        {u"a\r\nb\r\n"_s, u"Сценарий (2)"_s},
        {u"\r\n"_s, u"Сценарий (1)"_s},
        {QString(), u"Сценарий (0)"_s},
    };
    for (const auto &c : cases) {
        window->plot().setText(c.text);
        EXPECT_TRUE(waitUntil([&] { return window->plotBox()->title() == c.caption; }, 10000)) << c.caption.toStdString();
    }
    test_support::serveEventsFor(1200);
    // Once things are idle, no repeating timer may still be running; only single-shot timers may
    // stay active.
    for (const QTimer *timer : window->findChildren<QTimer *>())
        EXPECT_FALSE(timer->isActive() && !timer->isSingleShot()) << timer->interval();
    // Typing, not only setText, must update the caption.
    window->plotEditor()->insertPlainText(u"typed"_s);
    EXPECT_TRUE(waitUntil([&] { return window->plotBox()->title() == u"Сценарий (1)"_s; }, 10000));
}

TEST_F(PlotWindowTest, EmptyListsAddNothingOrEmptyLines) {
    // A library folder with no themes leaves the groups, the event list and the pool empty.
    QDir(lib).removeRecursively();
    QDir().mkpath(lib);
    open();
    window->addRandomGroupEvent();
    window->eventList()->clearSelection();
    window->addSelectedEvent();
    // A random group event and the selected event add nothing when there is nothing to pick.
    EXPECT_EQ(plotText(), QString());
    window->addRandomPoolEvent();
    // A draw from an empty pool still adds an empty line.
    EXPECT_EQ(plotText(), u"\r\n"_s);
    window->addTenRandomEvents();
    // Eleven breaks in all: one from the single draw and ten from the batch.
    EXPECT_EQ(plotText(), QString(u"\r\n"_s).repeated(11));
}

// ---------------------------------------------------------------- line commands

TEST_F(PlotWindowTest, LineCommandsSelectTheMovedLine) {
    open();
    window->plot().setText(u"1\r\n2\r\n3\r\n"_s);
    // Each command acts on the line the caret is on.
    setCaretLine(2);
    window->command(u"В начало"_s)->trigger();
    EXPECT_EQ(plotText(), u"3\r\n1\r\n2\r\n"_s);
    // The moved line is left selected.
    EXPECT_EQ(window->plot().selectedText(), u"3"_s);
    setCaretLine(1);
    window->command(u"Дублировать"_s)->trigger();
    EXPECT_EQ(plotText(), u"3\r\n1\r\n1\r\n2\r\n"_s);
    setCaretLine(4);   // after the final break: nothing happens
    window->command(u"Удалить строку"_s)->trigger();
    EXPECT_EQ(plotText(), u"3\r\n1\r\n1\r\n2\r\n"_s);
    // Undo skips the delete that did nothing and takes back the duplicate.
    window->plotEditor()->undo();
    EXPECT_EQ(plotText(), u"3\r\n1\r\n2\r\n"_s);   // the editor can undo a command
    window->plot().setText(u"x"_s);
    window->command(u"Удалить строку"_s)->trigger();
    // The single line of a text without a final break is not deleted.
    EXPECT_EQ(plotText(), u"x"_s);
}

// ---------------------------------------------------------------- plot files

TEST_F(PlotWindowTest, SaveAsWritesExactBytesAndSetsTheCaption) {
    open();
    desktop.defaultAnswer = true;   // ASCII cannot hold the letters: "Да"
    const std::pair<int, QByteArray> cases[] = {
        {4, QByteArray::fromHex("efbbbfd0b00d0ad0b10d0a")},
        {2, QByteArray::fromHex("fffe30040d000a0031040d000a00")},
        {3, QByteArray::fromHex("feff0430000d000a0431000d000a")},
        {0, QByteArray::fromHex("e00d0ae10d0a")},
        {1, QByteArray::fromHex("3f0d0a3f0d0a")},
    };
    // A two-line group is added to Море, so both of its events can be put into the plot.
    writeBytes(lib + u"/Море/Буквы"_s, "\xE0\r\n\xE1\r\n");
    chooseThemeByUser(1);
    window->eventList()->setCurrentRow(0);
    window->addSelectedEvent();
    window->eventList()->setCurrentRow(1);
    window->addSelectedEvent();
    for (const auto &[encoding, bytes] : cases) {
        const QString path = cur + u"/сюжет-"_s + QString::number(encoding);
        // Each save-as answer carries the path and an encoding number. The written bytes must
        // match the codec's table for that number, and the title must show the path.
        desktop.fileAnswers.append(platform::FakeDesktop::accept(path, encoding));
        window->command(u"Сохранить как"_s)->trigger();
        EXPECT_EQ(readBytes(path), bytes) << encoding;
        EXPECT_EQ(window->windowTitle(), u"Orbelline - "_s + path);
    }
    EXPECT_TRUE(desktop.fileRequests.last().withEncoding);
    // Exactly one question was asked in all five saves, for the ASCII save, and it was answered
    // yes by default.
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(u"ASCII"_s)) << desktop.messages[0].text.toStdString();
}

TEST_F(PlotWindowTest, SavingUnderANameAsksBeforeReplacingAFile) {
    open();
    window->plot().setText(u"а"_s);
    window->command(u"Сохранить как"_s)->trigger();   // no queued answer: cancelled
    window->command(u"Сохранить"_s)->trigger();       // no file yet: asks for a name
    desktop.fileAnswers.append(platform::FakeDesktop::accept(cur + u"/план"_s, 4));
    window->command(u"Открыть"_s)->trigger();
    // Both save commands open a dialog that confirms overwriting; the open dialog does not.
    ASSERT_EQ(desktop.fileRequests.size(), 3);
    EXPECT_TRUE(desktop.fileRequests[0].confirmOverwrite);
    EXPECT_TRUE(desktop.fileRequests[1].confirmOverwrite);
    EXPECT_FALSE(desktop.fileRequests[2].confirmOverwrite);
}

TEST_F(PlotWindowTest, OpenSaveNewAndClear) {
    open();
    const QString path = cur + u"/план.txt"_s;
    writeBytes(path, "\xEF\xBB\xBF\xD0\xB0\n\xD0\xB1");
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 0));   // opened as ANSI
    window->command(u"Открыть"_s)->trigger();
    // Read as ANSI, the leading mark bytes show up as characters and the lone LF becomes CR LF.
    EXPECT_EQ(plotText(), u"п»їР°\r\nР±"_s);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 4));
    window->command(u"Открыть"_s)->trigger();
    EXPECT_EQ(plotText(), u"а\r\nб"_s);
    EXPECT_EQ(window->windowTitle(), u"Orbelline - "_s + path);

    window->command(u"Сохранить"_s)->trigger();   // back in its encoding, CR LF now
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF\xD0\xB0\r\n\xD0\xB1"));
    // Saving reused the opened path and encoding, with no dialog.
    EXPECT_EQ(desktop.fileRequests.size(), 2);

    window->command(u"Очистить сценарий"_s)->trigger();   // the same file stays
    window->command(u"Сохранить"_s)->trigger();
    // An empty plot in that encoding is just the three leading bytes.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(desktop.fileRequests.size(), 2);

    window->plot().setText(u"новое"_s);
    window->command(u"Новый"_s)->trigger();   // a new plot asks for its own name
    EXPECT_EQ(plotText(), QString());
    EXPECT_EQ(window->windowTitle(), u"Orbelline"_s);
    window->command(u"Сохранить"_s)->trigger();
    EXPECT_EQ(desktop.fileRequests.size(), 3);
    // The name request was cancelled, so the old file keeps its content.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF"));
}

TEST_F(PlotWindowTest, PlotNotReadableInTheChosenEncodingWarnsAndIsNotWrittenBackSilently) {
    open();
    const QString path = cur + u"/t_a.txt"_s;
    window->plot().setText(u"Привет\r\nмир"_s);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 0));   // ANSI
    window->command(u"Сохранить как"_s)->trigger();
    const QByteArray ansi = readBytes(path);
    // Encoding 0 holds this Cyrillic text, so the save goes through without a question.
    ASSERT_EQ(ansi, encodePlot(u"Привет\r\nмир"_s, 0));

    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 4));   // opened as UTF-8
    window->command(u"Открыть"_s)->trigger();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_FALSE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(path)) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(u"UTF-8"_s));
    // Bytes that are invalid in the chosen encoding become U+FFFD in the plot, and a warning names
    // the path and the encoding.
    EXPECT_TRUE(plotText().contains(QChar(0xFFFD)));

    window->command(u"Сохранить"_s)->trigger();   // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].question);
    EXPECT_TRUE(desktop.messages[1].text.contains(path)) << desktop.messages[1].text.toStdString();
    EXPECT_TRUE(desktop.messages[1].text.contains(u"UTF-8"_s));
    // With the default answer no, the file keeps its bytes and no file dialog is added.
    EXPECT_EQ(readBytes(path), ansi);
    EXPECT_EQ(desktop.fileRequests.size(), 2);

    // Read in its own encoding, it is written back without a word.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 0));
    window->command(u"Открыть"_s)->trigger();
    EXPECT_EQ(plotText(), u"Привет\r\nмир"_s);
    window->command(u"Сохранить"_s)->trigger();
    // The plot decoded cleanly, so the save writes silently.
    EXPECT_EQ(desktop.messages.size(), 2);
    EXPECT_EQ(readBytes(path), ansi);
}

TEST_F(PlotWindowTest, SavingCharactersTheEncodingCannotHoldAsksFirst) {
    open();
    const QString path = cur + u"/план"_s;
    // The last character lies beyond U+FFFF, and encoding 0 cannot hold it.
    const QString text = u"Ёж \U0001F600"_s;
    window->plot().setText(text);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 0));
    window->command(u"Сохранить как"_s)->trigger();   // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(u"ANSI"_s)) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    // Declining leaves no file and no title change, so the plot stays unnamed.
    EXPECT_EQ(window->windowTitle(), u"Orbelline"_s);

    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 4));   // UTF-8 holds it
    window->command(u"Сохранить как"_s)->trigger();
    // UTF-8 holds every character, so no further question is asked.
    EXPECT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(readBytes(path), encodePlot(text, 4));

    // A plain save back to a file opened as ASCII asks as well.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 1));
    // The answer is queued before the file is rewritten; only the open command uses it.
    writeBytes(path, "abc");
    window->command(u"Открыть"_s)->trigger();
    window->plot().setText(u"abc ё"_s);
    window->command(u"Сохранить"_s)->trigger();
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].text.contains(u"ASCII"_s)) << desktop.messages[1].text.toStdString();
    EXPECT_EQ(readBytes(path), QByteArray("abc"));
    desktop.answers.append(true);
    window->command(u"Сохранить"_s)->trigger();
    // With a yes, the file is written and the character the encoding lacks becomes a question
    // mark.
    EXPECT_EQ(readBytes(path), QByteArray("abc ?"));
}

TEST_F(PlotWindowTest, SaveAfterTheFileVanishedAsksForAName) {
    open();
    const QString path = cur + u"/план"_s;
    writeBytes(path, "a");
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, 0));
    window->command(u"Открыть"_s)->trigger();
    // Save checks that the file still exists. When it does not, it asks for a name rather than
    // recreating the file.
    QFile::remove(path);
    window->command(u"Сохранить"_s)->trigger();   // no queued answer: cancelled
    EXPECT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_EQ(desktop.fileRequests.last().kind, platform::FileDialogKind::Save);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(PlotWindowTest, OversizedGroupAndPlotFilesAreRefusedWithAMessage) {
    const QString group = lib + u"/Море/Огромная"_s;
    writeBytes(group, "x");
    ASSERT_TRUE(QFile::resize(group, kMaxGroupFileBytes + 1));   // sparse
    const QString plotPath = cur + u"/огромный сюжет"_s;
    writeBytes(plotPath, "x");
    // Both files are grown past their limits without data. The group is refused when its theme is
    // chosen, and the plot when it is opened.
    ASSERT_TRUE(QFile::resize(plotPath, kMaxPlotFileBytes + 1));
    open();
    chooseThemeByUser(1);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.contains(group)) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(u"слишком велик"_s));
    EXPECT_EQ(window->eventList()->count(), 0);

    window->plot().setText(u"мой сюжет"_s);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(plotPath, 4));
    window->command(u"Открыть"_s)->trigger();
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].text.contains(plotPath)) << desktop.messages[1].text.toStdString();
    EXPECT_TRUE(desktop.messages[1].text.contains(u"слишком велик"_s));
    // A refused open keeps the current plot and the title.
    EXPECT_EQ(plotText(), u"мой сюжет"_s);
    EXPECT_EQ(window->windowTitle(), u"Orbelline"_s);
}

TEST_F(PlotWindowTest, FailedWriteIsReportedAndChangesNothing) {
    open();
    window->plot().setText(u"а"_s);
    // The target's folder does not exist, so the write fails.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(cur + u"/нет/план"_s, 4));
    window->command(u"Сохранить как"_s)->trigger();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith(u"Не удалось сохранить файл"_s));
    EXPECT_EQ(window->windowTitle(), u"Orbelline"_s);
    // The plot file name is set only after a successful write.
    EXPECT_EQ(state->plotFileName, QString());
}

TEST_F(PlotWindowTest, CopyPutsTheWholePlotOnTheClipboard) {
    open();
    window->plot().setText(u"а\r\nб"_s);
    window->command(u"Копировать"_s)->trigger();
    // Copy selects the whole plot and puts it on the clipboard with LF breaks.
    EXPECT_EQ(desktop.clipboardText, u"а\nб"_s);
    EXPECT_EQ(window->plot().selectedText(), u"а\r\nб"_s);
}

// ---------------------------------------------------------------- library dialogs

TEST_F(PlotWindowTest, NameDialogsRefuseEmptyExistingAndHostileNames) {
    open();
    // Each case sets a name and presses the dialog's action, then expects exactly one message.
    // Empty names, names already in use, and names that reach outside the library are all refused.
    struct Case {
        NameDialog *dialog;
        QString name;
        QString message;
    };
    const Case cases[] = {
        {window->newThemeDialog(), u""_s, u"Введите название новой темы"_s},
        {window->renameThemeDialog(), u""_s, u"Введите новое название темы"_s},
        {window->newGroupDialog(), u""_s, u"Введите название новой группы"_s},
        {window->renameGroupDialog(), u""_s, u"Введите новое название группы"_s},
        {window->newThemeDialog(), u"Море"_s, u"Каталог уже существует!"_s},
        {window->renameThemeDialog(), u"Море"_s, u"Каталог уже существует!"_s},
        {window->newGroupDialog(), u"Погода"_s, u"Файл уже существует!"_s},
        {window->renameGroupDialog(), u"Погода"_s, u"Файл уже существует!"_s},
        {window->newThemeDialog(), u"../вне"_s, u"Ошибка создания каталога!"_s},
        {window->newThemeDialog(), u".."_s, u"Ошибка создания каталога!"_s},
        {window->renameThemeDialog(), u"../вне"_s, u"Ошибка переименования каталога!"_s},
        {window->renameGroupDialog(), u"../x"_s, u"Ошибка переименования файла!"_s},
        {window->renameGroupDialog(), u"a/b"_s, u"Ошибка переименования файла!"_s},
    };
    for (const Case &c : cases) {
        // Messages are cleared before each case, so each one is checked alone.
        desktop.messages.clear();
        c.dialog->setName(c.name);
        c.dialog->pressAction();
        EXPECT_EQ(desktop.messageTexts(), QStringList{c.message}) << c.name.toStdString();
    }
    // A refused new group reloads and closes all the same.
    desktop.messages.clear();
    window->newGroupDialog()->setName(u"../x"_s);
    window->newGroupDialog()->pressAction();
    EXPECT_EQ(desktop.messageTexts(), QStringList{u"Ошибка создания файла!"_s});
    // Nothing was created above the library or at its top, the existing group is intact, and Лес
    // is still chosen.
    EXPECT_FALSE(QFileInfo::exists(cur + u"/вне"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/x"_s));
    EXPECT_TRUE(QFileInfo(lib + u"/Лес/Встречи.txt"_s).isFile());
    EXPECT_EQ(window->themeList()->currentText(), u"Лес"_s);
}

TEST_F(PlotWindowTest, DialogTextsAndLayout) {
    open();
    EXPECT_EQ(window->newThemeDialog()->windowTitle(), u"Создание новой темы"_s);
    EXPECT_EQ(window->newThemeDialog()->name(), u"Новая тема"_s);
    EXPECT_EQ(window->newGroupDialog()->name(), u"Новая группа событий"_s);
    EXPECT_EQ(window->renameGroupDialog()->actionButton()->text(), u"Переименовать группу"_s);
    // The new-theme dialog has a fixed height and a minimum width.
    EXPECT_EQ(window->newThemeDialog()->height(), 138);
    EXPECT_GE(window->newThemeDialog()->width(), 300);
    EXPECT_EQ(window->groupEditor()->windowTitle(), u"Список событий"_s);
}

TEST_F(PlotWindowTest, EveryDialogIsWideEnoughForItsWholeTitle) {
    open();
    const QDialog *dialogs[] = {window->newThemeDialog(), window->renameThemeDialog(), window->newGroupDialog(),
                                window->renameGroupDialog(), window->groupEditor()};
    for (const QDialog *dialog : dialogs) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        // platform::captionWidth gives the width a title needs to show in full.
        EXPECT_GE(dialog->width(), platform::captionWidth(dialog->windowTitle()));
    }
    // The name box and the buttons stay inside the widened dialog.
    const NameDialog *rename = window->renameGroupDialog();
    for (const QWidget *control : {static_cast<const QWidget *>(rename->nameEdit()),
                                   static_cast<const QWidget *>(rename->actionButton())})
        EXPECT_LE(control->geometry().right(), rename->width());
}

TEST_F(PlotWindowTest, NewThemeIsSelectedAndChosen) {
    open();
    window->newThemeDialog()->setName(u"Город"_s);
    // A created theme becomes current and has an empty group list.
    window->newThemeDialog()->pressAction();
    EXPECT_TRUE(QFileInfo(lib + u"/Город"_s).isDir());
    EXPECT_EQ(window->themeBox()->title(), u"Темы (3)"_s);
    EXPECT_EQ(window->themeList()->currentText(), u"Город"_s);
    EXPECT_EQ(window->groupBox()->title(), u"Группы событий (0)"_s);
    EXPECT_EQ(window->newThemeDialog()->name(), u"Город"_s);   // the dialog keeps its text

    // Renaming acts on the current theme, which is the one just created.
    window->renameThemeDialog()->setName(u"Столица"_s);
    window->renameThemeDialog()->pressAction();
    EXPECT_TRUE(QFileInfo(lib + u"/Столица"_s).isDir());
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Город"_s));
    EXPECT_EQ(window->themeList()->currentText(), u"Столица"_s);
}

TEST_F(PlotWindowTest, NewGroupIsSelectedWithoutLoadingItsEvents) {
    open();
    window->newGroupDialog()->setName(u"Финал"_s);
    window->newGroupDialog()->pressAction();
    EXPECT_EQ(QFileInfo(lib + u"/Лес/Финал"_s).size(), 0);
    EXPECT_EQ(window->groupBox()->title(), u"Группы событий (3)"_s);
    EXPECT_EQ(window->groupList()->currentItem()->text(), u"Финал"_s);
    // The new group is an empty file and becomes current, yet the event list still shows the group
    // before it.
    EXPECT_EQ(texts(window->eventList()), QStringList({u"аист"_s, u"волк"_s, u"лиса"_s, u"лиса"_s}));

    window->renameGroupDialog()->setName(u"Эпилог"_s);
    window->renameGroupDialog()->pressAction();
    EXPECT_TRUE(QFileInfo(lib + u"/Лес/Эпилог"_s).isFile());
    EXPECT_EQ(window->groupList()->currentItem()->text(), u"Эпилог"_s);
    // Neither creating nor renaming produced a message.
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(PlotWindowTest, DeletingASymlinkedThemeKeepsItsTarget) {
    QTemporaryDir outside;
    writeBytes(outside.path() + u"/события"_s, "a\r\n");
    // A theme that is a link to a folder outside the library. The assert confirms it starts
    // selected.
    ASSERT_TRUE(QFile::link(outside.path(), lib + u"/Ааа"_s));
    open();
    ASSERT_EQ(window->themeList()->currentText(), u"Ааа"_s);

    // A no answer keeps the link.
    desktop.answers.append(false);
    window->command(u"Удалить тему"_s)->trigger();
    EXPECT_TRUE(QFileInfo(lib + u"/Ааа"_s).isSymLink());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].caption, u"Требуется подтверждение"_s);
    EXPECT_EQ(desktop.messages[0].text, u"Вы хотите удалить текущую тему?"_s);
    EXPECT_TRUE(desktop.messages[0].question);

    desktop.answers.append(true);
    window->command(u"Удалить тему"_s)->trigger();
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Ааа"_s));
    // Deleting removes the link itself, and the file in the linked folder keeps its bytes.
    EXPECT_EQ(readBytes(outside.path() + u"/события"_s), QByteArray("a\r\n"));
    EXPECT_EQ(window->themeList()->currentText(), u"Лес"_s);
    EXPECT_EQ(window->themeBox()->title(), u"Темы (2)"_s);

    desktop.answers.append(true);
    window->command(u"Удалить тему"_s)->trigger();   // a real theme with a sub-folder
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Лес"_s));
    EXPECT_EQ(window->themeList()->currentText(), u"Море"_s);
}

TEST_F(PlotWindowTest, DeletingTheLastGroupKeepsThePool) {
    open();
    // Every question is answered yes.
    desktop.defaultAnswer = true;
    window->command(u"Удалить группу"_s)->trigger();
    window->command(u"Удалить группу"_s)->trigger();
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Лес/Встречи.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Лес/Погода"_s));
    EXPECT_EQ(window->groupList()->count(), 0);
    EXPECT_EQ(state->pool.size(), 4);   // the pool still holds the deleted group's events
    EXPECT_TRUE(QFileInfo(lib + u"/Лес/архив"_s).isDir());
    window->command(u"Удалить группу"_s)->trigger();   // nothing selected: nothing asked
    // Two questions for the two groups; the third call asked nothing.
    EXPECT_EQ(desktop.messages.size(), 2);
}

TEST_F(PlotWindowTest, GroupEditorWritesBackInTheFileEncoding) {
    // A group that sorts first. After a save with no edits its bytes must come back identical.
    const QByteArray utf16 = QByteArray::fromHex("fffe30040d000a0031040d000a00");
    writeBytes(lib + u"/Лес/Буквы"_s, utf16);
    open();
    chooseGroupByUser(0);
    ASSERT_EQ(window->groupList()->currentItem()->text(), u"Буквы"_s);
    // prepareGroupEditor loads the current group into the editor and returns whether it could.
    ASSERT_TRUE(window->prepareGroupEditor());
    EXPECT_EQ(window->groupEditor()->text(), u"а\r\nб\r\n"_s);
    window->groupEditor()->pressSave();
    EXPECT_EQ(readBytes(lib + u"/Лес/Буквы"_s), utf16);

    chooseGroupByUser(2);   // Погода, Windows-1251 with a lone CR
    ASSERT_TRUE(window->prepareGroupEditor());
    // The added line follows the existing text. The save writes in the group's own encoding and
    // turns every break into CR LF.
    window->groupEditor()->setText(window->groupEditor()->text() + u"\r\nтуман"_s);
    window->groupEditor()->pressSave();
    EXPECT_EQ(readBytes(lib + u"/Лес/Погода"_s), QByteArray::fromHex("e4eee6e4fc0d0af1ede5e30d0a0d0ae3f0e0e40d0af2f3ece0ed"));
    EXPECT_EQ(window->eventBox()->title(), u"Список событий (5)"_s);
    // The event list is reloaded with five lines, but the pool is not rebuilt.
    EXPECT_FALSE(state->pool.contains(u"туман"_s));   // the pool is not rebuilt
}

TEST_F(PlotWindowTest, GroupEditorTakesTypingEveryTimeItOpens) {
    // The button last clicked keeps no hold on the keyboard: the next opening
    // types into the text, and Space is a blank there, not a button press.
    for (const QString &caption : {u"Отмена"_s, u"Сохранить"_s}) {
        SCOPED_TRACE(caption.toStdString());
        // Each round starts from a new window, so nothing carries over from the round before.
        window.reset();
        state.reset();
        open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        GroupEditorDialog *editor = window->groupEditor();
        QPushButton *button = nullptr;
        for (QPushButton *b : editor->findChildren<QPushButton *>())
            if (b->text() == caption) button = b;
        ASSERT_NE(button, nullptr);
        // The command blocks while the editor is open, so the click is queued to run once its loop
        // starts.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            QTest::mouseClick(button, Qt::LeftButton);
            // Rejects the editor if the button left it open, so that trigger can return.
            if (editor->isVisible()) editor->reject();
        });
        window->command(u"Редактировать группу"_s)->trigger();
        ASSERT_FALSE(editor->isVisible());

        QWidget *typedInto = nullptr;
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
            // Records which widget has focus when the editor reopens.
            typedInto = QApplication::focusWidget();
            if (typedInto) {
                QTest::keyClicks(typedInto, "ab");
                QTest::keyClick(typedInto, Qt::Key_Space);
            }
            stillOpen = editor->isVisible();
            if (editor->isVisible()) editor->reject();
        });
        window->command(u"Редактировать группу"_s)->trigger();
        EXPECT_EQ(typedInto, editor->editor());
        EXPECT_TRUE(stillOpen);
        // The text box got the keys, Space pressed no button, and the group file was not saved.
        EXPECT_TRUE(editor->text().startsWith(u"ab "_s)) << editor->text().toStdString();
        EXPECT_EQ(readBytes(lib + u"/Лес/Встречи.txt"_s),
                  "\xEF\xBB\xBF" + u"волк\r\nлиса\r\nаист\r\nлиса\r\n"_s.toUtf8());
    }
}

TEST_F(PlotWindowTest, GroupEditorWarnsOfUnreadableBytesAndAsksBeforeLosingAnything) {
    const QString damaged = lib + u"/Лес/Битая"_s;
    // A valid line followed by two bytes that do not decode in this file's encoding.
    const QByteArray bytes = "\xEF\xBB\xBF" + u"волк\r\n"_s.toUtf8() + "\xE0\xE1\r\n";
    writeBytes(damaged, bytes);
    open();
    chooseGroupByUser(0);
    ASSERT_EQ(window->groupList()->currentItem()->text(), u"Битая"_s);
    ASSERT_TRUE(window->prepareGroupEditor());
    ASSERT_EQ(desktop.messages.size(), 1);
    // Opening gives a warning, not a question.
    EXPECT_FALSE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(damaged)) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(u"UTF-8"_s));
    window->groupEditor()->pressSave();   // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].question);
    EXPECT_TRUE(desktop.messages[1].text.contains(damaged)) << desktop.messages[1].text.toStdString();
    EXPECT_EQ(readBytes(damaged), bytes);

    chooseGroupByUser(2);   // Погода, Windows-1251
    const QString weather = lib + u"/Лес/Погода"_s;
    const QByteArray before = readBytes(weather);
    ASSERT_TRUE(window->prepareGroupEditor());
    // Погода decodes cleanly, so no warning is added.
    EXPECT_EQ(desktop.messages.size(), 2);
    // The added character is one that this group's encoding cannot hold.
    window->groupEditor()->setText(window->groupEditor()->text() + u"\r\nгроза \U000026A1"_s);
    window->groupEditor()->pressSave();   // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 3);
    EXPECT_TRUE(desktop.messages[2].question);
    EXPECT_TRUE(desktop.messages[2].text.contains(u"ANSI"_s)) << desktop.messages[2].text.toStdString();
    EXPECT_TRUE(desktop.messages[2].text.contains(weather));
    EXPECT_EQ(readBytes(weather), before);
    desktop.answers.append(true);
    window->groupEditor()->pressSave();
    // With a yes, the file is written and the character it cannot hold becomes a question mark.
    EXPECT_TRUE(readBytes(weather).endsWith("\r\n\xE3\xF0\xEE\xE7\xE0 ?"));
}

// ---------------------------------------------------------------- variants

class PlotWindowVariantsTest : public PlotWindowTest {
protected:
    void SetUp() override {
        PlotWindowTest::SetUp();
        service = std::make_unique<test_support::StandInService>();
        ASSERT_TRUE(service->listening());
    }
    void TearDown() override {
        // The window goes before the service.
        PlotWindowTest::TearDown();
        service.reset();
    }
    std::unique_ptr<test_support::StandInService> service;
};

TEST_F(PlotWindowVariantsTest, ClickInThePlotListsTheVariantsOfThatLine) {
    open(service->host());
    service->answers.append({test_support::StandInService::ok(u"привет\r\nёж\nhello\rМир\n\n12\r\n"_s.toUtf8())});
    window->show();
    window->plot().setText(u"первая\r\nГерой & злодей = 1+1 #2\r\n"_s);
    const QTextBlock second = window->plotEditor()->document()->findBlockByNumber(1);
    const QRect rect = window->plotEditor()->cursorRect(QTextCursor(second));
    // Clicks inside the second line, right of its start. That puts the caret on the line and
    // requests its variants.
    QTest::mouseClick(window->plotEditor()->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(20, 0));
    ASSERT_TRUE(waitUntil([&] { return window->variantsList()->count() == 6; }));
    EXPECT_EQ(service->requestLines.value(0),
              "GET /orbelline/index.php?PROGRAM=Orbelline&VERSION=1.0&WORDS="
              "%D0%93%D0%B5%D1%80%D0%BE%D0%B9%20%26%20%D0%B7%D0%BB%D0%BE%D0%B4%D0%B5%D0%B9%20%3D%201%2B1%20%232 HTTP/1.1");
    EXPECT_EQ(texts(window->variantsList()),
              QStringList({u"Привет"_s, u"Ёж"_s, u"Hello"_s, u"Мир"_s, QString(), u"12"_s}));
    EXPECT_EQ(window->variantsBox()->title(), u"Варианты (6)"_s);

    window->variantsList()->setCurrentRow(3);
    // Using row 3 replaces the clicked line with that variant.
    window->useSelectedVariant();
    EXPECT_EQ(window->plot().text(), u"первая\r\nМир\r\n"_s);
}

TEST_F(PlotWindowVariantsTest, OnlyTheNewestReplyIsShown) {
    open(service->host());
    service->answers.append({test_support::StandInService::ok("первый"), 2000});
    service->answers.append({test_support::StandInService::ok("второй\r\nтретий")});
    window->plot().setText(u"0\r\n1\r\n"_s);
    setCaretLine(0);
    window->requestVariants();
    ASSERT_TRUE(waitUntil([&] { return service->requestLines.size() == 1; }));
    setCaretLine(1);
    window->requestVariants();   // does not wait for the slow first reply
    ASSERT_TRUE(waitUntil([&] { return window->variantsList()->count() == 2; }));
    test_support::serveEventsFor(2300);
    // The slow first reply arrived during the wait and was dropped.
    EXPECT_EQ(texts(window->variantsList()), QStringList({u"Второй"_s, u"Третий"_s}));
    EXPECT_EQ(window->variantsBox()->title(), u"Варианты (2)"_s);
}

TEST_F(PlotWindowVariantsTest, ClearingThePlotEmptiesTheVariants) {
    // Both commands are tried in turn, each with a fresh window.
    for (const QString &command : {u"Очистить сценарий"_s, u"Новый"_s}) {
        SCOPED_TRACE(command.toStdString());
        open(service->host());
        service->answers.append({test_support::StandInService::ok("первый\r\nвторой")});
        window->plot().setText(u"строка\r\n"_s);
        window->requestVariants();
        ASSERT_TRUE(waitUntil([&] { return window->variantsList()->count() == 2; }));
        window->command(command)->trigger();
        EXPECT_EQ(window->variantsList()->count(), 0);
        EXPECT_EQ(window->variantsBox()->title(), u"Варианты (0)"_s);

        // A reply still on its way when the plot is cleared is not shown.
        service->answers.append({test_support::StandInService::ok("поздний"), 300});
        window->plot().setText(u"строка\r\n"_s);
        window->requestVariants();
        ASSERT_TRUE(waitUntil([&] { return service->requestLines.size() == 2; }));
        window->command(command)->trigger();
        // Waits past the delayed answer.
        test_support::serveEventsFor(600);
        EXPECT_EQ(window->variantsList()->count(), 0);
        EXPECT_EQ(window->variantsBox()->title(), u"Варианты (0)"_s);
        // The same service serves both rounds, so its request log is cleared.
        service->requestLines.clear();
        window.reset();
        state.reset();
    }
}

TEST_F(PlotWindowVariantsTest, FailureGivesAnEmptyListWithoutAMessage) {
    open(service->host());
    service->answers.append({test_support::StandInService::status(500, "a\r\n")});
    window->requestVariants();
    // The title drops to zero and no message is shown.
    ASSERT_TRUE(waitUntil([&] { return window->variantsBox()->title() == u"Варианты (0)"_s; }));
    EXPECT_EQ(window->variantsList()->count(), 0);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(PlotWindowVariantsTest, HiddenVariantsSendNothingAndTheSettingIsStored) {
    // A stored 0 hides the variants from the start.
    writeBytes(cur + u"/Orbelline.ini"_s, "[View]\r\nShowVariants=0\r\n");
    open(service->host());
    EXPECT_FALSE(window->variantsShown());
    EXPECT_FALSE(window->command(u"Варианты"_s) == nullptr);
    EXPECT_FALSE(window->command(u"Варианты"_s)->isChecked());
    EXPECT_TRUE(window->variantsBox()->isHidden());
    window->variantsList()->addItem(u"старый"_s);
    window->plot().setText(u"a\r\nb\r\n"_s);
    // A leftover item is present, and a request while hidden clears the list without sending
    // anything.
    window->requestVariants();
    test_support::serveEventsFor(200);
    EXPECT_EQ(service->connections, 0);
    EXPECT_EQ(window->variantsList()->count(), 0);

    window->command(u"Варианты"_s)->trigger();
    EXPECT_TRUE(window->variantsShown());
    EXPECT_FALSE(window->variantsBox()->isHidden());
    window.reset();
    // The toggled setting is written out when the window is destroyed.
    EXPECT_EQ(readBytes(cur + u"/Orbelline.ini"_s), QByteArray("[View]\r\nShowVariants=1\r\n"));
}

TEST_F(PlotWindowVariantsTest, ReplacingNeedsTwoLinesAndASelectedVariant) {
    open(service->host());
    window->variantsList()->addItems({u"Иное"_s});
    window->plot().setText(u"одна"_s);
    window->variantsList()->setCurrentRow(0);
    window->useSelectedVariant();
    // A plot of one line without a break is not replaced.
    EXPECT_EQ(window->plot().text(), u"одна"_s);
    window->plot().setText(u"a\r\nb"_s);
    setCaretLine(1);
    window->variantsList()->clearSelection();
    window->useSelectedVariant();
    // With no selected variant, nothing is replaced.
    EXPECT_EQ(window->plot().text(), u"a\r\nb"_s);
    window->variantsList()->setCurrentRow(0);
    window->useSelectedVariant();
    EXPECT_EQ(window->plot().text(), u"a\r\nИное"_s);
}

TEST_F(PlotWindowVariantsTest, WithoutAServiceHostNothingIsSent) {
    // An empty host never connects.
    open(QString());
    window->plot().setText(u"a"_s);
    window->requestVariants();
    test_support::serveEventsFor(200);
    EXPECT_EQ(service->connections, 0);
}

// ---------------------------------------------------------------- settings and help

TEST_F(PlotWindowTest, FirstRunWritesTheSettingOnce) {
    open();
    EXPECT_TRUE(window->variantsShown());
    // Variants are shown by default, and no file exists before exit.
    EXPECT_FALSE(QFileInfo::exists(cur + u"/Orbelline.ini"_s));
    window->show();
    window->command(u"Выход"_s)->trigger();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    // Destroying the window writes the setting.
    EXPECT_EQ(readBytes(cur + u"/Orbelline.ini"_s), QByteArray("[View]\r\nShowVariants=1\r\n"));
}

TEST_F(PlotWindowTest, HelpCommands) {
    open();
    int aboutShown = 0;
    // The about box is replaced by a counter, so nothing modal opens.
    window->setAboutShower([&] { ++aboutShown; });
    window->command(u"Справка"_s)->trigger();          // no help file: nothing
    window->command(u"Сетевая справка (обновляется)"_s)->trigger();   // no site host: nothing
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
    writeBytes(cur + u"/Orbelline.chm"_s, "help");
    window->command(u"Справка"_s)->trigger();
    // The network help link is built from SITE_HOST as it is when the command runs.
    qputenv("SITE_HOST", "http://127.0.0.1:9");
    window->command(u"Сетевая справка (обновляется)"_s)->trigger();
    qunsetenv("SITE_HOST");
    window->command(u"О программе"_s)->trigger();
    // Only the two successful opens were recorded.
    EXPECT_EQ(desktop.openedUrls, QList<QUrl>({QUrl::fromLocalFile(cur + u"/Orbelline.chm"_s),
                                               QUrl(u"http://127.0.0.1:9/products/orbelline/help/"_s)}));
    EXPECT_EQ(aboutShown, 1);
    EXPECT_EQ(window->command(u"Справка"_s)->shortcut(), QKeySequence(u"F1"_s));
    EXPECT_EQ(window->command(u"Сетевая справка (обновляется)"_s)->shortcut(), QKeySequence(u"Shift+F1"_s));
    EXPECT_EQ(window->command(u"О программе"_s)->shortcut(), QKeySequence(u"Ctrl+F1"_s));
}

}  // namespace
