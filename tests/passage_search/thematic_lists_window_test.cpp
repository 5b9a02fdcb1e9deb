// The word-list composer and the thematic list editor over a scratch
// teamfilter folder, plugged into the main window's query lists.
#include "main_window_fixture.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/ui/form10.h"
#include "passage_search/ui/form8.h"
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

    TForm1 &main() {
        TForm1 &w = window();
        if (!Form8) {
            Form8 = new TForm8(&w);
            Form10 = new TForm10(Form8);
            bindComposer(w);
        }
        return w;
    }

    int row(const QString &name) {
        for (int i = 0; i < Form8->ListBox1->count(); ++i)
            if (Form8->ListBox1->item(i)->text() == name) return i;
        return -1;
    }

    void select(const QStringList &names) {
        Form8->ListBox1->clearSelection();
        for (const QString &name : names) Form8->ListBox1->item(row(name))->setSelected(true);
    }

    QString memo() const { return Form8->workingText(); }
};

TEST_F(ThematicListsWindowTest, ListsEveryFileUnderTeamfilter) {
    main();
    Form8->N1Click();
    QStringList names;
    for (int i = 0; i < Form8->ListBox1->count(); ++i) names.append(Form8->ListBox1->item(i)->text());
    EXPECT_EQ(names, QStringList({"notes.doc", "Звери", "Погода", "Природа/Деревья"}));
    Form8->Timer1Timer();
    EXPECT_EQ(Form8->GroupBox1->title(), QStringLiteral("Тематические списки (4)"));
    EXPECT_EQ(Form8->windowTitle(), QStringLiteral("Создание списка словоформ"));
}

TEST_F(ThematicListsWindowTest, MissingFolderListsNothing) {
    main();
    QDir(inProgram(QStringLiteral("teamfilter"))).removeRecursively();
    Form8->N1Click();
    EXPECT_EQ(Form8->ListBox1->count(), 0);
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(Form8->GroupBox1->title(), QStringLiteral("Тематические списки (0)"));
}

TEST_F(ThematicListsWindowTest, MergeAndRemove) {
    main();
    Form8->N1Click();
    Form8->setWorkingText(QString());
    select({"Звери"});
    Form8->BitBtn8Click();
    EXPECT_EQ(memo(), QStringLiteral("кот\r\nпёс\r\n"));
    Form8->BitBtn4Click();
    EXPECT_EQ(memo(), QStringLiteral("пёс\r\n"));  // the line with a note removes nothing

    Form8->setWorkingText(QStringLiteral("Б\nа\n"));
    Form8->ListBox1->clearSelection();
    Form8->BitBtn8Click();
    EXPECT_EQ(memo(), QStringLiteral("а\r\nб\r\n"));
    Form8->Timer1Timer();
    EXPECT_EQ(Form8->GroupBox2->title(), QStringLiteral("Слова и словосочетания (2)"));

    select({"Погода", "Природа/Деревья"});
    Form8->BitBtn8Click();
    EXPECT_EQ(memo(), QStringLiteral("а\r\nб\r\nбереза\r\nдождь\r\nдуб\r\nснег\r\n"));

    Form8->BitBtn2Click();
    EXPECT_EQ(memo(), QString());
}

TEST_F(ThematicListsWindowTest, UnreadableListLeavesTheMemo) {
    main();
    Form8->N1Click();
    Form8->setWorkingText(QStringLiteral("кот\r\n"));
    QFile::remove(inProgram(QStringLiteral("teamfilter/Погода.txt")));
    select({"Звери", "Погода"});
    Form8->BitBtn8Click();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.contains(QStringLiteral("Погода.txt")));
    EXPECT_EQ(memo(), QStringLiteral("кот\r\n"));
}

TEST_F(ThematicListsWindowTest, ApplyWritesTheQueryListAndCloses) {
    TForm1 &w = main();
    w.setQueryListText(5, QStringLiteral("старое\r\n"));
    QTimer::singleShot(0, [] {
        EXPECT_EQ(Form8->workingText(), QStringLiteral("старое\r\n"));
        EXPECT_EQ(Form8->ListBox1->count(), 4);  // refreshed as it came up
        Form8->setWorkingText(QStringLiteral("a\nb\n"));
        Form8->BitBtn7Click();
    });
    w.BitBtn11Click();  // "Добавить" under the ignored list
    EXPECT_EQ(KEYWORDS_FIELD, 5);
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_EQ(w.queryListText(5), QStringLiteral("a\r\nb\r\n"));

    QTimer::singleShot(0, [] {
        Form8->setWorkingText(QString());
        Form8->BitBtn7Click();
    });
    w.BitBtn19Click();
    EXPECT_EQ(KEYWORDS_FIELD, 1);
    EXPECT_EQ(w.queryListText(1), QString());  // an empty memo empties the list

    w.setQueryListText(2, QStringLiteral("пёс\r\n"));
    QTimer::singleShot(0, [] {
        Form8->setWorkingText(QStringLiteral("другое"));
        Form8->BitBtn1Click();
    });
    w.BitBtn21Click();
    EXPECT_EQ(w.queryListText(2), QStringLiteral("пёс\r\n"));  // "Отмена" changes nothing
}

