/*
 * Tests the functions that create, rename and delete theme folders and group files inside a
 * library folder. Each call takes the parent folder and a bare name; create and rename return
 * EditResult Done, AlreadyExists or Failed, delete returns whether something was removed. The
 * fixture builds a library before each test with the theme Лес, holding two groups and the folder
 * архив, and the empty theme Море, and the tests then check what is on disk.
 */
#include "plot_events/engine/library_edits.h"

#include "tests/support/file_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orbelline;
using namespace Qt::Literals::StringLiterals;
using test_support::readBytes;
using test_support::writeBytes;

namespace {

class LibraryEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        lib = dir.path() + u"/Темы"_s;
        writeBytes(lib + u"/Лес/Встречи"_s, "a\r\n");
        writeBytes(lib + u"/Лес/Погода"_s, "b\r\n");
        QDir().mkpath(lib + u"/Лес/архив"_s);
        QDir().mkpath(lib + u"/Море"_s);
    }
    // Both return false for a missing path, so each also proves that nothing of the other kind is
    // there.
    bool isDir(const QString &path) const { return QFileInfo(path).isDir(); }
    bool isFile(const QString &path) const { return QFileInfo(path).isFile(); }

    QTemporaryDir dir;
    QString lib;
};

// Separators, dot names, an embedded NUL, an absolute path and an empty name: every create, rename
// and delete must refuse each one.
const QString kHostileNames[] = {u"/"_s, u"."_s, u".."_s, u"../вне"_s, u"a/b"_s, u"a/"_s,
                                 u"x"_s + QChar(u'\0') + u"y"_s, u"/tmp/абс"_s, QString()};

// After every refusal nothing may exist outside the library or under a, and the group, the theme
// and the library folder must all remain.
TEST_F(LibraryEditsTest, HostileNamesAreRefusedAndTouchNothing) {
    for (const QString &name : kHostileNames) {
        const std::string label = name.toStdString();
        EXPECT_EQ(createTheme(lib, name), EditResult::Failed) << label;
        EXPECT_EQ(renameTheme(lib, u"Лес"_s, name), EditResult::Failed) << label;
        EXPECT_EQ(createGroup(lib + u"/Лес"_s, name), EditResult::Failed) << label;
        EXPECT_EQ(renameGroup(lib + u"/Лес"_s, u"Встречи"_s, name), EditResult::Failed) << label;
        EXPECT_FALSE(deleteTheme(lib, name)) << label;
        EXPECT_FALSE(deleteGroup(lib + u"/Лес"_s, name)) << label;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/вне"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/a"_s));
    EXPECT_TRUE(isFile(lib + u"/Лес/Встречи"_s));
    EXPECT_TRUE(isDir(lib + u"/Лес"_s));
    EXPECT_TRUE(isDir(lib));
}

// A name that is already taken gives AlreadyExists, but a file of that name gives Failed; blanks
// are not trimmed; a missing library folder is not created.
TEST_F(LibraryEditsTest, CreateTheme) {
    EXPECT_EQ(createTheme(lib, u"Город"_s), EditResult::Done);
    EXPECT_TRUE(isDir(lib + u"/Город"_s));
    EXPECT_EQ(createTheme(lib, u"Город"_s), EditResult::AlreadyExists);
    EXPECT_EQ(createTheme(lib, u" пробел "_s), EditResult::Done);   // kept as typed
    EXPECT_TRUE(isDir(lib + u"/ пробел "_s));
    writeBytes(lib + u"/файл"_s, "");
    EXPECT_EQ(createTheme(lib, u"файл"_s), EditResult::Failed);         // a file is not a theme
    EXPECT_EQ(createTheme(dir.path() + u"/нет"_s, u"Город"_s), EditResult::Failed);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + u"/нет"_s));
}

