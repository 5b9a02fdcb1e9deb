/*
 * Checks readSettings and writeSettings on Dalvenne.ini in a given folder. Without a file or a
 * DataBase key the database path falls back to Dalvenne.db in that folder. Writing creates the
 * file when absent, and otherwise rewrites only the GLOBAL and EDIT keys, keeping other sections
 * and comment lines.
 */
#include <gtest/gtest.h>

#include "passage_collection/engine/collection_settings.h"
#include "platform/ini_file.h"
#include "tests/support/file_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace dalvenne;
using test_support::readBytes;
using test_support::writeBytes;

TEST(CollectionSettings, WithoutAFileTheDefaultsStand) {
    QTemporaryDir dir;
    const CollectionSettings s = readSettings(dir.path());
    EXPECT_EQ(s.databasePath, dir.path() + "/Dalvenne.db");
    // With no file at all the option is true, yet a file that lacks the key gives false, as the
    // FileVariants cases show.
    EXPECT_TRUE(s.deleteMarkedText);
}

TEST(CollectionSettings, FileVariants) {
    struct Case { const char *ini; QString database; bool option; };
    // A value of 2 counts as true and a non-number as false; section and key names match
    // regardless of case, and a non-ASCII path is read back intact.
    const Case cases[] = {
        {"[GLOBAL]\r\nDataBase=/x/y.db\r\n", "/x/y.db", false},
        {"[EDIT]\r\nDeleteMarkedText=2\r\n", "", true},
        {"[EDIT]\r\nDeleteMarkedText=abc\r\n", "", false},
        {"[edit]\nDELETEMARKEDTEXT=1\n[global]\ndatabase=/Мои/база.db\n", "/Мои/база.db", true},
        {"", "", false},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        writeBytes(dir.filePath("Dalvenne.ini"), c.ini);
        const CollectionSettings s = readSettings(dir.path());
        // An empty expected database stands for the default path inside that folder.
        EXPECT_EQ(s.databasePath, c.database.isEmpty() ? dir.path() + "/Dalvenne.db" : c.database) << c.ini;
        EXPECT_EQ(s.deleteMarkedText, c.option) << c.ini;
    }
}

TEST(CollectionSettings, WritingCreatesTheFileAndKeepsOtherContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeSettings(dir.path(), {"/a/b.db", true}));
    // A fresh file gets CRLF breaks and one blank line between the two sections.
    EXPECT_EQ(readBytes(dir.filePath("Dalvenne.ini")),
              QByteArray("[GLOBAL]\r\nDataBase=/a/b.db\r\n\r\n[EDIT]\r\nDeleteMarkedText=1\r\n"));

    // A comment line and an unrelated section must survive the rewrite, which the checks below
    // confirm key by key.
    writeBytes(dir.filePath("Dalvenne.ini"), "; заметка\r\n[OTHER]\r\nk=v\r\n[EDIT]\r\nDeleteMarkedText=1\r\n");
    ASSERT_TRUE(writeSettings(dir.path(), {"/c.db", false}));
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(dir.filePath("Dalvenne.ini")));
    EXPECT_EQ(ini.readString("OTHER", "k"), "v");
    EXPECT_EQ(ini.readString("GLOBAL", "DataBase"), "/c.db");
    EXPECT_EQ(ini.readString("EDIT", "DeleteMarkedText"), "0");
    EXPECT_TRUE(ini.text().contains("; заметка"));
    EXPECT_EQ(readSettings(dir.path()).databasePath, "/c.db");
}
