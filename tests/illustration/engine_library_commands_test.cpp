/*
 * Exercises the character library commands on a temporary tree: "story/actors/" holds a
 * placeholder unknown.jpg at its root and the folders Ann and Bob. Each test gets a fresh tree
 * from the fixture. Outcomes carry a done flag and a user message, compared word for word. The
 * tests pin down the rules that all commands share. Names that are not one plain folder or file
 * name are refused with the error message rather than "already exists". Merging copies overwrite
 * same-named files and keep the others. Links are neither followed nor emptied. Copies into their
 * own subtree are refused.
 */
#include "illustration/engine/library_commands.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_core_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace brindleton;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

class LibraryCommands : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testCoreApp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        // The library path ends with a slash, so the commands and the expected messages append
        // names directly, as library + "Ann".
        library = root + "/story/actors/";
        writeBytes(library + "unknown.jpg", "placeholder");
        writeBytes(library + "Ann/ann1.jpg", "ann one");
        writeBytes(library + "Ann/ann2.png", "ann two");
        writeBytes(library + "Bob/bob.gif", "bob");
    }
    bool exists(const QString &path) const { return QFileInfo::exists(path); }
    QTemporaryDir dir;
    QString root, library;
};

}  // namespace

// The Cyrillic name shows non-ASCII folder names work. A name that is already taken fails with the
// message naming it.
TEST_F(LibraryCommands, CreateMakesAFolderOrSaysWhyNot) {
    LibraryOutcome r = createCharacter(library, "Кира");
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_TRUE(QFileInfo(library + "Кира").isDir());

    r = createCharacter(library, "Ann");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Такой персонаж уже существует: Ann");
    // An empty name names the library itself, which exists.
    EXPECT_EQ(createCharacter(library, "").message, "Такой персонаж уже существует: ");
    // Case counts on this file system.
    EXPECT_TRUE(createCharacter(library, "ann").done);
}

// A separator, a parent step or a NUL character makes the name fail with the creation-error
// message, which quotes the full joined path. Nothing is made inside the library or one level
// above it.
TEST_F(LibraryCommands, CreateRefusesNamesThatAreNotOneFolder) {
    for (const QString &name : QStringList{"a/b", "../x", QString("x") + QChar(0) + "y"}) {
        const LibraryOutcome r = createCharacter(library, name);
        EXPECT_FALSE(r.done) << name.toStdString();
        EXPECT_EQ(r.message, "Ошибка создания каталога: " + library + name);
    }
    EXPECT_FALSE(exists(library + "a"));
    EXPECT_FALSE(exists(root + "/story/x"));
}

// A rename moves the folder with its files. A taken target gives the exists message. A target
// outside the library and a missing source both give the rename-error message quoting both full
// paths, and Anna stays.
TEST_F(LibraryCommands, RenameCharacter) {
    LibraryOutcome r = renameCharacter(library, "Ann", "Anna");
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(exists(library + "Anna/ann1.jpg"));
    EXPECT_FALSE(exists(library + "Ann"));

    r = renameCharacter(library, "Anna", "Bob");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Такой персонаж уже существует: Bob");

    r = renameCharacter(library, "Anna", "../Anna");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Ошибка переименования каталога: " + library + "Anna в " + library + "../Anna");
    r = renameCharacter(library, "Nobody", "Somebody");
    EXPECT_EQ(r.message, "Ошибка переименования каталога: " + library + "Nobody в " + library + "Somebody");
    EXPECT_TRUE(exists(library + "Anna"));
}

// The link inside Ann points outside the library. Deleting Ann removes the link but leaves the
// folder it points at and its file.
TEST_F(LibraryCommands, DeleteCharacterRemovesTheTreeButNotWhatLinksPointAt) {
    writeBytes(root + "/elsewhere/keep.txt", "keep");
    ASSERT_TRUE(QFile::link(root + "/elsewhere", library + "Ann/link"));
    EXPECT_TRUE(deleteCharacter(library, "Ann"));
    EXPECT_FALSE(exists(library + "Ann"));
    EXPECT_EQ(readBytes(root + "/elsewhere/keep.txt"), "keep");

    // Never the library itself, nor a path outside it.
    EXPECT_FALSE(deleteCharacter(library, ""));
    EXPECT_FALSE(deleteCharacter(library, ".."));
    EXPECT_FALSE(deleteCharacter(library, "."));
    EXPECT_TRUE(exists(library + "Bob/bob.gif"));
}

