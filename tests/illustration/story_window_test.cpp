/*
 * Drives the story window through its public methods and simulated keys, then checks the editor
 * text, the shared state, the files on disk and what the fake desktop recorded. The fixture builds
 * a program folder holding a placeholder picture. It also builds a story folder whose picture
 * library has one character with a picture and one without. It then opens the window over a fresh
 * state, with its preview and unsaved-changes hooks replaced by lambdas that only record calls.
 * Many tests open the two-line story first, so caret positions below count through its text, where
 * each line break is two characters.
 */
#include "illustration/ui/story_window.h"

#include "illustration/engine/bitmap_ops.h"
#include "illustration/engine/thumbnail_cache.h"
#include "illustration/ui/settings_dialog.h"
#include "illustration/ui/thumbnail_grid.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/replace_dialog.h"
#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QStatusBar>

#include <gtest/gtest.h>

using brindleton::BrindletonState;
using brindleton::StoryWindow;
using test_support::readBytes;
using test_support::testApp;
using test_support::writeBytes;

namespace {

// Prefix that every saved story and exported page is expected to begin with, ahead of the UTF-8
// text.
const QByteArray kBom("\xEF\xBB\xBF");
// Tag expected for the first character's only picture, with its path relative to the story folder;
// it is 52 characters long, which the caret checks below rely on.
const QString kAnnTag = "<ACTOR src='actors/Ann/a.png' title='Ann' alt='Ann'>";

// Creates any missing parent folders, then saves a solid picture. The ASSERT only returns from
// this helper, so a failed save is reported but the calling test goes on.
void writePicture(const QString &path, QColor color, int w = 60, int h = 40) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// A program folder with its placeholder, a story folder with a library of
// Ann (one picture) and Bob (none), and the window over a fresh state.
class StoryWindowTest : public ::testing::Test {
protected:
    // The application object must exist before images and widgets are made. The placeholder lives
    // in the program folder, and the tests expect the window to copy it into a story's actors
    // folder when it loads a library. The story starts as a.\r\nb.\r\n, so position 4 is the start
    // of its second line.
    void SetUp() override {
        testApp();
        program = dir.filePath("bin");
        writePicture(program + "/unknown.jpg", Qt::gray);
        storyDir = dir.filePath("story");
        writePicture(storyDir + "/actors/Ann/a.png", Qt::red);
        QDir().mkpath(storyDir + "/actors/Bob");
        story = storyDir + "/s.txt";
        writeBytes(story, "a.\r\nb.\r\n");
        state.programFolder = program;
        window = std::make_unique<StoryWindow>(state);
        // Each preview request only appends the file it names, so tests can count and inspect
        // previews without showing anything.
        window->setPreviewShower([this](const QString &file) { previews.append(file); });
        // Each unsaved-changes question is counted and answered with whatever the test last put in
        // answer.
        window->setUnsavedQuestion([this](QWidget *) {
            ++questions;
            return answer;
        });
    }

    // answer is reset before the window is destroyed, so a question asked while it goes away gets
    // Discard rather than a Cancel or Save left by a test.
    void TearDown() override {
        answer = StoryWindow::UnsavedAnswer::Discard;
        window.reset();
    }

    // A zero-length selection places the caret; positions count characters of the memo text, where
    // a line break is two.
    void setCaret(int position) { window->memo().select(position, 0); }

    QTemporaryDir dir;
    QString program, storyDir, story;
    BrindletonState state;
    platform::FakeDesktop desktop;
    std::unique_ptr<StoryWindow> window;
    QStringList previews;
    int questions = 0;
    StoryWindow::UnsavedAnswer answer = StoryWindow::UnsavedAnswer::Discard;
};

}  // namespace

