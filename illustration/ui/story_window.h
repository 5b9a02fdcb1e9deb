#pragma once
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <optional>

#include "illustration/engine/picture_tags.h"
#include "illustration/engine/program_state.h"
#include "platform/ui/memo_adapter.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace platform {
class FindDialog;
class ReplaceDialog;
class WebPageView;
}  // namespace platform

namespace brindleton {

class LibraryActions;
class SettingsDialog;
class ThumbnailCache;
class ThumbnailGrid;
struct LibrarySelection;

// Brindleton's main window: the story text on the left, its HTML preview on
// the right, the character library above them as two thumbnail grids
// (characters, and the pictures of the selected one), the menus of every
// command and a status bar refreshed within a second of a change of the text
// or the caret (and not while nothing changes). It works on the program
// state given by main(); the settings file is read one second after start
// (or earlier, when something needs the settings first) and written when the
// window closes.
//
// Picture tags go into the text by double click on a thumbnail, by
// Ctrl+F1..F12 (characters) and Shift+F1..F12 (pictures); F3..F8 move between
// lines, dialogue phrases and tags.
class StoryWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StoryWindow(BrindletonState &state, QWidget *parent = nullptr);
    ~StoryWindow() override;

    // What to do with unsaved changes before they would be lost.
    enum class UnsavedAnswer { Save, Discard, Cancel };
    using UnsavedQuestion = std::function<UnsavedAnswer(QWidget *parent)>;
    // Replaces the Yes/No/Cancel box (tests).
    void setUnsavedQuestion(UnsavedQuestion question) { unsavedQuestion_ = std::move(question); }
    // Replaces the embedded view's navigation to the written preview file
    // (tests, which must not start the web engine).
    void setPreviewShower(std::function<void(const QString &file)> shower) { previewShower_ = std::move(shower); }
    // Shows the About box ("О программе").
    void setAboutShower(std::function<void()> shower) { aboutShower_ = std::move(shower); }

    // "Файл"
    void newStory();                                 // "Новый"
    void openStory();                                // "Открыть"
    bool openStoryFile(const QString &path);         // Open without the dialog
    bool saveStory();                                // "Сохранить"
    bool saveStoryAs();                              // "Сохранить как"
    void exportHtml();                               // "Экспорт в HTML"

    // "Редактирование"
    void copyText();
    void cutText();
    void pasteText();
    void selectAllText();
    void undoStep();                                 // "Отмена"
    void redoStep();                                 // "Повтор"
    void restoreOpenedText();                        // "Вернуться к последней сохранённой версии"

    // "Поиск"
    void showFind();
    void showReplace();
    void findNext();                                 // the find dialog's "Найти далее"
    void replaceDialogFindNext();
    void replaceOnce();
    void replaceEverywhere();

    // "Навигация"
    void navigate(NavigationCommand command);

    // The library and its grids.
    void reloadCharacters();                         // the whole library again
    void reloadPictures();                           // the selected character's pictures
    void selectCharacterCell(int index);
    void insertCharacterTag();                       // double click on a character
    void insertPictureTag();                         // double click on a picture
    void insertTagLine(const QString &tagLine);
    // Ctrl/Shift + F1..F12 (functionKey 1..12); false when the key is not ours.
    bool handleFunctionKey(int functionKey, bool ctrl, bool shift);
    // New thumbnail side of both grids. The window grows for larger cells
    // only as far as its screen's free area (the grids scroll beyond that),
    // stays on that area, and gives the height back for smaller cells.
    void setPictureSize(int size);
    LibrarySelection librarySelection() const;

    // Preview and settings.
    void refreshPreview();                           // "Обновить"
    void openPreviewInBrowser();                     // "Открыть в браузере"
    QString previewFile();                           // where the preview page goes
    void showSettings();                             // "Настройки" → "Параметры"
    void loadSettings();                             // read Brindleton.ini once
    bool writeSettings();                            // write Brindleton.ini
    QString settingsFilePath() const;

    // "Помощь"
    void showHelp();
    void showOnlineHelp();
    void showAbout();

    // The status bar, after a change of the text or the caret.
    void refreshStatus();
    QString statusText(int panel) const;

    bool isModified() const;
    QPlainTextEdit *editor() const { return storyEditor_; }
    platform::MemoAdapter &memo() { return memo_; }
    ThumbnailGrid *characterGrid() const { return characterGrid_; }
    ThumbnailGrid *pictureGrid() const { return pictureGrid_; }
    ThumbnailCache *thumbnails() const { return thumbnails_; }
    SettingsDialog *settingsDialog() const { return settingsDialog_; }
    platform::FindDialog *findDialog() const { return findDialog_; }
    platform::ReplaceDialog *replaceDialog() const { return replaceDialog_; }
    LibraryActions *libraryActions() const { return libraryActions_; }
    QAction *action(const QString &objectName) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildLayout();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut, std::function<void()> handler);
    bool confirmUnsavedChanges();
    void startStory(const QString &path);            // Open and New from the library on
    void setCaptionFor(const QString &path);
    void recordStep();
    void replaceEditorText(const QString &text);
    void showHistoryState(const std::optional<QString> &text);
    void recordTypingBeforeHistoryMove();
    QString editorText();
    bool writeStory(const QString &path);
    // The size the window's inside may take on its screen's free area.
    QSize roomOnScreen() const;
    // Moves the window up or down so that its frame stands on the free area.
    void keepOnScreen();
    // After the window's minimum height changed: at most the free area high,
    // back to its height before larger thumbnails when they shrink again, and
    // on the free area.
    void fitToMinimumHeight();

    BrindletonState &state_;
    QPlainTextEdit *storyEditor_;
    platform::MemoAdapter memo_;
    ThumbnailCache *thumbnails_;
    ThumbnailGrid *characterGrid_;
    ThumbnailGrid *pictureGrid_;
    platform::WebPageView *preview_;
    std::array<QLabel *, 6> statusPanels_{};
    QTimer *startupTimer_;
    QTimer *statusTimer_;
    SettingsDialog *settingsDialog_;
    platform::FindDialog *findDialog_;
    platform::ReplaceDialog *replaceDialog_;
    LibraryActions *libraryActions_ = nullptr;
    QMenu *characterMenu_ = nullptr;
    QMenu *pictureMenu_ = nullptr;
    QAction *wordWrapAction_ = nullptr;
    QAction *repairBreaksAction_ = nullptr;

    UnsavedQuestion unsavedQuestion_;
    std::function<void(const QString &)> previewShower_;
    std::function<void()> aboutShower_;
    QString tempFolder_;
    // The editor's text as engine text, kept until the editor changes.
    QString textCache_;
    bool textCacheValid_ = false;
    // The status bar shows the text and caret it was last refreshed with.
    bool statusValid_ = false;
    int statusCaret_ = -1;
    // The height the window had before larger thumbnails made it grow.
    std::optional<int> heightBeforeLargerCells_;
    // Its height when the thumbnail size last changed.
    std::optional<int> heightAtCellChange_;
    int knownMinimumHeight_ = 0;
};

}  // namespace brindleton
