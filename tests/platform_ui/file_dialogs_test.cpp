/*
 * Tests the file dialog layer on real QFileDialogs. It covers filter-string conversion, the save
 * dialog's encoding box and overwrite question, the file the question names, multi-file open with
 * cancel, and the absence of picture warnings. Each dialog test arms answerNextDialog before
 * calling runFileDialog, so the answer runs inside the dialog's modal loop. The overwrite tests
 * install the Qt Russian translation first.
 */
#include "platform/ui/file_dialogs.h"

#include "platform/ui/app_setup.h"
#include "tests/support/picture_warnings.h"
#include "tests/support/qt_app.h"
#include "tests/support/text_checks.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using test_support::hasLatinLetter;
using test_support::testApp;

TEST(FileDialogs, OldFiltersBecomeQtFilters) {
    struct Case {
        const char *old;
        QStringList qt;
    };
    // Each label|mask pair becomes one Qt filter whose parentheses hold the masks, with ';' turned
    // into spaces and '*.*' into '*'. A label without parentheses gains them, and a string with no
    // pair yields an empty list.
    const Case cases[] = {
        {"Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*",
         {"Список файлов (*.filelist)", "Все файлы (*)"}},
        {"Текстовые файлы (*.txt)|*.txt|HTML файлы (*.htm*)|*.htm*|FB2 файлы (*.fb2)|*.fb2|Все файлы (*.*)|*.*",
         {"Текстовые файлы (*.txt)", "HTML файлы (*.htm*)", "FB2 файлы (*.fb2)", "Все файлы (*)"}},
        {"Картинки|*.png;*.jpg", {"Картинки (*.png *.jpg)"}},
        {"", {}},
        {"Без масок", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(platform::qtNameFilters(c.old), c.qt) << c.old;
}

namespace {

// Answers the next modal file dialog from inside its event loop.
void answerNextDialog(const std::function<void(QFileDialog *)> &answer) {
    // A zero-delay single shot fires only once an event loop runs, here the modal loop
    // runFileDialog enters, so it must be armed before that call. A failed ASSERT inside it leaves
    // only the lambda.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

}  // namespace

// The combo box named "encoding" lists six encodings and starts at req.encodingIndex. Choosing 4
// and accepting returns that index with the picked file. A save dialog keeps overwrite
// confirmation and gets a Russian default title.
TEST(FileDialogs, SaveDialogWithEncodingChoice) {
    testApp();
    QTemporaryDir dir;
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogKind::Save;
    req.filter = "Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*";
    req.fileName = dir.filePath("фрагмент.txt");
    req.withEncoding = true;
    req.encodingIndex = 2;

    QStringList encodingItems;
    int initialIndex = -1;
    bool confirms = true;
    QString title;
    answerNextDialog([&](QFileDialog *d) {
        auto *combo = d->findChild<QComboBox *>("encoding");
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i) encodingItems.append(combo->itemText(i));
        initialIndex = combo->currentIndex();
        confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
        title = d->windowTitle();
        combo->setCurrentIndex(4);
        d->selectFile(dir.filePath("out.txt"));
        QMetaObject::invokeMethod(d, "accept");
    });
    const platform::FileDialogResult r = platform::runFileDialog(nullptr, req);
    EXPECT_EQ(encodingItems.size(), 6);
    EXPECT_EQ(initialIndex, 2);
    EXPECT_TRUE(confirms);
    EXPECT_EQ(title, QString("Сохранить как"));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName(), dir.filePath("out.txt"));
    EXPECT_EQ(r.encodingIndex, 4);
}

// Every save dialog asks before replacing a file, in Russian: "Нет" keeps the
// dialog open with nothing chosen, "Да" takes the file.
TEST(FileDialogs, SaveDialogAsksInRussianBeforeReplacingAFile) {
    ASSERT_TRUE(platform::installQtRussianTranslation(testApp()));
    QTemporaryDir dir;
    const QString existing = dir.filePath("t_a.txt");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogKind::Save;
    req.fileName = existing;
    req.withEncoding = true;

    QStringList questions;
    QList<bool> stillOpen;
    // Answers the question that accepting the dialog shows.
    const auto answerQuestion = [&](QMessageBox::StandardButton answer) {
        QTimer::singleShot(0, [&, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;   // no question: the checks below fail
            questions.append(box->text());
            for (QAbstractButton *button : box->buttons())
                questions.append(button->text());
            // button(answer) picks the standard button whatever its translated text, and the texts
            // are recorded first so the Russian check can run on them.
            box->button(answer)->click();
        });
    };
    answerNextDialog([&](QFileDialog *d) {
        answerQuestion(QMessageBox::No);
        QMetaObject::invokeMethod(d, "accept");
        // invokeMethod within the same thread calls accept directly, so it returns only after the
        // question is answered, and isVisible then shows what the answer did.
        stillOpen.append(d->isVisible());
        answerQuestion(QMessageBox::Yes);
        QMetaObject::invokeMethod(d, "accept");
        stillOpen.append(d->isVisible());
    });
    const platform::FileDialogResult r = platform::runFileDialog(nullptr, req);
    EXPECT_EQ(stillOpen, (QList<bool>{true, false}));
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName(), existing);
    ASSERT_GE(questions.size(), 2);
    EXPECT_EQ(questions[0], QString("t_a.txt уже существует.\nЗаменить его?"));
    // Removing the file name leaves only Qt's translated strings, so any Latin letter marks text
    // that was not translated.
    for (const QString &text : questions) EXPECT_FALSE(hasLatinLetter(QString(text).remove("t_a.txt"))) << text.toStdString();
}