// The file is opened straight from a queued dialog answer, so the whole open path runs: decoding,
// repair, title, library and history.
TEST_F(StoryWindowTest, OpenReadsRepairsAndLoadsTheLibrary) {
    // "Он шёл\r\nпо улице.\r\nДождь" in Windows-1251.
    writeBytes(story, QByteArray("\xCE\xED \xF8\xB8\xEB\r\n\xEF\xEE \xF3\xEB\xE8\xF6\xE5.\r\n\xC4\xEE\xE6\xE4\xFC"));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(story));
    window->openStory();
    // In the expected text the first line, which has no closing period, is joined to the second by
    // a space, and the last line gains a break.
    EXPECT_EQ(window->memo().text(), "Он шёл по улице.\r\nДождь\r\n");
    EXPECT_EQ(window->windowTitle(), "Brindleton - " + story);
    // The library folder is the actors folder beside the story, kept with a trailing slash.
    EXPECT_EQ(state.library.picturePath(), storyDir + "/actors/");
    // Two characters are listed, one with a picture and one without; the picture grid shows the
    // current first character's only picture.
    EXPECT_EQ(window->characterGrid()->count(), 2);
    EXPECT_EQ(window->pictureGrid()->pictures(), QStringList({storyDir + "/actors/Ann/a.png"}));
    // Loading the library copied the program's placeholder into it.
    EXPECT_TRUE(QFileInfo::exists(storyDir + "/actors/unknown.jpg"));
    // A fresh open starts the history at step 0 with the opened text as its base and leaves the
    // window unmodified.
    EXPECT_EQ(state.history.position(), 0);
    EXPECT_EQ(state.history.opened(), window->memo().text());
    EXPECT_FALSE(window->isModified());

    // Saving writes the prefix and UTF-8, whatever encoding the file was read in.
    ASSERT_TRUE(window->saveStory());
    EXPECT_EQ(readBytes(story), kBom + QString("Он шёл по улице.\r\nДождь\r\n").toUtf8());
}

// New asks for a name with overwrite confirmation, writes a story holding only the prefix and sets
// up the library beside it.
TEST_F(StoryWindowTest, NewWritesAnEmptyStoryAndMakesItsLibrary) {
    const QString path = dir.filePath("fresh/a.txt");
    QDir().mkpath(dir.filePath("fresh"));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path));
    window->newStory();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests[0].confirmOverwrite);
    EXPECT_EQ(readBytes(path), kBom);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("fresh/actors/unknown.jpg")));
    EXPECT_EQ(window->windowTitle(), "Brindleton - " + path);
    EXPECT_EQ(window->memo().text(), "");
}

// With no file open, saving asks for a name through a Save dialog and adds a final line break to
// the text.
TEST_F(StoryWindowTest, SaveWithNoTextOpenAsksForAName) {
    window->memo().setText("Черновик");
    const QString path = dir.filePath("draft.txt");
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path));
    ASSERT_TRUE(window->saveStory());
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(readBytes(path), kBom + QString("Черновик\r\n").toUtf8());
    // The next save writes to that name without asking.
    ASSERT_TRUE(window->saveStory());
    EXPECT_EQ(desktop.fileRequests.size(), 1);
}

// After Save As the title follows the new name, but the preview file and the picture library stay
// with the story that was opened.
TEST_F(StoryWindowTest, SaveAsKeepsTheLibraryAndThePreviewOfTheOpenedText) {
    ASSERT_TRUE(window->openStoryFile(story));
    const QString other = dir.filePath("dir2/t.txt");
    QDir().mkpath(dir.filePath("dir2"));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(other));
    ASSERT_TRUE(window->saveStoryAs());
    EXPECT_EQ(window->windowTitle(), "Brindleton - " + other);
    window->refreshPreview();
    EXPECT_EQ(previews, QStringList({story + ".html"}));
    EXPECT_TRUE(QFileInfo::exists(story + ".html"));
    EXPECT_FALSE(QFileInfo::exists(other + ".html"));
    EXPECT_EQ(state.library.picturePath(), storyDir + "/actors/");
}

// With no file open, the preview is written outside the current folder; the test removes it
// afterwards.
TEST_F(StoryWindowTest, PreviewWithNoTextOpenGoesToThePrivateTemporaryFolder) {
    window->memo().setText("Без файла");
    window->refreshPreview();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_FALSE(previews[0].startsWith(QDir::currentPath() + "/"));
    EXPECT_TRUE(QFileInfo::exists(previews[0]));
    QFile::remove(previews[0]);
}

