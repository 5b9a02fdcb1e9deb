#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace brindleton {

class NewCharacterDialog;
class PictureEditor;
class RenameDialog;

// What the character and picture commands need to know of the window when
// they run: the library and the grids' selections.
struct LibrarySelection {
    QString libraryFolder;          // the story's "actors/" folder; "" when no text is open
    QStringList characters;         // names, in grid order
    int character = -1;             // selected character cell
    QStringList pictures;           // full paths of the selected character's pictures
    int picture = -1;               // selected picture cell
};

// The commands of the "Персонажи" and "Изображения" menus (and the grids'
// pop-up menus, which offer the same ones). Made once by the window; owns the
// three name dialogs and the picture editor. Messages, questions, folder and
// file dialogs go through the platform adapters (tests use
// platform::FakeDesktop).
//
//   LibraryActions::Refresh refresh;
//   refresh.characters = [this] { reloadCharacters(); };      // whole library
//   refresh.pictures = [this] { reloadPictures(); };          // selected character
//   refresh.pictureSize = [this](int s) { setPictureSize(s); };
//   actions_ = new LibraryActions(this, refresh, state.pictureSize);
//   connect(createAction, &QAction::triggered, this, [this] { actions_->createCharacter(selection()); });
//
// "Обновить" in each menu is the window's own reload.
class LibraryActions : public QObject {
    Q_OBJECT
public:
    struct Refresh {
        std::function<void()> characters;
        std::function<void()> pictures;
        std::function<void(int)> pictureSize;
    };

    LibraryActions(QWidget *window, Refresh refresh, int pictureSize = 100);

    // "Персонажи"
    void createCharacter(const LibrarySelection &s);    // "Создать"
    void deleteCharacter(const LibrarySelection &s);    // "Удалить"
    void renameCharacter(const LibrarySelection &s);    // "Переименовать"
    void exportCharacter(const LibrarySelection &s);    // "Экспортировать"
    void importCharacter(const LibrarySelection &s);    // "Импортировать"
    void exportLibrary(const LibrarySelection &s);      // "Экспортировать библиотеку персонажей"
    void importLibrary(const LibrarySelection &s);      // "Импортировать библиотеку персонажей"

    // "Изображения"
    void pasteFromClipboard(const LibrarySelection &s); // "Вставить из буфера обмена": the editor
    void renamePicture(const LibrarySelection &s);      // "Переименовать"
    void deletePicture(const LibrarySelection &s);      // "Удалить"
    void importPictures(const LibrarySelection &s);     // "Импортировать"
    void exportPicture(const LibrarySelection &s);      // "Экспортировать"

    PictureEditor &pictureEditor() const { return *editor_; }
    NewCharacterDialog &newCharacterDialog() const { return *newCharacter_; }
    RenameDialog &renameCharacterDialog() const { return *renameCharacter_; }
    RenameDialog &renamePictureDialog() const { return *renamePicture_; }

    // Replaces exec() of the dialogs above (tests): called with the dialog to
    // show modally instead of running its event loop.
    using DialogRunner = std::function<void(QWidget *dialog)>;
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    // The filter of the picture import dialog.
    static QString importFilter();

private:
    bool needText(const LibrarySelection &s);
    bool havePicture(const LibrarySelection &s);
    void tell(const QString &text);
    void runDialog(QWidget *dialog);

    QWidget *window_;
    Refresh refresh_;
    NewCharacterDialog *newCharacter_;
    RenameDialog *renameCharacter_;
    RenameDialog *renamePicture_;
    PictureEditor *editor_;
    DialogRunner runDialog_;
    // What the open name dialog works on.
    QString libraryFolder_;
    QString characterName_;
    QString picturePath_;
};

}  // namespace brindleton
