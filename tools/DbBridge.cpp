/*
 * Runs SQL for the database builder over one cursor of the bridge binding. Opening a session first
 * fixes the process's engine through the system's own detection, then connects; statements are
 * prepared and executed on that cursor, with bound values or fetch buffers handed to the bridge as
 * raw pointers. Callers must commit what is to last, since closing a session rolls back first.
 */
#include "DbBridge.h"

#include "BryUGFncTypes.h"
#include "DbBuildErrors.h"
#include "KelErrors.h"
#include "WinDirs.h"
#include "uBridge.h"
#include "uDbKind.h"

void SelectBridge(TSqlEngine Engine) {
    const bool firebird = Engine == TSqlEngine::Firebird;
    // The detection ends the program when the client of a switch is missing;
    // the builder rather says so.
    const char* client = firebird ? "Gds32.dll" : "SqlWntm.dll";
    std::string path;
    bool inProgramDir = false;
    if (!FindFileOnSearchPath(client, path, inProgramDir))
        throw EKel(errBuildBridge, std::string("the database client ") + client + " is not installed");
    // The detection reads the program's arguments, so they are swapped for the one switch and put
    // back on both ways out, after a throw as well.
    const std::vector<std::string> arguments = GetProgramArguments();
    SetProgramArguments({firebird ? "/FIREBIRD" : "/GUPTA"});
    TDbKind kind = dbkNone;
    try {
        kind = GetDbKind();
    } catch (...) {
        SetProgramArguments(arguments);
        throw;
    }
    SetProgramArguments(arguments);
    // A kind settled by an earlier call wins over the switch: after a session on Firebird, asking
    // for SqlBase compares true with false here and ends in the error.
    if ((kind == dbkFirebird) != firebird)
        throw EKel(errBuildBridge, "this process works through " + BridgeLibraryName() + " already");
}

TBridgeSession::TBridgeSession(TSqlEngine Engine, const std::string& ConnectName, const std::string& User,
                               const std::string& Password) {
    SelectBridge(Engine);
    gfSqlConnect(FCursor, ConnectName, User, Password);
}

TBridgeSession::~TBridgeSession() {
    if (FCursor == 0)
        return;
    try {
        // Work not committed by now belongs to a failed build.
        gfRollBack(FCursor);
        gfSqlDisConnect(FCursor);
    } catch (const std::exception&) {
        // A destructor says nothing; the failure that brought us here counts.
    }
}

void TBridgeSession::Execute(const std::string& Sql) {
    Prepare(Sql);
    gfSqlExecute(FCursor);
}

void TBridgeSession::Prepare(const std::string& Sql) {
    gfSqlPrepare(FCursor, Sql);
}

void TBridgeSession::ExecutePrepared(const std::vector<TBindValue>& Values) {
    if (!Values.empty()) {
        // Bind positions count from 1, so Values[0] fills the first placeholder; the old bindings
        // go first. With no values the statement runs as prepared.
        gfClearBindVariables(FCursor);
        // The bridge may keep the pointers until the execution: Values
        // outlives it.
        for (std::size_t i = 0; i < Values.size(); ++i)
            gfBindDataByNummber(FCursor, static_cast<std::int32_t>(i + 1), Values[i].Text.data(),
                                static_cast<std::int32_t>(Values[i].Text.size()), Values[i].Type);
    }
    gfSqlExecute(FCursor);
}

void TBridgeSession::Commit() { gfSqlCommit(FCursor); }

void TBridgeSession::Rollback() { gfRollBack(FCursor); }

std::vector<TResultRow> TBridgeSession::Select(const std::string& Sql, int Width) {
    Prepare(Sql);
    std::uint8_t count = 0;
    gfGetColumnsCount(FCursor, count);
    struct TColumnBuffer {
        std::vector<char> Data;
        std::int32_t Length = 0;
        std::uint8_t Status = 0;
    };
    // Sized once and not resized after, because the bridge is given the addresses of Data, Length
    // and Status that each fetch fills.
    std::vector<TColumnBuffer> columns(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        columns[i].Data.assign(static_cast<std::size_t>(Width) + 1, '\0');
        gfSetFetchBuffer(FCursor, static_cast<std::uint8_t>(i + 1), bfcText, columns[i].Data.data(), Width,
                         &columns[i].Length, &columns[i].Status);
    }
    gfSqlExecute(FCursor);
    std::vector<TResultRow> rows;
    while (gfSqlFetch(FCursor) == kBryFetchRow) {
        TResultRow row;
        for (const TColumnBuffer& column : columns) {
            // Length 0 is read as NULL, so an empty text comes back as no value too.
            if (column.Length == 0)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(column.Data.data(), static_cast<std::size_t>(column.Length)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