// A Cancel answer stops Open before any file dialog appears and keeps the edit in place.
TEST_F(StoryWindowTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    ASSERT_TRUE(window->openStoryFile(story));
    window->memo().select(0, 0);
    window->memo().replaceSelection("новое ");
    ASSERT_TRUE(window->isModified());

    answer = StoryWindow::UnsavedAnswer::Cancel;
    window->openStory();
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
    EXPECT_TRUE(window->memo().text().startsWith("новое "));

    // With a Save answer the edit is written into the opened story before New goes on, and the
    // window counts as unmodified afterwards.
    answer = StoryWindow::UnsavedAnswer::Save;
    window->newStory();   // saved first, then the (cancelled) dialog of New
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(readBytes(story), kBom + QString("новое a.\r\nb.\r\n").toUtf8());
    EXPECT_FALSE(window->isModified());

    // A new edit followed by a Cancel answer keeps the window open; Discard then closes it and the
    // file keeps the text saved earlier.
    window->memo().replaceSelection("ещё ");
    answer = StoryWindow::UnsavedAnswer::Cancel;
    EXPECT_FALSE(window->close());
    answer = StoryWindow::UnsavedAnswer::Discard;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readBytes(story), kBom + QString("новое a.\r\nb.\r\n").toUtf8());
}

TEST_F(StoryWindowTest, FunctionKeysSelectAndInsertCharacters) {
    ASSERT_TRUE(window->openStoryFile(story));
    state.settings.afterInsert = 2;
    // Position 4 is the start of the line b.
    setCaret(4);
    EXPECT_FALSE(window->handleFunctionKey(3, true, false));   // only two characters
    EXPECT_TRUE(window->handleFunctionKey(2, true, true));     // Bob selected, nothing inserted
    // Key 2 maps to character index 1, the second character, and the picture grid falls back to
    // the placeholder because that character has no picture.
    EXPECT_EQ(window->characterGrid()->currentIndex(), 1);
    EXPECT_EQ(window->pictureGrid()->pictures(), QStringList({storyDir + "/actors/unknown.jpg"}));
    EXPECT_EQ(window->memo().text(), "a.\r\nb.\r\n");

    // Key 1 inserts the first character's tag at position 4 with an empty line before and after
    // it. It records one history step and remembers the inserted block, breaks included, as
    // lastTag.
    EXPECT_TRUE(window->handleFunctionKey(1, true, false));
    EXPECT_EQ(window->memo().text(), "a.\r\n\r\n" + kAnnTag + "\r\n\r\nb.\r\n");
    EXPECT_EQ(state.lastTag, "\r\n" + kAnnTag + "\r\n");
    EXPECT_EQ(state.history.position(), 1);
    EXPECT_EQ(previews.size(), 1);   // the preview follows an insertion

    // Bob has no picture of his own: the placeholder's tag replaces Ann's line.
    window->characterGrid()->setCurrentIndex(1);
    window->reloadPictures();
    EXPECT_TRUE(window->handleFunctionKey(1, false, true));
    EXPECT_EQ(window->memo().text(),
              "a.\r\n\r\n<ACTOR src='actors/unknown.jpg' title='Bob' alt='Bob'>\r\n\r\nb.\r\n");

    // Each undo goes back one recorded step. Undoing past step 0 beeps instead of changing the
    // text, and two redos reach the newest text again.
    window->undoStep();
    EXPECT_EQ(window->memo().text(), "a.\r\n\r\n" + kAnnTag + "\r\n\r\nb.\r\n");
    window->undoStep();
    EXPECT_EQ(window->memo().text(), "a.\r\nb.\r\n");
    EXPECT_TRUE(desktop.beeps.isEmpty());
    window->undoStep();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>({platform::BeepKind::Exclamation}));
    window->redoStep();
    window->redoStep();
    EXPECT_EQ(window->memo().text(),
              "a.\r\n\r\n<ACTOR src='actors/unknown.jpg' title='Bob' alt='Bob'>\r\n\r\nb.\r\n");
}

// The opened file has no prefix and its first line is a tag; the expectation shows it is read as
// UTF-8 and its two prose lines are joined.
TEST_F(StoryWindowTest, InsertingAPictureKeepsTheTextAfterAnOpenedTagLine) {
    const QString said = "Он вошёл в комнату и сел.";
    writeBytes(story, QString(kAnnTag + "\r\nОн вошёл в комнату\r\nи сел.\r\n").toUtf8());
    ASSERT_TRUE(window->openStoryFile(story));
    EXPECT_EQ(window->memo().text(), kAnnTag + "\r\n" + said + "\r\n");
    state.settings.afterInsert = 2;
    window->characterGrid()->setCurrentIndex(1);
    setCaret(0);
    // With the caret on the opened tag line, key 2 replaces that line with the placeholder tag
    // framed by empty lines, and the prose after it is kept.
    EXPECT_TRUE(window->handleFunctionKey(2, true, false));
    ASSERT_TRUE(window->saveStory());
    EXPECT_EQ(readBytes(story),
              kBom + QString("\r\n<ACTOR src='actors/unknown.jpg' title='Bob' alt='Bob'>\r\n\r\n" + said + "\r\n").toUtf8());
}

