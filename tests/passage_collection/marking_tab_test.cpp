/*
 * Drives MarkingTab, the form that stores a selected piece of text as a passage with its theme,
 * type, quality, authors and title. Each test writes a collection into the program folder, opens
 * it through CollectionState and builds a fresh tab. It then works the fields and the text as a
 * user would and checks the rows in scenes, the messages caught by the desktop fixture and the
 * field lists. The cases cover the order of field checks, how marked text is stored and cut,
 * failures to open or insert, list files, refreshing sections when focus leaves the theme field,
 * typed values, drop-down size and a locked database.
 */
#include "passage_collection/ui/marking_tab.h"

#include "passage_collection/engine/collection_state.h"
#include "platform/error_texts.h"
#include "window_fixture.h"

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

using namespace dalvenne;

namespace {

class MarkingTabTest : public ProgramFolderTest {
protected:
    // Writes the rows, opens the store on that file and builds the tab. clearFields runs before
    // any test touches the form.
    void makeTab(const QList<SceneRow> &rows = {}) {
        writeDatabase(rows);
        startState();
        ASSERT_TRUE(state->store.open(state->databasePath));
        tab = std::make_unique<MarkingTab>(*state);
        tab->clearFields();
    }
    // Fills every field the check asks for, with the quality added as its only item and made
    // current. After this, addMarkedPassage needs only a selection.
    void fillAllFields() {
        tab->themeField()->setEditText("Бой");
        tab->typeField()->setEditText("Описание");
        tab->qualityField()->addItem("5 - образцовый");
        tab->qualityField()->setCurrentIndex(0);
        tab->authorsField()->setEditText("Толстой Л. Н.");
        tab->titleField()->setEditText("Война и мир");
    }
    std::unique_ptr<MarkingTab> tab;
};

// Types letters one key at a time, as a keyboard would (QTest's own key
// clicks know only ASCII).
void typeText(QWidget *widget, const QString &text) {
    // Each character goes out as a press and a release with key code 0 and the character as text.
    // This way Cyrillic letters reach the line edit.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace

TEST_F(MarkingTabTest, FieldsAreCheckedInOrderAndNothingIsStored) {
    makeTab();
    tab->text().setText("один два три");
    struct Step { std::function<void()> fill; QString message; };
    // Each step fills one more field and expects the message for the next missing one. The order
    // is theme, type, quality, author, title, then the selection.
    const Step steps[] = {
        {[] {}, "Выберите тему"},
        {[&] { tab->themeField()->setEditText("Бой"); }, "Выберите тип данных"},
        {[&] { tab->typeField()->setEditText("Описание"); }, "Выберите качество"},
        {[&] { tab->qualityField()->addItem("3 - средний"); tab->qualityField()->setCurrentIndex(0); }, "Укажите автора"},
        {[&] { tab->authorsField()->setEditText("Чехов А. П."); }, "Укажите название произведения"},
        {[&] { tab->titleField()->setEditText("Степь"); }, "Выделите кусок текста"},
    };
    for (const Step &s : steps) {
        s.fill();
        desktop.messages.clear();
        tab->addMarkedPassage();
        // Each attempt must give exactly one message, shown with the program title and no icon.
        ASSERT_EQ(desktop.messageTexts(), QStringList{s.message});
        EXPECT_EQ(desktop.messages[0].caption, platform::applicationTitle());
        EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::None);
    }
    // None of the six refused attempts stored a row.
    EXPECT_EQ(rowCount(database()), 0);
}

TEST_F(MarkingTabTest, BlanksPassTheCheck) {
    makeTab();
    tab->themeField()->setEditText(" ");
    // A single space counts as a filled theme, so the next complaint is about the type.
    tab->addMarkedPassage();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Выберите тип данных"});
}

TEST_F(MarkingTabTest, MarkedTextKeepsNoBreakSpacesAndCrLf) {
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        makeTab();
        state->deleteMarkedText = cut;
        // The text is set with \n, but the widget hands it back with \r\n, as the checks below
        // show.
        tab->text().setText(QString::fromUtf16(u"строка1\nстрока2\u00A0—\nстрока3\n"));
        fillAllFields();
        // "строка1\r\n" takes units 0 to 8, so the selection starts at "строка2". Its 18 units are
        // 7 letters, the no-break space, the dash, \r\n and 7 more letters.
        tab->text().select(9, 18);
        ASSERT_EQ(tab->text().selectedText(), QString::fromUtf16(u"строка2\u00A0—\r\nстрока3"));
        // The stored time has whole seconds only, so a few seconds of slack on each side allow the
        // comparison with the clock.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        tab->addMarkedPassage();
        EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messageTexts().join("|").toStdString();
        EXPECT_EQ(queryColumn(database(), "select data from scenes"),
                  QStringList{QString::fromUtf16(u"строка2\u00A0—\r\nстрока3")});
        EXPECT_EQ(queryColumn(database(), "select symbols || ',' || lines || ',' || words from scenes"),
                  QStringList{"18,2,2"});
        const QString dt = queryColumn(database(), "select dt from scenes").value(0);
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(dt).hasMatch()) << dt.toStdString();
        const QDateTime stored = QDateTime::fromString(dt, "yyyy-MM-dd HH:mm:ss");
        EXPECT_GE(stored, before.addSecs(-1));
        EXPECT_LE(stored, QDateTime::currentDateTime().addSecs(2));
        EXPECT_EQ(queryColumn(database(), "select team || '|' || section || '|' || text_type || '|' || quality || '|' ||"
                                          " authors || '|' || bookname from scenes"),
                  QStringList{"Бой||Описание|5 - образцовый|Толстой Л. Н.|Война и мир"});
        if (cut) {
            // Cutting leaves "строка1\r\n" and the trailing \r\n, with the cursor where the
            // passage was.
            EXPECT_EQ(tab->text().text(), "строка1\r\n\r\n");
            EXPECT_EQ(tab->text().selectionStart(), 9);
        } else {
            EXPECT_EQ(tab->text().text(), QString::fromUtf16(u"строка1\r\nстрока2\u00A0—\r\nстрока3\r\n"));
        }
        // The fields keep their texts for the next passage of the same work.
        EXPECT_EQ(tab->titleField()->currentText(), "Война и мир");
        // The tab and state are dropped and the file is removed, so the second round writes a
        // fresh collection.
        tab.reset();
        state.reset();
        QFile::remove(database());
    }
}

