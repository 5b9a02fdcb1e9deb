#include "platform/ui/app_setup.h"

#include "tests/support/qt_app.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

using test_support::testApp;

// Qt's own dialogs (file and font dialogs, standard buttons, system error
// texts) speak Russian only when Qt's translation is installed and loaded.
TEST(RussianDialogs, QtTranslationIsInstalledAndLoaded) {
    ASSERT_TRUE(platform::installQtRussianTranslation(testApp()))
        << "Qt's Russian translation (qtbase_ru.qm) is missing";

    struct Case {
        const char *context;
        const char *english;
        const char *russian;
    };
    const Case cases[] = {
        {"QPlatformTheme", "Cancel", "Отмена"},
        {"QPlatformTheme", "Open", "Открыть"},
        {"QFileDialog", "Look in:", nullptr},
        {"QFileDialog", "File &name:", nullptr},
        {"QFileDialog", "Files of type:", nullptr},
        {"QFontDialog", "Select Font", nullptr},
        {"QIODevice", "No such file or directory", nullptr},
    };
    for (const Case &c : cases) {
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

    QFile missing(QStringLiteral("/nonexistent-folder/нет.txt"));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_FALSE(missing.errorString().contains(QStringLiteral("No such file"))) << missing.errorString().toStdString();
}
