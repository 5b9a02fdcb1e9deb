/*
 * Tests the search tab of the passage collection against a real SQLite file written into a
 * temporary program folder. The tests cover the result grid, the choice lists, how passages are
 * shown and copied, and the two deletions. Each test writes its rows through the fixture, starts
 * the state, opens its store and builds the tab, then refreshes the lists before it searches. A
 * refresh with the store closed reports the lost connection, so the store must be open first.
 * Failures are made from outside the tab, using a second connection, a trigger, a truncated file
 * or a read-only mount. They are checked through the messages the fake desktop records.
 */
#include "passage_collection/ui/search_tab.h"

#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/result_table_model.h"
#include "platform/error_texts.h"
#include "platform/ui/style.h"
#include "window_fixture.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScrollBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
// Mouse clicks go through the window system, as a user's do, so the
// application knows which buttons are down while a click is handled.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace dalvenne;

namespace {

// Fixture that adds the tab under test and two helpers: one reads a result column, the other makes
// a row current without any mouse events.
class SearchTabTest : public ProgramFolderTest {
protected:
    // The steps run in a fixed order. The collection file exists before the state starts, and the
    // test stops here if the store cannot open. Only then is the tab built on the state and its
    // choice lists filled from the store.
    void makeTab(const QList<SceneRow> &rows) {
        writeDatabase(rows);
        startState();
        ASSERT_TRUE(state->store.open(state->databasePath));
        tab = std::make_unique<SearchTab>(*state);
        tab->refreshLists();
    }
    // Collects column c of every result row, top to bottom, as the model's cell text. That text is
    // the grid's cut text, not the passage held in the store.
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < tab->results()->rowCount(); ++r) out << tab->results()->cell(c, r);
        return out;
    }
    // Makes row `row` current through column 1, then calls showCurrentPassage directly, so the
    // passage pane shows that row as a click would.
    void clickRow(int row) {
        tab->grid()->setCurrentIndex(tab->results()->index(row, 1));
        tab->showCurrentPassage();
    }
    // Tests that tear down by hand reset this before `state`, because the tab is built on a
    // reference to `*state`.
    std::unique_ptr<SearchTab> tab;
};

// Field order, as the brace lists in SectionAndSubsectionListsFollowTheChoices show: theme,
// section, subsection, type, quality, authors, title, data. Section and subsection stay empty
// here.
SceneRow row(const QString &team, const QString &type, const QString &quality, const QString &data = "x") {
    return {team, "", "", type, quality, "Автор", "Книга", data};
}

}  // namespace