TEST_F(MarkingTabTest, AddingTwiceWithoutCuttingStoresTwice) {
    makeTab();
    state->deleteMarkedText = false;
    tab->text().setText("абзац");
    fillAllFields();
    tab->text().select(0, 5);
    tab->addMarkedPassage();
    // Without cutting, the selection stays, so the second call stores the same passage again.
    tab->addMarkedPassage();
    EXPECT_EQ(rowCount(database()), 2);
}

TEST_F(MarkingTabTest, MissingCollectionStoresNothingAndKeepsTheText) {
    makeTab();
    state->store.close();
    // The collection now points at a file that does not exist. The message joins the connection
    // error with SQLite's cannot-open text, no file is created and the text stays.
    state->databasePath = dir.filePath("missing.db");
    tab->text().setText("абзац");
    fillAllFields();
    tab->text().select(0, 5);
    tab->addMarkedPassage();
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Ошибка подключения к базе данных\n" + platform::sqliteErrorText(SQLITE_CANTOPEN)});
    EXPECT_EQ(tab->text().text(), "абзац");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.db")));
}

TEST_F(MarkingTabTest, RefusedInsertShowsTheErrorAndKeepsTheText) {
    makeTab();
    ASSERT_TRUE(state->store.open(state->databasePath));
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(database(), platform::SqliteDatabase::ReadWrite));
        // A trigger that aborts every insert makes storing fail with a constraint error. The block
        // closes this connection before the tab acts.
        ASSERT_TRUE(db.exec("create trigger refuse before insert on scenes begin select raise(abort, 'full'); end"));
    }
    tab->text().setText("абзац");
    fillAllFields();
    tab->text().select(0, 5);
    tab->addMarkedPassage();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(desktop.messages[0].text.contains(platform::sqliteErrorText(SQLITE_CONSTRAINT)))
        << desktop.messages[0].text.toStdString();
    EXPECT_EQ(tab->text().text(), "абзац");
}

