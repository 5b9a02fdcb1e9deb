/*
 * Implements a modal dialog for picking a folder and a file mask. The chosen folder lives in
 * directory_, which is set by setDirectory, by the places box and by moving the tree's current
 * item. The result is reported through the hidden confirmedBox_: confirm ticks it, while cancel
 * and reject clear it. A process-wide responder, when set, replaces the modal run so that code can
 * drive the dialog without showing it.
 */
#include "common/documents/ui/folder_picker.h"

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

namespace common {

namespace {

// A function-local static shared by every picker, empty until setResponder is called.
FolderPicker::Responder &responder() {
    static FolderPicker::Responder instance;
    return instance;
}

}  // namespace

FolderPicker::FolderPicker(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("folderPicker"));
    setWindowTitle(QStringLiteral("Выбор файлов из каталога"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    placeBox_ = new QComboBox(this);
    placeBox_->setObjectName(QStringLiteral("places"));
    // The root and the home folder come first; a volume root already listed is not added again.
    QStringList places{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = volume.rootPath();
        if (!places.contains(root)) places.append(root);
    }
    placeBox_->addItems(places);

    folders_ = new QFileSystemModel(this);
    // Only folders are listed, without the . and .. entries.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath(QDir::rootPath());
    folderTree_ = new QTreeView(this);
    folderTree_->setObjectName(QStringLiteral("folderTree"));
    folderTree_->setModel(folders_);
    // Only column 0, the name, stays visible.
    for (int c = 1; c < folders_->columnCount(); ++c) folderTree_->hideColumn(c);
    folderTree_->header()->hide();
    folderTree_->setMinimumSize(320, 300);

    auto *maskBox = new QGroupBox(QStringLiteral("Маска файлов"), this);
    maskEdit_ = new QLineEdit(QStringLiteral("*.*"), maskBox);
    maskEdit_->setObjectName(QStringLiteral("mask"));
    auto *maskLayout = new QVBoxLayout(maskBox);
    maskLayout->addWidget(maskEdit_);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("ok"));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    confirmedBox_ = new QCheckBox(this);
    confirmedBox_->setObjectName(QStringLiteral("confirmed"));
    confirmedBox_->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(placeBox_);
    layout->addWidget(folderTree_, 1);
    layout->addWidget(maskBox);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a dialog of fixed size

    connect(okButton_, &QPushButton::clicked, this, &FolderPicker::confirm);
    connect(cancelButton_, &QPushButton::clicked, this, &FolderPicker::cancel);
    connect(placeBox_, &QComboBox::currentIndexChanged, this, &FolderPicker::showChosenPlace);
    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Moving the tree's current item changes the chosen folder; an invalid index
                // leaves the folder as it was.
                if (current.isValid()) directory_ = folders_->filePath(current);
            });

    setDirectory(QDir::homePath());
}

void FolderPicker::setResponder(Responder r) {
    responder() = std::move(r);
}

void FolderPicker::runModal() {
    if (responder()) {
        // The responder stands in for exec, so the dialog is never shown.
        responder()(*this);
        return;
    }
    exec();
}

QString FolderPicker::directory() const {
    return directory_;
}

void FolderPicker::setDirectory(const QString &folder) {
    // directory_ is set even when the model has no index for the path; the tree then stays where
    // it was.
    directory_ = QDir::cleanPath(folder);
    const QModelIndex index = folders_->index(directory_);
    if (index.isValid()) {
        folderTree_->setCurrentIndex(index);
        folderTree_->expand(index);
        folderTree_->scrollTo(index);
    }
}

void FolderPicker::showChosenPlace() {
    setDirectory(placeBox_->currentText());
}

void FolderPicker::confirm() {
    confirmedBox_->setChecked(true);
    // When a responder calls this, the dialog is not visible, so only the check box changes.
    if (isVisible()) QDialog::accept();
}

void FolderPicker::cancel() {
    confirmedBox_->setChecked(false);
    if (isVisible()) QDialog::reject();
}

void FolderPicker::reject() {
    // Esc and the close box must also clear the check box, or a tick left by an earlier OK would
    // remain.
    confirmedBox_->setChecked(false);
    QDialog::reject();
}

}  // namespace common
