// The word-list composer and the thematic list editor over a scratch
// teamfilter folder, plugged into the main window's query lists.
#include "main_window_fixture.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/ui/thematic_list_editor.h"
#include "passage_search/ui/word_list_composer.h"
#include "platform/ui/memo_adapter.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>

using namespace marlowick;

namespace {

// Builds the teamfilter folder: Звери holds case duplicates and a line with a tab-separated note,
// Погода starts with a BOM, notes.doc is not a text list, and Природа holds a nested list with LF
// line ends.
class ThematicListsWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        const QString folder = inProgram(QStringLiteral("teamfilter"));
        writeBytes(folder + "/Звери.txt", QStringLiteral("Кот\r\nкот\r\nпёс\tзаметка\r\n").toUtf8());
        writeBytes(folder + "/Погода.txt", QByteArray("\xEF\xBB\xBF") + QStringLiteral("дождь\r\nснег\r\n").toUtf8());
        writeBytes(folder + "/notes.doc", "x");
        writeBytes(folder + "/Природа/Деревья.txt", QStringLiteral("дуб\nбереза").toUtf8());
    }

    // The composer is made and bound to the window once; later calls reuse it, and its list editor
    // is kept for direct checks.
    MainWindow &main() {
        MainWindow &w = window();
        if (!wordListComposer) {
            wordListComposer = new WordListComposer(session, &w);
            thematicListEditor = wordListComposer->listEditor;
            bindComposer(w, *wordListComposer);
        }
        return w;
    }

    // Index of the list with that exact caption, or -1 when no item has it.
    int row(const QString &name) {
        for (int i = 0; i < wordListComposer->listNames->count(); ++i)
            if (wordListComposer->listNames->item(i)->text() == name) return i;
        return -1;
    }

    void select(const QStringList &names) {
        wordListComposer->listNames->clearSelection();
        for (const QString &name : names) wordListComposer->listNames->item(row(name))->setSelected(true);
    }

    // The composer's working list as it stands now.
    QString memo() const { return wordListComposer->workingText(); }

    // The main window's composer and its list editor, once main() has made them.
    WordListComposer *wordListComposer = nullptr;
    ThematicListEditor *thematicListEditor = nullptr;
};

TEST_F(ThematicListsWindowTest, ListsEveryFileUnderTeamfilter) {
    main();
    wordListComposer->refreshListNames();
    QStringList names;
    for (int i = 0; i < wordListComposer->listNames->count(); ++i) names.append(wordListComposer->listNames->item(i)->text());
    // Text lists lose their .txt, other files keep their extension, nested lists keep their
    // folder, and the order puts notes.doc before the Cyrillic names.
    EXPECT_EQ(names, QStringList({"notes.doc", "Звери", "Погода", "Природа/Деревья"}));
    wordListComposer->refreshCaptions();
    EXPECT_EQ(wordListComposer->listsGroup->title(), QStringLiteral("Тематические списки (4)"));
    EXPECT_EQ(wordListComposer->windowTitle(), QStringLiteral("Создание списка словоформ"));
}

TEST_F(ThematicListsWindowTest, MissingFolderListsNothing) {
    main();
    QDir(inProgram(QStringLiteral("teamfilter"))).removeRecursively();
    wordListComposer->refreshListNames();
    EXPECT_EQ(wordListComposer->listNames->count(), 0);
    // A missing folder is an empty list, not an error: no message, and the caption counts 0.
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(wordListComposer->listsGroup->title(), QStringLiteral("Тематические списки (0)"));
}

TEST_F(ThematicListsWindowTest, MergeAndRemove) {
    main();
    wordListComposer->refreshListNames();
    wordListComposer->setWorkingText(QString());
    select({"Звери"});
    wordListComposer->addSelectedLists();
    // Merging lower-cases, drops the duplicate Кот/кот and cuts the note after the tab, leaving
    // two CRLF lines.
    EXPECT_EQ(memo(), QStringLiteral("кот\r\nпёс\r\n"));
    wordListComposer->removeSelectedLists();
    EXPECT_EQ(memo(), QStringLiteral("пёс\r\n"));  // the line with a note removes nothing

    wordListComposer->setWorkingText(QStringLiteral("Б\nа\n"));
    wordListComposer->listNames->clearSelection();
    wordListComposer->addSelectedLists();
    // Adding with nothing selected still normalises the memo: lower case, sorted, CRLF endings.
    EXPECT_EQ(memo(), QStringLiteral("а\r\nб\r\n"));
    wordListComposer->refreshCaptions();
    EXPECT_EQ(wordListComposer->wordsGroup->title(), QStringLiteral("Слова и словосочетания (2)"));

    select({"Погода", "Природа/Деревья"});
    wordListComposer->addSelectedLists();
    // Two lists merge with the memo into one sorted list, including the nested list's LF-separated
    // words.
    EXPECT_EQ(memo(), QStringLiteral("а\r\nб\r\nбереза\r\nдождь\r\nдуб\r\nснег\r\n"));

    wordListComposer->clearWorkingList();
    EXPECT_EQ(memo(), QString());
}

