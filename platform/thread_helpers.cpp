/*
 * Thread helpers for the GUI program. runOnMainThread() blocks a worker on a queued call into the
 * application object. waitServingCalls() lets the main thread wait for a worker while a local
 * event loop still serves those calls. stopThreads() spreads one deadline over several threads.
 * CoreClaim books cores against one process-wide atomic counter that freeCores() reads.
 */
#include "platform/thread_helpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>

namespace platform {

bool isMainThread() {
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMainThread(const std::function<void()> &fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    // Reached only when an application exists. The caller blocks until the main thread's event
    // loop has run fn, so it waits as long as that loop does not run.
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

bool waitServingCalls(QThread *thread, int timeoutMs) {
    if (!thread) return true;
    // Waiting for the calling thread itself could never end, so this returns false at once.
    if (thread == QThread::currentThread()) return false;
    if (!thread->isRunning()) {
        thread->wait();  // not started, or past its run(): returns at once
        return true;
    }

    QEventLoop loop;
    // The connection is queued because finished() is emitted on the ending thread, while the quit
    // has to happen in this loop's thread.
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer limit;
    if (timeoutMs >= 0) {
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
    }
    // A short poll as well: finished() may have been emitted between the test
    // above and the connect, and then no signal would come.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (thread->isFinished() || !thread->isRunning()) loop.quit();
    });
    poll.start(20);
    if (!thread->isFinished() && thread->isRunning()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (thread->isRunning()) return false;
    // The run() function has returned; let Qt finish the thread's own clean-up.
    thread->wait();
    return true;
}

bool stopThread(QThread *thread, int timeoutMs) {
    return stopThreads({thread}, timeoutMs);
}

bool stopThreads(std::initializer_list<QThread *> threads, int timeoutMs) {
    for (QThread *t : threads) {
        if (!t) continue;
        t->requestInterruption();
        t->quit();
    }
    // One deadline is shared by all threads. With 5000 ms, if the first thread takes 3000 ms, the
    // second gets at most about 2000 ms, and any later thread gets 0 once the time has run out.
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    bool all = true;
    for (QThread *t : threads) {
        if (!t) continue;
        const qint64 left = deadline.isForever() ? -1 : qMax<qint64>(0, deadline.remainingTime());
        // The clamp to INT_MAX keeps a very long remaining time from wrapping when it is narrowed
        // to int.
        if (!waitServingCalls(t, int(qMin<qint64>(left, INT_MAX)))) all = false;
    }
    return all;
}

namespace {

std::atomic<int> &claimedCores() {
    static std::atomic<int> claimed{0};
    return claimed;
}

}  // namespace

int allCores() {
    static const int cores = std::max(1, QThread::idealThreadCount());
    return cores;
}

int freeCores() {
    return std::max(0, allCores() - claimedCores().load());
}

CoreClaim::CoreClaim(int wanted) {
    if (wanted <= 0) return;
    std::atomic<int> &claimed = claimedCores();
    int before = claimed.load();
    for (;;) {
        // The grant is limited to the cores free at this moment. With 8 cores, 6 claimed and 4
        // wanted, the grant is 2. When the exchange fails, before is reloaded and the grant is
        // recomputed.
        const int granted = std::min(wanted, allCores() - before);
        if (granted <= 0) return;
        if (claimed.compare_exchange_weak(before, before + granted)) {
            count_ = granted;
            return;
        }
    }
}

CoreClaim::~CoreClaim() {
    // Only the cores this claim actually got are returned, and a claim that got none leaves the
    // counter untouched.
    if (count_ > 0) claimedCores().fetch_sub(count_);
}

}  // namespace platform