// b.png sorts after a.png, so picture index 1 is the new one.
TEST_F(StoryWindowTest, DoubleClickOnAPictureMakesItStandForItsCharacter) {
    writePicture(storyDir + "/actors/Ann/b.png", Qt::blue);
    ASSERT_TRUE(window->openStoryFile(story));
    state.settings.afterInsert = 1;
    state.settings.emptyLineBefore = false;
    state.settings.emptyLineAfter = false;
    setCaret(0);
    window->pictureGrid()->setCurrentIndex(1);
    // With both empty-line options off, the tag goes in alone at position 0, and the picture
    // becomes the one that stands for the first character.
    window->insertPictureTag();
    EXPECT_EQ(window->memo().text(), "<ACTOR src='actors/Ann/b.png' title='Ann' alt='Ann'>\r\na.\r\nb.\r\n");
    EXPECT_EQ(state.library.standingPictures().at(0), storyDir + "/actors/Ann/b.png");
    // "go to the next line" after inserting.
    EXPECT_EQ(window->memo().selectionStart(), 58);
}

// Keys are sent to the editor widget, so the window must still see them while the editor has
// focus: Ctrl+F1 inserts the tag, and Ctrl+Z and Ctrl+Y undo and redo it.
TEST_F(StoryWindowTest, KeysReachTheWindowWhileTheEditorHasTheFocus) {
    ASSERT_TRUE(window->openStoryFile(story));
    state.settings.afterInsert = 2;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->editor()->setFocus();
    setCaret(4);
    QTest::keyClick(window->editor(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(window->memo().text(), "a.\r\n\r\n" + kAnnTag + "\r\n\r\nb.\r\n");
    QTest::keyClick(window->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->memo().text(), "a.\r\nb.\r\n");
    QTest::keyClick(window->editor(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->memo().text(), "a.\r\n\r\n" + kAnnTag + "\r\n\r\nb.\r\n");
    // A tag fewer than seven places after the caret is passed over.
    setCaret(0);
    // The only tag starts at 6, fewer than seven places after caret 0, so F7 finds nothing and
    // beeps.
    QTest::keyClick(window->editor(), Qt::Key_F7);
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>({platform::BeepKind::Exclamation}));
    setCaret(int(window->memo().text().size()));
    // From the end, F8 goes back to the tag at 6 and selects all 52 characters of it.
    QTest::keyClick(window->editor(), Qt::Key_F8);
    EXPECT_EQ(window->memo().selectionStart(), 6);
    EXPECT_EQ(window->memo().selectionLength(), kAnnTag.size());
}

// The paste is a recorded step but the typed X is not. The first undo returns to the pasted text,
// redo brings the X back, and two more undos reach the opened text.
TEST_F(StoryWindowTest, UndoFirstKeepsTypingThatWasNotRecorded) {
    ASSERT_TRUE(window->openStoryFile(story));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QApplication::clipboard()->setText("ВСТАВКА ");
    setCaret(0);
    window->pasteText();
    const QString afterPaste = window->memo().text();
    EXPECT_EQ(afterPaste, "ВСТАВКА a.\r\nb.\r\n");
    QTest::keyClicks(window->editor(), "X");
    EXPECT_EQ(window->memo().text(), "ВСТАВКА Xa.\r\nb.\r\n");
    window->undoStep();
    EXPECT_EQ(window->memo().text(), afterPaste);
    window->redoStep();
    EXPECT_EQ(window->memo().text(), "ВСТАВКА Xa.\r\nb.\r\n");
    window->undoStep();
    window->undoStep();
    EXPECT_EQ(window->memo().text(), "a.\r\nb.\r\n");
}

// restoreOpenedText goes to the text last saved, not the text first opened.
TEST_F(StoryWindowTest, RestoreReturnsToTheLastSavedVersion) {
    ASSERT_TRUE(window->openStoryFile(story));
    window->memo().setText("saved\r\n");
    ASSERT_TRUE(window->saveStory());
    window->memo().setText("changed\r\n");
    window->restoreOpenedText();
    EXPECT_EQ(window->memo().text(), "saved\r\n");
    // The change is a step of the history, so it can be brought back.
    window->undoStep();
    EXPECT_EQ(window->memo().text(), "changed\r\n");
}

// The line break counts as two characters, so the match starts at 3. The lower-case search text
// matches the capitalised word, and the editor's own cursor must select exactly those four
// letters.
TEST_F(StoryWindowTest, FindSelectsAcrossALineBreak) {
    window->memo().setText("x\r\nАнна");
    setCaret(0);
    window->findDialog()->setOptions({"анна", true, false, false});
    window->findNext();
    EXPECT_EQ(window->memo().selectionStart(), 3);
    EXPECT_EQ(window->memo().selectionLength(), 4);
    EXPECT_EQ(window->editor()->textCursor().selectedText(), "Анна");

    // With the fourth option set, the same place gives no match: one not-found message and one
    // beep.
    setCaret(0);
    window->findDialog()->setOptions({"Анн", true, false, true});
    window->findNext();
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Искомая строка не найдена"}));
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>({platform::BeepKind::Exclamation}));
}

// Two replacements give the new word and a count message, and the second run finds nothing.
// Neither run adds a history step.
TEST_F(StoryWindowTest, ReplaceAllTellsHowManyAndRecordsNoStep) {
    window->memo().setText("мама");
    window->replaceDialog()->setOptions({"а", "о", true, false});
    window->replaceEverywhere();
    EXPECT_EQ(window->memo().text(), "момо");
    window->replaceEverywhere();
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Произведено замен: 2", "Заданная строка не найдена!"}));
    EXPECT_EQ(state.history.position(), 0);
}

// The text is 1 + 2 + 9 + 2 + 9 = 23 characters. Before refreshStatus runs, the line panel still
// shows zero lines.
TEST_F(StoryWindowTest, StatusBarFollowsTheCaret) {
    window->memo().setText("a\r\n<actor x>\r\n<ACTOR y>");
    setCaret(23);
    EXPECT_EQ(window->statusText(2), "Строка: 0 из 0");
    window->refreshStatus();
    const QStringList panels = {window->statusText(0), window->statusText(1), window->statusText(2),
                                window->statusText(3), window->statusText(4)};
    EXPECT_EQ(panels, QStringList({"Формат: Text", "Изображений: 2", "Строка: 2 из 3", "Колонка: 9 из 9",
                                   "Позиция: 23 из 23"}));
    // The refresh also stores the caret line in the shared state.
    EXPECT_EQ(state.caretLine, 2);
}

// The status refresh runs from a timer named statusTimer. A change or a caret move starts it, and
// it is inactive again once the panels are updated.
TEST_F(StoryWindowTest, StatusIsRefreshedAfterAChangeAndNotWhileIdle) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *timer = window->findChild<QTimer *>("statusTimer");
    ASSERT_NE(timer, nullptr);
    window->memo().setText("a\r\nbc\r\n");
    // The text is 7 characters and the caret is at 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusText(4) == "Позиция: 0 из 7"; }, 10000));
    // Nothing changes: nothing is scheduled.
    QTest::qWait(50);
    EXPECT_FALSE(timer->isActive());
    // A caret move alone is shown too.
    setCaret(5);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusText(4) == "Позиция: 5 из 7"; }, 10000));
    EXPECT_EQ(window->statusText(3), "Колонка: 2 из 2");
    EXPECT_FALSE(timer->isActive());
    // Typing is shown.
    window->editor()->insertPlainText("x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->statusText(4) == "Позиция: 6 из 8"; }, 10000));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(StoryWindowTest, StatusPanelsWidenToTheirText) {
    // 18 461 lines of 99 letters and a break, and "0123456789": 1 864 571 positions.
    QString text;
    const QString line = QString(99, u'ж') + "\r\n";
    text.reserve(1864571);
    for (int i = 0; i < 18461; ++i) text += line;
    text += "0123456789";
    ASSERT_EQ(text.size(), 1864571);
    window->memo().setText(text);
    setCaret(int(text.size()));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->refreshStatus();
    EXPECT_EQ(window->statusText(4), "Позиция: 1 864 571 из 1 864 571");
    EXPECT_EQ(window->statusText(2), "Строка: 18 461 из 18 462");
    // Events are served so the status bar can lay out its panels. Each non-empty label must then
    // be at least as wide as its text, and exactly five have text.
    QApplication::processEvents();
    int shown = 0;
    for (QLabel *panel : window->statusBar()->findChildren<QLabel *>()) {
        if (panel->text().isEmpty()) continue;
        ++shown;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text());
        }, 5000)) << panel->text().toStdString();
    }
    EXPECT_EQ(shown, 5);
}

