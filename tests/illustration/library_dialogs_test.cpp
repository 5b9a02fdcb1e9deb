/*
 * Drives LibraryActions, the character-library commands, against a temporary library.
 * story/actors/ holds unknown.jpg plus the folders Ann and Bob. The fixture swaps the dialog
 * runner for one that records each dialog's title and runs a per-test script on the dialog, and it
 * counts the refresh callbacks. FakeDesktop answers message, folder and file requests from queued
 * values, supplies a clipboard image and records what was asked. Each test checks the files left
 * on disk, the messages shown and how many reloads ran.
 */
#include "illustration/ui/library_actions.h"
#include "illustration/ui/library_dialogs.h"
#include "illustration/ui/picture_editor.h"

#include "platform/ui/fake_desktop.h"
#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

using namespace brindleton;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

class LibraryActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testApp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        library = root + "/story/actors/";
        // unknown.jpg in the library root is the picture that the picture commands never rename or
        // delete.
        writeBytes(library + "unknown.jpg", "placeholder");
        writeBytes(library + "Ann/ann1.jpg", "ann one");
        writeBytes(library + "Bob/bob.gif", "bob");
        // Each refresh callback only counts or records, so a test can see which reload a command
        // asked for.
        LibraryActions::Refresh refresh;
        refresh.characters = [this] { ++characterReloads; };
        refresh.pictures = [this] { ++pictureReloads; };
        refresh.pictureSize = [this](int s) { pictureSize = s; };
        window = std::make_unique<QWidget>();
        actions = new LibraryActions(window.get(), refresh);
        // The runner receives the dialog the command would show. Recording its title and running
        // script on it takes the place of user input.
        actions->setDialogRunner([this](QWidget *d) {
            shown << d->windowTitle();
            if (script) script(d);
        });
    }
    // Ann is character 0 and Bob is character 1, but the picture list always holds Ann's ann1.jpg,
    // whichever character is chosen.
    LibrarySelection selection(int character = 0, int picture = 0) const {
        LibrarySelection s;
        s.libraryFolder = library;
        s.characters = {"Ann", "Bob"};
        s.character = character;
        s.pictures = {library + "Ann/ann1.jpg"};
        s.picture = picture;
        return s;
    }
    bool exists(const QString &p) const { return QFileInfo::exists(p); }

    // dir is declared first, so it is destroyed after every other member.
    QTemporaryDir dir;
    QString root, library;
    platform::FakeDesktop desktop;
    std::unique_ptr<QWidget> window;
    // Created in SetUp with the window passed as its parent.
    LibraryActions *actions = nullptr;
    int characterReloads = 0, pictureReloads = 0, pictureSize = 0;
    QStringList shown;
    // Set per test; while it is empty, dialogs are only recorded.
    std::function<void(QWidget *)> script;
};

}  // namespace

TEST_F(LibraryActionsTest, CommandsNeedingATextSaySoFirst) {
    const LibrarySelection none;
    // A default LibrarySelection makes each of these six commands show the same message, asking
    // for a text file to be opened first.
    actions->createCharacter(none);
    actions->importCharacter(none);
    actions->exportLibrary(none);
    actions->importLibrary(none);
    actions->pasteFromClipboard(none);
    actions->importPictures(none);
    EXPECT_EQ(desktop.messageTexts(), QStringList(6, "Сначала откройте текстовый файл!"));
    // The others find nothing selected and do nothing.
    actions->deleteCharacter(none);
    actions->renameCharacter(none);
    actions->exportCharacter(none);
    // The other three add no message, open no dialog and ask for no folder.
    EXPECT_EQ(desktop.messages.size(), 6);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(desktop.folderRequests, 0);
}

TEST_F(LibraryActionsTest, CreateKeepsTheDialogOpenOnAnExistingName) {
    // The same dialog object serves every run, so the name typed in the first run is still there
    // in the second.
    NewCharacterDialog &dlg = actions->newCharacterDialog();
    EXPECT_EQ(dlg.windowTitle(), "Создание персонажа");
    EXPECT_EQ(dlg.nameEdit()->placeholderText(), "Новый персонаж");
    QSignalSpy closed(&dlg, &QDialog::accepted);

    script = [&](QWidget *) {
        dlg.nameEdit()->setText("Ann");
        dlg.confirmButton()->click();
    };
    actions->createCharacter(selection());
    // Ann already exists, so confirming only warns, and the dialog is not accepted.
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Такой персонаж уже существует: Ann"});
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(characterReloads, 0);

    script = [&](QWidget *) {
        EXPECT_EQ(dlg.nameEdit()->text(), "Ann");  // the field keeps its text
        dlg.nameEdit()->setText("Кира");
        dlg.confirmButton()->click();
    };
    actions->createCharacter(selection());
    // A new name creates the folder, accepts the dialog once and reloads the characters once.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(characterReloads, 1);
    EXPECT_TRUE(QFileInfo(library + "Кира").isDir());
    EXPECT_EQ(shown, QStringList(2, "Создание персонажа"));
}

