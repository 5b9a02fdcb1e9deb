/*
 * Implements a modal progress dialog for a worker thread that runs over documents. The button, the
 * close box and Esc all go through stopWorker, which only requests interruption of the worker.
 * showProgress updates the caption, the bar and the group title, then emits progressShown.
 */
#include "common/documents/ui/document_progress_dialog.h"

#include "common/documents/ui/image_list.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

namespace common {

DocumentProgressDialog::DocumentProgressDialog(QWidget *parent, const QString &caption) : QDialog(parent), caption_(caption) {
    setWindowTitle(caption_);
    setModal(true);
    // The frame gets only a title and a close box, with no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    countBox_ = new QGroupBox(QStringLiteral("Обработано файлов:"), this);
    progressBar_ = new QProgressBar(countBox_);
    progressBar_->setTextVisible(false);
    auto *groupLayout = new QVBoxLayout(countBox_);
    groupLayout->addWidget(progressBar_);

    interruptButton_ = new QPushButton(QStringLiteral("Прервать выполнение"), this);
    interruptButton_->setIcon(mainImage(3));
    connect(interruptButton_, &QPushButton::clicked, this, &DocumentProgressDialog::interrupt);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar_);
    // Plain text keeps a path from being read as rich text.
    status_->setTextFormat(Qt::PlainText);
    statusBar_->addWidget(status_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(countBox_);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(interruptButton_);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addWidget(statusBar_);
    layout->setContentsMargins(8, 8, 8, 0);
    // A fixed dialog border.
    setFixedSize(520, sizeHint().height());
}

void DocumentProgressDialog::setWorker(QThread *worker) {
    worker_ = worker;
}

void DocumentProgressDialog::resetForSearch(int files) {
    setWindowTitle(caption_);
    countBox_->setTitle(QStringLiteral("Обработано файлов:"));
    progressBar_->setRange(0, files);
    progressBar_->setValue(0);
    status_->clear();
}

void DocumentProgressDialog::showProgress(int done, int all) {
    // The product is formed in 64 bits so that done * 100 cannot overflow int. For example, 3 of
    // 10 gives 30, and an all of 0 gives 0%.
    const int percent = all > 0 ? int(qint64(done) * 100 / all) : 0;
    setWindowTitle(QStringLiteral("%1 (%2%)").arg(caption_).arg(percent));
    progressBar_->setValue(done);
    countBox_->setTitle(QStringLiteral("Обработано файлов: %1 из %2").arg(done).arg(all));
    // Paints at once instead of waiting for the event loop.
    progressBar_->repaint();
    emit progressShown(done, all);
}

void DocumentProgressDialog::showFileName(const QString &path) {
    status_->setText(path);
}

void DocumentProgressDialog::stopWorker() {
    // A worker that has already finished is left alone.
    if (worker_ && worker_->isRunning()) worker_->requestInterruption();
}

void DocumentProgressDialog::interrupt() {
    stopWorker();
    // Closes without waiting for the worker to stop.
    done(QDialog::Rejected);
}

void DocumentProgressDialog::closeEvent(QCloseEvent *event) {
    stopWorker();
    event->accept();
    QDialog::closeEvent(event);
}

void DocumentProgressDialog::reject() {
    stopWorker();
    // Esc reaches here and stops the worker as the button does.
    QDialog::reject();
}

}  // namespace common
