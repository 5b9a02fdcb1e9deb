/*
 * A dialog that assembles a document list and builds a sentence list file from it. The grid, its
 * buttons and its menu forward to a common::DocumentList, which fills the grid and, through the
 * address of ProgramState's sizeFiller, keeps that shared pointer current. A one-second timer
 * copies the list's status into the status bar. Creating a list asks for a file name and replaces
 * the program's SentenceListBuilder with one fed by the grid's paths. It then shows the progress
 * dialog modally until the builder's showResults call closes it. The shared converter is touched
 * here only after waitForBuilder, so a build that is still finishing keeps it to itself.
 */
#include "sentence_search/ui/list_preparation_window.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/documents/ui/document_list.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/image_list.h"
#include "common/documents/ui/source_viewer.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quenmoor {

// The viewer and the progress dialog come from the caller and are only stored here.
ListPreparationWindow::ListPreparationWindow(ProgramState &state, common::SourceViewer *viewer,
                                             common::DocumentProgressDialog *progress, QWidget *parent)
    : QDialog(parent), state_(state), viewer_(viewer), progress_(progress) {
    setObjectName(QStringLiteral("listPreparationWindow"));
    setWindowTitle(QStringLiteral("Подготовка списка предложений"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(900, 560);

    menuBar_ = new QMenuBar(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("documentGrid"));
    grid_->setContextMenuPolicy(Qt::NoContextMenu);
    // The list gets the address of state_.sizeFiller, so it can set and clear the program-wide
    // filler pointer itself.
    documents_ = std::make_unique<common::DocumentList>(grid_, this, &state_.sizeFiller);
    documents_->setupColumns();
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A double click opens the document of the current row in the source viewer.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { showCurrentDocument(); });

    addFolderButton_ = common::imageButton(QStringLiteral("addFolderButton"), QStringLiteral("Добавить каталог"), 17, this);
    addFilesButton_ = common::imageButton(QStringLiteral("addFilesButton"), QStringLiteral("Добавить файлы"), 14, this);
    removeButton_ = common::imageButton(QStringLiteral("removeButton"), QStringLiteral("Удалить из списка"), 15, this);
    clearButton_ = common::imageButton(QStringLiteral("clearButton"), QStringLiteral("Очистить список"), 3, this);
    createButton_ = common::imageButton(QStringLiteral("createButton"), QStringLiteral("Создать список предложений"), 7, this);
    // Enter in the grid starts nothing.
    for (QPushButton *b : {addFolderButton_, addFilesButton_, removeButton_, clearButton_, createButton_}) b->setAutoDefault(false);
    connect(addFolderButton_, &QPushButton::clicked, this, &ListPreparationWindow::addFolder);
    connect(addFilesButton_, &QPushButton::clicked, this, &ListPreparationWindow::addFiles);
    connect(removeButton_, &QPushButton::clicked, this, &ListPreparationWindow::removeSelected);
    connect(clearButton_, &QPushButton::clicked, this, &ListPreparationWindow::clearList);
    connect(createButton_, &QPushButton::clicked, this, &ListPreparationWindow::createSentenceList);

    // Menu, without shortcuts.
    QMenu *file = menuBar_->addMenu(QStringLiteral("Файл"));
    // The menu actions call the same slots as the buttons.
    file->addAction(QStringLiteral("Добавить каталог"), this, &ListPreparationWindow::addFolder);
    file->addAction(QStringLiteral("Добавить файлы"), this, &ListPreparationWindow::addFiles);
    file->addSeparator();
    file->addAction(QStringLiteral("Удалить файлы из списка"), this, &ListPreparationWindow::removeSelected);
    file->addSeparator();
    file->addAction(QStringLiteral("Открыть список"), this, &ListPreparationWindow::openList);
    file->addSeparator();
    file->addAction(QStringLiteral("Сохранить список"), this, &ListPreparationWindow::saveList);
    file->addSeparator();
    file->addAction(QStringLiteral("Очистить список"), this, &ListPreparationWindow::clearList);
    file->addSeparator();
    file->addAction(QStringLiteral("Закрыть"), this, &ListPreparationWindow::closeWindow);
    QMenu *list = menuBar_->addMenu(QStringLiteral("Список предложений"));
    list->addAction(QStringLiteral("Создать"), this, &ListPreparationWindow::createSentenceList);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    // Four fixed-width panels are made; updateStatus fills the first three.
    const int widths[4] = {150, 150, 250, 50};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusPanels_[i]->setFixedWidth(widths[i]);
        statusPanels_[i]->setTextFormat(Qt::PlainText);
        if (i < 3) statusPanels_[i]->setAlignment(Qt::AlignCenter);
        statusBar_->addWidget(statusPanels_[i]);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addFolderButton_);
    buttons->addWidget(addFilesButton_);
    buttons->addWidget(removeButton_);
    buttons->addWidget(clearButton_);
    buttons->addStretch();
    buttons->addWidget(createButton_);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    layout->addWidget(statusBar_);
    layout->setContentsMargins(6, 6, 6, 0);

    // Status is polled once a second rather than pushed, so a change can show up to a second late.
    statusTimer_ = new QTimer(this);
    statusTimer_->setInterval(1000);
    connect(statusTimer_, &QTimer::timeout, this, &ListPreparationWindow::updateStatus);
    statusTimer_->start();

    // The picker is a child of this dialog and is kept for every addFolder call.
    folderPicker_ = new common::FolderPicker(this);
}

