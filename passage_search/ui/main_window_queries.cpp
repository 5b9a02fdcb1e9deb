// The query lists of the main window's tab "Условия поиска": the five lists,
// their ".find" files and the Find command.
#include "passage_search/ui/main_window.h"

#include "common/find_replace.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/query_file.h"
#include "common/documents/ui/document_list.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace marlowick {

// Maps a list number to its edit: 1 required, 2 desired, 3 undesired, 4 excluding, 5 ignored. Any
// other number gives nullptr, which queryListText turns into an empty string, setQueryListText
// into no change, and findNext into no search.
QPlainTextEdit *MainWindow::queryMemo(int field) const {
    switch (field) {
    case 1: return requiredList;
    case 2: return desiredList;
    case 3: return undesiredList;
    case 4: return excludingList;
    case 5: return ignoredList;
    default: return nullptr;
    }
}

QString MainWindow::queryListText(int field) const {
    QPlainTextEdit *memo = queryMemo(field);
    return memo ? platform::MemoAdapter(memo).text() : QString();
}

void MainWindow::setQueryListText(int field, const QString &text) {
    if (QPlainTextEdit *memo = queryMemo(field)) platform::MemoAdapter(memo).setText(text);
}

// The dialog starts from the last saved name. The chosen name gets the query extension from the
// dialog's savedName callback and again after the dialog returns. Only lists 1 to 4 are written,
// so the ignored list never reaches a query file.
void MainWindow::saveQuery() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = queryFileFilter();
    request.fileName = querySaveName_;
    request.savedName = [](const QString &chosen, int) { return withQueryExtension(chosen); };
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    // The name is stored before the write, so a failed write still leaves it as the next default
    // name.
    querySaveName_ = withQueryExtension(result.fileName());
    const QByteArray bytes =
        encodeQueryFile(queryListText(1), queryListText(2), queryListText(3), queryListText(4));
    // On a failed write only a message naming the file appears; the lists and the stored name stay
    // as they are.
    if (!platform::writeFileAtomically(querySaveName_, bytes))
        platform::showMessage(common::cannotWriteText(querySaveName_), this);
}

void MainWindow::openQuery() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = queryFileFilter();
    request.fileName = queryOpenName_;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    // The name is kept before reading, so even a refused or unreadable file becomes the next
    // default in the open dialog.
    queryOpenName_ = result.fileName();
    // The file is read first: a file that cannot be read leaves the lists as
    // they are.
    QByteArray bytes;
    // A file within kMaxQueryFileBytes and kMaxQueryFileLines is still checked by queryLinesFit.
    // If that check fails, control falls through to the same refusal message as an oversized file.
    // Any other read failure shows the cannot-open message instead.
    switch (platform::readListFile(queryOpenName_, &bytes, kMaxQueryFileBytes, kMaxQueryFileLines)) {
    case platform::ReadFailure::None:
        if (queryLinesFit(bytes)) break;
        [[fallthrough]];
    case platform::ReadFailure::TooLarge:
    case platform::ReadFailure::TooManyLines:
        platform::showMessage(refusedQueryFileText(queryOpenName_), this);
        return;
    default:
        platform::showMessage(common::cannotOpenText(queryOpenName_), this);
        return;
    }
    // Only the four lists a query file holds are replaced; the ignored list keeps its text.
    const QueryLists lists = parseQueryFile(bytes);
    platform::MemoAdapter(requiredList).setLines(lists.require);
    platform::MemoAdapter(desiredList).setLines(lists.desire);
    platform::MemoAdapter(undesiredList).setLines(lists.undesire);
    platform::MemoAdapter(excludingList).setLines(lists.exclude);
}

void MainWindow::clearQueryLists() {
    // Clears four lists and leaves ignoredList as it is, the same split that saveQuery and
    // openQuery use.
    for (QPlainTextEdit *memo : {requiredList, desiredList, undesiredList, excludingList}) platform::MemoAdapter(memo).clear();
}

// The target field is recorded in session_ before the composer opens. If showComposer is unset,
// only that field number changes.
void MainWindow::openComposer(int field) {
    session_.composerField = field;
    if (showComposer) showComposer(queryListText(field));
}

void MainWindow::composeRequired() { openComposer(1); }
void MainWindow::composeDesired() { openComposer(2); }
void MainWindow::composeUndesired() { openComposer(3); }
void MainWindow::composeExcluding() { openComposer(4); }
void MainWindow::composeIgnored() { openComposer(5); }

void MainWindow::clearRequired() { platform::MemoAdapter(requiredList).clear(); }
void MainWindow::clearDesired() { platform::MemoAdapter(desiredList).clear(); }
void MainWindow::clearUndesired() { platform::MemoAdapter(undesiredList).clear(); }
void MainWindow::clearExcluding() { platform::MemoAdapter(excludingList).clear(); }
void MainWindow::clearIgnored() { platform::MemoAdapter(ignoredList).clear(); }

void MainWindow::showFindDialog() {
    findDialog->showDialog();
}

void MainWindow::findNext() {
    // Find acts only while tab index 1 is current, and only on the list that last got focus, as
    // recorded by eventFilter. A focusedList outside 1 to 5 makes queryMemo return nullptr, so
    // nothing is searched.
    if (tabs->currentIndex() != 1) return;
    QPlainTextEdit *memo = queryMemo(session_.focusedList);
    if (!memo) return;
    platform::MemoAdapter adapter(memo);
    platform::findInMemo(adapter, findDialog->options(), common::findPos);
}

void MainWindow::requiredListEntered() { session_.focusedList = 1; }
void MainWindow::desiredListEntered() { session_.focusedList = 2; }
void MainWindow::undesiredListEntered() { session_.focusedList = 3; }
void MainWindow::excludingListEntered() { session_.focusedList = 4; }
void MainWindow::ignoredListEntered() { session_.focusedList = 5; }

// A focus-in on any of the five lists records that list as findNext's target. Every event is still
// passed on to QMainWindow::eventFilter, so this filter never consumes one.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == requiredList) requiredListEntered();
        else if (watched == desiredList) desiredListEntered();
        else if (watched == undesiredList) undesiredListEntered();
        else if (watched == excludingList) excludingListEntered();
        else if (watched == ignoredList) ignoredListEntered();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace marlowick
