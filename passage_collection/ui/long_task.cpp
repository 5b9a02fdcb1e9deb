/*
 * Runs a piece of work on a QThread while a local QEventLoop keeps the GUI thread handling events
 * until the thread's finished signal. A one-second single-shot timer creates the progress dialog
 * only if the work is still running. A 100 ms timer then copies the progress, which the work
 * writes into two atomics, into the dialog. InputOnlyTo filters input for the whole application so
 * that only the dialog receives it, and state.storeBusy stays set for the whole call. After the
 * thread is waited for, the dialog is destroyed, and any exception caught on the worker thread is
 * thrown again on the caller's thread.
 */
#include "passage_collection/ui/long_task.h"

#include "passage_collection/engine/collection_state.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <exception>
#include <memory>

namespace dalvenne {

namespace {
// Work shorter than kDialogDelayMs never shows a dialog; kRefreshMs is how often the bar is
// updated from the atomics.
constexpr int kDialogDelayMs = 1000;
constexpr int kRefreshMs = 100;

// While the work runs, the user's input reaches only the progress dialog (its
// "Отмена"); everything else waits, as it would behind a modal dialog, also
// in the second before the dialog appears.
class InputOnlyTo : public QObject {
public:
    // Holds a reference to the caller's unique_ptr rather than the dialog, because the dialog is
    // created later; while that pointer is empty, all filtered input is dropped.
    explicit InputOnlyTo(std::unique_ptr<QProgressDialog> &dialog) : dialog_(dialog) {
        qApp->installEventFilter(this);
    }
    ~InputOnlyTo() override { qApp->removeEventFilter(this); }

protected:
    // Returning true drops the event. Every event type not listed passes, so painting and timers
    // go on.
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu: {
            // Input reaches the dialog's window first, then its widgets.
            if (!dialog_) return true;
            // Events aimed at the dialog's native window must pass, since input reaches that
            // window before its widgets.
            if (watched == dialog_->windowHandle()) return false;
            auto *widget = qobject_cast<QWidget *>(watched);
            return !(widget && (widget == dialog_.get() || dialog_->isAncestorOf(widget)));
        }
        default:
            return false;
        }
    }

private:
    std::unique_ptr<QProgressDialog> &dialog_;
};

}  // namespace

void runWithProgress(CollectionState &state, QWidget *parent, const QString &label,
                     const std::function<void(const ProgressCallback &progress)> &work) {
    // Busy sets the flag for the whole call and clears it on every exit, exceptions included;
    // MarkingTab's focus handlers read it and skip store calls while work runs.
    struct Busy {
        explicit Busy(bool &flag) : flag_(flag) { flag_ = true; }
        ~Busy() { flag_ = false; }
        bool &flag_;
    } busy(state.storeBusy);
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{-1};
    std::exception_ptr error;
    // Called from the worker thread; total and done are stored separately, not as a pair, so the
    // timer may read a new total together with an older count.
    const ProgressCallback progress = [&](qint64 d, qint64 t) {
        total = t;
        done = d;
    };
    // The lambda captures locals by reference, which works only because this function waits for
    // the thread before returning.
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
    const InputOnlyTo blockOtherInput(dialog);
    // The cancel request is cleared before the thread starts, so one left over from an earlier run
    // does not stop this one.
    state.store.clearCancel();
    QTimer refresh;
    refresh.setInterval(kRefreshMs);
    QObject::connect(&refresh, &QTimer::timeout, &loop, [&] {
        if (!dialog) return;
        const qint64 t = total, d = done;
        // A total of zero or less, the starting -1 included, gives the range 0..0, Qt's busy bar.
        // Example: done 250 of total 1000 gives value 250 on the 0..1000 scale; the clamp holds a
        // count past the total at 1000.
        if (t <= 0) {
            dialog->setRange(0, 0);
        } else {
            dialog->setRange(0, 1000);
            dialog->setValue(int(qBound<qint64>(qint64(0), d * 1000 / t, qint64(1000))));
        }
    });
    QTimer::singleShot(kDialogDelayMs, &loop, [&] {
        // Work that has already ended by this point gets no dialog.
        if (thread->isFinished()) return;
        dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("Отмена"), 0, 0, parent);
        dialog->setWindowModality(Qt::ApplicationModal);
        // The work stops at its next step; the dialog goes at once.
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, [&state] { state.store.requestCancel(); });
        // Auto close and auto reset are off, so reaching the maximum neither hides nor resets the
        // dialog; it lasts until the work ends.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setWindowTitle(parent ? parent->window()->windowTitle() : QString());
        dialog->show();
        refresh.start();
    });

    thread->start();
    // The loop is skipped when the thread has already ended, since its finished signal would then
    // have nothing left to quit.
    if (!thread->isFinished()) loop.exec();
    // Makes sure the thread has fully ended before the locals it captured go out of scope.
    thread->wait();
    refresh.stop();
    // The dialog is destroyed before any rethrow, so it never outlives the work.
    dialog.reset();
    if (error) std::rethrow_exception(error);
}

}  // namespace dalvenne
