#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/program_starter.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"

namespace platform {

// Stand-ins for every desktop adapter, installed for the life of the object:
// nothing modal appears, nothing is opened or started, and the test can see
// what would have happened.
//
//   platform::FakeDesktop desktop;
//   desktop.fileAnswers.append(platform::FakeDesktop::accept(dir.filePath("a.filelist")));
//   window.saveDocumentList();                       // save: uses the queued answer
//   ASSERT_EQ(desktop.fileRequests.size(), 1);
//   EXPECT_TRUE(desktop.messages.isEmpty());
//   desktop.answers.append(false);                   // the next question gets "Нет"
//
// A file dialog with no queued answer is cancelled; a question with no queued
// answer gets defaultAnswer; a folder dialog takes folderAnswers in turn, ""
// (cancel) when none is left.
class FakeDesktop {
public:
    struct Message {
        QString caption;
        QString text;
        MessageIcon icon = MessageIcon::None;
        bool question = false;
    };

    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    static FileDialogResult accept(const QString &file, int encodingIndex = 0);
    static FileDialogResult acceptMany(const QStringList &files);

    // Messages and questions, in order, and the beeps.
    QList<Message> messages;
    QList<bool> answers;
    bool defaultAnswer = false;
    QList<BeepKind> beeps;
    QStringList messageTexts() const;

    // File and folder dialogs.
    QList<FileDialogRequest> fileRequests;
    QList<FileDialogResult> fileAnswers;
    QStringList folderAnswers;
    int folderRequests = 0;

    // Clipboard.
    QString clipboardText;
    QImage clipboardImage;

    // Shell and program starts, and what they report.
    QList<QUrl> openedUrls;
    bool shellResult = true;
    QStringList startedPrograms;
    bool startResult = true;

private:
    class Boxes;
    class Dialogs;
    class Board;
    class Starter;
    Boxes *boxes_;
    Dialogs *dialogs_;
    Board *board_;
    Starter *starter_;
    MessageBoxes *oldBoxes_;
    FileDialogs *oldDialogs_;
    Clipboard *oldBoard_;
    ProgramStarter *oldStarter_;
};

}  // namespace platform