// The file is written before the window's delayed first read runs.
TEST_F(StoryWindowTest, SettingsAreReadBeforeTheyAreWritten) {
    const QString ini = program + "/Brindleton.ini";
    writeBytes(ini, "[Images]\r\nSize=77\r\nRoundCorners=0\r\n");
    // Closed before the one-second read: the user's values survive.
    EXPECT_TRUE(window->close());
    // Reading back shows the user's values kept, with the file filled out by other keys such as
    // CopyImages.
    brindleton::BrindletonSettings back;
    ASSERT_TRUE(brindleton::readSettingsFile(ini, back));
    EXPECT_EQ(back.pictureWidth, "77");
    EXPECT_FALSE(back.roundCorners);
    EXPECT_TRUE(QString::fromUtf8(readBytes(ini)).contains("CopyImages=0"));
}

TEST_F(StoryWindowTest, WithoutASettingsFileClosingWritesTheDefaults) {
    const QString ini = program + "/Brindleton.ini";
    QTest::qWait(1100);   // the start-up read has run (and found nothing)
    EXPECT_TRUE(state.settingsLoaded);
    EXPECT_TRUE(window->close());
    const QString text = QString::fromUtf8(readBytes(ini));
    EXPECT_TRUE(text.startsWith("[Images]\r\nSize=100\r\n"));
    // Each key line holds one equals sign, so 14 keys are written.
    EXPECT_EQ(text.count('='), 14);
}

