/*
 * Builds the modal folder-and-mask dialog and keeps the chosen folder in directory_, which follows
 * both the places box and the current row of the folder tree. Choosing a place calls setDirectory,
 * which cleans the path and, when the file-system model resolves it, selects, expands and scrolls
 * to it; moving in the tree writes the selected path back. The OK and cancel paths record their
 * outcome in the hidden check box before closing, so callers read the result from it rather than
 * from exec's return value. A static responder can replace the modal run entirely.
 */
#include "passage_search/ui/select_files_from_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace marlowick {

namespace {

// One responder is shared by every dialog object; it is a function-local static, so it exists from
// first use, and an empty function means no responder is set.
TSelectFilesFromDir::Responder &responder() {
    static TSelectFilesFromDir::Responder instance;
    return instance;
}

}  // namespace

TSelectFilesFromDir::TSelectFilesFromDir(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectFilesFromDir"));
    setWindowTitle(QStringLiteral("Выбор файлов из каталога"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // Root and home come first; each valid, ready mounted volume is appended only when its root
    // path is not listed yet, so a volume mounted at the root adds no duplicate entry.
    QStringList places{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = volume.rootPath();
        if (!places.contains(root)) places.append(root);
    }
    DriveComboBox1->addItems(places);

    folders_ = new QFileSystemModel(this);
    // The model lists folders only, without . and .., so the tree never shows files; rooting it at
    // the file system root lets index() resolve paths below it.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(folders_);
    // Only the name column stays visible; every other model column is hidden, along with the
    // header.
    for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setMinimumSize(320, 300);

    auto *maskBox = new QGroupBox(QStringLiteral("Маска файлов"), this);
    Edit1 = new QLineEdit(QStringLiteral("*.*"), maskBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *maskLayout = new QVBoxLayout(maskBox);
    maskLayout->addWidget(Edit1);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The check box is never shown; it only carries the dialog's outcome for callers.
    CheckBox1->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DriveComboBox1);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addWidget(maskBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog of fixed size

    connect(BitBtn1, &QPushButton::clicked, this, &TSelectFilesFromDir::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSelectFilesFromDir::BitBtn2Click);
    // Picking a place moves the tree there, but only when the index actually changes; choosing the
    // entry that is already current does nothing.
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &TSelectFilesFromDir::DriveComboBox1Change);
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid()) directory_ = folders_->filePath(current);
            });

    // Starts at the home folder, while the places box still shows its first entry, the root,
    // because setDirectory does not touch the box.
    setDirectory(QDir::homePath());
}

void TSelectFilesFromDir::setResponder(Responder r) {
    responder() = std::move(r);
}

// With a responder set, the dialog is never shown, so the responder must set the check box itself,
// for example through BitBtn1Click, which then skips accept because the dialog is hidden.
void TSelectFilesFromDir::ShowModal() {
    if (responder()) {
        responder()(*this);
        return;
    }
    exec();
}

QString TSelectFilesFromDir::directory() const {
    return directory_;
}

void TSelectFilesFromDir::setDirectory(const QString &folder) {
    // cleanPath removes doubled and trailing separators before the model lookup; when the model
    // cannot resolve the folder, directory_ still takes the path and the tree keeps its old
    // selection.
    directory_ = QDir::cleanPath(folder);
    const QModelIndex index = folders_->index(directory_);
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->expand(index);
        DirectoryListBox1->scrollTo(index);
    }
}

void TSelectFilesFromDir::DriveComboBox1Change() {
    setDirectory(DriveComboBox1->currentText());
}

void TSelectFilesFromDir::BitBtn1Click() {
    // The box is ticked before accept, so it holds the outcome even when accept is skipped because
    // the dialog is not visible, which is the responder case.
    CheckBox1->setChecked(true);
    if (isVisible()) QDialog::accept();
}

void TSelectFilesFromDir::BitBtn2Click() {
    CheckBox1->setChecked(false);
    if (isVisible()) QDialog::reject();
}

void TSelectFilesFromDir::reject() {
    // Esc and the window's close box call reject directly; clearing the box here makes them count
    // as Отмена.
    CheckBox1->setChecked(false);
    QDialog::reject();
}

}  // namespace marlowick