// A taken target gives AlreadyExists; an empty old name fails without renaming the library folder
// itself; the groups move with the theme; a missing theme fails.
TEST_F(LibraryEditsTest, RenameTheme) {
    EXPECT_EQ(renameTheme(lib, u"Лес"_s, u"Море"_s), EditResult::AlreadyExists);
    EXPECT_EQ(renameTheme(lib, QString(), u"Новая"_s), EditResult::Failed);   // no theme selected
    EXPECT_TRUE(isDir(lib));
    EXPECT_FALSE(isDir(lib + u"/Новая"_s));
    EXPECT_EQ(renameTheme(lib, u"Лес"_s, u"Чаща"_s), EditResult::Done);
    EXPECT_TRUE(isFile(lib + u"/Чаща/Встречи"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Лес"_s));
    EXPECT_EQ(renameTheme(lib, u"Нет"_s, u"Есть"_s), EditResult::Failed);
}

// The theme goes with its groups and sub-folder; deleting it again, or deleting with an empty
// name, returns false and leaves the library.
TEST_F(LibraryEditsTest, DeleteThemeRemovesTheWholeTreeForGood) {
    EXPECT_TRUE(deleteTheme(lib, u"Лес"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Лес"_s));
    EXPECT_TRUE(isDir(lib + u"/Море"_s));
    EXPECT_FALSE(deleteTheme(lib, u"Лес"_s));
    EXPECT_FALSE(deleteTheme(lib, QString()));
    EXPECT_TRUE(isDir(lib));
}

// Deleting a linked theme removes only the link, and deleting a real theme that holds a link does
// not follow it into the target.
TEST_F(LibraryEditsTest, DeletingASymlinkedThemeRemovesOnlyTheLink) {
    QTemporaryDir outside;
    writeBytes(outside.path() + u"/события"_s, "a\r\n");
    QDir().mkpath(outside.path() + u"/внутри"_s);
    ASSERT_TRUE(QFile::link(outside.path(), lib + u"/Ссылка"_s));
    // A link inside a real theme is removed, its target kept.
    ASSERT_TRUE(QFile::link(outside.path(), lib + u"/Море/ссылка"_s));

    EXPECT_TRUE(deleteTheme(lib, u"Ссылка"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Ссылка"_s));
    EXPECT_TRUE(deleteTheme(lib, u"Море"_s));
    EXPECT_FALSE(QFileInfo::exists(lib + u"/Море"_s));
    EXPECT_EQ(readBytes(outside.path() + u"/события"_s), QByteArray("a\r\n"));
    EXPECT_TRUE(isDir(outside.path() + u"/внутри"_s));
}

// A new group is an empty file; an existing group gives AlreadyExists and keeps its bytes; a
// folder of that name or a missing theme gives Failed.
TEST_F(LibraryEditsTest, CreateGroupMakesAnEmptyFile) {
    const QString theme = lib + u"/Лес"_s;
    EXPECT_EQ(createGroup(theme, u"Финал"_s), EditResult::Done);
    EXPECT_TRUE(isFile(theme + u"/Финал"_s));
    EXPECT_EQ(QFileInfo(theme + u"/Финал"_s).size(), 0);
    EXPECT_EQ(createGroup(theme, u"Встречи"_s), EditResult::AlreadyExists);
    EXPECT_EQ(readBytes(theme + u"/Встречи"_s), QByteArray("a\r\n"));
    EXPECT_EQ(createGroup(theme, u"архив"_s), EditResult::Failed);   // a folder of that name
    EXPECT_EQ(createGroup(lib + u"/Нет"_s, u"Финал"_s), EditResult::Failed);
    // With no theme the file goes straight into the library folder.
    EXPECT_EQ(createGroup(lib + u"/"_s, u"общая"_s), EditResult::Done);
    EXPECT_TRUE(isFile(lib + u"/общая"_s));
}

// Folders are neither a source nor a target for a group rename; the new name may add an extension,
// and the file's bytes move unchanged.
TEST_F(LibraryEditsTest, RenameGroup) {
    const QString theme = lib + u"/Лес"_s;
    EXPECT_EQ(renameGroup(theme, u"Встречи"_s, u"Погода"_s), EditResult::AlreadyExists);
    EXPECT_EQ(renameGroup(theme, QString(), u"Новая"_s), EditResult::Failed);   // no group selected
    EXPECT_EQ(renameGroup(theme, u"архив"_s, u"Новая"_s), EditResult::Failed);  // folders are not groups
    EXPECT_TRUE(isDir(theme + u"/архив"_s));
    EXPECT_EQ(renameGroup(theme, u"Встречи"_s, u"архив"_s), EditResult::Failed);
    EXPECT_EQ(renameGroup(theme, u"Встречи"_s, u"Встречи.txt"_s), EditResult::Done);
    EXPECT_EQ(readBytes(theme + u"/Встречи.txt"_s), QByteArray("a\r\n"));
    EXPECT_FALSE(QFileInfo::exists(theme + u"/Встречи"_s));
}

// A second delete returns false, a folder is refused and kept, and a linked group loses only the
// link while its target stays.
TEST_F(LibraryEditsTest, DeleteGroup) {
    const QString theme = lib + u"/Лес"_s;
    EXPECT_TRUE(deleteGroup(theme, u"Встречи"_s));
    EXPECT_FALSE(QFileInfo::exists(theme + u"/Встречи"_s));
    EXPECT_FALSE(deleteGroup(theme, u"Встречи"_s));
    EXPECT_FALSE(deleteGroup(theme, u"архив"_s));
    EXPECT_TRUE(isDir(theme + u"/архив"_s));
    QTemporaryDir outside;
    writeBytes(outside.path() + u"/цель"_s, "x");
    ASSERT_TRUE(QFile::link(outside.path() + u"/цель"_s, theme + u"/ссылка"_s));
    EXPECT_TRUE(deleteGroup(theme, u"ссылка"_s));
    EXPECT_EQ(readBytes(outside.path() + u"/цель"_s), QByteArray("x"));
}

}  // namespace