// A font chooser returning no font leaves the page font as it was.
TEST_F(StoryWindowTest, SettingsCancelPutsBackValuesAndFont) {
    brindleton::SettingsDialog *dialog = window->settingsDialog();
    dialog->setFontChooser([](QWidget *, const brindleton::PageFont &) { return std::nullopt; });
    dialog->chooseFont();
    EXPECT_EQ(state.pageFont.family, "Tahoma");

    dialog->show();
    dialog->cornerRadiusEdit()->setText("12");
    EXPECT_EQ(state.settings.cornerRadius, "12");   // changes apply at once
    brindleton::PageFont arial{"Arial", 10, Qt::blue};
    dialog->setFontChooser([&](QWidget *, const brindleton::PageFont &) { return arial; });
    dialog->chooseFont();
    EXPECT_EQ(state.pageFont, arial);
    // Cancel puts back the values and the font that were in place when the dialog was shown.
    dialog->cancelButton()->click();
    EXPECT_EQ(state.settings.cornerRadius, "50");
    EXPECT_EQ(state.pageFont.family, "Tahoma");

    dialog->show();
    dialog->cornerRadiusEdit()->setText("12");
    dialog->saveButton()->click();
    EXPECT_EQ(state.settings.cornerRadius, "12");
}

// The first character's tag is inserted so the page uses exactly one picture.
TEST_F(StoryWindowTest, ExportWritesThePageAndCopiesUsedPictures) {
    ASSERT_TRUE(window->openStoryFile(story));
    state.settings.afterInsert = 2;
    setCaret(0);
    window->handleFunctionKey(1, true, false);
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    // The name is given without an extension, and the page is written as page.html.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(out + "/page"));
    window->exportHtml();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].filter, "HTML файлы (*.html)|*.html|Все файлы (*.*)|*.*");
    EXPECT_TRUE(readBytes(out + "/page.html").startsWith(kBom + "<!DOCTYPE html>"));
    // Only pictures the page uses are copied, keeping their path under actors; the second
    // character's folder is not made. The written page is then opened.
    EXPECT_EQ(readBytes(out + "/actors/Ann/a.png"), readBytes(storyDir + "/actors/Ann/a.png"));
    EXPECT_FALSE(QFileInfo::exists(out + "/actors/Bob"));
    EXPECT_EQ(desktop.openedUrls, QList<QUrl>({QUrl::fromLocalFile(out + "/page.html")}));
}

