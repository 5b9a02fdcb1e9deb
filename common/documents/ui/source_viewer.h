#pragma once
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QPlainTextEdit;
class QStatusBar;

namespace platform {
class FindDialog;
}

// "Исходный текст": the plain text of one listed document, beside the main
// window (not modal; a later double click on the list replaces its text).
// The text may be edited in the window but is never saved. Menu "Поиск" >
// "Найти" (Ctrl+F) searches it, "Вид" > "Шрифт" (Ctrl+T) picks its font,
// and Ctrl + mouse wheel zooms between 6 and 48 points. Quenmoor's copy has
// a menu "Файл" > "Закрыть" in front.
namespace common {

class SourceViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit SourceViewer(QWidget *parent = nullptr, bool withFileMenu = false);

    // Shows text (CR LF breaks) with the path as caption, and raises the window.
    void showDocument(const QString &path, const QString &text);
    // The text as the viewer holds it, CR LF breaks.
    QString text() const;
    void clearText();

    void showFindDialog();  // "Найти"
    void chooseFont();      // "Шрифт"
    void closeViewer();     // "Закрыть" (Quenmoor)
    void findNext();        // the find dialog's "Найти далее"

    // Ctrl + wheel: the font gets delta / 120 points smaller (truncating
    // toward zero), kept within 6..48. Returns the new size.
    int zoomByWheel(int delta);
    static int zoomedFontSize(int size, int delta);

    // "Шрифт" runs the font dialog seeded with the memo's font. While a
    // chooser is set (tests), it is called in place of the dialog: it gets
    // that font and returns true when the user confirmed a new one.
    using FontChooser = std::function<bool(QFont &font)>;
    static void setFontChooser(FontChooser chooser);

    QPlainTextEdit *textView_;
    QStatusBar *statusBar_;
    platform::FindDialog *findDialog_;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace common
