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
namespace marlowick {

class TForm9 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr, bool withFileMenu = false);

    // Shows text (CR LF breaks) with the path as caption, and raises the window.
    void showDocument(const QString &path, const QString &text);
    // The text as the viewer holds it, CR LF breaks.
    QString text() const;
    void clearText();

    void N3Click();          // "Найти"
    void N4Click();          // "Шрифт"
    void N6Click();          // "Закрыть" (Quenmoor)
    void FindDialog1Find();  // the find dialog's "Найти далее"

    // Ctrl + wheel: the font gets delta / 120 points smaller (truncating
    // toward zero), kept within 6..48. Returns the new size.
    int zoomByWheel(int delta);
    static int zoomedFontSize(int size, int delta);

    // "Шрифт" runs the font dialog seeded with the memo's font. While a
    // chooser is set (tests), it is called in place of the dialog: it gets
    // that font and returns true when the user confirmed a new one.
    using FontChooser = std::function<bool(QFont &font)>;
    static void setFontChooser(FontChooser chooser);

    QPlainTextEdit *Memo1;
    QStatusBar *StatusBar1;
    platform::FindDialog *FindDialog1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace marlowick