// Each action is looked up by object name and must carry its caption and shortcut.
TEST_F(StoryWindowTest, MenusCarryTheCommandsAndShortcuts) {
    const struct { const char *name; const char *text; const char *keys; } items[] = {
        {"newStory", "Новый", "Ctrl+N"}, {"openStory", "Открыть", "Ctrl+O"}, {"saveStory", "Сохранить", "Ctrl+S"},
        {"exportHtml", "Экспорт в HTML", "Ctrl+E"}, {"undo", "Отмена", "Ctrl+Z"}, {"redo", "Повтор", "Ctrl+Y"},
        {"restoreOpened", "Вернуться к последней сохранённой версии", "Ctrl+B"}, {"find", "Найти", "Ctrl+F"},
        {"replace", "Заменить", "Ctrl+H"}, {"nextLine", "Перейти к следующей строке", "F3"},
        {"previousPicture", "Перейти к предыдущему изображению", "F8"}, {"help", "Справка", "F1"},
    };
    for (const auto &i : items) {
        QAction *a = window->action(QString::fromLatin1(i.name));
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(i.keys))) << i.name;
    }
}

// A 300×200 gradient is scaled to a 100×100 thumbnail. A 100×145 cell holds the picture at the
// top, the caption in the 15 rows below it and the key label in the last 15 rows.
TEST(ThumbnailCell, PaintsThePictureCaptionAndKeyLabel) {
    testApp();
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) picture.setPixelColor(x, y, QColor(x % 256, y, 90));
    const QImage thumb = brindleton::scaledNearest(picture, 100, 100);
    const auto paint = [&](const QString &label, const QImage *image) {
        QImage cell(100, 145, QImage::Format_RGB32);
        cell.fill(Qt::black);
        QPainter p(&cell);
        brindleton::paintThumbnailCell(p, cell.rect(), image, "Ann", label, 100, 15);
        return cell;
    };
    // Key labels number from 1: index 0 gives F1 and index 11 gives F12, and index 12 has no key
    // and an empty label.
    const QImage first = paint(brindleton::thumbnailKeyLabel("Ctrl + F", 0), &thumb);
    EXPECT_EQ(brindleton::thumbnailKeyLabel("Ctrl + F", 0), "Ctrl + F1");
    EXPECT_EQ(brindleton::thumbnailKeyLabel("Shift + F", 11), "Shift + F12");
    EXPECT_EQ(brindleton::thumbnailKeyLabel("Ctrl + F", 12), "");
    // The picture area holds the thumbnail pixel for pixel.
    EXPECT_EQ(first.copy(0, 0, 100, 100), thumb.convertToFormat(QImage::Format_RGB32));
    // Counts pixels with a gray level under 128, which is how painted text shows up in a strip.
    const auto darkPixels = [](const QImage &img, const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(darkPixels(first, QRect(0, 100, 100, 15)), 0);   // caption
    EXPECT_GT(darkPixels(first, QRect(0, 130, 100, 15)), 0);   // key label
    // With no image the picture area stays free of dark pixels, and an empty label paints nothing
    // dark.
    const QImage thirteenth = paint(brindleton::thumbnailKeyLabel("Ctrl + F", 12), nullptr);
    EXPECT_EQ(darkPixels(thirteenth, QRect(0, 0, 100, 100)), 0);  // white: no picture yet
    EXPECT_EQ(darkPixels(thirteenth, QRect(0, 130, 100, 15)), 0);
}

// Settings saved from the dialog are written on close and read by a new window over a new state
// that shares the program folder. The non-numeric width is not kept, and the restarted window
// shows 100.
TEST_F(StoryWindowTest, SettingsSurviveARestart) {
    window->loadSettings();
    window->settingsDialog()->show();
    window->settingsDialog()->cornerRadiusEdit()->setText("12");
    window->settingsDialog()->pictureWidthEdit()->setText("abc");
    window->settingsDialog()->saveButton()->click();
    ASSERT_TRUE(window->close());
    window.reset();

    BrindletonState next;
    next.programFolder = program;
    StoryWindow again(next);
    again.loadSettings();
    EXPECT_EQ(again.settingsDialog()->cornerRadiusEdit()->text(), "12");
    EXPECT_EQ(again.settingsDialog()->pictureWidthEdit()->text(), "100");
    EXPECT_EQ(next.settings.cornerRadius, "12");
}
