// The page-font chooser behind "Настройки" → "HTML вид" → "Шрифт".

#include "illustration/ui/settings_dialog.h"

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using brindleton::PageFont;
using brindleton::SettingsDialog;

namespace {

// Runs the chooser over current, doing step with the shown dialog and its
// embedded font chooser once it is up. A dialog still open after the step is
// cancelled, so a failing step never hangs the test.
std::optional<PageFont> runChooser(const PageFont &current,
                                   const std::function<void(QDialog *, QFontDialog *)> &step) {
    // The check runs from a zero-delay timer, so it starts only once the modal loop of
    // choosePageFont on the last line is running and the dialog is the active modal widget. A
    // failing ASSERT returns from this lambda only, not from the test.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *fonts = dialog->findChild<QFontDialog *>();
        ASSERT_NE(fonts, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        step(dialog, fonts);
        // The step may already have closed the dialog with Ok. Reject only runs on a dialog that
        // is still shown, so an accepted result is never turned into a cancel.
        if (dialog->isVisible()) dialog->reject();
    });
    return SettingsDialog::choosePageFont(nullptr, current);
}

// Takes the box that is a direct child of the dialog. findChildren also finds boxes nested inside
// the embedded font chooser, and the parent check keeps the chooser's own Ok from being returned.
// Returns null when the dialog has no such box.
QPushButton *button(QDialog *dialog, QDialogButtonBox::StandardButton which) {
    for (auto *box : dialog->findChildren<QDialogButtonBox *>())
        if (box->parent() == dialog) return box->button(which);
    return nullptr;
}

}  // namespace

TEST(PageFontDialog, EnterInTheFamilyFieldKeepsTheChooser) {
    test_support::testApp();
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    // Any installed family will do. Only its first three letters are typed, so the family list has
    // to match on a prefix.
    const QString family = families.last();
    bool chooserShownOrAccepted = false;
    const std::optional<PageFont> chosen =
        runChooser({QStringLiteral("Tahoma"), 10, Qt::black}, [&](QDialog *dialog, QFontDialog *fonts) {
            QLineEdit *familyEdit = fonts->findChildren<QLineEdit *>().value(0);
            ASSERT_NE(familyEdit, nullptr);
            // The family field hands the keyboard to the family list.
            familyEdit->setFocus();
            // Focus may have moved away from the line edit once it was set, so the keys go to
            // whichever widget holds the focus now.
            QWidget *typedInto = QApplication::focusWidget();
            ASSERT_NE(typedInto, nullptr);
            QTest::keyClicks(typedInto, family.left(3));
            QTest::keyClick(typedInto, Qt::Key_Return);
            // Return must either leave the embedded chooser shown or accept the whole dialog.
            // Either outcome passes, but the chooser must not simply vanish while the dialog stays
            // open.
            chooserShownOrAccepted = fonts->isVisible() || dialog->result() == QDialog::Accepted;
        });
    EXPECT_TRUE(chooserShownOrAccepted);
    EXPECT_TRUE(chosen.has_value());
}

TEST(PageFontDialog, OkWithoutAChoiceKeepsTheStoredFont) {
    test_support::testApp();
    // The colour 1,2,3 cannot equal a default colour by chance, so matching it proves the stored
    // colour was carried through.
    const PageFont stored{QStringLiteral("Tahoma"), 10, QColor(1, 2, 3)};
    const std::optional<PageFont> chosen = runChooser(stored, [](QDialog *dialog, QFontDialog *) {
        QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->family, stored.family);
    EXPECT_EQ(chosen->points, stored.points);
    EXPECT_EQ(chosen->color, stored.color);
}

TEST(PageFontDialog, AnotherFamilyPickedIsTaken) {
    test_support::testApp();
    QString picked;
    const std::optional<PageFont> chosen =
        runChooser({QStringLiteral("Tahoma"), 10, Qt::black}, [&](QDialog *dialog, QFontDialog *fonts) {
            const QString shown = fonts->currentFont().family();
            for (const QString &family : QFontDatabase::families())
                if (family != shown && QFont(family).family() == family) picked = family;
            // The test needs at least two usable families.
            ASSERT_FALSE(picked.isEmpty()) << "one font family only";
            QFont f(picked);
            f.setPointSize(12);
            // Setting the font on the embedded chooser stands in for the user picking it. The size
            // 12 differs from the stored 10, so the points check proves the size came from the
            // chooser.
            fonts->setCurrentFont(f);
            button(dialog, QDialogButtonBox::Ok)->click();
        });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->family, picked);
    EXPECT_EQ(chosen->points, 12);
}
