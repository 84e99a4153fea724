/*
 * Keeps a table of window handles, one queue of posted messages and a set of window timers, and
 * runs them from Qt's event loop. PostMessage appends to the queue and posts a wake event; the
 * Dispatcher answers a wake by passing the front message through DispatchMessage to SendMessage,
 * which calls the method stored for the handle. PeekMessage can take messages out ahead of their
 * wakes. queueMutex guards the queue, but the handle and timer tables have no lock, so calls that
 * use them belong on one thread.
 */
#include "Messages.h"

#include "Classes.h"
#include "VclBaseInternal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

struct Target {
    TWndMethod Method;
    TObject* Object = nullptr;
};

std::unordered_map<HWND, Target>& Targets() {
    static std::unordered_map<HWND, Target> targets;
    return targets;
}
std::uintptr_t nextHandle = 0x1000;

std::mutex queueMutex;
// Wakes that arrived during a hold. Their messages are still queued, and VclReleasePostedMessages
// posts as many wakes again.
int owedWakes = 0;
std::deque<TMsg>& Queue() {
    static std::deque<TMsg> queue;
    return queue;
}

const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type SyncEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Takes one message from the front of the queue for every wake event posted.
class Dispatcher final : public QObject {
public:
    bool event(QEvent* e) override {
        // Comes before the hold check, so Synchronize calls run even while posted messages wait.
        if (e->type() == SyncEvent) {
            CheckSynchronize();
            return true;
        }
        if (e->type() != WakeEvent)
            return QObject::event(e);
        if (VclHoldPostedMessages()) {
            ++owedWakes;
            return true;
        }
        // The message is copied out and the lock released before dispatch, because a handler may
        // call PostMessage, which takes the same non-recursive mutex.
        TMsg msg;
        {
            std::lock_guard lock(queueMutex);
            if (Queue().empty())
                return true;  // taken meanwhile by PeekMessage
            msg = Queue().front();
            Queue().pop_front();
        }
        DispatchMessage(msg);
        return true;
    }
};

std::mutex dispatcherMutex;

// Made by whichever thread first needs it, it lives on the application's
// thread, so that its events run there.
Dispatcher* TheDispatcher() {
    static Dispatcher* dispatcher = nullptr;
    std::lock_guard lock(dispatcherMutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!dispatcher && app) {
        dispatcher = new Dispatcher;
        // The move must come before setParent: Qt does not move an object that has a parent, and
        // parent and child must share a thread.
        dispatcher->moveToThread(app->thread());
        // The application frees it with itself.
        dispatcher->setParent(app);
        // Clearing the pointer lets a later application get a new dispatcher instead of a dangling
        // one.
        QObject::connect(dispatcher, &QObject::destroyed, [] {
            std::lock_guard inner(dispatcherMutex);
            dispatcher = nullptr;
        });
    }
    return dispatcher;
}

using Clock = std::chrono::steady_clock;

// Due lets PeekMessage find a timer whose time has come without help from the event loop. Qt stays
// null when no application existed at SetTimer.
struct TimerRec {
    UINT Interval = 0;
    Clock::time_point Due;
    bool Waiting = false;  // a WM_TIMER of it is in the queue
    std::unique_ptr<QTimer> Qt;
};
std::map<std::pair<HWND, UINT_PTR>, TimerRec>& Timers() {
    static std::map<std::pair<HWND, UINT_PTR>, TimerRec> timers;
    return timers;
}

void Wake() {
    if (Dispatcher* d = TheDispatcher())
        QCoreApplication::postEvent(d, new QEvent(WakeEvent));
}

bool Matches(const TMsg& m, HWND wnd, UINT lo, UINT hi) {
    if (wnd && m.hwnd != wnd)
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// The tick of a timer killed or set again goes from the queue, as the
// system forgets a timer's pending WM_TIMER: a restarted timer waits its
// whole interval.
void DropWaitingTick(HWND wnd, UINT_PTR id, TimerRec& rec) {
    if (!rec.Waiting)
        return;
    rec.Waiting = false;
    std::lock_guard lock(queueMutex);
    auto& q = Queue();
    // At most one tick is queued per timer, so the search stops at the first match. The wake
    // posted for it remains and finds a later message or an empty queue.
    for (auto it = q.begin(); it != q.end(); ++it)
        if (it->hwnd == wnd && it->message == WM_TIMER && it->wParam == id) {
            q.erase(it);
            return;
        }
}

void QueueTimer(HWND wnd, UINT_PTR id, TimerRec& rec) {
    rec.Waiting = true;
    rec.Due = Clock::now() + std::chrono::milliseconds(rec.Interval);
    {
        std::lock_guard lock(queueMutex);
        Queue().push_back(TMsg{wnd, WM_TIMER, id, 0});
    }
    Wake();
}

}  // namespace

void VclWakeMainThread() {
    // The dispatcher belongs to the main thread; only its pointer is read here.
    if (QCoreApplication::instance())
        if (Dispatcher* d = TheDispatcher())
            QCoreApplication::postEvent(d, new QEvent(SyncEvent));
}