TEST_F(MarkingTabTest, ListFilesFillTheFields) {
    const QByteArray teams = QByteArray("\xEF\xBB\xBF") + QStringLiteral("Природа\r\nБой\r\n\r\nАвария").toUtf8();
    test_support::writeBytes(dir.filePath("teams.dat"), teams);
    test_support::writeBytes(dir.filePath("quality.dat"), QStringLiteral("5 - отлично\r\n1 - плохо\r\n3 - средне").toUtf8().prepend("\xEF\xBB\xBF"));
    writeList("authors.dat", {"Чехов А. П.", "бунин И. А.", "Ёлкин"});
    makeTab();
    tab->loadLists(folder());
    // Themes come sorted with one empty entry first, and the blank line in the file is dropped.
    EXPECT_EQ(entries(tab->themeField()), (QStringList{"", "Авария", "Бой", "Природа"}));
    // Quality keeps the file's order with no empty entry. Authors are sorted regardless of case:
    // бунин, Ёлкин, Чехов.
    EXPECT_EQ(entries(tab->qualityField()), (QStringList{"5 - отлично", "1 - плохо", "3 - средне"}));
    EXPECT_EQ(entries(tab->authorsField()), (QStringList{"бунин И. А.", "Ёлкин", "Чехов А. П."}));
    EXPECT_TRUE(entries(tab->typeField()).isEmpty());   // no types.dat
    EXPECT_EQ(tab->themeField()->currentText(), "");
    EXPECT_EQ(tab->qualityField()->currentIndex(), -1);
    // Quality can only be picked from its list. Theme can be typed, but typing never adds an item.
    EXPECT_FALSE(tab->qualityField()->isEditable());
    EXPECT_TRUE(tab->themeField()->isEditable());
    EXPECT_EQ(tab->themeField()->insertPolicy(), QComboBox::NoInsert);
}

TEST_F(MarkingTabTest, LeavingTheThemeRefreshesSectionsAndSubsections) {
    makeTab({{"Бой", "", "", "Т", "1", "А", "Н", "a"},
             {"Бой", "Дуэль", "Рапиры", "Т", "1", "А", "Н", "a"},
             {"Бой", "Дуэль", "Пистолеты", "Т", "1", "А", "Н", "a"},
             {"Любовь", "Письмо", "", "Т", "1", "А", "Н", "a"}});
    tab->sectionField()->setEditText("старый");
    tab->themeField()->setEditText("Бой");
    tab->themeLeft();
    // Leaving the theme reloads the sections for Бой as an empty entry and Дуэль, and clears the
    // typed "старый".
    EXPECT_EQ(entries(tab->sectionField()), (QStringList{"", "Дуэль"}));
    EXPECT_EQ(tab->sectionField()->currentText(), "");
    // Until a section is chosen, the subsection list holds only the empty entry.
    EXPECT_EQ(entries(tab->subsectionField()), QStringList{""});

    tab->sectionField()->setEditText("Дуэль");
    tab->sectionLeft();
    // Subsections of Дуэль come sorted: Пистолеты before Рапиры.
    EXPECT_EQ(entries(tab->subsectionField()), (QStringList{"Пистолеты", "Рапиры"}));

    tab->themeField()->setEditText("Нет такой");
    tab->themeLeft();
    // An unknown theme leaves both lists empty, without even a blank entry.
    EXPECT_TRUE(entries(tab->sectionField()).isEmpty());
    EXPECT_TRUE(entries(tab->subsectionField()).isEmpty());
}

TEST_F(MarkingTabTest, FocusMovingAwayIsTheExitButTheDropDownIsNot) {
    makeTab({{"Бой", "Дуэль", "Рапиры", "Т", "1", "А", "Н", "a"}});
    tab->show();
    tab->activateWindow();
    // The focus checks need a real active window, so they are skipped where the platform cannot
    // give one.
    if (!QTest::qWaitForWindowActive(tab.get())) GTEST_SKIP() << "no active window on this platform";
    tab->themeField()->setEditText("Бой");
    tab->themeField()->setFocus(Qt::OtherFocusReason);
    tab->sectionField()->setEditText("оставить");
    // Opening and closing the theme's drop-down must not count as leaving the field, so the typed
    // section survives.
    tab->themeField()->showPopup();
    QApplication::processEvents();
    tab->themeField()->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(tab->sectionField()->currentText(), "оставить");

    tab->themeField()->setFocus(Qt::OtherFocusReason);
    // Moving focus to the text edit does count as leaving: the section is cleared and its list is
    // reloaded for Бой.
    tab->textEdit()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(tab->sectionField()->currentText(), "");
    EXPECT_EQ(entries(tab->sectionField()), QStringList{"Дуэль"});
}