TEST_F(ThematicListsWindowTest, EditorStaysUsableBesideTheModalComposer) {
    TForm1 &w = main();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        Form8->ListBox1->setCurrentRow(row(QStringLiteral("Погода")));
        Form8->ListBox1DblClick();
        EXPECT_TRUE(Form10->isVisible());
        // A child window of the modal composer is never blocked by it.
        EXPECT_EQ(Form10->parentWidget(), Form8);
        EXPECT_TRUE(Form10->isWindow());
        EXPECT_EQ(QApplication::activeModalWidget(), Form8);
        checked = true;
        Form8->BitBtn1Click();
    });
    w.BitBtn23Click();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(Form10->isVisible());  // closing the composer closed the editor
}

TEST_F(ThematicListsWindowTest, ClickLoadsTheEditorOnlyFromAReadableFile) {
    main();
    Form8->N1Click();
    Form8->ListBox1->setCurrentRow(row(QStringLiteral("Погода")));
    EXPECT_EQ(Form10->text(), QStringLiteral("дождь\r\nснег\r\n"));
    EXPECT_EQ(FilterFilename, inProgram(QStringLiteral("teamfilter/Погода.txt")));
    Form10->Timer1Timer();
    EXPECT_EQ(Form10->StatusPanels[0]->text(), QStringLiteral("Записей: 2"));

    QFile::remove(inProgram(QStringLiteral("teamfilter/Звери.txt")));
    Form8->ListBox1->setCurrentRow(row(QStringLiteral("Звери")));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(FilterFilename, inProgram(QStringLiteral("teamfilter/Погода.txt")));
    EXPECT_EQ(Form10->text(), QStringLiteral("дождь\r\nснег\r\n"));

    Form10->setText(QString());
    EXPECT_EQ(Form10->StatusPanels[0]->text(), QString());
}

TEST_F(ThematicListsWindowTest, EditorSavesOnlyWhenAskedYes) {
    main();
    Form8->N1Click();
    const QString path = inProgram(QStringLiteral("teamfilter/Погода.txt"));
    const QByteArray before = readBytes(path);
    Form8->ListBox1->setCurrentRow(row(QStringLiteral("Погода")));

    Form10->setText(QStringLiteral("пёс\nкот"));
    Form10->N5Click();  // "Сортировать по алфавиту"
    desktop.answers.append(false);
    Form10->BitBtn2Click();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_EQ(desktop.messages[0].caption, QStringLiteral("Подтверждение"));
    EXPECT_EQ(desktop.messages[0].text, QStringLiteral("Сохранить изменения"));
    EXPECT_EQ(readBytes(path), before);

    desktop.answers.append(true);
    Form10->BitBtn2Click();
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("кот\r\nпёс\r\n").toUtf8());

    Form10->setText(QStringLiteral("x\ny"));
    desktop.answers.append(true);
    Form10->SaveAction->trigger();
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBFx\r\ny"));
}

TEST_F(ThematicListsWindowTest, EditorToolsAreWindowShortcutsInMenuOrder) {
    main();
    QStringList captions;
    for (QAction *action : Form10->PopupMenu1->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions.size(), 22 + 7 + 1);
    EXPECT_EQ(captions.first(), QStringLiteral("ВЕРХНИЙ РЕГИСТР"));
    EXPECT_EQ(captions[4], QStringLiteral("-"));
    EXPECT_EQ(captions.last(), QStringLiteral("Сохранить"));
    for (QAction *action : Form10->ToolActions) {
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(Form10->actions().contains(action));
    }
    EXPECT_EQ(Form10->ToolActions[0]->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(Form10->ToolActions[12]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(Form10->ToolActions[21]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));

    Form10->setText(QStringLiteral("слово (примечание) слово2"));
    Form10->ToolActions[18]->trigger();
    EXPECT_EQ(Form10->text(), QStringLiteral("слово  слово2\r\n"));
    Form10->ToolActions[0]->trigger();
    EXPECT_EQ(Form10->text(), QStringLiteral("СЛОВО  СЛОВО2\r\n"));
    Form10->Memo1->undo();  // a tool is one undoable step
    EXPECT_EQ(Form10->text(), QStringLiteral("слово  слово2\r\n"));
}

}  // namespace