void VclReleasePostedMessages() {
    // Wake only posts an event and runs no message here; a wake that meets a new hold is counted
    // in owedWakes again.
    while (owedWakes > 0) {
        --owedWakes;
        Wake();
    }
}

HWND AllocateHWnd(TWndMethod method, TObject* object) {
    HWND wnd = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 0x10;
    Targets()[wnd] = Target{std::move(method), object};
    return wnd;
}

void DeallocateHWnd(HWND wnd) {
    // Messages already queued for wnd stay there, and SendMessage drops them when it finds no
    // target. Timers are erased here because their records own the QTimer objects.
    Targets().erase(wnd);
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();)
        it = it->first.first == wnd ? timers.erase(it) : std::next(it);
}

bool IsWindow(HWND wnd) { return wnd && Targets().count(wnd) != 0; }

TObject* HandleObject(HWND wnd) {
    auto it = Targets().find(wnd);
    return it == Targets().end() ? nullptr : it->second.Object;
}

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = Targets().find(wnd);
    if (it == Targets().end())
        return 0;
    TMessage m{msg, wParam, lParam, 0};
    TWndMethod method = it->second.Method;  // the target may go away while it runs
    method(m);
    return m.Result;
}

bool PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueMutex);
        Queue().push_back(TMsg{wnd, msg, wParam, lParam});
    }
    Wake();
    return true;
}

// Searches the queue first, then the timers. When nothing matches, msg is left as it was.
bool PeekMessage(TMsg& msg, HWND wnd, UINT filterMin, UINT filterMax, UINT remove) {
    {
        std::lock_guard lock(queueMutex);
        auto& q = Queue();
        for (auto it = q.begin(); it != q.end(); ++it) {
            if (!Matches(*it, wnd, filterMin, filterMax))
                continue;
            msg = *it;
            if (remove & PM_REMOVE)
                q.erase(it);
            return true;
        }
    }
    // A timer whose time has come counts as waiting, as the system generates
    // WM_TIMER when the queue is looked at.
    bool wantsTimer = (filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax);
    if (!wantsTimer)
        return false;
    auto now = Clock::now();
    // Goes in key order, by handle and then id, so of several due timers the first key wins, not
    // the one longest overdue.
    for (auto& [key, rec] : Timers()) {
        if (rec.Waiting || (wnd && key.first != wnd) || now < rec.Due)
            continue;
        msg = TMsg{key.first, WM_TIMER, key.second, 0};
        // Taking the tick starts a new interval in both clocks, or the QTimer would queue a second
        // tick for the same period. With an interval of 50 ms, a tick taken at 60 ms is next due
        // at 110 ms. Without PM_REMOVE the timer stays due and the next call reports it again.
        if (remove & PM_REMOVE) {
            rec.Due = now + std::chrono::milliseconds(rec.Interval);
            if (rec.Qt)
                rec.Qt->start();
        }
        return true;
    }
    return false;
}

void DispatchMessage(const TMsg& msg) {
    // Waiting is cleared before the handler runs, so a handler that runs a nested event loop can
    // still receive further ticks.
    if (msg.message == WM_TIMER) {
        auto it = Timers().find({msg.hwnd, msg.wParam});
        if (it != Timers().end())
            it->second.Waiting = false;
        else if (IsWindow(msg.hwnd))
            return;  // killed while it waited
    }
    VclGuarded([&] { SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam); });
}

int QueuedMessageCount() {
    std::lock_guard lock(queueMutex);
    return static_cast<int>(Queue().size());
}

UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT interval) {
    if (!IsWindow(wnd))
        return 0;
    // Setting an existing id reuses its record: the old tick is dropped and the new interval
    // counts from now.
    TimerRec& rec = Timers()[{wnd, id}];
    DropWaitingTick(wnd, id, rec);
    rec.Interval = interval;
    rec.Due = Clock::now() + std::chrono::milliseconds(interval);
    if (QCoreApplication::instance()) {
        if (!rec.Qt) {
            rec.Qt = std::make_unique<QTimer>();
            rec.Qt->setTimerType(Qt::PreciseTimer);
            // Captures the key and looks the record up again rather than holding a reference to
            // it. The QTimer repeats, but timeouts while a tick waits add nothing: with 10 ms and
            // a tick stuck for 35 ms, one WM_TIMER is queued.
            QObject::connect(rec.Qt.get(), &QTimer::timeout, [wnd, id] {
                auto it = Timers().find({wnd, id});
                if (it != Timers().end() && !it->second.Waiting)
                    QueueTimer(wnd, id, it->second);
            });
        }
        rec.Qt->start(static_cast<int>(interval));
    }
    return id;
}

bool KillTimer(HWND wnd, UINT_PTR id) {
    auto it = Timers().find({wnd, id});
    if (it == Timers().end())
        return false;
    DropWaitingTick(wnd, id, it->second);
    Timers().erase(it);
    return true;
}
