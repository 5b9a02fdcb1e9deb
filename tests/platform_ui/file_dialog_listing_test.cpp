#include "platform/ui/file_dialogs.h"

#include "tests/support/qt_app.h"

#include <QFileSystemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>


using test_support::testApp;

// Listing a folder must never read the files in it: a read of /proc/kmsg, a
// FIFO or a device blocks the program. A file without an extension that holds
// a PDF's first bytes shows whether the dialog looked inside: read by content
// it would be listed as a PDF document.
TEST(FileDialogListing, TypesComeFromNamesNotContents) {
    testApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile sniffable(dir.filePath("document"));
    ASSERT_TRUE(sniffable.open(QIODevice::WriteOnly));
    sniffable.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n");
    sniffable.close();
    QFile named(dir.filePath("story.txt"));
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.close();

    QString documentType, storyType;
    int listed = -1;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        auto *model = dialog->findChild<QFileSystemModel *>("qt_filesystem_model");
        ASSERT_NE(model, nullptr);
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const QModelIndex folder = model->index(dir.path());
            if (model->rowCount(folder) == 2 && !model->index(dir.filePath("document"), 2).data().toString().isEmpty())
                break;
        }
        listed = model->rowCount(model->index(dir.path()));
        documentType = model->index(dir.filePath("document"), 2).data().toString();
        storyType = model->index(dir.filePath("story.txt"), 2).data().toString();
        dialog->reject();
    });
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = "Все файлы (*.*)|*.*";
    request.directory = dir.path();
    platform::FileDialogs().run(nullptr, request);

    EXPECT_EQ(listed, 2);
    EXPECT_FALSE(documentType.contains("PDF", Qt::CaseInsensitive)) << documentType.toStdString();
    EXPECT_EQ(documentType, "Файл");
    EXPECT_EQ(storyType, "Файл TXT");
}