TEST_F(ThematicListsWindowTest, UnreadableListLeavesTheMemo) {
    main();
    wordListComposer->refreshListNames();
    wordListComposer->setWorkingText(QStringLiteral("кот\r\n"));
    QFile::remove(inProgram(QStringLiteral("teamfilter/Погода.txt")));
    select({"Звери", "Погода"});
    wordListComposer->addSelectedLists();
    // The missing Погода.txt is reported once and nothing is merged, not even the readable Звери.
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.contains(QStringLiteral("Погода.txt")));
    EXPECT_EQ(memo(), QStringLiteral("кот\r\n"));
}

TEST_F(ThematicListsWindowTest, ApplyWritesTheQueryListAndCloses) {
    MainWindow &w = main();
    w.setQueryListText(5, QStringLiteral("старое\r\n"));
    // composeIgnored runs the composer modally and does not return until it closes, so the checks
    // and the apply are queued to run inside its event loop.
    QTimer::singleShot(0, [this] {
        EXPECT_EQ(wordListComposer->workingText(), QStringLiteral("старое\r\n"));
        EXPECT_EQ(wordListComposer->listNames->count(), 4);  // refreshed as it came up
        wordListComposer->setWorkingText(QStringLiteral("a\nb\n"));
        wordListComposer->apply();
    });
    w.composeIgnored();  // "Добавить" under the ignored list
    // The composer remembers which query list it edits: 5 for the ignored list here, 1 for the
    // required list below.
    EXPECT_EQ(session.composerField, 5);
    EXPECT_FALSE(wordListComposer->isVisible());
    // apply writes the working text back with CRLF endings and closes the composer.
    EXPECT_EQ(w.queryListText(5), QStringLiteral("a\r\nb\r\n"));

    QTimer::singleShot(0, [this] {
        wordListComposer->setWorkingText(QString());
        wordListComposer->apply();
    });
    w.composeRequired();
    EXPECT_EQ(session.composerField, 1);
    EXPECT_EQ(w.queryListText(1), QString());  // an empty memo empties the list

    w.setQueryListText(2, QStringLiteral("пёс\r\n"));
    QTimer::singleShot(0, [this] {
        wordListComposer->setWorkingText(QStringLiteral("другое"));
        wordListComposer->cancel();
    });
    w.composeDesired();
    EXPECT_EQ(w.queryListText(2), QStringLiteral("пёс\r\n"));  // "Отмена" changes nothing
}

TEST_F(ThematicListsWindowTest, EditorStaysUsableBesideTheModalComposer) {
    MainWindow &w = main();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        wordListComposer->listNames->setCurrentRow(row(QStringLiteral("Погода")));
        wordListComposer->showEditor();
        EXPECT_TRUE(thematicListEditor->isVisible());
        // A child window of the modal composer is never blocked by it.
        EXPECT_EQ(thematicListEditor->parentWidget(), wordListComposer);
        EXPECT_TRUE(thematicListEditor->isWindow());
        EXPECT_EQ(QApplication::activeModalWidget(), wordListComposer);
        checked = true;
        wordListComposer->cancel();
    });
    w.composeUndesired();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(thematicListEditor->isVisible());  // closing the composer closed the editor
}

