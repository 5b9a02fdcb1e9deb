/*
 * Tests the table of Russian error texts and the lookups that map system error numbers, SQLite
 * result codes, SQLite messages and Qt file error strings onto it. hasLatinLetter serves as the
 * check that a text is Russian; only names copied from a SQLite message may bring Latin letters
 * into a result. The last test drives writeFileAtomically, readWholeFile and readRegularFile into
 * failures and checks that each reason they hand back is the table's text for the cause.
 */
#include "platform/atomic_file.h"
#include "platform/error_texts.h"
#include "platform/regular_file.h"
#include "tests/support/text_checks.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

using test_support::hasLatinLetter;

namespace {

using platform::OwnFailure;

TEST(ErrorTexts, EveryTextOfTheTableIsRussian) {
    const QList<platform::ErrorTextEntry> all = platform::allErrorTexts();
    ASSERT_FALSE(all.isEmpty());
    for (const platform::ErrorTextEntry &entry : all) {
        EXPECT_FALSE(entry.text.trimmed().isEmpty()) << entry.systemCode;
        EXPECT_FALSE(hasLatinLetter(entry.text)) << entry.text.toStdString();
        // An entry with a code of 0 has no system (or SQLite) number, so only nonzero codes are
        // checked against their lookup.
        if (entry.systemCode != 0) {
            EXPECT_EQ(platform::systemErrorText(entry.systemCode), entry.text);
        }
        if (entry.sqliteCode != 0) {
            EXPECT_EQ(platform::sqliteErrorText(entry.sqliteCode), entry.text);
        }
    }
    // Numbers the table does not hold still read as Russian.
    for (int code = 0; code < 200; ++code)
        EXPECT_FALSE(hasLatinLetter(platform::systemErrorText(code))) << code;
}

TEST(ErrorTexts, EverySqliteResultCodeReadsAsRussian) {
    const QList<platform::ErrorTextEntry> all = platform::allErrorTexts();
    const int primaries[] = {SQLITE_ERROR,    SQLITE_BUSY,   SQLITE_LOCKED,    SQLITE_CORRUPT, SQLITE_NOTADB,
                             SQLITE_CANTOPEN, SQLITE_FULL,   SQLITE_READONLY,  SQLITE_IOERR,   SQLITE_NOMEM,
                             SQLITE_INTERRUPT, SQLITE_CONSTRAINT, SQLITE_PERM, SQLITE_AUTH,    SQLITE_TOOBIG};
    for (int code : primaries) {
        // Each primary code needs an entry of its own in the table, not merely the fallback text.
        const bool listed = std::any_of(all.begin(), all.end(),
                                        [code](const platform::ErrorTextEntry &e) { return e.sqliteCode == code; });
        EXPECT_TRUE(listed) << code;
    }
    // Every code SQLite has, its extended ones included, and codes it may add.
    for (int code = 0; code < 0x10000; ++code) {
        const QString text = platform::sqliteErrorText(code);
        ASSERT_FALSE(text.trimmed().isEmpty()) << code;
        ASSERT_FALSE(hasLatinLetter(text)) << code << " " << text.toStdString();
    }
    // An extended code reads as its primary one.
    EXPECT_EQ(platform::sqliteErrorText(SQLITE_BUSY_SNAPSHOT), platform::sqliteErrorText(SQLITE_BUSY));
    EXPECT_EQ(platform::sqliteErrorText(SQLITE_IOERR_SHORT_READ), platform::sqliteErrorText(SQLITE_IOERR));
    // SQLITE_LOCKED is shown with the same text as SQLITE_BUSY rather than a text of its own.
    EXPECT_EQ(platform::sqliteErrorText(SQLITE_LOCKED), platform::sqliteErrorText(SQLITE_BUSY));
}

TEST(ErrorTexts, SqliteMessagesBecomeRussianReasons) {
    struct Case {
        int code;
        const char *message;
        QString expected;
    };
    // Only the name in a "no such table" or "no such column" message is carried over, kept exactly
    // as given, Cyrillic included. Every other message, the empty one too, falls back to its
    // code's text, and an extended code like SQLITE_CONSTRAINT_TRIGGER reads as its primary.
    const Case cases[] = {
        {SQLITE_ERROR, "no such table: scenes", QStringLiteral("нет такой таблицы: scenes")},
        {SQLITE_ERROR, "no such table: main.Сцены", QStringLiteral("нет такой таблицы: main.Сцены")},
        {SQLITE_ERROR, "no such column: x", QStringLiteral("нет такого столбца: x")},
        {SQLITE_ERROR, "near \"selec\": syntax error", platform::sqliteErrorText(SQLITE_ERROR)},
        {SQLITE_ERROR, "", platform::sqliteErrorText(SQLITE_ERROR)},
        {SQLITE_BUSY, "database is locked", platform::sqliteErrorText(SQLITE_BUSY)},
        {SQLITE_LOCKED, "database table is locked", platform::sqliteErrorText(SQLITE_BUSY)},
        {SQLITE_NOTADB, "file is not a database", platform::sqliteErrorText(SQLITE_NOTADB)},
        {SQLITE_CONSTRAINT_TRIGGER, "refused", platform::sqliteErrorText(SQLITE_CONSTRAINT)},
        // Only SQLITE_ERROR's messages name something; another code keeps its text.
        {SQLITE_CORRUPT, "no such table: x", platform::sqliteErrorText(SQLITE_CORRUPT)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::sqliteFailureText(c.code, QString::fromUtf8(c.message)), c.expected) << c.message;
    }
    // noSuchColumnText builds the same wording straight from a column name.
    EXPECT_EQ(platform::noSuchColumnText(QStringLiteral("data")), QStringLiteral("нет такого столбца: data"));
}

// A Qt file object that reports a reason the way Qt words the system's one.
class FailedFile : public QFile {
public:
    // setErrorString is protected in QIODevice, so a subclass is needed to set a reason from
    // outside.
    explicit FailedFile(const QString &reason) { setErrorString(reason); }
};

TEST(ErrorTexts, QtWordingOfASystemReasonBecomesTheTablesText) {
    for (int code : {EIO, ENOTDIR, EISDIR, EACCES, ENOENT, ENOSPC, EROFS, EFBIG, ENAMETOOLONG}) {
        // strerror gives the system's wording for the code, in the current locale. The second
        // check shows the wording is still recognised after a prefix that names a file.
        const QString system = QString::fromLocal8Bit(std::strerror(code));
        EXPECT_EQ(platform::fileErrorText(FailedFile(system)), platform::systemErrorText(code)) << code;
        EXPECT_EQ(platform::fileErrorText(FailedFile(QStringLiteral("Cannot open /x/y: ") + system)),
                  platform::systemErrorText(code))
            << code;
    }
    // A reason Qt words itself falls back to a Russian one.
    const QString own = platform::fileErrorText(FailedFile(QStringLiteral("Writing canceled by application")));
    // A reason that Qt words itself matches no system text, yet it must still come out non-empty
    // and Russian.
    EXPECT_FALSE(own.isEmpty());
    EXPECT_FALSE(hasLatinLetter(own)) << own.toStdString();
}

// The reasons the file helpers hand to their callers, which show them.
TEST(ErrorTexts, FileHelpersGiveTheirReasonsFromTheTable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    // plain holds five bytes, so the 4-byte limit in the last case makes it too large.
    ASSERT_TRUE(platform::writeFileAtomically(plain, "12345"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // This FIFO is a file that is not regular, and readWholeFile must refuse it with
    // NotRegularFile.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    struct Case {
        const char *what;
        // Each case returns true only when the operation failed as intended; in that case it has
        // filled why.
        std::function<bool(QString *)> fails;
        QString expected;
    };
    const Case cases[] = {
        {"save below a file",
         [&](QString *why) { return !platform::writeFileAtomically(plain + QStringLiteral("/child.txt"), "x", why); },
         platform::systemErrorText(ENOTDIR)},
        {"save into a missing folder",
         [&](QString *why) {
             // The folder is missing, so the answer is ENOENT. In the case above, plain is a file,
             // so a path below it gives ENOTDIR.
             return !platform::writeFileAtomically(dir.filePath(QStringLiteral("нет/child.txt")), "x", why);
         },
         platform::systemErrorText(ENOENT)},
        {"read a missing file",
         [&](QString *why) {
             QByteArray data;
             return !platform::readWholeFile(dir.filePath(QStringLiteral("нет.txt")), &data, why);
         },
         platform::systemErrorText(ENOENT)},
        {"read below a file",
         [&](QString *why) {
             QByteArray data;
             return !platform::readWholeFile(plain + QStringLiteral("/child.txt"), &data, why);
         },
         platform::systemErrorText(ENOTDIR)},
        {"read without a name",
         [&](QString *why) {
             QByteArray data;
             // An empty name gets a reason of its own rather than a system one.
             return !platform::readWholeFile(QString(), &data, why);
         },
         platform::ownFailureText(OwnFailure::NoFileName)},
        {"read a folder",
         [&](QString *why) {
             QByteArray data;
             // The folder exists, so the reason is NotRegularFile rather than a system error.
             return !platform::readWholeFile(dir.path(), &data, why);
         },
         platform::ownFailureText(OwnFailure::NotRegularFile)},
        {"read a FIFO",
         [&](QString *why) {
             QByteArray data;
             return !platform::readWholeFile(pipe, &data, why);
         },
         platform::ownFailureText(OwnFailure::NotRegularFile)},
        {"read a file over the limit",
         [&](QString *why) {
             QByteArray data;
             // readRegularFile also reports its cause as a ReadFailure value, and TooLarge is
             // expected here because 5 bytes exceed the limit of 4.
             return platform::readRegularFile(plain, &data, 4, {}, why) == platform::ReadFailure::TooLarge;
         },
         platform::ownFailureText(OwnFailure::FileTooLarge)},
    };
    for (const Case &c : cases) {
        QString why;
        // ASSERT ends the loop if a case did not fail, since its why would then mean nothing.
        ASSERT_TRUE(c.fails(&why)) << c.what;
        EXPECT_EQ(why, c.expected) << c.what << ": " << why.toStdString();
        // No reason may contain a Latin letter, so none of them can be an English system message
        // passed through unchanged.
        EXPECT_FALSE(hasLatinLetter(why)) << c.what << ": " << why.toStdString();
    }
}

}  // namespace