ListPreparationWindow::~ListPreparationWindow() = default;

void ListPreparationWindow::addFolder() {
    documents_->addFolder(*folderPicker_);
}

void ListPreparationWindow::addFiles() {
    documents_->addFiles(QString(), false);
}

void ListPreparationWindow::removeSelected() {
    documents_->removeSelected();
}

void ListPreparationWindow::clearList() {
    // The viewer keeps its text.
    documents_->clear();
    // The file count panel is blanked at once; the next timer tick refills the first three panels
    // from the emptied list.
    statusPanels_[0]->clear();
}

void ListPreparationWindow::openList() {
    documents_->open();
}

void ListPreparationWindow::saveList() {
    documents_->save();
}

void ListPreparationWindow::closeWindow() {
    close();
}

void ListPreparationWindow::showCurrentDocument() {
    const platform::GridAdapter &grid = documents_->grid();
    // Column 1 holds the path, as in documentPaths; a row whose path fails isDocumentFile shows
    // nothing.
    const QString path = grid.cell(1, grid.currentRow());
    if (!isDocumentFile(path)) return;
    // The converter belongs to a build that is still finishing.
    waitForBuilder(state_);
    QString text = state_.converter().read(path);
    // Wrapped lines are joined before the viewer gets the text.
    text = common::joinWrappedLines(text);
    viewer_->showDocument(path, text);
}

void ListPreparationWindow::updateStatus() {
    const common::DocumentList::Status status = documents_->status();
    statusPanels_[0]->setText(status.filesText);
    statusPanels_[1]->setText(status.selectedText);
    statusPanels_[2]->setText(status.sizeText);
}

QStringList ListPreparationWindow::documentPaths() const {
    const platform::GridAdapter &grid = documents_->grid();
    QStringList paths;
    // Row 0 is skipped as the header; the paths follow the grid's row order.
    for (int r = 1; r < grid.rowCount(); ++r) paths.append(grid.cell(1, r));
    return paths;
}

void ListPreparationWindow::createSentenceList() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = sentencesFilter();
    // The extension is added in the dialog and again to the name it returns, so the file that is
    // built always carries it.
    request.savedName = [](const QString &chosen, int) { return withSentencesExtension(chosen); };
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    buildSentenceList(withSentencesExtension(result.fileName()));
}

void ListPreparationWindow::buildSentenceList(const QString &fileName) {
    // A build still running is asked to stop and waited for, serving its calls, before it is
    // dropped, because ProgramState expects a replaced builder to have stopped.
    if (state_.builder() && state_.builder()->isRunning()) {
        state_.builder()->requestInterruption();
        waitForBuilder(state_);
    }
    state_.setBuilder(nullptr);

    // QPointer guards are used because the callbacks can run after the dialog or this window is
    // deleted. In that case the guards read null and the callbacks leave them alone.
    QPointer<common::DocumentProgressDialog> dialog(progress_);
    QPointer<ListPreparationWindow> self(this);
    // delivered is shared with showResults. If the results arrive before exec() is reached, the
    // dialog is never opened, since nothing would be left to close it.
    auto delivered = std::make_shared<bool>(false);

    SentenceListBuilder::Calls calls;
    calls.init = [dialog](int all) {
        if (dialog) dialog->resetForSearch(all);
    };
    calls.prepare = [dialog](int, const QString &path) {
        if (dialog) dialog->showFileName(path);
    };
    calls.show = [dialog](int done, int all) {
        if (dialog) dialog->showProgress(done, all);
    };
    // ProgramState outlives the windows and the builder, so the raw pointer stays valid. While
    // quitting, no message is shown, but an open dialog is still closed. The message sits over the
    // progress dialog while it is visible, otherwise over this window.
    calls.showResults = [dialog, self, delivered, state = &state_] {
        *delivered = true;
        if (!state->quitting()) {
            QWidget *parent = dialog && dialog->isVisible() ? static_cast<QWidget *>(dialog.data()) : self.data();
            platform::showMessage(buildOutcomeText(state->builder()->outcome()), parent);
        }
        if (dialog && dialog->isVisible()) dialog->done(QDialog::Accepted);
    };

    const QStringList documents = documentPaths();
    // Fresh captions before the dialog first paints; the builder's init does
    // the same once it runs.
    progress_->resetForSearch(int(documents.size()));
    // ProgramState takes ownership of the builder, which gets the shared converter by address and
    // the calls by move.
    state_.setBuilder(std::make_unique<SentenceListBuilder>(fileName, documents, &state_.converter(), std::move(calls)));
    progress_->setWorker(state_.builder());
    state_.builder()->start();
    // exec() blocks while the builder runs and its calls reach the dialog; showResults ends the
    // dialog with done().
    if (!*delivered) progress_->exec();
    // This window closes after every build, whether the results came or the dialog was closed
    // first.
    close();
}

QString buildCaption() {
    return QStringLiteral("Создание списка предложений");
}

void waitForBuilder(ProgramState &state) {
    SentenceListBuilder *builder = state.builder();
    // Returns at once when there is no builder, when it has finished, or when it reports
    // isDelivering.
    if (!builder || !builder->isRunning() || builder->isDelivering()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // platform::waitServingCalls blocks under a wait cursor until the builder ends, serving its
    // calls to the GUI thread meanwhile.
    platform::waitServingCalls(builder);
    // Override cursors stack, so each setOverrideCursor needs exactly one restore.
    QApplication::restoreOverrideCursor();
}

}  // namespace quenmoor
