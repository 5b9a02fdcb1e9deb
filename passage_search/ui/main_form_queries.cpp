// The query lists of the main window's tab "Условия поиска": the five lists,
// their ".find" files and the Find command.
#include "passage_search/ui/main_form.h"

#include "common/find_replace.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/query_file.h"
#include "common/documents/ui/document_list.h"
#include "platform/atomic_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace marlowick {

// Maps a list number to its editor: 1 required (Memo6), 2 desired (Memo7), 3 undesired (Memo8), 4
// excluding (Memo9), 5 ignored (Memo1). Any other number gives nullptr, which every caller here
// checks for.
QPlainTextEdit *TForm1::queryMemo(int field) const {
    switch (field) {
    case 1: return Memo6;
    case 2: return Memo7;
    case 3: return Memo8;
    case 4: return Memo9;
    case 5: return Memo1;
    default: return nullptr;
    }
}

// An out-of-range field gives an empty string rather than failing.
QString TForm1::queryListText(int field) const {
    QPlainTextEdit *memo = queryMemo(field);
    return memo ? platform::MemoAdapter(memo).text() : QString();
}

// An out-of-range field is silently ignored.
void TForm1::setQueryListText(int field, const QString &text) {
    if (QPlainTextEdit *memo = queryMemo(field)) platform::MemoAdapter(memo).setText(text);
}

// Only lists 1 to 4 go into the ".find" file, so the ignored list is not saved. The chosen name,
// with the query extension added, is kept for the next save dialog even when the write fails.
void TForm1::BitBtn10Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = queryFileFilter();
    request.fileName = querySaveName_;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    querySaveName_ = withQueryExtension(result.fileName());
    const QByteArray bytes =
        encodeQueryFile(queryListText(1), queryListText(2), queryListText(3), queryListText(4));
    if (!platform::writeFileAtomically(querySaveName_, bytes))
        platform::showMessage(common::cannotWriteText(querySaveName_), this);
}

// The name is remembered before reading, so the next open dialog starts there even if this file
// could not be read.
void TForm1::BitBtn17Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = queryFileFilter();
    request.fileName = queryOpenName_;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    queryOpenName_ = result.fileName();
    // The file is read first: a file that cannot be read leaves the lists as
    // they are.
    QByteArray bytes;
    if (!platform::readWholeFile(queryOpenName_, &bytes)) {
        platform::showMessage(common::cannotOpenText(queryOpenName_), this);
        return;
    }
    // Only the four saved lists are replaced. The ignored list (Memo1) keeps its text.
    const QueryLists lists = parseQueryFile(bytes);
    platform::MemoAdapter(Memo6).setLines(lists.require);
    platform::MemoAdapter(Memo7).setLines(lists.desire);
    platform::MemoAdapter(Memo8).setLines(lists.undesire);
    platform::MemoAdapter(Memo9).setLines(lists.exclude);
}

// Clears lists 1 to 4 but leaves the ignored list, matching what a query file holds.
void TForm1::BitBtn9Click() {
    for (QPlainTextEdit *memo : {Memo6, Memo7, Memo8, Memo9}) platform::MemoAdapter(memo).clear();
}

// KEYWORDS_FIELD is set before the composer is shown, so its "Применить" writes back to this same
// list. If no composer is plugged in, only the field changes.
void TForm1::openComposer(int field) {
    KEYWORDS_FIELD = field;
    if (showComposer) showComposer(queryListText(field));
}

void TForm1::BitBtn19Click() { openComposer(1); }
void TForm1::BitBtn21Click() { openComposer(2); }
void TForm1::BitBtn23Click() { openComposer(3); }
void TForm1::BitBtn25Click() { openComposer(4); }
void TForm1::BitBtn11Click() { openComposer(5); }

void TForm1::BitBtn20Click() { platform::MemoAdapter(Memo6).clear(); }
void TForm1::BitBtn22Click() { platform::MemoAdapter(Memo7).clear(); }
void TForm1::BitBtn24Click() { platform::MemoAdapter(Memo8).clear(); }
void TForm1::BitBtn26Click() { platform::MemoAdapter(Memo9).clear(); }
void TForm1::BitBtn12Click() { platform::MemoAdapter(Memo1).clear(); }

void TForm1::N75Click() {
    FindDialog1->showDialog();
}

void TForm1::FindDialog1Find() {
    // Searches only while the "Условия поиска" tab (index 1) is current. It uses the list that
    // last took focus, and does nothing if MemoFocused is not 1 to 5.
    if (PageControl1->currentIndex() != 1) return;
    QPlainTextEdit *memo = queryMemo(MemoFocused);
    if (!memo) return;
    platform::MemoAdapter adapter(memo);
    platform::findInMemo(adapter, FindDialog1->options(), common::FindPos);
}

void TForm1::Memo6Enter() { MemoFocused = 1; }
void TForm1::Memo7Enter() { MemoFocused = 2; }
void TForm1::Memo8Enter() { MemoFocused = 3; }
void TForm1::Memo9Enter() { MemoFocused = 4; }
void TForm1::Memo1Enter() { MemoFocused = 5; }

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // Tracks which query list last took focus, so the Find command knows where to search.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Memo6) Memo6Enter();
        else if (watched == Memo7) Memo7Enter();
        else if (watched == Memo8) Memo8Enter();
        else if (watched == Memo9) Memo9Enter();
        else if (watched == Memo1) Memo1Enter();
    }
    // The event is always passed on to the base class, so focus handling itself is unchanged.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace marlowick
