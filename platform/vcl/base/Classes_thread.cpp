// TThread and the hand-over of work to the main thread.

#include "Classes.h"

#include "VclBaseInternal.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// Static initialisation runs on the thread that runs main.
const std::thread::id mainThreadId = std::this_thread::get_id();

struct TSyncRequest {
    TThreadMethod Method;
    std::exception_ptr Error;
    bool Done = false;
};

// The requests waiting for the main thread, and the signal that wakes a
// waiting main thread (a request came, a thread finished) or a waiting
// thread (its request ran).
struct TSyncQueue {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TSyncRequest*> Waiting;
};

TSyncQueue& Sync() {
    static TSyncQueue queue;
    return queue;
}

}  // namespace

std::thread::id MainThreadID() { return mainThreadId; }

bool IsMainThread() { return std::this_thread::get_id() == mainThreadId; }

bool CheckSynchronize() {
    if (!IsMainThread())
        throw EThread("CheckSynchronize called outside the main thread");
    bool ran = false;
    for (;;) {
        TSyncRequest* request = nullptr;
        {
            std::lock_guard lock(Sync().Mutex);
            if (Sync().Waiting.empty())
                return ran;
            request = Sync().Waiting.front();
            Sync().Waiting.pop_front();
        }
        try {
            request->Method();
        } catch (...) {
            request->Error = std::current_exception();
        }
        ran = true;
        {
            std::lock_guard lock(Sync().Mutex);
            request->Done = true;
        }
        Sync().Changed.notify_all();
    }
}

void TThread::Synchronize(TThread*, const TThreadMethod& method) {
    if (IsMainThread()) {
        method();
        return;
    }
    TSyncRequest request{method, nullptr, false};
    {
        std::lock_guard lock(Sync().Mutex);
        Sync().Waiting.push_back(&request);
    }
    Sync().Changed.notify_all();
    VclWakeMainThread();
    {
        std::unique_lock lock(Sync().Mutex);
        Sync().Changed.wait(lock, [&] { return request.Done; });
    }
    if (request.Error)
        std::rethrow_exception(request.Error);
}

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}

void TThread::BeforeDestruction() {
    // Execute may still use the object's fields: it ends before any destructor runs.
    if (FThread.joinable() && std::this_thread::get_id() != FThread.get_id()) {
        Terminate();
        WaitForEnd();
    }
    TObject::BeforeDestruction();
}

TThread::~TThread() {
    if (!FThread.joinable())
        return;
    if (std::this_thread::get_id() == FThread.get_id()) {
        // Freed by its own thread at the end: nobody waits for it.
        FThread.detach();
        return;
    }
    Terminate();
    WaitForEnd();
}

void TThread::AfterConstruction() {
    TObject::AfterConstruction();
    if (!FCreateSuspended)
        Start();
}

void TThread::Start() {
    if (FStarted)
        throw EThread("Cannot call Start on a running or terminated thread");
    FStarted = true;
    FThread = std::thread([this] { Run(); });
    FThreadId = FThread.get_id();
}

void TThread::Run() {
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    try {
        DoTerminate();
    } catch (...) {
        if (!FFatalException)
            FFatalException = std::current_exception();
    }
    // Once Finished is seen, the owner may free the object.
    const bool freeOnTerminate = FFreeOnTerminate;
    {
        std::lock_guard lock(Sync().Mutex);
        FFinished = true;
    }
    Sync().Changed.notify_all();
    if (freeOnTerminate)
        Free();
}

void TThread::DoTerminate() {
    if (OnTerminate)
        Synchronize([this] { OnTerminate(this); });
}

int TThread::WaitFor() {
    if (FFreeOnTerminate)
        throw EThread("Cannot wait for a thread that frees itself");
    if (std::this_thread::get_id() == FThreadId)
        throw EThread("A thread cannot wait for itself");
    if (!FStarted)
        throw EThread("Cannot wait for a thread that has not started");
    WaitForEnd();
    return FReturnValue;
}

void TThread::WaitForEnd() noexcept {
    if (IsMainThread()) {
        // The thread may need the main thread to finish: its Synchronize calls run here.
        for (;;) {
            CheckSynchronize();
            std::unique_lock lock(Sync().Mutex);
            if (FFinished)
                break;
            Sync().Changed.wait_for(lock, std::chrono::milliseconds(50),
                                    [this] { return FFinished.load() || !Sync().Waiting.empty(); });
        }
    }
    if (FThread.joinable())
        FThread.join();
}
