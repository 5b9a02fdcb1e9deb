/*
 * Tests the desktop wrappers. While a FakeDesktop is alive, messages, questions, beeps, file and
 * folder dialogs, the clipboard, URL opening and program starts are recorded in its public members
 * and answered from its queues. Once a queue runs dry the answer is no, cancel or an empty folder.
 * Leaving the fake's scope restores the real services. The other tests drive real Qt message boxes
 * from a zero-delay timer that fires inside their modal loop, and they use the real clipboard.
 */
#include "platform/ui/fake_desktop.h"

#include "tests/support/qt_app.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using test_support::testApp;

TEST(FakeDesktop, RecordsAndAnswersThenRestores) {
    testApp();
    platform::MessageBoxes *real = &platform::messageBoxes();
    platform::Clipboard *realBoard = &platform::clipboard();
    {
        platform::FakeDesktop desktop;
        EXPECT_NE(&platform::messageBoxes(), real);

        platform::setApplicationTitle("Marlowick");
        platform::showMessage("Нет файлов!");
        platform::showWarning("w");
        platform::showMessageBox(nullptr, "Удаление персонажа", "t", platform::MessageIcon::Error);
        desktop.answers = {true};
        EXPECT_TRUE(platform::askYesNo(nullptr, "Подтверждение", "Сохранить изменения"));
        EXPECT_FALSE(platform::askYesNo(nullptr, "", "again?"));  // default answer
        platform::beep();
        platform::beep(platform::BeepKind::Exclamation);

        // There are five entries, one per message or question; beeps go to their own list. The
        // second question passed an empty caption and was recorded with the application title, the
        // same caption showMessage got.
        ASSERT_EQ(desktop.messages.size(), 5);
        EXPECT_EQ(desktop.messages[0].caption, QString("Marlowick"));
        EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::None);
        EXPECT_EQ(desktop.messages[1].icon, platform::MessageIcon::Warning);
        EXPECT_EQ(desktop.messages[2].caption, QString("Удаление персонажа"));
        EXPECT_TRUE(desktop.messages[3].question);
        EXPECT_EQ(desktop.messages[4].caption, QString("Marlowick"));
        EXPECT_EQ(desktop.messageTexts().first(), QString("Нет файлов!"));
        EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>({platform::BeepKind::Default, platform::BeepKind::Exclamation}));

        // accept queues one answer holding a file name and an encoding index. The second run finds
        // the queue empty and counts as cancelled, yet both requests are recorded.
        desktop.fileAnswers.append(platform::FakeDesktop::accept("/tmp/a.find", 4));
        platform::FileDialogRequest req;
        req.kind = platform::FileDialogKind::Save;
        req.filter = "Условия поиска (*.find)|*.find";
        const platform::FileDialogResult first = platform::runFileDialog(nullptr, req);
        EXPECT_TRUE(first.accepted);
        EXPECT_EQ(first.fileName(), QString("/tmp/a.find"));
        EXPECT_EQ(first.encodingIndex, 4);
        EXPECT_FALSE(platform::runFileDialog(nullptr, req).accepted);  // nothing queued: cancelled
        ASSERT_EQ(desktop.fileRequests.size(), 2);
        EXPECT_EQ(desktop.fileRequests[0].filter, req.filter);

        desktop.folderAnswers = {"/data"};
        EXPECT_EQ(platform::chooseFolder(nullptr), QString("/data"));
        EXPECT_EQ(platform::chooseFolder(nullptr), QString());
        EXPECT_EQ(desktop.folderRequests, 2);

        platform::clipboard().setText("путь");
        EXPECT_EQ(desktop.clipboardText, QString("путь"));
        EXPECT_EQ(platform::clipboard().text(), QString("путь"));

        // Both opening calls record a URL, the local path as a file URL. After shellResult is set
        // to false, openLocalPath reports failure.
        EXPECT_TRUE(platform::openWebAddress("https://example.org/product.php?id=67"));
        desktop.shellResult = false;
        EXPECT_FALSE(platform::openLocalPath("/x/Marlowick.chm"));
        ASSERT_EQ(desktop.openedUrls.size(), 2);
        EXPECT_EQ(desktop.openedUrls[1], QUrl::fromLocalFile("/x/Marlowick.chm"));

        EXPECT_TRUE(platform::startProgram("/suite/Tovarle"));
        EXPECT_EQ(desktop.startedPrograms, QStringList({"/suite/Tovarle"}));
    }
    // Destroying the fake puts back the same service objects that were in place before it.
    EXPECT_EQ(&platform::messageBoxes(), real);
    EXPECT_EQ(&platform::clipboard(), realBoard);
}

TEST(MessageBoxes, RealQuestionAnswersByItsButtons) {
    testApp();
    struct Case {
        const char *press;  // button text, or "" for Escape
        bool expected;
    };
    const Case cases[] = {{"Да", true}, {"Нет", false}, {"", false}};
    for (const Case &c : cases) {
        QString seenTitle;
        // The timer fires after the question's modal loop has started. It finds the box as the
        // active modal widget and either clicks the button with the matching Russian label or
        // rejects the box, which must count as no.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenTitle = box->windowTitle();
            if (QString(c.press).isEmpty()) {
                box->reject();
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QString(c.press)) b->click();
        });
        EXPECT_EQ(platform::askYesNo(nullptr, "Подтверждение", "Сохранить изменения"), c.expected) << c.press;
        EXPECT_EQ(seenTitle, QString("Подтверждение"));
    }
}

TEST(MessageBoxes, RealMessageHasOneOkButton) {
    testApp();
    int buttons = -1;
    QString text;
    // Clicking the only button closes the box, which lets showMessage return so its recorded text
    // can be checked.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        buttons = int(box->buttons().size());
        text = box->text();
        box->buttons().first()->click();
    });
    platform::showMessage("Пустой файл!");
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(text, QString("Пустой файл!"));
}

TEST(Clipboard, RealClipboardHoldsPlainText) {
    testApp();
    platform::clipboard().setText("/d/Роман.docx");
    EXPECT_EQ(platform::clipboard().text(), QString("/d/Роман.docx"));
}
