// The statement thread and the query's threaded execute with its stop.

#include "CQueryZ_thread.h"

#include "KelErrors.h"
#include "cKelDb.h"
#include "uBridgeCalls.h"

#include <chrono>
#include <thread>

TStopWindowFactory StopWindowFactory = nullptr;

namespace {

constexpr auto kWaitSlice = std::chrono::milliseconds(2);

// The query was freed while its statement ran (by a message that ran
// meanwhile): nothing of it may be touched on the way out.
void LeaveWhenFreed(const std::shared_ptr<bool>& alive) {
    if (!*alive)
        throw EQueryError(20062);
}

}  // namespace

void AwaitHandOver() {
    if (!CheckSynchronize())
        std::this_thread::sleep_for(kWaitSlice);
}

TExecThread::TExecThread(TGuptaQueryZakl* AQuery, TQueryCursor ACursor)
    : TThread(false), Query(AQuery), Cursor(ACursor), FQueryAlive(AQuery->AliveToken()) {
    SetFreeOnTerminate(true);
}

void TExecThread::Execute() {
    // The worker touches nothing but the bridge's execute of its cursor.
    Result = gfSqlExecuteCode(Cursor);
    Synchronize([this] { HandOver(); });
}

void TExecThread::HandOver() {
    Terminate();
    // A query freed meanwhile hears nothing.
    if (!*FQueryAlive)
        return;
    if (TQueryStopWindow* window = Query->StopForm)
        if (SendMessage(window->StopHandle(), WM_STATEMENTENDED, 0, 0) == 1)
            window->SetStopModalResult(1);
    Query->ThreadResult = Result;
    Query->ExecThread = nullptr;
    Query->Busy = false;
}

void TGuptaQueryZakl::ExecuteOnStatementThread(TQueryCursor ACursor) {
    std::unique_ptr<TQueryStopWindow> window = StopWindowFactory ? StopWindowFactory(*this) : nullptr;
    const std::shared_ptr<bool> alive = FAlive;
    // The window goes however this ends; the query forgets it first.
    struct TStopFormGuard {
        TGuptaQueryZakl& Query;
        const std::shared_ptr<bool>& Alive;
        ~TStopFormGuard() {
            if (*Alive)
                Query.StopForm = nullptr;
        }
    } guard{*this, alive};
    StopForm = window.get();

    std::uint16_t unused = 0;
    gfBackendInformation(ACursor, ProcessId, unused);
    ExecThread = Create<TExecThread>(this, ACursor);
    Busy = true;

    if (StopForm && StopForm->WaitForStart()) {
        const int answer = StopForm->ShowStopModal();
        LeaveWhenFreed(alive);
        if (answer == 2) {
            BreakServerProcess();
            throw EKel(1311, "Proces na serveru byl násilně ukončen!");
        }
    }
    while (Busy) {
        ProcessMessagesHook();
        LeaveWhenFreed(alive);
        // The hand-over comes through the main thread's synchronisation,
        // which the message loop runs; a wait outside one runs it here.
        if (Busy)
            AwaitHandOver();
    }
    if (ServerHandle != 0) {
        gfDisConnectServer(ServerHandle);
        ServerHandle = 0;
    }
    if (ThreadResult != 0)
        bridge::RaiseSqlError(ThreadResult, Cursor);
}

void TGuptaQueryZakl::BreakServerProcess() {
    if (!Busy)
        return;
    TKelDatabase& database = GetDatabase();
    const std::string server = database.GetServerName();
    if (server.empty())
        throw EQueryError(20063);
    if (ServerHandle == 0)
        gfConnectServer(ServerHandle, server, database.GetServerPassword());
    gfBreakServerProcess(ServerHandle, ProcessId);
}