// Export merges into an existing folder: old.jpg survives and the stale ann1.jpg is overwritten.
// Import names the new character after the last folder of the source path, even when that path
// ends with a slash.
TEST_F(LibraryCommands, ExportAndImportCharacterMerge) {
    const QString out = root + "/out";
    writeBytes(out + "/Ann/old.jpg", "old");
    writeBytes(out + "/Ann/ann1.jpg", "stale");
    EXPECT_TRUE(exportCharacter(library, "Ann", out));
    EXPECT_EQ(readBytes(out + "/Ann/ann1.jpg"), "ann one");
    EXPECT_EQ(readBytes(out + "/Ann/old.jpg"), "old");

    writeBytes(root + "/incoming/Cid/cid.jpg", "cid");
    EXPECT_TRUE(importCharacter(library, root + "/incoming/Cid/"));
    EXPECT_EQ(readBytes(library + "Cid/cid.jpg"), "cid");
}

// The story folder contains the library, so importing it is refused before anything is created.
TEST_F(LibraryCommands, ImportingAFolderThatHoldsTheLibraryEnds) {
    // The text's own folder holds the library: copying it into the library
    // would copy into its own subtree.
    EXPECT_FALSE(importCharacter(library, root + "/story"));
    EXPECT_FALSE(exists(library + "story"));
    // Importing a character from the library itself changes nothing.
    EXPECT_FALSE(importCharacter(library, library + "Ann"));
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "ann one");
}

TEST_F(LibraryCommands, ExportLibraryCopiesEveryCharacter) {
    const LibraryOutcome r = exportLibrary(library, {"Ann", "Bob"}, root + "/out");
    EXPECT_EQ(r.message, "Экспорт библиотеки персонажей завершён!");
    EXPECT_EQ(readBytes(root + "/out/Ann/ann2.png"), "ann two");
    EXPECT_EQ(readBytes(root + "/out/Bob/bob.gif"), "bob");
}

// A folder holding only files has no characters, so done is false. When the source is the story
// folder, its only sub-folder is the library itself, which is skipped, yet the import still
// reports done.
TEST_F(LibraryCommands, ImportLibrary) {
    QDir().mkpath(root + "/empty");
    writeBytes(root + "/empty/file.jpg", "not a folder");
    LibraryOutcome r = importLibrary(library, root + "/empty");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Каталогов персонажей не найдено!");

    writeBytes(root + "/lib/X/x.jpg", "x");
    writeBytes(root + "/lib/Y/y.png", "y");
    r = importLibrary(library, root + "/lib");
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.message, "Импорт библиотеки персонажей завершён!");
    EXPECT_EQ(readBytes(library + "X/x.jpg"), "x");
    EXPECT_EQ(readBytes(library + "Y/y.png"), "y");

    // The text's own folder: its "actors" sub-folder is not copied into itself.
    r = importLibrary(library, root + "/story");
    EXPECT_TRUE(r.done);
    EXPECT_FALSE(exists(library + "actors"));
}

// The callback is asked only for targets that already exist, and receives the target path.
// Refusing keeps the old file. The count covers only files copied, so it is 1 for q.jpg, and 1
// again when the second call is allowed to replace ann1.jpg.
TEST_F(LibraryCommands, ImportPicturesAsksBeforeReplacing) {
    writeBytes(root + "/in/ann1.jpg", "new p");
    writeBytes(root + "/in/q.jpg", "q");
    QStringList asked;
    int copied = importPictures(library, "Ann", {root + "/in/ann1.jpg", root + "/in/q.jpg"},
                                [&](const QString &target) {
                                    asked << target;
                                    return false;
                                });
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(asked, QStringList{library + "Ann/ann1.jpg"});
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "ann one");
    EXPECT_EQ(readBytes(library + "Ann/q.jpg"), "q");

    copied = importPictures(library, "Ann", {root + "/in/ann1.jpg"}, [](const QString &) { return true; });
    EXPECT_EQ(copied, 1);
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "new p");
}

// Source and target are the same file, so nothing is copied and the count is 0, even though the
// callback would allow replacing.
TEST_F(LibraryCommands, ImportingAPictureFromItsOwnFolderKeepsIt) {
    const int copied = importPictures(library, "Ann", {library + "Ann/ann1.jpg"},
                                      [](const QString &) { return true; });
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(readBytes(library + "Ann/ann1.jpg"), "ann one");
}

