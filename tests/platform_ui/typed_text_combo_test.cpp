/*
 * Tests makeTypedTextCombo, which makes an editable combo box keep exactly the text the user
 * typed. typeAndLeave types into the box and then moves focus to a second field, which is when
 * Qt's inline completion would otherwise take hold. The second test shows a plain editable box
 * turning "50" into "500", and the third checks that Return neither changes the text nor adds it
 * to the list.
 */
#include "platform/ui/combo_boxes.h"

#include "tests/support/qt_app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using test_support::testApp;

namespace {

// Types into the box, then moves the focus away, as a user leaving the field.
QString typeAndLeave(QComboBox *box, QLineEdit *other, const QString &typed) {
    // Focus goes to the box before typing so the keys reach an active editor. processEvents then
    // delivers the focus change before the text is read.
    box->setFocus();
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), typed);
    other->setFocus();
    QCoreApplication::processEvents();
    return box->currentText();
}

}  // namespace

TEST(TypedTextCombo, TextStaysAsTyped) {
    testApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    platform::makeTypedTextCombo(box);
    // The items are 100 to 1000 in steps of 100, then 2000 to 5000, so typed texts such as "1",
    // "2" and "50" are prefixes of items.
    for (int n = 100; n <= 1000; n += 100) box->addItem(QString::number(n));
    for (int n = 2000; n <= 5000; n += 1000) box->addItem(QString::number(n));
    auto *other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // The window must be active for the focus moves to take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The typed texts cover item prefixes, an exact item "300", a non-number and the empty string;
    // each must survive unchanged.
    for (const char *typed : {"50", "40", "1", "2", "300", "abc", ""})
        EXPECT_EQ(typeAndLeave(box, other, QString::fromLatin1(typed)), QString::fromLatin1(typed)) << typed;
}

TEST(TypedTextCombo, PlainEditableBoxWouldCompleteTheNumber) {
    // The fault this guards against: Qt's default inline completion.
    testApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    box->setEditable(true);
    box->addItems({"100", "500", "1000"});
    auto *other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Among "100", "500" and "1000", typing "50" is completed to "500".
    EXPECT_EQ(typeAndLeave(box, other, "50"), "500");
}

TEST(TypedTextCombo, EnterKeepsTheTypedTextAndNeverAddsItToTheList) {
    testApp();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new QComboBox(&window);
    platform::makeTypedTextCombo(box);
    const QStringList items = {"100", "500", "1000", "5000"};
    box->addItems(items);
    auto *other = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // "40" is typed twice to show repeats are not added, "7" matches no item, and "500" is an
    // exact item. After each Return and after leaving, the list must still be the four items.
    for (const char *typed : {"40", "40", "7", "500"}) {
        box->setFocus();
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText(), QString::fromLatin1(typed)) << typed;
        QStringList listed;
        for (int i = 0; i < box->count(); ++i) listed.append(box->itemText(i));
        EXPECT_EQ(listed, items) << typed;
        // Leaving the field keeps it too.
        other->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->currentText(), QString::fromLatin1(typed)) << typed;
    }
}