TEST_F(MarkingTabTest, TypedValuesAreKeptAsTyped) {
    makeTab();
    tab->show();
    tab->activateWindow();
    if (!QTest::qWaitForWindowActive(tab.get())) GTEST_SKIP() << "no active window on this platform";
    // For each editable field a prefix of an item is typed. After focus leaves, the field must
    // hold just the prefix, not the longer item it matches, and the list must be unchanged.
    struct Case { const char *field; std::function<QComboBox *()> box; QStringList items; QString typed; };
    const Case cases[] = {
        {"theme", [&] { return tab->themeField(); }, {"Дорога", "Дом"}, "Дор"},
        {"section", [&] { return tab->sectionField(); }, {"Дуэль на рапирах"}, "Дуэль"},
        {"subsection", [&] { return tab->subsectionField(); }, {"Пистолеты"}, "Пист"},
        {"type", [&] { return tab->typeField(); }, {"Описание природы"}, "Описание"},
        {"authors", [&] { return tab->authorsField(); }, {"Толстой Л. Н.", "Толстой А. Н."}, "Толстой"},
        {"title", [&] { return tab->titleField(); }, {"Война и мир"}, "Война"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        QComboBox *box = c.box();
        box->clear();
        box->addItems(c.items);
        box->setCurrentIndex(-1);
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->clear();
        typeText(box->lineEdit(), c.typed);
        tab->textEdit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(box->currentText(), c.typed);
        EXPECT_EQ(entries(box), c.items);   // nothing typed joins the list
    }
}

TEST_F(MarkingTabTest, LongListsDropDownTwentyAtATimeAndScroll) {
    makeTab();
    tab->show();
    for (QComboBox *box : {tab->themeField(), tab->qualityField()}) {
        box->clear();
        // Fifty labels make the list far longer than its drop-down.
        for (int i = 1; i <= 50; ++i) box->addItem(QString("Тема %1").arg(i, 2, 10, QChar('0')));
        box->showPopup();
        QApplication::processEvents();
        QAbstractItemView *list = box->view();
        const int rowHeight = list->sizeHintForRow(0);
        ASSERT_GT(rowHeight, 0);
        // At most 21 rows fit in the viewport, allowing one row of rounding beyond twenty, and the
        // scroll bar must have room to move.
        EXPECT_LE(list->viewport()->height() / rowHeight, 21) << box->isEditable();
        EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
        box->hidePopup();
    }
}

TEST_F(MarkingTabTest, LeavingTheThemeWhileAnotherProgramHoldsTheLockGivesUpSoon) {
    makeTab({{"Бой", "Дуэль", "Рапиры", "Т", "1", "А", "Н", "a"}});
    platform::SqliteDatabase other;
    ASSERT_TRUE(other.open(database(), platform::SqliteDatabase::ReadWrite));
    // The exclusive transaction on another connection blocks the reads behind the section and
    // subsection lists.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    tab->themeField()->setEditText("Бой");
    QElapsedTimer timer;
    timer.start();
    tab->themeLeft();
    tab->sectionLeft();
    // A moment each, not the seconds a command may wait behind its dialog.
    EXPECT_LT(timer.elapsed(), CollectionStore::kLockWaitMs);
    // A refresh that cannot get the lock leaves the section list empty and shows no message.
    EXPECT_TRUE(entries(tab->sectionField()).isEmpty());
    EXPECT_TRUE(desktop.messages.isEmpty());
    other.exec("ROLLBACK");
    other.close();
    tab->themeLeft();
    // Once the lock is released, the same refresh fills the list again.
    EXPECT_EQ(entries(tab->sectionField()), QStringList{"Дуэль"});
}