// unknown.jpg at the library root is the placeholder and cannot be deleted. A character's picture
// can.
TEST_F(LibraryCommands, DeletePictureSparesThePlaceholder) {
    EXPECT_FALSE(deletePicture(library, library + "unknown.jpg"));
    EXPECT_TRUE(exists(library + "unknown.jpg"));
    EXPECT_TRUE(deletePicture(library, library + "Ann/ann1.jpg"));
    EXPECT_FALSE(exists(library + "Ann/ann1.jpg"));
}

// Export overwrites without asking. Exporting into the picture's own folder still reports success
// and keeps its bytes.
TEST_F(LibraryCommands, ExportPictureReplacesTheTarget) {
    writeBytes(root + "/out/bob.gif", "stale");
    EXPECT_TRUE(exportPicture(library + "Bob/bob.gif", root + "/out"));
    EXPECT_EQ(readBytes(root + "/out/bob.gif"), "bob");
    // Onto itself: nothing lost.
    EXPECT_TRUE(exportPicture(library + "Bob/bob.gif", library + "Bob"));
    EXPECT_EQ(readBytes(library + "Bob/bob.gif"), "bob");
}

// The new name gets the old extension, so "ann3" becomes ann3.jpg beside ann3.png. Renaming to the
// same name gives the exists message. A path-like name fails with a message showing the ".jpg"
// appended, and the placeholder cannot be renamed.
TEST_F(LibraryCommands, RenamePictureKeepsTheExtension) {
    EXPECT_EQ(pictureBaseName(library + "Ann/ann1.jpg"), "ann1");
    writeBytes(library + "Ann/ann3.png", "three");

    // Another extension with the same name is allowed.
    LibraryOutcome r = renamePicture(library, library + "Ann/ann1.jpg", "ann3");
    EXPECT_TRUE(r.done);
    EXPECT_EQ(readBytes(library + "Ann/ann3.jpg"), "ann one");

    r = renamePicture(library, library + "Ann/ann3.jpg", "ann3");
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.message, "Такое изображение уже существует: ann3");

    r = renamePicture(library, library + "Ann/ann3.jpg", "../x");
    EXPECT_EQ(r.message, "Ошибка переименования файла: " + library + "Ann/ann3.jpg в " + library +
                             "Ann/../x.jpg");
    EXPECT_FALSE(exists(library + "x.jpg"));

    r = renamePicture(library, library + "unknown.jpg", "other");
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(exists(library + "unknown.jpg"));
    EXPECT_FALSE(exists(library + "other.jpg"));
}

// The target may be neither the source nor inside it. When the Bob folder is copied, its link is
// skipped, not copied.
TEST_F(LibraryCommands, MergingCopyRefusesItsOwnSubtree) {
    EXPECT_FALSE(copyFolderMerging(library, library + "Ann/inner"));
    EXPECT_FALSE(copyFolderMerging(library, library));
    EXPECT_FALSE(exists(library + "Ann/inner"));
    // Links inside the tree are not followed.
    writeBytes(root + "/secret/s.txt", "s");
    ASSERT_TRUE(QFile::link(root + "/secret", library + "Bob/link"));
    EXPECT_TRUE(copyFolderMerging(library + "Bob", root + "/copy"));
    EXPECT_TRUE(exists(root + "/copy/bob.gif"));
    EXPECT_FALSE(exists(root + "/copy/link"));
}

// ".", ".." and paths built from them would resolve to existing folders, yet each must give the
// error message, not "already exists". For "plain", which has no extension, no extension is
// appended to the target in the message.
TEST_F(LibraryCommands, DotNamesAreRefusedNotTakenForExistingOnes) {
    writeBytes(library + "Ann/plain", "no extension");
    const struct { const char *name; } names[] = {{"."}, {".."}, {"../actors"}, {"./Ann"}};
    for (const auto &n : names) {
        const QString name = QString::fromUtf8(n.name);
        SCOPED_TRACE(n.name);
        EXPECT_EQ(createCharacter(library, name).message, "Ошибка создания каталога: " + library + name);
        EXPECT_EQ(renameCharacter(library, "Bob", name).message,
                  "Ошибка переименования каталога: " + library + "Bob в " + library + name);
        EXPECT_EQ(renamePicture(library, library + "Ann/plain", name).message,
                  "Ошибка переименования файла: " + library + "Ann/plain в " + library + "Ann/" + name);
    }
    EXPECT_TRUE(exists(library + "Bob/bob.gif"));
    EXPECT_EQ(readBytes(library + "Ann/plain"), "no extension");
}
