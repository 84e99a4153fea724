#pragma once
// The statement thread of a query: with ExecuteOnThread set, the bridge
// executes the statement on a thread of its own while the main thread waits
// and, when the statement lasts, shows the stop window whose STOP breaks it
// on the server. The window is made by the window side through a hook that
// the program's start fills; without it the query waits without a window.

#include "CQueryZ.h"
#include "Messages.h"

#include <cstdint>
#include <memory>

// Sent to the stop window by the hand-over when the statement has ended;
// the window answers 1 when its timer had fired (it is shown or about to be).
inline constexpr UINT WM_STATEMENTENDED = 5024;

// What the query needs of its stop window.
class TQueryStopWindow {
public:
    virtual ~TQueryStopWindow() = default;
    // Where the hand-over sends WM_STATEMENTENDED.
    virtual HWND StopHandle() = 0;
    // Waits for the first tick of the window's timer (true) or for the end
    // of the statement (false); only timer messages run meanwhile.
    virtual bool WaitForStart() = 0;
    // Shows the window modally: 1 when the statement ended, 2 for STOP.
    virtual int ShowStopModal() = 0;
    virtual void SetStopModalResult(int Value) = 0;
};

// One round of a main thread waiting for a hand-over: runs the hand-overs
// that wait, or else sleeps a moment, so that the wait costs next to no
// processor time and ends a few milliseconds late at most.
void AwaitHandOver();

// Makes the stop window of a query, owned by the caller.
using TStopWindowFactory = std::unique_ptr<TQueryStopWindow> (*)(TGuptaQueryZakl& Query);
// Filled by the stop window's unit at the program's start.
extern TStopWindowFactory StopWindowFactory;

// Runs one execute of the bridge for one cursor and hands its error code
// to the query on the main thread; frees itself afterwards.
class TExecThread : public TThread {
public:
    // Starts at once; create it with Create<TExecThread>.
    TExecThread(TGuptaQueryZakl* AQuery, TQueryCursor ACursor);

    TGuptaQueryZakl* Query;  // not owned
    TQueryCursor Cursor;
    std::int32_t Result = 0;

protected:
    void Execute() override;

private:
    // On the main thread: closes a shown stop window, stores the result and
    // ends the query's busy state.
    void HandOver();
    std::shared_ptr<bool> FQueryAlive;
};
