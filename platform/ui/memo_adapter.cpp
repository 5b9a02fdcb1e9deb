/*
 * Converts between engine text, whose CR LF breaks count as two positions, and the one-character
 * breaks of a Qt text document, for QPlainTextEdit or QTextEdit. The constructor sets one of
 * plain_ and rich_, and the methods that use the widget branch on plain_. Reads go through
 * documentText() and writes through toWidgetText(). Positions are mapped against the current
 * text(). The line count is cached in a hidden child of the document and counted again only after
 * the contents change.
 */
#include "platform/ui/memo_adapter.h"

#include "platform/text_lines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace platform {

namespace {

// Engine breaks (CR LF, lone CR, lone LF) as the widget's one-character break.
QString toWidgetText(const QString &text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += u'\n';
            // A CR followed by an LF is one break, so the LF is skipped: "a\r\nb" and "a\rb" both
            // become "a\nb".
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool isWidgetBreak(char16_t c) {
    // Each of these characters is read as one line break.
    return c == 0x2029 || c == 0x2028 || c == 0xFDD0 || c == 0xFDD1;
}

// countLines(documentText(document)), read one block at a time: every block
// ends in a separator (a CR LF in documentText) but the last, and inside a
// block a line separator and a stray CR or LF break lines too.
int countDocumentLines(const QTextDocument *document) {
    // Every block but the last ends in a separator, so the count starts at the number of blocks
    // minus one.
    qsizetype breaks = document->blockCount() - 1;
    bool endsInText = false;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (isWidgetBreak(c) || c == u'\n') {
                ++breaks;
            } else if (c == u'\r') {
                ++breaks;
                // A CR LF inside a block is one break, as it is in countLines.
                if (i + 1 < n && text[i + 1] == u'\n') ++i;
            }
        }
        if (!block.next().isValid()) {
            // An empty last block counts as ending in a break, so "a\r\n" (two blocks, the last
            // empty) gives 1.
            const char16_t last = n > 0 ? text[n - 1].unicode() : u'\n';
            endsInText = !isWidgetBreak(last) && last != u'\r' && last != u'\n';
        }
    }
    // The breaks, plus one when text follows the last break: "a\r\nb" gives 1 + 1 = 2.
    return int(breaks) + (endsInText ? 1 : 0);
}

// The line count of one document, kept beside it (a child found by its name)
// and counted again only after the document changed: the status bars that ask
// every second read nothing while the text stays as it is.
class DocumentLineCount : public QObject {
public:
    static int of(QTextDocument *document) {
        // The cache is a direct child of the document, found by its object name, so it lives as
        // long as the document does and every adapter over that document shares it.
        auto *kept = static_cast<DocumentLineCount *>(
            document->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
        if (!kept) kept = new DocumentLineCount(document);
        if (kept->stale_) {
            kept->lines_ = countDocumentLines(document);
            kept->stale_ = false;
        }
        return kept->lines_;
    }

private:
    explicit DocumentLineCount(QTextDocument *document) : QObject(document) {
        setObjectName(name());
        // An edit only marks the count stale; it is counted again at the next request.
        connect(document, &QTextDocument::contentsChanged, this, [this] { stale_ = true; });
    }
    static QString name() { return QStringLiteral("platform::DocumentLineCount"); }

    int lines_ = 0;
    bool stale_ = true;
};

}  // namespace

MemoAdapter::MemoAdapter(QPlainTextEdit *edit) : plain_(edit) {}
MemoAdapter::MemoAdapter(QTextEdit *edit) : rich_(edit) {}

QWidget *MemoAdapter::widget() const {
    if (plain_) return plain_;
    return rich_;
}

QTextDocument *MemoAdapter::document() const {
    return plain_ ? plain_->document() : rich_->document();
}

