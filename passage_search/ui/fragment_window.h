#pragma once
#include "common/convert_x.h"
#include "common/source_text.h"
#include "passage_search/engine/fragment.h"

#include <QMainWindow>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;

namespace platform {
class FindDialog;
}

// "Результаты поиска": the passage of one result row. Page "Выделенный
// фрагмент" holds the window widened to whole lines, every required, desired
// and undesired match bold and coloured blue, green or red; page "Исходный
// текст" the whole converted document with the fragment selected. The
// fragment can be saved in six encodings, copied as plain text, searched;
// Ctrl + wheel zooms both pages.
//
// The fragment page is read-only: its text is ours (CR LF breaks), kept as a
// string, and positions are mapped onto the control, which counts a break as
// one; the control's text is never read back to find words. "Обновить"
// colours it again with the current lists.
namespace marlowick {

class FoundFormsWindow;
class MainWindow;
struct SearchSession;

class FragmentWindow : public QMainWindow {
    Q_OBJECT
public:
    // foundForms: the window that gets each passage's matches (may be none).
    FragmentWindow(SearchSession &session, FoundFormsWindow *foundForms, QWidget *parent = nullptr);
    ~FragmentWindow() override;

    // Shows the passage of a result row: its document's path and its
    // character offset cell, the document converted again (repaired when
    // `repair` is set), the window of the session's blockSize words from the offset,
    // widened to whole lines and coloured with the last search's lists; then
    // the found-forms window gets the window's matches and comes up beside
    // this one. An empty path does nothing; a missing file gives "Файл не
    // найден!" and a failed conversion its message, and the window stays as
    // it was.
    void showResult(const QString &path, const QString &offsetCell, bool repair);

    // Colours the matches of the fragment with the current lists.
    void colourMatches();

    void refreshColours();     // "Обновить": colour again
    void saveAll();            // "Сохранить всё"
    void saveSelection();      // "Сохранить выделенное"
    void copyAll();            // "Копировать всё"
    void copySelection();      // "Копировать выделенное"
    void save();               // "Сохранить", Ctrl+S: save all
    void copyFromShownPage();  // "Копировать", Ctrl+C: copy the selection of the page on show
    void showFindDialog();     // "Найти"
    void findNext();           // the find dialog's "Найти далее"
    void chooseFont();         // "Шрифт": the source page's font

    // Ctrl + wheel: the font gets one point smaller per 120 units forward
    // (touchpads' small steps are added up), kept within 6..48, on both
    // pages. Returns the source page's font size.
    int zoomByWheel(int delta);

    bool hasFragment() const { return shown_; }
    const QString &fragment() const { return fragment_; }
    const QString &documentText() const { return text_; }
    const Passage &passage() const { return passage_; }
    // The spans coloured last, in fragment offsets.
    const std::vector<MatchSpan> &spans() const { return spans_; }
    // How many times a document was converted (the last one is kept).
    int conversions() const { return conversions_; }

    QTabWidget *pages;
    QTextEdit *fragmentView;     // the fragment
    QPlainTextEdit *sourceView;  // the whole text
    QPushButton *saveButton;
    QPushButton *copyButton;
    QMenu *fragmentMenu;
    QAction *refreshItem, *saveAllItem, *saveSelectionItem, *copyAllItem, *copySelectionItem;
    QAction *SaveItem, *CopyItem, *FindItem, *FontItem;
    QStatusBar *statusLine;
    platform::FindDialog *findDialog;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColours();
    void saveText(const QString &text);
    void copyText(const QString &text);
    void placeFoundForms();
    void selectFragmentInSource();
    void revealFragment();

    SearchSession &session_;
    FoundFormsWindow *foundForms_;
    common::SourceText words_;
    DocumentCache cache_;
    WordOffsets offsets_;   // of text_, kept with it
    bool offsetsValid_ = false;
    Passage passage_;
    QString text_;
    QString fragment_;
    std::vector<MatchSpan> spans_;
    QString saveName_;
    int wheelRest_ = 0;
    int conversions_ = 0;
    bool shown_ = false;
    bool revealSource_ = false;  // the source page still has to scroll to the fragment
    int fragmentStart_ = 0;      // the fragment in the source page's positions
    int fragmentEnd_ = 0;
};

// Plugs the fragment window into the main window: its results grid's double
// click (and everything that shows the current result) shows the row here,
// and the "Результаты" items "Сохранить отрывок" and "Копировать отрывок в
// буфер обмена" save and copy the whole fragment once one has been shown.
void bindFragmentView(MainWindow &main, FragmentWindow &fragment);

// The message for a result whose document is gone.
QString fileNotFoundText();
// The message of the save and copy commands when nothing is selected.
QString selectTextFirstText();

}  // namespace marlowick
