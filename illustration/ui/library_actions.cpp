/*
 * Carries out the library menu commands: each checks the selection, asks through a dialog or
 * folder chooser, calls the matching library command and then refreshes the grids through the
 * Refresh callbacks. The commands that open the new-character or rename dialogs first store the
 * folder, name or path in members, because the dialog's confirm handler runs later and reads them
 * there. runDialog lets a runner that has been set take the place of QDialog::exec.
 */
#include "illustration/ui/library_actions.h"

#include "illustration/engine/library_commands.h"
#include "illustration/ui/library_dialogs.h"
#include "illustration/ui/picture_editor.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"

#include <QDialog>
#include <QLineEdit>

namespace brindleton {

LibraryActions::LibraryActions(QWidget *window, Refresh refresh, int pictureSize)
    : QObject(window),
      window_(window),
      refresh_(std::move(refresh)),
      newCharacter_(new NewCharacterDialog(window)),
      renameCharacter_(new RenameDialog(renameCharacterCaption, window)),
      renamePicture_(new RenameDialog(renamePictureCaption, window)),
      editor_(new PictureEditor(window, pictureSize)) {
    // Each confirm handler shows the outcome's message when there is one, refreshes only on
    // success and returns the done flag to its dialog.
    newCharacter_->setConfirmHandler([this](const QString &name) {
        const LibraryOutcome r = brindleton::createCharacter(libraryFolder_, name);
        if (!r.message.isEmpty()) tell(r.message);
        if (r.done && refresh_.characters) refresh_.characters();
        return r.done;
    });
    renameCharacter_->setConfirmHandler([this](const QString &newName) {
        const LibraryOutcome r =
            brindleton::renameCharacter(libraryFolder_, characterName_, newName);
        if (!r.message.isEmpty()) tell(r.message);
        if (r.done && refresh_.characters) refresh_.characters();
        return r.done;
    });
    renamePicture_->setConfirmHandler([this](const QString &newName) {
        const LibraryOutcome r = brindleton::renamePicture(libraryFolder_, picturePath_, newName);
        if (!r.message.isEmpty()) tell(r.message);
        if (r.done && refresh_.pictures) refresh_.pictures();
        return r.done;
    });
    // A saved picture refreshes the character list, and a size change in the editor is passed on
    // to the Refresh callback.
    connect(editor_, &PictureEditor::pictureSaved, this, [this] {
        if (refresh_.characters) refresh_.characters();
    });
    connect(editor_, &PictureEditor::pictureSizeChanged, this, [this](int size) {
        if (refresh_.pictureSize) refresh_.pictureSize(size);
    });
}

// Five entries, each a description and its pattern separated by '|'.
QString LibraryActions::importFilter() {
    return QStringLiteral(
        "All (*.gif;*.png;*.jpg;*.jpeg)|*.gif;*.png;*.jpg;*.jpeg|"
        "GIF Image (*.gif)|*.gif|"
        "Portable Network Graphics (*.png)|*.png|"
        "JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg");
}

void LibraryActions::tell(const QString &text) {
    platform::showInformation(text, window_);
}

// With no runner set, only a QDialog is run, modally; any other widget is not shown.
void LibraryActions::runDialog(QWidget *dialog) {
    if (runDialog_) runDialog_(dialog);
    else if (auto *d = qobject_cast<QDialog *>(dialog)) d->exec();
}

bool LibraryActions::needText(const LibrarySelection &s) {
    if (!s.libraryFolder.isEmpty()) return true;
    tell(library_text::openTextFirst);
    return false;
}

// An empty list tells the user, while an index out of range returns false with no message.
bool LibraryActions::havePicture(const LibrarySelection &s) {
    if (s.pictures.isEmpty()) {
        tell(library_text::noPictures);
        return false;
    }
    return s.picture >= 0 && s.picture < s.pictures.size();
}

static bool haveCharacter(const LibrarySelection &s) {
    return s.character >= 0 && s.character < s.characters.size();
}

void LibraryActions::createCharacter(const LibrarySelection &s) {
    if (!needText(s)) return;
    // The folder is kept for the confirm handler, which runs only once the dialog is confirmed.
    libraryFolder_ = s.libraryFolder;
    runDialog(newCharacter_);
}

void LibraryActions::deleteCharacter(const LibrarySelection &s) {
    // With no character selected or no text open, the command ends with no message, unlike the
    // commands that use needText.
    if (!haveCharacter(s) || s.libraryFolder.isEmpty()) return;
    if (!platform::askYesNo(window_, library_text::deleteCharacterCaption,
                            library_text::deleteCharacterQuestion, platform::MessageIcon::Question))
        return;
    brindleton::deleteCharacter(s.libraryFolder, s.characters.at(s.character));
    if (refresh_.characters) refresh_.characters();
}

void LibraryActions::renameCharacter(const LibrarySelection &s) {
    if (!haveCharacter(s) || s.libraryFolder.isEmpty()) return;
    libraryFolder_ = s.libraryFolder;
    characterName_ = s.characters.at(s.character);
    renameCharacter_->setOldName(characterName_);
    runDialog(renameCharacter_);
}

void LibraryActions::exportCharacter(const LibrarySelection &s) {
    if (!haveCharacter(s) || s.libraryFolder.isEmpty()) return;
    const QString target = platform::chooseFolder(window_);
    // An empty result ends the command with nothing exported.
    if (target.isEmpty()) return;
    brindleton::exportCharacter(s.libraryFolder, s.characters.at(s.character), target);
}

void LibraryActions::importCharacter(const LibrarySelection &s) {
    if (!needText(s)) return;
    const QString source = platform::chooseFolder(window_);
    if (source.isEmpty()) return;
    brindleton::importCharacter(s.libraryFolder, source);
    if (refresh_.characters) refresh_.characters();
}

void LibraryActions::exportLibrary(const LibrarySelection &s) {
    if (!needText(s)) return;
    const QString target = platform::chooseFolder(window_);
    if (target.isEmpty()) return;
    // The export's message is shown whatever the outcome.
    tell(brindleton::exportLibrary(s.libraryFolder, s.characters, target).message);
}

void LibraryActions::importLibrary(const LibrarySelection &s) {
    if (!needText(s)) return;
    const QString source = platform::chooseFolder(window_);
    if (source.isEmpty()) return;
    // Only a completed import refreshes the list, but its message is shown either way.
    const LibraryOutcome r = brindleton::importLibrary(s.libraryFolder, source);
    if (r.done && refresh_.characters) refresh_.characters();
    tell(r.message);
}

void LibraryActions::pasteFromClipboard(const LibrarySelection &s) {
    if (!needText(s)) return;
    // The editor is prepared with the library folder and the selected character before it is
    // shown.
    editor_->prepareToShow(s.libraryFolder, s.characters, s.character);
    runDialog(editor_);
}

void LibraryActions::renamePicture(const LibrarySelection &s) {
    if (!havePicture(s)) return;
    const QString path = s.pictures.at(s.picture);
    // A character without pictures shows the library's shared placeholder,
    // which is never renamed.
    if (isPlaceholder(s.libraryFolder, path)) {
        tell(library_text::noPictures);
        return;
    }
    libraryFolder_ = s.libraryFolder;
    picturePath_ = path;
    // The dialog shows the picture's base name, while the full path stays in picturePath_ for the
    // handler.
    renamePicture_->setOldName(pictureBaseName(path));
    runDialog(renamePicture_);
}

void LibraryActions::deletePicture(const LibrarySelection &s) {
    if (!havePicture(s)) return;
    if (!platform::askYesNo(window_, library_text::deletePictureCaption,
                            library_text::deletePictureQuestion, platform::MessageIcon::Question))
        return;
    brindleton::deletePicture(s.libraryFolder, s.pictures.at(s.picture));
    if (refresh_.pictures) refresh_.pictures();
}

void LibraryActions::importPictures(const LibrarySelection &s) {
    // Pictures go to the selected character, so the command needs both an open text and a
    // character.
    if (!needText(s) || !haveCharacter(s)) return;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::OpenMany;
    request.filter = importFilter();
    const platform::FileDialogResult result = platform::runFileDialog(window_, request);
    if (!result.accepted) return;
    // The callback asks the user through askReplacePicture whether a given target is replaced.
    brindleton::importPictures(
        s.libraryFolder, s.characters.at(s.character), result.files,
        [this](const QString &target) { return askReplacePicture(window_, target); });
    if (refresh_.pictures) refresh_.pictures();
}

void LibraryActions::exportPicture(const LibrarySelection &s) {
    // Export needs no open text, only a picture whose index is in range.
    if (!havePicture(s)) return;
    const QString target = platform::chooseFolder(window_);
    if (target.isEmpty()) return;
    brindleton::exportPicture(s.pictures.at(s.picture), target);
}

}  // namespace brindleton
