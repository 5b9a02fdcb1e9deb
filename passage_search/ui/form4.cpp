/*
 * A modal progress dialog for a search run in a worker QThread. resetForSearch sets the bar's
 * range to the number of files. Show puts done/all into the bar, the group title and a percentage
 * in the window title, and emits progressShown. showFileName shows the current path. The stop
 * button, closing the window and reject all only request interruption of the worker given to
 * setWorker, and none of them waits for it to end.
 */
#include "passage_search/ui/form4.h"

#include "passage_search/ui/image_list.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QVBoxLayout>

namespace marlowick {

TForm4::TForm4(QWidget *parent, const QString &caption) : QDialog(parent), caption_(caption) {
    setWindowTitle(caption_);
    setModal(true);
    // A title bar with only a close button, which also leads to stopWorker through closeEvent.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("Обработано файлов:"), this);
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setTextVisible(false);
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(ProgressBar1);

    BitBtn1 = new QPushButton(QStringLiteral("Прервать выполнение"), this);
    BitBtn1->setIcon(mainImage(3));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    status_ = new QLabel(StatusBar1);
    // Plain text, so a file path is never read as rich-text markup.
    status_->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(status_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(BitBtn1);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    layout->addWidget(StatusBar1);
    layout->setContentsMargins(8, 8, 8, 0);
    // A fixed dialog border.
    setFixedSize(520, sizeHint().height());
}

void TForm4::setWorker(QThread *worker) {
    // The worker is only pointed to and is not owned by the dialog. Without one, the stop paths do
    // nothing to any thread.
    worker_ = worker;
}

void TForm4::resetForSearch(int files) {
    setWindowTitle(caption_);
    GroupBox1->setTitle(QStringLiteral("Обработано файлов:"));
    ProgressBar1->setRange(0, files);
    ProgressBar1->setValue(0);
    status_->clear();
}

void TForm4::Show(int done, int all) {
    // The product is computed in 64 bits so that a large done cannot overflow. all = 0 gives 0%.
    // Example: 3 of 8 gives 300 / 8 = 37%.
    const int percent = all > 0 ? int(qint64(done) * 100 / all) : 0;
    setWindowTitle(QStringLiteral("%1 (%2%)").arg(caption_).arg(percent));
    ProgressBar1->setValue(done);
    GroupBox1->setTitle(QStringLiteral("Обработано файлов: %1 из %2").arg(done).arg(all));
    // Paints at once instead of waiting for the event loop.
    ProgressBar1->repaint();
    emit progressShown(done, all);
}

void TForm4::showFileName(const QString &path) {
    status_->setText(path);
}

void TForm4::stopWorker() {
    // This only sets the thread's interruption flag, and the thread ends only where its own code
    // checks it.
    if (worker_ && worker_->isRunning()) worker_->requestInterruption();
}

void TForm4::BitBtn1Click() {
    stopWorker();
    done(QDialog::Rejected);
}

void TForm4::closeEvent(QCloseEvent *event) {
    stopWorker();
    event->accept();
    QDialog::closeEvent(event);
}

// Escape also arrives here, so it too stops the worker.
void TForm4::reject() {
    stopWorker();
    QDialog::reject();
}

}  // namespace marlowick
