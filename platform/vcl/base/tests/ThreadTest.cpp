// TThread: starting, Synchronize onto the main thread, Terminate and WaitFor,
// freeing on terminate and the exceptions of a thread.
#include "ApplicationServices.h"
#include "Classes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A thread whose Execute is given as a function.
class TProbeThread : public TThread {
public:
    // Body is initialised only after TThread's constructor has returned, and Execute calls it, so
    // the thread must not reach Execute before the whole object is built.
    TProbeThread(bool suspended, std::function<void(TProbeThread&)> body)
        : TThread(suspended), Body(std::move(body)) {}
    // Reports the end through a flag outside the object, as a thread that frees itself can't be
    // asked afterwards. The flag must outlive the thread.
    ~TProbeThread() override {
        if (Destroyed)
            *Destroyed = true;
    }
    using TThread::ReturnValue;
    using TThread::SetReturnValue;
    using TThread::Synchronize;
    std::function<void(TProbeThread&)> Body;
    std::atomic<bool>* Destroyed = nullptr;

protected:
    void Execute() override { Body(*this); }
};

// Lets the main thread's event loop run until done says so, or a few seconds pass.
bool PumpUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit of ten seconds apart from changes of the system time; a
    // hang then becomes a false result and a failed test.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // A thread waiting in Synchronize gets on only when the main thread runs its call, so
        // sleeping alone would never bring done about.
        ApplicationServices().ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The vectors have no lock: they are filled on the main thread while the other thread waits, and
// read after WaitFor.
struct TSyncLog {
    std::vector<int> Steps;
    std::vector<bool> OnMainThread;
    std::vector<int> ThreadProgress;  // how far the thread was when the step ran
};

// Three hand-overs; the thread counts its progress between them.
void ThreeSteps(TProbeThread& t, TSyncLog& log, std::atomic<int>& progress) {
    for (int step = 1; step <= 3; ++step) {
        // Capturing by reference works because Synchronize returns only when the call has run.
        // Progress is stored after that, so the call of step 2 still sees 1.
        t.Synchronize([&, step] {
            log.Steps.push_back(step);
            log.OnMainThread.push_back(IsMainThread());
            log.ThreadProgress.push_back(progress.load());
        });
        progress = step;
    }
}

TEST(Thread, SynchronizeRunsEachCallOnTheMainThreadInOrderWhileTheThreadWaits) {
    // Once while the main thread waits in WaitFor, once while its event loop runs.
    for (bool inWaitFor : {true, false}) {
        SCOPED_TRACE(inWaitFor ? "WaitFor" : "event loop");
        TSyncLog log;
        std::atomic<int> progress = 0;
        auto thread = CreateUnique<TProbeThread>(false, [&](TProbeThread& t) { ThreeSteps(t, log, progress); });
        // In the first round the main thread goes straight into WaitFor, which must itself run the
        // waiting calls, or both threads would wait for each other. In the second the event loop
        // has run them all before WaitFor is reached.
        if (!inWaitFor) {
            ASSERT_TRUE(PumpUntil([&] { return thread->Finished(); }));
        }
        thread->WaitFor();
        EXPECT_EQ(log.Steps, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(log.OnMainThread, (std::vector<bool>{true, true, true}));
        // The thread stood still during each call: it had passed only the calls before.
        EXPECT_EQ(log.ThreadProgress, (std::vector<int>{0, 1, 2}));
    }
}

TEST(Thread, SynchronizeOnTheMainThreadRunsAtOnce) {
    int runs = 0;
    TThread::Synchronize(nullptr, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Nothing was left in the queue: the call ran directly, not at a later check.
    EXPECT_FALSE(CheckSynchronize());
}

TEST(Thread, TerminateAsksExecuteToEndAndWaitForGivesItsReturnValue) {
    std::atomic<bool> started = false;
    auto thread = CreateUnique<TProbeThread>(false, [&](TProbeThread& t) {
        started = true;
        while (!t.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.SetReturnValue(7);
    });
    // Finished and Terminate below are meant for a thread already inside its loop, so the test
    // waits until the body has begun.
    while (!started)
        std::this_thread::yield();
    EXPECT_FALSE(thread->Finished());
    // Only asks: the body has to poll Terminated. The 7 is set after the loop, so getting it back
    // shows that Execute ran to its end.
    thread->Terminate();
    EXPECT_EQ(thread->WaitFor(), 7);
    EXPECT_TRUE(thread->Finished());
    EXPECT_FALSE(thread->FatalException());
}

TEST(Thread, CreatedSuspendedRunsOnlyAfterStartAndStartsOnce) {
    std::atomic<int> runs = 0;
    auto thread = CreateUnique<TProbeThread>(true, [&](TProbeThread&) { ++runs; });
    // Gives a thread that started too early time to show itself in runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(thread->Suspended());
    EXPECT_EQ(runs, 0);
    thread->Start();
    thread->WaitFor();
    EXPECT_EQ(runs, 1);
    EXPECT_THROW(thread->Start(), EThread);
}

TEST(Thread, FreesItselfAfterOnTerminateRanOnTheMainThread) {
    std::atomic<bool> destroyed = false;
    std::vector<std::string> log;
    // A plain pointer, since the thread deletes itself; a unique pointer would delete it a second
    // time. Created suspended, it gets its flag and handler before anything runs.
    auto* thread = Create<TProbeThread>(true, [&](TProbeThread&) {});
    thread->Destroyed = &destroyed;
    thread->SetFreeOnTerminate(true);
    thread->OnTerminate = [&](TObject* sender) {
        log.push_back(IsMainThread() ? "terminate on main" : "terminate elsewhere");
        EXPECT_FALSE(destroyed.load());
        EXPECT_EQ(sender, thread);
    };
    // Waiting for a thread that frees itself is refused, as the object could vanish during the
    // wait. The thread is still suspended, so the pointer is valid here.
    EXPECT_THROW(thread->WaitFor(), EThread);
    thread->Start();
    ASSERT_TRUE(PumpUntil([&] { return destroyed.load(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"terminate on main"}));
}

TEST(Thread, ExceptionsComeBackToTheirCallerOrStayWithTheThread) {
    std::string caught;
    auto thread = CreateUnique<TProbeThread>(false, [&](TProbeThread& t) {
        try {
            // Thrown on the main thread, but handed back through Synchronize and caught in the
            // thread's own body. The exception thrown below leaves Execute instead and is kept in
            // FatalException, while WaitFor returns normally.
            t.Synchronize([] { throw std::runtime_error("on the main thread"); });
        } catch (const std::exception& e) {
            caught = e.what();
        }
        throw std::runtime_error("in Execute");
    });
    thread->WaitFor();
    EXPECT_EQ(caught, "on the main thread");
    ASSERT_TRUE(thread->FatalException());
    try {
        std::rethrow_exception(thread->FatalException());
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "in Execute");
    }
}

TEST(Thread, FreeingARunningThreadTerminatesItAndWaits) {
    std::atomic<bool> ended = false;
    auto* thread = Create<TProbeThread>(false, [&](TProbeThread& t) {
        while (!t.Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.Synchronize([&] { ended = true; });
    });
    // Free asks the thread to end and waits for it. The body's last act is a Synchronize, so the
    // wait has to run calls for the thread, or it would never finish.
    thread->Free();
    EXPECT_TRUE(ended);
}

}  // namespace