TEST(FileDialogs, SaveDialogAsksAboutTheFileItsCallerReallyWrites) {
    // The caller adds ".find" after the dialog: typing "запрос" beside an
    // existing "запрос.find" replaces that file, so the dialog asks about it.
    ASSERT_TRUE(platform::installQtRussianTranslation(testApp()));
    QTemporaryDir dir;
    QFile existing(dir.filePath("запрос.find"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // withFind adds '.find' unless the name already ends with it in any case. The overwrite check
    // uses its result, while r.fileName keeps the name as typed.
    const auto withFind = [](const QString &name, int) {
        return name.endsWith(".find", Qt::CaseInsensitive) ? name : name + ".find";
    };
    struct Case {
        const char *typed;
        bool asks;
    };
    const Case cases[] = {
        {"запрос", true},    // becomes the existing "запрос.find"
        {"другой", false},   // "другой.find" does not exist
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        platform::FileDialogRequest req;
        req.kind = platform::FileDialogKind::Save;
        req.filter = "Запросы (*.find)|*.find";
        req.fileName = dir.filePath(QString::fromUtf8(c.typed));
        req.savedName = withFind;
        QStringList questions;
        QList<bool> stillOpen;
        const auto answer = [&](const QString &button) {
            QTimer::singleShot(0, [&, button] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) return;
                questions.append(box->text());
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == button) b->click();
            });
        };
        answerNextDialog([&](QFileDialog *d) {
            answer("Нет");
            QMetaObject::invokeMethod(d, "accept");
            stillOpen.append(d->isVisible());
            // When no question appeared, the armed timer finds no message box and does nothing,
            // and the dialog has already closed.
            if (!d->isVisible()) return;
            answer("Да");
            QMetaObject::invokeMethod(d, "accept");
            stillOpen.append(d->isVisible());
        });
        const platform::FileDialogResult r = platform::runFileDialog(nullptr, req);
        ASSERT_TRUE(r.accepted);
        EXPECT_EQ(r.fileName(), dir.filePath(QString::fromUtf8(c.typed)));
        if (c.asks) {
            EXPECT_EQ(stillOpen, (QList<bool>{true, false}));
            const QString question("запрос.find уже существует.\nЗаменить его?");
            EXPECT_EQ(questions, (QStringList{question, question}));   // "Нет", then "Да"
        } else {
            EXPECT_EQ(stillOpen, (QList<bool>{false}));
            EXPECT_TRUE(questions.isEmpty());
        }
    }
}

TEST(FileDialogs, OpenManyAndCancel) {
    testApp();
    QTemporaryDir dir;
    for (const char *name : {"a.txt", "b.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    platform::FileDialogRequest req;
    req.kind = platform::FileDialogKind::OpenMany;
    req.directory = dir.path();
    req.caption = "Добавить файлы";
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    answerNextDialog([&](QFileDialog *d) {
        // OpenMany opens in ExistingFiles mode with the caption as its title. Rejecting the dialog
        // gives accepted false and an empty files list.
        mode = d->fileMode();
        EXPECT_EQ(d->windowTitle(), QString("Добавить файлы"));
        d->reject();
    });
    const platform::FileDialogResult cancelled = platform::runFileDialog(nullptr, req);
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_FALSE(cancelled.accepted);
    EXPECT_TRUE(cancelled.files.isEmpty());
}

// The places beside the listing (computer, home, the start folder) get
// pictures even where the desktop has no icon theme: a missing one is scaled
// by the dialog and warned about.
TEST(FileDialogs, OpenWithoutPictureWarnings) {
    testApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("a.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkdir(dir.filePath("папка")));

    test_support::PictureWarnings warnings;
    // Open and Save dialogs each stay open until both entries are listed, then 100 ms more, before
    // being rejected; the folder dialog is rejected at once and returns an empty string.
    for (const platform::FileDialogKind kind : {platform::FileDialogKind::Open, platform::FileDialogKind::Save}) {
        answerNextDialog([](QFileDialog *d) {
            auto *view = d->findChild<QTreeView *>("treeView");
            ASSERT_NE(view, nullptr);
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 2; }, 10000);
            QTest::qWait(100);
            d->reject();
        });
        platform::FileDialogRequest req;
        req.kind = kind;
        req.directory = dir.path();
        EXPECT_FALSE(platform::runFileDialog(nullptr, req).accepted);
    }
    answerNextDialog([](QFileDialog *d) { d->reject(); });
    EXPECT_EQ(platform::chooseFolder(nullptr, QString(), dir.path()), QString());
    // PictureWarnings lives through all three dialogs and must have caught nothing.
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();
}