TEST_F(LibraryActionsTest, RenameCharacterShowsTheOldName) {
    RenameDialog &dlg = actions->renameCharacterDialog();
    EXPECT_EQ(dlg.windowTitle(), "Переименование персонажа");
    EXPECT_TRUE(dlg.oldNameEdit()->isReadOnly());
    script = [&](QWidget *) {
        EXPECT_EQ(dlg.oldNameEdit()->text(), "Bob");
        dlg.newNameEdit()->setText("Ann");
        dlg.confirmButton()->click();
        dlg.newNameEdit()->setText("Боб");
        dlg.confirmButton()->click();
    };
    // Within one showing, the clash with Ann only warns. The second confirm moves Bob's folder,
    // file included, to Боб.
    actions->renameCharacter(selection(1));
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Такой персонаж уже существует: Ann"});
    EXPECT_EQ(readBytes(library + "Боб/bob.gif"), "bob");
    EXPECT_EQ(characterReloads, 1);
}

TEST_F(LibraryActionsTest, DeleteCharacterAsksFirst) {
    // The answers are used in order. The first question is declined and Bob stays; the second is
    // accepted and the folder goes, and only the deletion reloads.
    desktop.answers = {false, true};
    actions->deleteCharacter(selection(1));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].caption, "Удаление персонажа");
    EXPECT_EQ(desktop.messages[0].text, "Вы уверены, что хотите удалить персонаж?");
    EXPECT_TRUE(exists(library + "Bob"));
    actions->deleteCharacter(selection(1));
    EXPECT_FALSE(exists(library + "Bob"));
    EXPECT_EQ(characterReloads, 1);
}

TEST_F(LibraryActionsTest, FolderCommandsUseTheChosenFolder) {
    // Folder answers are used in order. The empty third answer cancels the pick, so the character
    // import does nothing.
    desktop.folderAnswers = {root + "/out", root + "/out", ""};
    actions->exportCharacter(selection(0));
    EXPECT_EQ(readBytes(root + "/out/Ann/ann1.jpg"), "ann one");
    actions->exportLibrary(selection());
    EXPECT_EQ(readBytes(root + "/out/Bob/bob.gif"), "bob");
    // Only the library export reports completion; exporting one character shows no message.
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Экспорт библиотеки персонажей завершён!"});
    actions->importCharacter(selection());  // cancelled
    EXPECT_EQ(characterReloads, 0);

    writeBytes(root + "/lib/X/x.jpg", "x");
    QDir().mkpath(root + "/nothing");
    // The folder "nothing" holds no character folders, so the first import says so and reloads
    // nothing. "lib" holds X and is imported.
    desktop.folderAnswers = {root + "/nothing", root + "/lib", root + "/lib/X"};
    actions->importLibrary(selection());
    EXPECT_EQ(desktop.messageTexts().last(), "Каталогов персонажей не найдено!");
    EXPECT_EQ(characterReloads, 0);
    actions->importLibrary(selection());
    EXPECT_EQ(desktop.messageTexts().last(), "Импорт библиотеки персонажей завершён!");
    EXPECT_EQ(characterReloads, 1);
    // With x.jpg removed, importing lib/X as one character copies the file back and reloads again.
    QFile::remove(library + "X/x.jpg");
    actions->importCharacter(selection());
    EXPECT_EQ(readBytes(library + "X/x.jpg"), "x");
    EXPECT_EQ(characterReloads, 2);
}