QString MemoAdapter::documentText(const QTextDocument *document) {
    // toRawText() keeps the separators and other characters that toPlainText() would change.
    const QString raw = document->toRawText();
    QString out;
    // Adds one sixteenth of room for the extra CR of each break.
    out.reserve(raw.size() + raw.size() / 16);
    for (QChar c : raw) {
        if (isWidgetBreak(c.unicode()))
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

QString MemoAdapter::text() const {
    return documentText(document());
}

void MemoAdapter::setText(const QString &text) {
    const QString widgetText = toWidgetText(text);
    if (plain_)
        plain_->setPlainText(widgetText);
    else
        rich_->setPlainText(widgetText);
}

void MemoAdapter::clear() {
    setText(QString());
}

QStringList MemoAdapter::lines() const {
    return splitLines(text());
}

void MemoAdapter::setLines(const QStringList &lines) {
    setText(listText(lines));
}

int MemoAdapter::lineCount() const {
    return DocumentLineCount::of(document());
}

int MemoAdapter::lineCount(QStringView engineText) {
    return countLines(engineText);
}

int MemoAdapter::toWidgetPosition(QStringView engineText, int enginePos) {
    int pairs = 0;
    const qsizetype n = engineText.size();
    // Counts the CR LF pairs that start before enginePos, since each is one widget character. For
    // "a\r\nb", position 2 (between the CR and the LF) counts one pair and gives 1, the position
    // before the break.
    for (qsizetype i = 0; i + 1 < n && i < enginePos; ++i) {
        if (engineText[i] == u'\r' && engineText[i + 1] == u'\n') {
            ++pairs;
            ++i;
        }
    }
    return enginePos - pairs;
}

int MemoAdapter::toEnginePosition(QStringView engineText, int widgetPos) {
    const qsizetype n = engineText.size();
    qsizetype i = 0;
    int w = 0;
    while (i < n && w < widgetPos) {
        // A CR LF pair is one widget step, so i advances by 2 while w advances by 1.
        if (engineText[i] == u'\r' && i + 1 < n && engineText[i + 1] == u'\n')
            i += 2;
        else
            i += 1;
        ++w;
    }
    // Widget positions past the end of the text are added one for one.
    return int(i) + (widgetPos - w);
}

int MemoAdapter::selectionStart() const {
    const QTextCursor cursor = plain_ ? plain_->textCursor() : rich_->textCursor();
    return toEnginePosition(text(), cursor.selectionStart());
}

int MemoAdapter::selectionLength() const {
    const QTextCursor cursor = plain_ ? plain_->textCursor() : rich_->textCursor();
    const QString t = text();
    // Both ends are mapped, so a selected break counts as 2.
    return toEnginePosition(t, cursor.selectionEnd()) - toEnginePosition(t, cursor.selectionStart());
}

QString MemoAdapter::selectedText() const {
    return text().mid(selectionStart(), selectionLength());
}

void MemoAdapter::select(int start, int length) {
    const QString t = text();
    const int size = int(t.size());
    const int from = qBound(0, start, size);
    // A negative length is treated as 0, and the end is clamped to the text size, so a start past
    // the end selects nothing.
    const int to = qBound(from, from + qMax(0, length), size);
    QTextCursor cursor(document());
    // The anchor goes at the start and the position at the end, so the caret ends after the
    // selection.
    cursor.setPosition(toWidgetPosition(t, from));
    cursor.setPosition(toWidgetPosition(t, to), QTextCursor::KeepAnchor);
    if (plain_) {
        plain_->setTextCursor(cursor);
        plain_->ensureCursorVisible();
    } else {
        rich_->setTextCursor(cursor);
        rich_->ensureCursorVisible();
    }
}

void MemoAdapter::replaceSelection(const QString &text) {
    QTextCursor cursor = plain_ ? plain_->textCursor() : rich_->textCursor();
    // The inserted text's breaks become widget breaks. The moved cursor is set back on the widget
    // so the caret follows the insertion.
    cursor.insertText(toWidgetText(text));
    if (plain_)
        plain_->setTextCursor(cursor);
    else
        rich_->setTextCursor(cursor);
}

void MemoAdapter::setFocus() {
    widget()->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
