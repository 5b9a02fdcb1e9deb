/*
 * Runs askYesNoDefaultNo against a real QMessageBox: the dialog's title is the caption, "Нет" is
 * the default button, and clicking "Да", "Нет" or the default gives the answer. With a FakeDesktop
 * installed, the same call takes queued answers instead and records each box as a question.
 */
#include "platform/ui/fake_desktop.h"
#include "platform/ui/message_boxes.h"

#include "tests/support/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(QuestionDefaultNo, RealBoxDefaultsToNo) {
    test_support::testApp();
    struct Case { const char *press; bool expected; };   // "" presses Enter on the default
    const Case cases[] = {{"Да", true}, {"Нет", false}, {"", false}};
    for (const Case &c : cases) {
        QString defaultText;
        QString title;
        // A zero timer fires once the modal box's own event loop is running, so the box is then
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            // An empty press clicks the default button, "Нет", so the expected answer is false.
            if (QString(c.press).isEmpty()) {
                box->defaultButton()->click();
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString(c.press)) b->click();
        });
        EXPECT_EQ(platform::askYesNoDefaultNo(nullptr, "Очистить?", "Нельзя отменить", platform::MessageIcon::Warning),
                  c.expected) << c.press;
        EXPECT_EQ(defaultText, QString("Нет"));
        EXPECT_EQ(title, QString("Очистить?"));
    }
}

TEST(QuestionDefaultNo, ReplacedBoxesAnswerIt) {
    test_support::testApp();
    platform::FakeDesktop desktop;
    desktop.answers.append(true);
    EXPECT_TRUE(platform::askYesNoDefaultNo(nullptr, "Очистить?", "Нельзя отменить", platform::MessageIcon::Warning));
    // With the one queued answer used up, this call returns false. Its empty caption is replaced
    // by applicationTitle(), as the last check shows.
    EXPECT_FALSE(platform::askYesNoDefaultNo(nullptr, "", "ещё раз"));
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_EQ(desktop.messages[0].caption, QString("Очистить?"));
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(desktop.messages[1].caption, platform::applicationTitle());
}
