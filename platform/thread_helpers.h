#pragma once
#include <QThread>

#include <functional>
#include <initializer_list>
#include <type_traits>

namespace platform {

// The main (GUI) thread's synchronised call, as the old thread class offered
// it: runs fn on the application's thread and returns when it has run. Called
// on the main thread itself (or with no application object) it simply calls
// fn. The main thread must keep handling events meanwhile, so never wait for a
// worker with a bare QThread::wait() there: use waitServingCalls().
//
//   // in a worker's run():
//   platform::runOnMainThread([&] { grid.setCell(3, row, QString::number(size)); });
//   const int rows = platform::runOnMainThread([&] { return grid.rowCount(); });
void runOnMainThread(const std::function<void()> &fn);

template <typename F>
auto runOnMainThread(F &&fn) -> std::enable_if_t<!std::is_void_v<std::invoke_result_t<F>>, std::invoke_result_t<F>> {
    std::invoke_result_t<F> result{};
    runOnMainThread(std::function<void()>([&] { result = fn(); }));
    return result;
}

// True on the application's main thread (or when there is no application).
bool isMainThread();

// Waits until thread has finished while still handling the calling thread's
// queued calls (a local event loop, user input excluded), so a worker that is
// blocked in runOnMainThread() can go on and end. timeoutMs < 0 waits without
// limit. True when the thread has finished (or was never started).
//
//   worker->requestInterruption();
//   platform::waitServingCalls(worker);      // never worker->wait() on the GUI thread
bool waitServingCalls(QThread *thread, int timeoutMs = -1);

// Bounded stop for quitting while threads run: asks every thread to stop
// (requestInterruption() and quit()), then waits for all of them, serving their
// calls, at most timeoutMs in total. True when all have finished. A thread that
// is still running afterwards must not be destroyed (Qt aborts the process when
// a running QThread is deleted): leave it to the end of the process.
//
//   if (!platform::stopThreads({loader, worker, filler}, 5000)) leakRunningThreads();
bool stopThreads(std::initializer_list<QThread *> threads, int timeoutMs);
bool stopThread(QThread *thread, int timeoutMs);

// The processor cores of the machine, shared by every piece of work in the
// process that runs threads of its own. Work that starts busy threads claims a
// core for each first and starts only as many as it got, so work nested in
// other work (a text read in pieces by a thread of a search that already uses
// every core) runs on the threads it has instead of crowding the cores. A
// claim never waits: it gets what is free, perhaps nothing.
//
//   platform::CoreClaim extra(pieces - 1);   // besides the calling thread
//   for (int t = 0; t < extra.count(); ++t) threads.emplace_back(work);
class CoreClaim {
public:
    explicit CoreClaim(int wanted);
    ~CoreClaim();
    CoreClaim(const CoreClaim &) = delete;
    CoreClaim &operator=(const CoreClaim &) = delete;

    int count() const { return count_; }

private:
    int count_ = 0;
};

// The cores of the machine (QThread::idealThreadCount(), at least 1) and how
// many of them no claim holds now.
int allCores();
int freeCores();

}  // namespace platform
