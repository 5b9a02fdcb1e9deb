#pragma once
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QTextEdit;
class QTextDocument;
class QWidget;

namespace platform {

// The old memo's view of a Qt text widget. The engines work on text whose line
// breaks are CR LF and count a break as two positions; the widget holds one
// paragraph separator per break and counts it as one. This adapter converts the
// text and maps positions both ways, so engine code never sees the widget's own
// form.
//
//   platform::MemoAdapter memo(storyEditor_);           // QPlainTextEdit or QTextEdit
//   memo.setText("кот\r\nпёс\r\n");                     // two lines
//   memo.text();                                        // "кот\r\nпёс\r\n"
//   memo.lineCount();                                   // 2: the empty tail is not a line
//   memo.select(5, 3);                                  // engine positions: selects "пёс"
//   memo.selectionStart();                              // 5 (the widget's cursor is at 4)
//
// Positions are 0-based offsets into text() (CR LF = 2). A position that falls
// between the CR and the LF of a break maps to the widget position before that
// break. text() reads the document's characters directly, so no-break spaces
// (U+00A0) and other characters come back unchanged (QPlainTextEdit's
// toPlainText() would turn U+00A0 into a blank).
//
// Text given to setText() may break lines with CR LF, LF or a lone CR; each
// becomes one widget break and is read back as CR LF.
class MemoAdapter {
public:
    explicit MemoAdapter(QPlainTextEdit *edit);
    explicit MemoAdapter(QTextEdit *edit);

    QWidget *widget() const;
    QTextDocument *document() const;

    // The whole text with CR LF breaks; "" for an empty memo.
    QString text() const;
    // Replaces the whole text (the widget's undo history starts again); the
    // caret goes to the start.
    void setText(const QString &text);
    void clear();

    // The lines, as the old memo's line list: splitLines(text()).
    QStringList lines() const;
    // Every line followed by CR LF (listText), so a memo filled from a list
    // reads back the same.
    void setLines(const QStringList &lines);

    // Number of lines as the old memo counted them: "" gives 0, "a" and
    // "a\r\n" give 1, "a\r\n\r\n" gives 2. Counted from the document
    // without copying its text, and kept with it until it changes: a status
    // bar may ask every second whatever the size of the text.
    int lineCount() const;
    static int lineCount(QStringView engineText);

    // Selection in engine positions. selectionStart() is also the caret
    // position when nothing is selected.
    int selectionStart() const;
    int selectionLength() const;
    QString selectedText() const;      // CR LF breaks
    // Selects length engine positions from start (clamped to the text) and
    // makes the selection visible; the caret ends at the selection's end.
    void select(int start, int length);
    // Replaces the selection by text (CR LF, LF or CR breaks) as typing would,
    // and leaves the caret after it.
    void replaceSelection(const QString &text);

    // Gives the widget the keyboard focus (after select(), so it shows).
    void setFocus();

    // Position mapping over a given engine text. A widget position past the end
    // maps past the end by the same amount.
    static int toWidgetPosition(QStringView engineText, int enginePos);
    static int toEnginePosition(QStringView engineText, int widgetPos);

    // The document's characters as engine text (CR LF for each paragraph or
    // line separator), without the loss of toPlainText().
    static QString documentText(const QTextDocument *document);

private:
    QPlainTextEdit *plain_ = nullptr;
    QTextEdit *rich_ = nullptr;
};

}  // namespace platform