TEST_F(LibraryActionsTest, PictureCommandsWithoutPictures) {
    LibrarySelection s = selection();
    s.pictures.clear();
    actions->renamePicture(s);
    actions->deletePicture(s);
    actions->exportPicture(s);
    // Each of the three picture commands reports that there are no pictures and opens no dialog.
    EXPECT_EQ(desktop.messageTexts(), QStringList(3, "Нет изображений"));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(LibraryActionsTest, ThePlaceholderIsNeverRenamedOrDeleted) {
    LibrarySelection s = selection(1);
    s.pictures = {library + "unknown.jpg"};
    actions->renamePicture(s);
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Нет изображений"});
    EXPECT_TRUE(shown.isEmpty());

    desktop.answers = {true};
    // Deleting still asks and reloads the pictures, yet the file stays.
    actions->deletePicture(s);
    EXPECT_EQ(desktop.messages.last().caption, "Удаление изображения");
    EXPECT_EQ(desktop.messages.last().text, "Вы уверены, что хотите удалить изображение?");
    EXPECT_TRUE(exists(library + "unknown.jpg"));
    EXPECT_EQ(pictureReloads, 1);
}

TEST_F(LibraryActionsTest, RenamePictureShowsTheBaseName) {
    RenameDialog &dlg = actions->renamePictureDialog();
    EXPECT_EQ(dlg.windowTitle(), "Переименование изображения");
    writeBytes(library + "Ann/ann2.jpg", "two");
    script = [&](QWidget *) {
        EXPECT_EQ(dlg.oldNameEdit()->text(), "ann1");
        dlg.newNameEdit()->setText("ann2");
        dlg.confirmButton()->click();
        dlg.newNameEdit()->setText("ann9");
        dlg.confirmButton()->click();
    };
    // The dialog shows the base name without its extension. Renaming to a taken base name warns
    // with that name, and ann9 keeps the .jpg extension.
    actions->renamePicture(selection());
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Такое изображение уже существует: ann2"});
    EXPECT_EQ(readBytes(library + "Ann/ann9.jpg"), "ann one");
    EXPECT_EQ(pictureReloads, 1);
}

TEST_F(LibraryActionsTest, ImportPicturesAsksAboutEachExistingFile) {
    writeBytes(root + "/in/ann1.jpg", "new");
    writeBytes(root + "/in/q.jpg", "q");
    // Two files come back from the multi-file picker. ann1.jpg already exists in Ann's folder, so
    // the user is asked; the "no" answer keeps the old bytes while q.jpg is copied.
    desktop.fileAnswers.append(platform::FakeDesktop::acceptMany({root + "/in/ann1.jpg", root + "/in/q.jpg"}));
    desktop.answers = {false};
    actions->importPictures(selection());
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::OpenMany);
    EXPECT_EQ(desktop.fileRequests[0].filter, LibraryActions::importFilter());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].caption, "Файл уже существует");
    // The question names the full target path followed by " ?".
    EXPECT_EQ(desktop.messages[0].text, "Хотите перезаписать " + library + "Ann/ann1.jpg ?");
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "ann one");
    EXPECT_EQ(readBytes(library + "Ann/q.jpg"), "q");
    EXPECT_EQ(pictureReloads, 1);

    // From the character's own folder, answering yes: the file stays whole.
    desktop.fileAnswers.append(platform::FakeDesktop::acceptMany({library + "Ann/ann1.jpg"}));
    // Importing a file onto itself with overwrite accepted must leave its bytes intact.
    desktop.answers = {true};
    actions->importPictures(selection());
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "ann one");
}

TEST_F(LibraryActionsTest, PasteOpensThePictureEditor) {
    // A 40x30 clipboard image opens the picture editor with a picture of that size.
    desktop.clipboardImage = QImage(40, 30, QImage::Format_RGB32);
    actions->pasteFromClipboard(selection(1));
    EXPECT_EQ(shown, QStringList{"Изображение"});
    EXPECT_EQ(actions->pictureEditor().editedPicture().picture().size(), QSize(40, 30));

    // A thumbnail saved there reloads the characters; a new size is passed on.
    PictureEditor &editor = actions->pictureEditor();
    editor.nameEdit()->setText("p");
    editor.sizeEdit()->setText("60");
    // selection(1) chose Bob, so the thumbnail named "p" lands in Bob's folder as p.jpg. Saving
    // reloads the characters, and the typed size, 60, reaches the pictureSize callback.
    editor.saveThumbnail();
    EXPECT_TRUE(exists(library + "Bob/p.jpg"));
    EXPECT_EQ(characterReloads, 1);
    EXPECT_EQ(pictureSize, 60);
}

// Shows a real dialog and drives it with key clicks instead of the runner, once for each caption.
TEST(RenameDialogFocus, TypingGoesIntoTheNewName) {
    test_support::testApp();
    for (const QString &caption : {renameCharacterCaption, renamePictureCaption}) {
        SCOPED_TRACE(caption.toStdString());
        RenameDialog dialog(caption);
        QString confirmed;
        // Returning true accepts the name, after which the dialog hides.
        dialog.setConfirmHandler([&](const QString &name) {
            confirmed = name;
            return true;
        });
        // The dialog is reused: the second showing starts in the new name too.
        for (const QString &old : {QString("Ann"), QString("Bob")}) {
            dialog.setOldName(old);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // Every showing puts focus on the new-name field, including the second showing with
            // another old name.
            EXPECT_EQ(dialog.focusWidget(), dialog.newNameEdit());
            dialog.newNameEdit()->clear();
            QTest::keyClicks(dialog.focusWidget(), "Kira");
            // Return confirms with the typed name and leaves the old name as it was set.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            EXPECT_EQ(confirmed, "Kira");
            EXPECT_EQ(dialog.oldNameEdit()->text(), old);
            EXPECT_FALSE(dialog.isVisible());
            // Tab does not stop on the read-only old name.
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            // Tab from the new name must move to something other than the read-only old name.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
            EXPECT_NE(dialog.focusWidget(), dialog.oldNameEdit());
            dialog.hide();
        }
    }
}
