/*
 * Tests the thread helpers. runOnMainThread runs a function on the main thread and returns its
 * value. waitServingCalls waits for a thread while still running the calls that thread posts.
 * stopThread and stopThreads end threads within a time limit, and CoreClaim hands out the
 * machine's cores. CallingWorker is the shared fixture: a thread that makes a set number of
 * blocking calls to the main thread. Each Qt test first calls testCoreApp.
 */
#include "platform/thread_helpers.h"

#include "tests/support/qt_core_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using test_support::testCoreApp;

// A worker that makes blocking calls onto the main thread while it runs, as
// the size filler and the search worker do.
class CallingWorker : public QThread {
public:
    // calls counts the functions that have run. sawMainThread starts true and stays false once any
    // call runs off the main thread. rounds caps the number of calls unless an interruption ends
    // the loop sooner.
    std::atomic<int> calls{0};
    std::atomic<bool> sawMainThread{true};
    int rounds = 20;
    void run() override {
        for (int i = 0; i < rounds && !isInterruptionRequested(); ++i) {
            platform::runOnMainThread([this] {
                sawMainThread = sawMainThread && platform::isMainThread();
                ++calls;
            });
        }
    }
};

}  // namespace

// Called from the main thread, runOnMainThread runs the function at once, so its side effect and
// return value are available as soon as the call returns.
TEST(ThreadHelpers, CallOnTheMainThreadRunsDirectly) {
    testCoreApp();
    EXPECT_TRUE(platform::isMainThread());
    int x = 0;
    platform::runOnMainThread([&] { x = 5; });
    EXPECT_EQ(x, 5);
    EXPECT_EQ(platform::runOnMainThread([] { return 7; }), 7);
}

TEST(ThreadHelpers, WaitServesTheWorkersCalls) {
    testCoreApp();
    CallingWorker worker;
    worker.start();
    // A bare wait() here would dead-lock on the first call.
    EXPECT_TRUE(platform::waitServingCalls(&worker));
    EXPECT_TRUE(worker.isFinished());
    EXPECT_EQ(worker.calls.load(), 20);
    EXPECT_TRUE(worker.sawMainThread.load());
}

TEST(ThreadHelpers, CallsReturnValuesFromTheMainThread) {
    testCoreApp();
    struct Reader : QThread {
        int got = 0;
        void run() override { got = platform::runOnMainThread([] { return platform::isMainThread() ? 42 : -1; }); }
    } reader;
    reader.start();
    ASSERT_TRUE(platform::waitServingCalls(&reader, 10000));
    EXPECT_EQ(reader.got, 42);
}

TEST(ThreadHelpers, WaitOnThreadsThatDoNotRun) {
    testCoreApp();
    // Returns true at once for null, for a thread never started and for one that has already
    // finished.
    EXPECT_TRUE(platform::waitServingCalls(nullptr));
    QThread never;
    EXPECT_TRUE(platform::waitServingCalls(&never));
    CallingWorker done;
    done.rounds = 0;
    done.start();
    done.wait();
    EXPECT_TRUE(platform::waitServingCalls(&done));
}

TEST(ThreadHelpers, WaitGivesUpAfterItsLimit) {
    testCoreApp();
    struct Sleeper : QThread {
        void run() override {
            while (!isInterruptionRequested()) QThread::msleep(5);
        }
    } sleeper;
    sleeper.start();
    // With a 50 ms limit the wait reports false and leaves the thread running; stopThread is what
    // ends it.
    EXPECT_FALSE(platform::waitServingCalls(&sleeper, 50));
    EXPECT_TRUE(sleeper.isRunning());
    EXPECT_TRUE(platform::stopThread(&sleeper, 5000));
    EXPECT_TRUE(sleeper.isFinished());
}

TEST(ThreadHelpers, StopThreadsAsksAllAndWaitsWithinTheLimit) {
    testCoreApp();
    CallingWorker endless;
    endless.rounds = 1 << 30;  // stops only when asked
    struct EventLoopThread : QThread {
        void run() override { exec(); }
    } looping;
    struct Stubborn : QThread {
        std::atomic<bool> release{false};
        void run() override {
            while (!release) QThread::msleep(5);
        }
    } stubborn;
    endless.start();
    looping.start();
    // The null entry is skipped. endless stops at its interruption check, and looping, which only
    // runs an event loop, must still be ended by stopThreads.
    EXPECT_TRUE(platform::stopThreads({&endless, &looping, nullptr}, 10000));
    EXPECT_TRUE(endless.isFinished());
    EXPECT_TRUE(looping.isFinished());

    stubborn.start();
    QElapsedTimer clock;
    clock.start();
    // stubborn ignores interruption, so stopThreads gives up after 100 ms and reports false.
    // Releasing the thread afterwards lets the final wait succeed.
    EXPECT_FALSE(platform::stopThreads({&stubborn}, 100));
    EXPECT_TRUE(stubborn.isRunning());
    stubborn.release = true;
    EXPECT_TRUE(platform::waitServingCalls(&stubborn, 10000));
}

TEST(ThreadHelpers, WaitWorksAfterTheMainLoopHasEnded) {
    testCoreApp();
    // As at shutdown: exec() has returned and a worker still calls in.
    QTimer::singleShot(0, &testCoreApp(), [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    CallingWorker worker;
    worker.start();
    // exec() has already returned here, so stopThreads itself must serve the worker's blocking
    // calls for the worker to finish.
    EXPECT_TRUE(platform::stopThreads({&worker}, 10000));
}

// Claims share the machine's cores: each gets what is free when it asks,
// perhaps nothing, and gives it back when it ends.
TEST(ThreadHelpers, CoreClaimsNeverHoldMoreThanTheCores) {
    // A claim gets the smaller of the count asked for and the free cores. With 4 cores, first gets
    // 3, second asks for 5 and gets 1, and third gets 0. The block's end gives all of them back.
    const int cores = platform::allCores();
    ASSERT_GE(cores, 1);
    ASSERT_EQ(platform::freeCores(), cores);
    {
        const platform::CoreClaim none(0);
        EXPECT_EQ(none.count(), 0);
        const platform::CoreClaim first(cores - 1);
        EXPECT_EQ(first.count(), cores - 1);
        const platform::CoreClaim second(5);
        EXPECT_EQ(second.count(), 1);
        const platform::CoreClaim third(1);
        EXPECT_EQ(third.count(), 0);
        EXPECT_EQ(platform::freeCores(), 0);
    }
    EXPECT_EQ(platform::freeCores(), cores);

    // Claimed from many threads at once, never more than there are.
    std::atomic<int> held{0}, most{0};
    std::vector<std::thread> threads;
    // Sixteen threads each make 2000 claims of 1 to 3 cores. held sums what all live claims hold,
    // and most keeps its peak through a compare-exchange loop that retries until it has stored a
    // higher value or sees one already there.
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                const platform::CoreClaim claim(1 + i % 3);
                const int now = held += claim.count();
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                held -= claim.count();
            }
        });
    for (std::thread &t : threads) t.join();
    EXPECT_LE(most.load(), cores);
    EXPECT_EQ(platform::freeCores(), cores);
}
