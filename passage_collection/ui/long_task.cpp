#include "passage_collection/ui/long_task.h"

#include "passage_collection/engine/collection_state.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

namespace dalvenne {

namespace {
constexpr int kDialogDelayMs = 1000;
constexpr int kRefreshMs = 100;
}  // namespace

void runWithProgress(CollectionState &state, QWidget *parent, const QString &label,
                     const std::function<void(const ProgressCallback &progress)> &work) {
    struct Busy {
        explicit Busy(bool &flag) : flag_(flag) { flag_ = true; }
        ~Busy() { flag_ = false; }
        bool &flag_;
    } busy(state.storeBusy);
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{-1};
    std::exception_ptr error;
    const ProgressCallback progress = [&](qint64 d, qint64 t) {
        total = t;
        done = d;
    };
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            error = std::current_exception();
        }
    }));

    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    std::unique_ptr<QProgressDialog> dialog;
    QTimer refresh;
    refresh.setInterval(kRefreshMs);
    QObject::connect(&refresh, &QTimer::timeout, &loop, [&] {
        if (!dialog) return;
        const qint64 t = total, d = done;
        if (t <= 0) {
            dialog->setRange(0, 0);
        } else {
            dialog->setRange(0, 1000);
            dialog->setValue(int(qBound<qint64>(qint64(0), d * 1000 / t, qint64(1000))));
        }
    });
    QTimer::singleShot(kDialogDelayMs, &loop, [&] {
        if (thread->isFinished()) return;
        dialog = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setCancelButton(nullptr);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setWindowTitle(parent ? parent->window()->windowTitle() : QString());
        dialog->show();
        refresh.start();
    });

    thread->start();
    if (!thread->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    refresh.stop();
    dialog.reset();
    if (error) std::rethrow_exception(error);
}

}  // namespace dalvenne
