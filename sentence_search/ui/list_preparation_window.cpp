#include "sentence_search/ui/list_window.h"

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/documents/ui/document_list.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "common/documents/ui/image_list.h"
#include "common/documents/ui/source_viewer.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"
#include "sentence_search/engine/list_builder.h"
#include "sentence_search/engine/program_state.h"
#include "sentence_search/ui/forms.h"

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

namespace {

QPushButton *imageButton(const QString &name, const QString &caption, int image, QWidget *parent) {
    auto *b = new QPushButton(common::mainImage(image), caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

TForm2::TForm2(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Подготовка списка предложений"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    resize(900, 560);

    MainMenu1 = new QMenuBar(this);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setContextMenuPolicy(Qt::NoContextMenu);
    documents_ = std::make_unique<common::DocumentList>(StringGrid1, this, &findEncoding);
    documents_->setupColumns();
    StringGrid1->horizontalHeader()->setSectionsMovable(true);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { StringGrid1DblClick(); });

    BitBtn4 = imageButton(QStringLiteral("BitBtn4"), QStringLiteral("Добавить каталог"), 17, this);
    BitBtn5 = imageButton(QStringLiteral("BitBtn5"), QStringLiteral("Добавить файлы"), 14, this);
    BitBtn6 = imageButton(QStringLiteral("BitBtn6"), QStringLiteral("Удалить из списка"), 15, this);
    BitBtn3 = imageButton(QStringLiteral("BitBtn3"), QStringLiteral("Очистить список"), 3, this);
    BitBtn1 = imageButton(QStringLiteral("BitBtn1"), QStringLiteral("Создать список предложений"), 7, this);
    // Enter in the grid starts nothing.
    for (QPushButton *b : {BitBtn4, BitBtn5, BitBtn6, BitBtn3, BitBtn1}) b->setAutoDefault(false);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm2::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm2::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TForm2::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm2::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);

    // Menu, without shortcuts.
    QMenu *file = MainMenu1->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Добавить каталог"), this, &TForm2::BitBtn4Click);
    file->addAction(QStringLiteral("Добавить файлы"), this, &TForm2::BitBtn5Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Удалить файлы из списка"), this, &TForm2::BitBtn6Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Открыть список"), this, &TForm2::N12Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Сохранить список"), this, &TForm2::N14Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Очистить список"), this, &TForm2::BitBtn3Click);
    file->addSeparator();
    file->addAction(QStringLiteral("Закрыть"), this, &TForm2::N3Click);
    QMenu *list = MainMenu1->addMenu(QStringLiteral("Список предложений"));
    list->addAction(QStringLiteral("Создать"), this, &TForm2::BitBtn1Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    const int widths[4] = {150, 150, 250, 50};
    for (int i = 0; i < 4; ++i) {
        panels[i] = new QLabel(StatusBar1);
        panels[i]->setFixedWidth(widths[i]);
        panels[i]->setTextFormat(Qt::PlainText);
        if (i < 3) panels[i]->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(panels[i]);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn6);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    layout->setContentsMargins(6, 6, 6, 0);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    Timer1->start();
}

TForm2::~TForm2() = default;

void TForm2::BitBtn4Click() {
    if (SelectFilesFromDir) documents_->addFolder(*SelectFilesFromDir);
}

void TForm2::BitBtn5Click() {
    documents_->addFiles(QString(), false);
}

void TForm2::BitBtn6Click() {
    documents_->removeSelected();
}

void TForm2::BitBtn3Click() {
    // The viewer keeps its text.
    documents_->clear();
    panels[0]->clear();
}

void TForm2::N12Click() {
    documents_->open();
}

void TForm2::N14Click() {
    documents_->save();
}

void TForm2::N3Click() {
    close();
}

void TForm2::StringGrid1DblClick() {
    const platform::GridAdapter &grid = documents_->grid();
    const QString path = grid.cell(1, grid.currentRow());
    if (!isDocumentFile(path)) return;
    // The converter belongs to a build that is still finishing.
    waitForWorker();
    QString text = ConvX ? ConvX->Read(path) : QString();
    text = common::delete_unnecessary_line_breaks(text);
    if (!Form9) Form9 = new common::SourceViewer(nullptr, true);
    Form9->showDocument(path, text);
}

void TForm2::Timer1Timer() {
    const common::DocumentList::Status status = documents_->status();
    panels[0]->setText(status.filesText);
    panels[1]->setText(status.selectedText);
    panels[2]->setText(status.sizeText);
}

QStringList TForm2::documentPaths() const {
    const platform::GridAdapter &grid = documents_->grid();
    QStringList paths;
    for (int r = 1; r < grid.rowCount(); ++r) paths.append(grid.cell(1, r));
    return paths;
}

void TForm2::BitBtn1Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = sentencesFilter();
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    buildSentenceList(withSentencesExtension(result.fileName()));
}

void TForm2::buildSentenceList(const QString &fileName) {
    if (worker && worker->isRunning()) {
        worker->requestInterruption();
        waitForWorker();
    }
    delete worker;
    worker = nullptr;

    if (!Form4) Form4 = new common::DocumentProgressDialog(parentWidget(), buildCaption());
    QPointer<common::DocumentProgressDialog> dialog(Form4);
    QPointer<TForm2> self(this);
    auto delivered = std::make_shared<bool>(false);

    Worker::Calls calls;
    calls.init = [dialog](int all) {
        if (dialog) dialog->resetForSearch(all);
    };
    calls.prepare = [dialog](int, const QString &path) {
        if (dialog) dialog->showFileName(path);
    };
    calls.show = [dialog](int done, int all) {
        if (dialog) dialog->showProgress(done, all);
    };
    calls.showResults = [dialog, self, delivered] {
        *delivered = true;
        if (!Quitting) {
            QWidget *parent = dialog && dialog->isVisible() ? static_cast<QWidget *>(dialog.data()) : self.data();
            platform::showMessage(buildOutcomeText(worker->outcome()), parent);
        }
        if (dialog && dialog->isVisible()) dialog->done(QDialog::Accepted);
    };

    const QStringList documents = documentPaths();
    // Fresh captions before the dialog first paints; the worker's init does
    // the same once it runs.
    Form4->resetForSearch(int(documents.size()));
    worker = new Worker(fileName, documents, ConvX, std::move(calls));
    Form4->setWorker(worker);
    worker->start();
    if (!*delivered) Form4->exec();
    close();
}

}  // namespace quenmoor
