/*
 * Checks that Qt's own dialog texts, number and date formats, and the message for a program-ending
 * error all come out in Russian. installQtRussianTranslation loads Qt's translation into the test
 * application. prepareApplication makes the default locale Russian whatever the system's is. The
 * file dialog is driven from a zero-delay timer that reads its model while it is open and then
 * rejects it. runShowingErrors turns an escaping exception into exit code 1 and a single message,
 * which FakeDesktop records.
 */
#include "platform/ui/app_setup.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/file_dialogs.h"

#include "tests/support/qt_app.h"
#include "tests/support/text_checks.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

using test_support::hasLatinLetter;

using test_support::testApp;

// Qt's own dialogs (file and font dialogs, standard buttons, system error
// texts) and the web page's menu speak Russian only when Qt's translations
// are installed and loaded.
TEST(RussianDialogs, QtTranslationIsInstalledAndLoaded) {
    ASSERT_TRUE(platform::installQtRussianTranslation(testApp()))
        << "Qt's Russian translation (qtbase_ru.qm) is missing";

    struct Case {
        const char *context;
        const char *english;
        const char *russian;
    };
    // Entries with a null Russian text are only required to differ from the English source.
    // Entries with one must match it exactly.
    const Case cases[] = {
        {"QPlatformTheme", "Cancel", "Отмена"},
        {"QPlatformTheme", "Open", "Открыть"},
        {"QFileDialog", "Look in:", nullptr},
        {"QFileDialog", "File &name:", nullptr},
        {"QFileDialog", "Files of type:", nullptr},
        {"QFontDialog", "Select Font", nullptr},
        {"QIODevice", "No such file or directory", nullptr},
        // The context menu of the embedded page view.
        {"RenderViewContextMenuQt", "Back", "Назад"},
        {"RenderViewContextMenuQt", "Reload", "Перезагрузить"},
        {"RenderViewContextMenuQt", "Select all", "Выделить всё"},
        {"RenderViewContextMenuQt", "Copy link address", "Скопировать адрес ссылки"},
    };
    for (const Case &c : cases) {
        // QCoreApplication::translate returns the source text unchanged when no translation is
        // found, so equality with the English would mean nothing was loaded.
        const QString shown = QCoreApplication::translate(c.context, c.english);
        if (c.russian)
            EXPECT_EQ(shown, QString::fromUtf8(c.russian)) << c.english;
        EXPECT_NE(shown, QString::fromLatin1(c.english)) << c.english;
    }
}

TEST(RussianDialogs, StandardButtonsAndErrorsShowInRussian) {
    ASSERT_TRUE(platform::installQtRussianTranslation(testApp()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));

    // The folder does not exist, so the open fails and errorString comes from Qt's own
    // translatable text.
    QFile missing(QStringLiteral("/nonexistent-folder/нет.txt"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_FALSE(missing.errorString().contains(QStringLiteral("No such file"))) << missing.errorString().toStdString();
}

// The programs speak Russian whatever the system's locale: a fresh machine
// has the C locale, which would show "95.9 KiB" and "15 Dec 2026".
TEST(RussianDialogs, NumbersSizesAndDatesAreRussianWhateverTheSystemLocale) {
    platform::prepareApplication(testApp(), QString(), QString());
    const QLocale shown;
    EXPECT_EQ(shown.language(), QLocale::Russian);
    // Russian groups thousands with a no-break space (U+00A0) and uses a comma for decimals, so
    // 1234.5 becomes "1 234,5".
    EXPECT_EQ(shown.toString(1234.5, 'f', 1), QStringLiteral("1\u00a0234,5"));
    // Only the start "15 дек" is compared, so the rest of the abbreviated month is not pinned
    // down.
    EXPECT_TRUE(shown.toString(QDate(2026, 12, 15), QStringLiteral("d MMM yyyy")).startsWith(QStringLiteral("15 дек")));
}

TEST(RussianDialogs, FileDialogListsSizesAndDatesInRussian) {
    platform::prepareApplication(testApp(), QString(), QString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both files get the same modification time, so every date cell has the same expected start.
    const QDateTime when(QDate(2026, 12, 15), QTime(3, 1, 8));
    struct Fixture {
        const char *name;
        qint64 size;
    };
    // 98202 / 1024 ≈ 95.9, so the first file must show "95,9 КиБ"; the empty file must show "0
    // байт".
    const Fixture files[] = {{"книга.txt", 98202}, {"пустой.txt", 0}};
    for (const Fixture &f : files) {
        QFile file(dir.filePath(QString::fromUtf8(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(f.size));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QStringList sizes, dates;
    // The timer runs inside the dialog's event loop. It waits up to 10 s for both rows, then reads
    // column 1 (size) and column 3 (date) of each row before rejecting.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *model = view->model();
        QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }, 10000);
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            sizes.append(model->index(row, 1, view->rootIndex()).data().toString());
            dates.append(model->index(row, 3, view->rootIndex()).data().toString());
        }
        dialog->reject();
    });
    platform::FileDialogRequest request;
    request.directory = dir.path();
    EXPECT_FALSE(platform::runFileDialog(nullptr, request).accepted);

    // The lists are checked after the dialog closes. An ASSERT inside the timer only leaves the
    // lambda, so empty lists show up here.
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_TRUE(sizes.contains(QStringLiteral("95,9 КиБ"))) << sizes.join(u'|').toStdString();
    EXPECT_TRUE(sizes.contains(QStringLiteral("0 байт"))) << sizes.join(u'|').toStdString();
    for (const QString &size : sizes) EXPECT_FALSE(hasLatinLetter(size)) << size.toStdString();
    for (const QString &date : dates) {
        EXPECT_TRUE(date.startsWith(QStringLiteral("15 дек")) && date.contains(QStringLiteral("2026")))
            << date.toStdString();
        EXPECT_FALSE(hasLatinLetter(date)) << date.toStdString();
    }
}

// An exception that ends a program is told in Russian, never as the
// standard library's "std::bad_alloc".
TEST(RussianDialogs, ErrorThatEndsAProgramIsToldInRussian) {
    // Each case throws from inside runShowingErrors: one with no text of its own and one whose
    // what() is English library text. Either way the result must be exit code 1 and exactly one
    // message that is not blank and has no Latin letter.
    testApp();
    struct Case {
        const char *what;
        std::function<int()> run;
    };
    const Case cases[] = {
        {"out of memory", [] () -> int { throw std::bad_alloc(); }},
        {"library text", [] () -> int { throw std::length_error("basic_string::_M_create"); }},
    };
    for (const Case &c : cases) {
        // A fresh FakeDesktop per case starts the message count at zero.
        platform::FakeDesktop desktop;
        EXPECT_EQ(platform::runShowingErrors(c.run), 1) << c.what;
        ASSERT_EQ(desktop.messages.size(), 1) << c.what;
        const QString shown = desktop.messages.constFirst().text;
        EXPECT_FALSE(shown.trimmed().isEmpty()) << c.what;
        EXPECT_FALSE(hasLatinLetter(shown)) << c.what << ": " << shown.toStdString();
    }
}
