/*
 * Four private adapters write each call into the public fields of the owning FakeDesktop and
 * answer from its queues. The constructor installs them together with a URL opener, and the
 * destructor restores the saved adapters and frees the fakes. Queued answers are taken from the
 * front, and a default applies once a queue is empty. Tests therefore fill the queues before the
 * code under test runs and read the recorded lists afterwards.
 */
#include "platform/ui/fake_desktop.h"

namespace platform {

class FakeDesktop::Boxes : public MessageBoxes {
public:
    explicit Boxes(FakeDesktop &d) : d_(d) {}
    void show(QWidget *, const QString &caption, const QString &text, MessageIcon icon) override {
        d_.messages.append({caption, text, icon, false});
    }
    bool askYesNo(QWidget *, const QString &caption, const QString &text, MessageIcon icon) override {
        d_.messages.append({caption, text, icon, true});
        // Answers are used in order: with answers {false, true}, the first question gets false,
        // the second true, and every later one defaultAnswer.
        return d_.answers.isEmpty() ? d_.defaultAnswer : d_.answers.takeFirst();
    }
    void beep(BeepKind kind) override { d_.beeps.append(kind); }

private:
    FakeDesktop &d_;
};

class FakeDesktop::Dialogs : public FileDialogs {
public:
    explicit Dialogs(FakeDesktop &d) : d_(d) {}
    FileDialogResult run(QWidget *, const FileDialogRequest &request) override {
        d_.fileRequests.append(request);
        if (d_.fileAnswers.isEmpty()) {
            FileDialogResult cancelled;
            // A cancelled result still carries the request's encoding index, as the real run()
            // returns when its dialog is not accepted.
            cancelled.encodingIndex = request.encodingIndex;
            return cancelled;
        }
        return d_.fileAnswers.takeFirst();
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override {
        ++d_.folderRequests;
        return d_.folderAnswers.isEmpty() ? QString() : d_.folderAnswers.takeFirst();
    }

private:
    FakeDesktop &d_;
};

class FakeDesktop::Board : public Clipboard {
public:
    explicit Board(FakeDesktop &d) : d_(d) {}
    void setText(const QString &text) override { d_.clipboardText = text; }
    QString text() override { return d_.clipboardText; }
    void setImage(const QImage &image) override { d_.clipboardImage = image; }
    QImage image() override { return d_.clipboardImage; }

private:
    FakeDesktop &d_;
};

class FakeDesktop::Starter : public ProgramStarter {
public:
    explicit Starter(FakeDesktop &d) : d_(d) {}
    bool startDetached(const QString &absolutePath) override {
        d_.startedPrograms.append(absolutePath);
        return d_.startResult;
    }

private:
    FakeDesktop &d_;
};

FakeDesktop::FakeDesktop()
    : boxes_(new Boxes(*this)),
      dialogs_(new Dialogs(*this)),
      board_(new Board(*this)),
      starter_(new Starter(*this)) {
    oldBoxes_ = setMessageBoxes(boxes_);
    oldDialogs_ = setFileDialogs(dialogs_);
    oldBoard_ = setClipboard(board_);
    oldStarter_ = setProgramStarter(starter_);
    // The lambda captures this, so the opener has to be cleared before the object dies; the
    // destructor does that first.
    setUrlOpener([this](const QUrl &url) {
        openedUrls.append(url);
        return shellResult;
    });
}

// Teardown runs in the reverse order of installation and puts back each saved adapter before the
// fakes are deleted, so no installed adapter is left pointing at a freed fake.
FakeDesktop::~FakeDesktop() {
    setUrlOpener({});
    setProgramStarter(oldStarter_);
    setClipboard(oldBoard_);
    setFileDialogs(oldDialogs_);
    setMessageBoxes(oldBoxes_);
    delete starter_;
    delete board_;
    delete dialogs_;
    delete boxes_;
}

// Builds what an accepted single-file dialog returns, for queuing in fileAnswers; filterIndex
// stays 0.
FileDialogResult FakeDesktop::accept(const QString &file, int encodingIndex) {
    FileDialogResult r;
    r.accepted = true;
    r.files = QStringList{file};
    r.encodingIndex = encodingIndex;
    return r;
}

FileDialogResult FakeDesktop::acceptMany(const QStringList &files) {
    FileDialogResult r;
    // An empty list makes a result that is not accepted, like a cancelled dialog; encodingIndex
    // stays 0.
    r.accepted = !files.isEmpty();
    r.files = files;
    return r;
}

QStringList FakeDesktop::messageTexts() const {
    QStringList out;
    for (const Message &m : messages) out.append(m.text);
    return out;
}

}  // namespace platform