TEST_F(ThematicListsWindowTest, ClickLoadsTheEditorOnlyFromAReadableFile) {
    main();
    wordListComposer->refreshListNames();
    wordListComposer->listNames->setCurrentRow(row(QStringLiteral("Погода")));
    // Selecting a readable list loads its text into the editor without the BOM and records its
    // path in the session.
    EXPECT_EQ(thematicListEditor->text(), QStringLiteral("дождь\r\nснег\r\n"));
    EXPECT_EQ(session.thematicListPath, inProgram(QStringLiteral("teamfilter/Погода.txt")));
    thematicListEditor->refreshCount();
    EXPECT_EQ(thematicListEditor->StatusPanels[0]->text(), QStringLiteral("Записей: 2"));

    QFile::remove(inProgram(QStringLiteral("teamfilter/Звери.txt")));
    wordListComposer->listNames->setCurrentRow(row(QStringLiteral("Звери")));
    ASSERT_EQ(desktop.messages.size(), 1);
    // When the selected file cannot be read, one message is shown and both the path and the editor
    // text keep the previous list.
    EXPECT_EQ(session.thematicListPath, inProgram(QStringLiteral("teamfilter/Погода.txt")));
    EXPECT_EQ(thematicListEditor->text(), QStringLiteral("дождь\r\nснег\r\n"));

    thematicListEditor->setText(QString());
    // An empty text also clears the record count.
    EXPECT_EQ(thematicListEditor->StatusPanels[0]->text(), QString());
}

TEST_F(ThematicListsWindowTest, EditorSavesOnlyWhenAskedYes) {
    main();
    wordListComposer->refreshListNames();
    const QString path = inProgram(QStringLiteral("teamfilter/Погода.txt"));
    const QByteArray before = readBytes(path);
    wordListComposer->listNames->setCurrentRow(row(QStringLiteral("Погода")));

    thematicListEditor->setText(QStringLiteral("пёс\nкот"));
    thematicListEditor->sortAlphabetically();  // "Сортировать по алфавиту"
    desktop.answers.append(false);
    // A No to the confirmation leaves the file byte for byte as it was.
    thematicListEditor->save();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_EQ(desktop.messages[0].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(desktop.messages[0].text, QStringLiteral("Сохранить изменения"));
    EXPECT_EQ(readBytes(path), before);

    desktop.answers.append(true);
    thematicListEditor->save();
    // A Yes writes a BOM and CRLF line ends; the text was sorted first, so кот comes before пёс.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("кот\r\nпёс\r\n").toUtf8());

    thematicListEditor->setText(QStringLiteral("x\ny"));
    desktop.answers.append(true);
    thematicListEditor->SaveAction->trigger();
    // The file ends without a final CRLF when the text has none, and SaveAction goes through the
    // same confirmation.
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBFx\r\ny"));
}

TEST_F(ThematicListsWindowTest, EditorToolsAreWindowShortcutsInMenuOrder) {
    main();
    QStringList captions;
    for (QAction *action : thematicListEditor->toolMenu->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    // Twenty-two tools, seven more entries and one separator, which sits at index 4.
    EXPECT_EQ(captions.size(), 22 + 7 + 1);
    EXPECT_EQ(captions.first(), QStringLiteral("ВЕРХНИЙ РЕГИСТР"));
    EXPECT_EQ(captions[4], QStringLiteral("-"));
    EXPECT_EQ(captions.last(), QStringLiteral("Сохранить"));
    for (QAction *action : thematicListEditor->ToolActions) {
        // Each tool is a window-wide shortcut registered on the editor itself, so its key works
        // wherever focus is inside the editor.
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(thematicListEditor->actions().contains(action));
    }
    EXPECT_EQ(thematicListEditor->ToolActions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(thematicListEditor->ToolActions[12]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(thematicListEditor->ToolActions[21]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));

    thematicListEditor->setText(QStringLiteral("слово (примечание) слово2"));
    thematicListEditor->ToolActions[18]->trigger();
    // Tool 18 cuts the parenthesised note and its brackets but keeps the surrounding spaces, and
    // adds a CRLF.
    EXPECT_EQ(thematicListEditor->text(), QStringLiteral("слово  слово2\r\n"));
    thematicListEditor->ToolActions[0]->trigger();
    EXPECT_EQ(thematicListEditor->text(), QStringLiteral("СЛОВО  СЛОВО2\r\n"));
    // A single undo reverts the whole upper-casing, so each tool is applied as one edit.
    thematicListEditor->listEdit->undo();  // a tool is one undoable step
    EXPECT_EQ(thematicListEditor->text(), QStringLiteral("слово  слово2\r\n"));
}

}  // namespace