TEST_F(SearchTabTest, ResultsBestQualityFirstUnderTheFixedHeaders) {
    makeTab({row("Т", "Тип", "1"), row("Т", "Тип", "5"), row("Т", "Тип", "3")});
    tab->search();
    EXPECT_EQ(tab->results()->rowCount(), 3);
    // № numbers the rows as shown, 1 to 3, whatever their ids.
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(6), (QStringList{"5", "3", "1"}));
    // The ids run 1, 2, 3 in insert order with qualities 1, 5, 3. Sorted by quality best first (5,
    // 3, 1), they read 2, 3, 1.
    EXPECT_EQ(column(1), (QStringList{"2", "3", "1"}));
    QStringList headers;
    QList<int> widths;
    for (int c = 0; c < tab->results()->columnCount(); ++c) {
        headers << tab->results()->headerData(c, Qt::Horizontal).toString();
        widths << tab->grid()->columnWidth(c);
    }
    EXPECT_EQ(headers, (QStringList{"№", "ID", "Тема", "Раздел", "Подраздел", "Тип", "Качество", "Авторы", "Название",
                                    "Текст", "Символов", "Слов", "Строк"}));
    // These widths at least; a narrower one widens to show its caption whole.
    const QList<int> given{30, 30, 70, 70, 70, 70, 100, 100, 100, 600, 40, 40, 40};
    EXPECT_EQ(ResultTableModel::initialWidths(), given);
    for (int c = 0; c < given.size(); ++c) EXPECT_GE(widths[c], given[c]) << c;
    EXPECT_EQ(tab->grid()->verticalHeader()->defaultSectionSize(), 18);
    EXPECT_EQ(tab->grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // Rows are selected whole and as one block, which is what lets selectedRange give a single
    // first and last row in DeletingTheListedAndTheSelectedRows.
    EXPECT_EQ(tab->grid()->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// Subsection is column 4, so its 300 characters stay whole, while the Text column is cut to 200.
// Symbols shows the stored count of 1000.
TEST_F(SearchTabTest, OnlyColumnsFiveToTwelveAreCut) {
    SceneRow r = row("Т", "Тип", "1", QString(1000, u'а'));
    r.subsection = QString(300, u'б');
    r.symbols = 1000;
    makeTab({r});
    tab->search();
    EXPECT_EQ(tab->results()->cell(ResultTableModel::Text, 0).size(), 200);
    EXPECT_EQ(tab->results()->cell(ResultTableModel::Subsection, 0).size(), 300);
    EXPECT_EQ(tab->results()->cell(ResultTableModel::Symbols, 0), "1000");
    clickRow(0);
    // The pane and the clipboard both get all 1000 characters from the store, not the cut grid
    // text.
    EXPECT_EQ(tab->passageText().text(), QString(1000, u'а'));
    tab->copyPassage();
    EXPECT_EQ(desktop.clipboardText, QString(1000, u'а'));
}

TEST_F(SearchTabTest, TextBreaksShowAsBlanksInTheGridOnly) {
    makeTab({row("Т", "Тип", "1", "раз\r\nдва")});
    tab->search();
    // The display role shows the two characters of "\r\n" as two blanks. The stored passage keeps
    // the break, as the pane shows next.
    EXPECT_EQ(tab->results()->data(tab->results()->index(0, ResultTableModel::Text)).toString(), "раз  два");
    clickRow(0);
    EXPECT_EQ(tab->passageText().text(), "раз\r\nдва");
}

TEST_F(SearchTabTest, EmptyEntryMeansEmptyAndEmptyResultEmptiesTheRow) {
    makeTab({row("", "Диалог", "1"), row("Бой", "Описание", "2")});
    // The empty theme of the first row is a list entry of its own and sorts first.
    EXPECT_EQ(entries(tab->themeList()), (QStringList{"", "Бой"}));
    choose(tab->themeList(), "");
    tab->search();
    // Choosing "" matches only rows whose theme is empty, so the Бой row is not found.
    EXPECT_EQ(column(ResultTableModel::Theme), QStringList{""});
    EXPECT_EQ(column(ResultTableModel::Number), QStringList{"1"});

    clickRow(0);
    const QString shown = tab->passageText().text();
    choose(tab->themeList(), "Бой");
    choose(tab->typeList(), "Диалог");
    tab->search();
    ASSERT_EQ(tab->results()->rowCount(), 1);
    // No row has theme Бой and type Диалог. The result is then one row of empty cells rather than
    // no rows.
    for (int c = 0; c < ResultTableModel::ColumnCount; ++c) EXPECT_EQ(tab->results()->cell(c, 0), "") << c;
    clickRow(0);
    // Clicking that empty row keeps the passage shown before.
    EXPECT_EQ(tab->passageText().text(), shown);
}

TEST_F(SearchTabTest, DeletingTheListedAndTheSelectedRows) {
    makeTab({row("Т", "Диалог", "1"), row("Т", "Описание", "2"), row("Т", "Диалог", "3"), row("Т", "Пейзаж", "4"),
             row("Т", "Описание", "5")});
    choose(tab->typeList(), "Диалог");
    tab->search();
    ASSERT_EQ(tab->results()->rowCount(), 2);
    tab->deleteListed();
    // Type Диалог lists ids 1 and 3, and deleteListed removes exactly those, leaving 2, 4 and 5.
    EXPECT_EQ(queryColumn(database(), "select id from scenes order by id"), (QStringList{"2", "4", "5"}));
    EXPECT_TRUE(tab->results()->isEmptyResult());

    // After deleteListed the grid holds the empty result, so the lists are refreshed and searched
    // again before the selection step.
    tab->refreshLists();
    tab->search();
    // Ids 2, 4 and 5 have qualities 2, 4 and 5, so best first they read 5, 4, 2.
    ASSERT_EQ(column(1), (QStringList{"5", "4", "2"}));
    tab->grid()->selectionModel()->select(
        QItemSelection(tab->results()->index(0, 0), tab->results()->index(1, 12)),
        QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(tab->selectedRange(), (std::pair<int, int>{0, 1}));
    // The selection covers rows 0 and 1, which are ids 5 and 4. The grid is updated in place and
    // only id 2 remains.
    tab->deleteSelected();
    EXPECT_EQ(queryColumn(database(), "select id from scenes"), QStringList{"2"});
    EXPECT_EQ(column(1), QStringList{"2"});
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(SearchTabTest, ARefusedDeletionGivesOneMessageAndKeepsEveryRow) {
    makeTab({row("Т", "Т", "1", "keep"), row("Т", "Т", "2", "keep"), row("Т", "Т", "3", "x")});
    {
        // A separate connection adds the trigger inside its own scope, so it is gone before the
        // tab deletes anything.
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(database(), platform::SqliteDatabase::ReadWrite));
        ASSERT_TRUE(db.exec("create trigger refuse before delete on scenes when old.data = 'keep'"
                            " begin select raise(abort, 'refused'); end"));
    }
    tab->search();
    tab->deleteListed();
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Ошибка удаления записи!\n" + platform::sqliteErrorText(SQLITE_CONSTRAINT)});
    // Row 3 is not refused by the trigger, yet it stays as well: the listed deletion is kept or
    // dropped as one batch, with a single message.
    EXPECT_EQ(column(1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(rowCount(database()), 3);
}

TEST_F(SearchTabTest, DeletingWithoutAConnectionDoesNothing) {
    makeTab({row("Т", "Т", "1")});
    tab->search();
    // With the store closed, both deletions return without removing anything and without a
    // message, unlike refreshLists in the next test.
    state->store.close();
    tab->deleteListed();
    tab->deleteSelected();
    EXPECT_EQ(rowCount(database()), 1);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(SearchTabTest, ListsAreSortedAlphabetically) {
    makeTab({row("Ёлка", "б", "1"), row("Авария", "А", "1"), row("бой", "В", "1")});
    // Case does not decide the order, and Ёлка comes after бой.
    EXPECT_EQ(entries(tab->themeList()), (QStringList{"Авария", "бой", "Ёлка"}));
    EXPECT_EQ(entries(tab->typeList()), (QStringList{"А", "б", "В"}));
    // The section list stays empty until themeLeft fills it, and no theme is chosen after a
    // refresh.
    EXPECT_TRUE(entries(tab->sectionList()).isEmpty());
    EXPECT_EQ(tab->themeList()->currentIndex(), -1);
}

TEST_F(SearchTabTest, FailingListsShowTheirOwnMessagesInOrder) {
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(database(), platform::SqliteDatabase::ReadWriteCreate));
        // The file holds a table but not scenes, so every list read fails with the same reason.
        ASSERT_TRUE(db.exec("create table other (x)"));
    }
    startState();
    ASSERT_TRUE(state->store.open(state->databasePath));
    tab = std::make_unique<SearchTab>(*state);
    tab->refreshLists();
    // Each of the three lists reports its own caption with this reason, in order. Compare
    // ALockedCollectionGivesOneMessageForAWholeBatch, where a busy file stops the refresh at the
    // first list.
    const QString reason = '\n' + platform::noSuchTableText("scenes");
    EXPECT_EQ(desktop.messageTexts(),
              (QStringList{"Team error!" + reason, "Types error!" + reason, "Author error!" + reason}));
}

TEST_F(SearchTabTest, WithoutAConnectionTheRefreshSaysSo) {
    makeTab({row("Т", "Т", "1")});
    desktop.messages.clear();
    state->store.close();
    tab->refreshLists();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Проблема подключения к базе данных!"});

    // After a failed opening the message tells why.
    desktop.messages.clear();
    // Once the file is gone, opening fails with SQLITE_CANTOPEN. The refresh adds that error text
    // below the connection message.
    QFile::remove(database());
    EXPECT_FALSE(state->store.open(database()));
    tab->refreshLists();
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Проблема подключения к базе данных!\n" + platform::sqliteErrorText(SQLITE_CANTOPEN)});
    // The failed refresh leaves the theme list with no entries.
    EXPECT_TRUE(entries(tab->themeList()).isEmpty());
}

TEST_F(SearchTabTest, SectionAndSubsectionListsFollowTheChoices) {
    makeTab({{"Бой", "Дуэль", "Рапиры", "Т", "1", "А", "Н", "a"},
             {"Бой", "Дуэль", "Пистолеты", "Т", "1", "А", "Н", "a"},
             {"Бой", "", "", "Т", "1", "А", "Н", "a"},
             {"", "Пусто", "", "Т", "1", "А", "Н", "a"}});
    tab->themeLeft();   // no theme chosen: the sections of ""
    EXPECT_EQ(entries(tab->sectionList()), QStringList{"Пусто"});
    choose(tab->themeList(), "Бой");
    tab->themeLeft();
    // Бой has one row with an empty section and two with Дуэль, so the list holds "" and Дуэль
    // once each.
    EXPECT_EQ(entries(tab->sectionList()), (QStringList{"", "Дуэль"}));
    choose(tab->sectionList(), "Дуэль");
    tab->sectionLeft();
    // Only the Бой and Дуэль rows give subsections, sorted, with Пистолеты before Рапиры.
    EXPECT_EQ(entries(tab->subsectionList()), (QStringList{"Пистолеты", "Рапиры"}));
    choose(tab->subsectionList(), "Рапиры");
    tab->search();
    EXPECT_EQ(column(ResultTableModel::Subsection), QStringList{"Рапиры"});
    // Leaving the theme again drops the section and subsection choices.
    tab->themeLeft();
    EXPECT_EQ(tab->sectionList()->currentIndex(), -1);
    EXPECT_EQ(tab->subsectionList()->currentIndex(), -1);
}

// A search or a click that fails keeps what the tab shows and says why, in
// one message.
TEST_F(SearchTabTest, AFailedSearchOrClickKeepsWhatIsShownAndSaysWhy) {
    // Each case spoils the file through a second connection after a passage has been shown.
    // `reason` is the text expected as the only message of both the search and the click.
    struct Case { const char *what; std::function<void(platform::SqliteDatabase &other)> spoil; QString reason; };
    const Case cases[] = {
        {"held by another program", [](platform::SqliteDatabase &other) { ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE")); },
         platform::sqliteErrorText(SQLITE_BUSY)},
        {"truncated while open",
         [this](platform::SqliteDatabase &) {
             QFile file(database());
             // Cutting the open file to 8192 bytes drops most pages of the 41 long rows, so later
             // reads fail as corrupt.
             ASSERT_TRUE(file.resize(8192));
         },
         platform::sqliteErrorText(SQLITE_CORRUPT)},
        {"table dropped", [](platform::SqliteDatabase &other) { ASSERT_TRUE(other.exec("drop table scenes")); },
         platform::noSuchTableText("scenes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Enough rows of long passages for the file to hold many pages.
        QList<SceneRow> rows;
        // The 40 filler rows have qualities 0 to 9. The row of quality 99 sorts first, so row 0 is
        // видно.
        for (int i = 0; i < 40; ++i) rows.append(row("Т", "Т", QString::number(i % 10), QString(2000, u'ж')));
        rows.append(row("Т", "Т", "99", "видно"));
        QFile::remove(database());
        makeTab(rows);
        // Showing and sizing the tab lays out the grid, so visualRect gives real cell positions
        // for the mouse clicks.
        tab->resize(900, 500);
        tab->show();
        tab->search();
        QApplication::processEvents();
        QTableView *grid = tab->grid();
        const auto clickOn = [&](int row) {
            // Clicks land in the middle of the row's Theme cell.
            const QRect cell = grid->visualRect(tab->results()->index(row, ResultTableModel::Theme));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        // The current row clicked again shows its passage.
        clickOn(0);
        // This read succeeds before the file is spoiled, so the pane holds видно for the checks
        // below.
        ASSERT_EQ(tab->passageText().text(), "видно");
        desktop.messages.clear();
        platform::SqliteDatabase other;
        ASSERT_TRUE(other.open(database(), platform::SqliteDatabase::ReadWrite));
        c.spoil(other);

        tab->search();
        EXPECT_EQ(desktop.messageTexts().join('|').toStdString(), c.reason.toStdString());
        // The failed search keeps all 41 rows already in the grid.
        EXPECT_EQ(tab->results()->rowCount(), 41);
        // A click of the mouse on another row reads it once.
        desktop.messages.clear();
        clickOn(1);
        // The click still moves the current row even though the read fails, and the pane keeps
        // видно.
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(desktop.messageTexts().join('|').toStdString(), c.reason.toStdString());
        EXPECT_EQ(tab->passageText().text(), "видно");
        tab->hide();
        // ROLLBACK ends the exclusive transaction of the first case; in the other cases there is
        // none to end.
        other.exec("ROLLBACK");
        other.close();
        // The tab goes before the state, and the next case removes the file and builds everything
        // again.
        tab.reset();
        state.reset();
    }
}

// A collection on a medium mounted read-only opens for reading only, and
// deleting says why it cannot. The medium is a small tmpfs of the test's own,
// mounted over a folder and made read-only before the collection is opened;
// without the right to mount (not root) the test is skipped.
TEST_F(SearchTabTest, DeletingFromAReadOnlyMediumSaysWhy) {
    const QString folder = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray target = QFile::encodeName(folder);
    // Mounting needs privileges, so a failure here skips the test rather than failing it.
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Undoes the mount however the test ends, a failed ASSERT included. It holds a reference to
    // `target`, which is declared earlier and so outlives it.
    struct Unmount {
        const QByteArray &target;
        ~Unmount() { ::umount2(target.constData(), MNT_DETACH); }
    } unmount{target};
    const QString file = folder + "/Dalvenne.db";
    writeCollection(file, {row("Т", "Т", "1"), row("Т", "Т", "2")});
    // The collection is written first, then the mount is remounted read-only, so the store finds
    // an existing file it cannot change.
    ASSERT_EQ(::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);

    startState();
    // The path is pointed at the file on the mount instead of the folder's default database.
    state->databasePath = file;
    ASSERT_TRUE(state->store.open(file)) << state->store.lastError().toStdString();
    tab = std::make_unique<SearchTab>(*state);
    tab->refreshLists();
    tab->search();
    ASSERT_EQ(tab->results()->rowCount(), 2);
    // Opening, refreshing and searching all work on the read-only medium without any message.
    EXPECT_TRUE(desktop.messages.isEmpty());
    tab->deleteListed();
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Ошибка удаления записи!\n" + platform::sqliteErrorText(SQLITE_READONLY)});
    // The refused deletion leaves both rows in the grid.
    EXPECT_EQ(tab->results()->rowCount(), 2);
    tab.reset();
    state.reset();
}

TEST_F(SearchTabTest, ContextMenuHoldsTheTwoDeletions) {
    // The grid menu exists even with no rows. It holds exactly these two actions, in this order.
    makeTab({});
    QStringList captions;
    for (QAction *a : tab->gridMenu()->actions()) captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Удалить", "Удалить все"}));
}

TEST_F(SearchTabTest, APassageTooLargeToShowIsShownCutAndCopiedWhole) {
    QString whole;
    whole.reserve(SearchTab::kShownLength * 2 + 10);
    // Each line is 99 characters plus "\r\n", 101 in all. The loop adds lines until the text is at
    // least twice kShownLength.
    const QString line = QString(99, u'ж') + "\r\n";
    while (whole.size() < SearchTab::kShownLength * 2) whole += line;
    // малый has quality 2, so it is row 0, and the long passage is row 1.
    makeTab({row("Т", "Т", "2", "малый"), row("Т", "Т", "1", whole)});
    tab->search();
    clickRow(1);
    const QString shown = tab->passageText().text();
    EXPECT_LE(shown.size(), SearchTab::kShownLength);
    // The pane holds at most kShownLength characters, taken from the start of the passage.
    EXPECT_TRUE(whole.startsWith(shown.left(1000)));
    ASSERT_NE(tab->passageNote(), nullptr);
    EXPECT_FALSE(tab->passageNote()->isHidden());
    EXPECT_TRUE(tab->passageNote()->text().contains("целиком")) << tab->passageNote()->text().toStdString();
    tab->copyPassage();
    // The clipboard gets the whole passage from the store, not the cut text in the pane.
    EXPECT_EQ(desktop.clipboardText.size(), whole.size());
    EXPECT_TRUE(desktop.clipboardText == whole);

    // A passage that fits is shown whole, without the note.
    clickRow(0);
    EXPECT_EQ(tab->passageText().text(), "малый");
    EXPECT_TRUE(tab->passageNote()->isHidden());
    tab->copyPassage();
    EXPECT_EQ(desktop.clipboardText, "малый");
}

// Checks that the № column is drawn by a second QTableView laid over the grid's left edge, so it
// stays visible while the grid scrolls.
TEST_F(SearchTabTest, TheNumberColumnStaysWhileTheGridScrollsSideways) {
    QList<SceneRow> rows;
    for (int i = 0; i < 30; ++i) rows.append(row("Т", "Т", QString::number(i % 10)));
    makeTab(rows);
    // At 700 pixels the columns are wider than the view, so there is sideways scrolling to test.
    tab->resize(700, 500);
    tab->show();
    tab->search();
    QApplication::processEvents();
    QTableView *grid = tab->grid();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->verticalScrollBar()->setValue(5);
    QApplication::processEvents();
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
    // What lies at the grid's left edge is still the "№" column, of the row
    // the grid shows at that height.
    const QPoint leftEdge = grid->viewport()->mapTo(grid, QPoint(5, 5));
    // childAt finds the overlay's viewport, and its parent is the overlay table, not the grid
    // itself.
    auto *under = qobject_cast<QTableView *>(grid->childAt(leftEdge)->parentWidget());
    ASSERT_NE(under, nullptr);
    ASSERT_NE(under, grid);
    const QModelIndex shown = under->indexAt(under->viewport()->mapFrom(grid, leftEdge));
    EXPECT_EQ(shown.column(), ResultTableModel::Number);
    // The overlay follows the grid's vertical scroll, so the row it shows at the edge is the one
    // the grid shows there.
    EXPECT_EQ(shown.row(), grid->rowAt(5));
    // A click on it chooses that row of the grid.
    under->setCurrentIndex(shown);
    EXPECT_EQ(grid->currentIndex().row(), shown.row());
}

TEST_F(SearchTabTest, ALockedCollectionGivesOneMessageForAWholeBatch) {
    QList<SceneRow> rows;
    for (int i = 1; i <= 8; ++i) rows.append(row("Т", "Т", QString::number(i)));
    makeTab(rows);
    tab->search();
    ASSERT_EQ(tab->results()->rowCount(), 8);
    platform::SqliteDatabase other;
    ASSERT_TRUE(other.open(database(), platform::SqliteDatabase::ReadWrite));
    // The exclusive transaction makes the batch deletion busy. The one message covers all eight
    // rows, and none leaves the grid.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    desktop.messages.clear();
    tab->deleteListed();
    const QString reason = platform::sqliteErrorText(SQLITE_BUSY);
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Ошибка удаления записи!\n" + reason});
    EXPECT_EQ(tab->results()->rowCount(), 8);

    // The list refresh (as on a switch to the tab) stops at the first list
    // that cannot be read.
    desktop.messages.clear();
    tab->refreshLists();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Team error!\n" + reason});
    other.exec("ROLLBACK");
    other.close();
    // After the rollback all eight rows are still in the file.
    EXPECT_EQ(rowCount(database()), 8);
}

// A list longer than its drop-down drops down with a scroll bar, as the
// marking tab's lists do, whatever the style's own way with choice-only boxes.
TEST_F(SearchTabTest, LongListsDropDownWithAScrollBar) {
    QList<SceneRow> rows;
    for (int i = 0; i < 50; ++i) {
        const QString n = QString::number(i);
        // Fifty distinct values for each list, more than one drop-down can show at once.
        rows.append({"Тема " + n, "", "", "Тип " + n, "1", "Автор " + n, "Книга " + n, "x"});
    }
    // Dalvenne's own look (Fusion, whose choice-only boxes drop down as menus),
    // put back afterwards for the other tests.
    struct Look {
        QString style = QApplication::style()->name();
        QString sheet = qApp->styleSheet();
        QPalette palette = QApplication::palette();
        ~Look() {
            QApplication::setStyle(style);
            qApp->setStyleSheet(sheet);
            QApplication::setPalette(palette);
        }
    } previous;
    ASSERT_TRUE(platform::applyNamedStyle(*qApp, "Slate Classico"));
    makeTab(rows);
    tab->resize(900, 600);
    tab->show();
    QApplication::processEvents();
    // The four choice lists filled from the collection, each with 50 entries.
    for (QComboBox *list : {tab->themeList(), tab->typeList(), tab->authorsList(), tab->titleList()}) {
        ASSERT_EQ(list->count(), 50);
        list->showPopup();
        QApplication::processEvents();
        QAbstractItemView *view = list->view();
        ASSERT_TRUE(view->isVisible());
        EXPECT_TRUE(view->verticalScrollBar()->isVisible()) << list->itemText(0).toStdString();
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        // The visible part is at most about 21 rows high, so the drop-down scrolls instead of
        // growing to hold all 50.
        EXPECT_LE(view->viewport()->height(), 21 * view->sizeHintForRow(0));
        list->hidePopup();
        QApplication::processEvents();
    }
}
