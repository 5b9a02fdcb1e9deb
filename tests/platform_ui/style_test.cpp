/*
 * Tests the six named looks and application setup. Each name maps to a palette and a style sheet.
 * applyNamedStyle installs both on the application over the Fusion style and refuses unknown
 * names. prepareApplication sets the title and the look in one call.
 */
#include "platform/ui/style.h"

#include "platform/ui/app_setup.h"
#include "platform/ui/message_boxes.h"
#include "tests/support/qt_app.h"

#include <QStyle>

#include <gtest/gtest.h>

using test_support::testApp;

// The highlight set must reach six members, so no two looks share a highlight colour. Dark looks
// must have a window darker than their text, and light looks the reverse.
TEST(NamedStyles, SixLooksEachWithItsOwnColours) {
    testApp();
    const QStringList names = platform::namedStyles();
    EXPECT_EQ(names, QStringList({"Aqua Light Slate", "Turquoise Gray", "Lavender Classico", "Slate Classico",
                                  "Cyan Dusk", "Amethyst Kamri"}));
    QSet<QRgb> highlights;
    for (const QString &name : names) {
        EXPECT_TRUE(platform::isNamedStyle(name));
        const QPalette p = platform::namedStylePalette(name);
        highlights.insert(p.color(QPalette::Highlight).rgb());
        const int window = p.color(QPalette::Window).lightness();
        const int text = p.color(QPalette::WindowText).lightness();
        // Dark looks: light text on a dark window; light looks the other way.
        if (platform::isDarkNamedStyle(name))
            EXPECT_LT(window, text) << name.toStdString();
        else
            EXPECT_GT(window, text) << name.toStdString();
        EXPECT_FALSE(platform::namedStyleSheet(name).isEmpty());
    }
    EXPECT_EQ(highlights.size(), 6);
    EXPECT_TRUE(platform::isDarkNamedStyle("Cyan Dusk"));
    EXPECT_TRUE(platform::isDarkNamedStyle("Turquoise Gray"));
    EXPECT_FALSE(platform::isDarkNamedStyle("Aqua Light Slate"));
}

TEST(NamedStyles, ApplyUsesFusionAndThePalette) {
    QApplication &app = testApp();
    // An unknown name is refused; a known look is then applied, and its palette and style sheet
    // must be in effect.
    EXPECT_FALSE(platform::applyNamedStyle(app, "No Such Look"));
    ASSERT_TRUE(platform::applyNamedStyle(app, "Aqua Light Slate"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              platform::namedStylePalette("Aqua Light Slate").color(QPalette::Window));
    EXPECT_EQ(app.styleSheet(), platform::namedStyleSheet("Aqua Light Slate"));
    // The style sheet wraps the application's style; without it, Fusion shows.
    app.setStyleSheet(QString());
    EXPECT_EQ(app.style()->name().toLower(), QString("fusion"));
}

// The translation check runs only when the translation installs, so the test also passes where
// qtbase_ru.qm is absent.
TEST(AppSetup, TitleLookAndRussianTexts) {
    QApplication &app = testApp();
    platform::prepareApplication(app, "Quenmoor", "Slate Classico");
    EXPECT_EQ(platform::applicationTitle(), QString("Quenmoor"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              platform::namedStylePalette("Slate Classico").color(QPalette::Highlight));
    if (platform::installQtRussianTranslation(app)) {
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
    }
}
