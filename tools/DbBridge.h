#pragma once
// One connection to a database through the system's bridge binding: the
// bridge library of the run's database kind, its failures raised as the
// numbered SQL errors (ESqlError and its classes) with the statement.
//
// The kind is decided once per process, so a process builds on one engine:
// SelectBridge pins it with the system's own switch (GUPTA or FIREBIRD).

#include "DbSqlWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Makes the engine the run's database kind. EKel errBuildBridge when its
// client library is not installed or the process already runs on the other
// engine.
void SelectBridge(TSqlEngine Engine);

// A value bound to a statement: text as the bridge takes it and its type
// (TBryBindType); an empty text is NULL.
struct TBindValue {
    std::string Text;
    std::uint8_t Type = 0;
};

using TResultRow = std::vector<std::optional<std::string>>;

class TBridgeSession {
public:
    // Selects the engine's bridge and connects.
    TBridgeSession(TSqlEngine Engine, const std::string& ConnectName, const std::string& User,
                   const std::string& Password);
    ~TBridgeSession();
    TBridgeSession(const TBridgeSession&) = delete;
    TBridgeSession& operator=(const TBridgeSession&) = delete;

    void Execute(const std::string& Sql);
    // A statement to run many times with bound values.
    void Prepare(const std::string& Sql);
    void ExecutePrepared(const std::vector<TBindValue>& Values);
    void Commit();
    void Rollback();
    // Every row of a select, every column as text (NULL as no value).
    std::vector<TResultRow> Select(const std::string& Sql, int Width = 1024);

private:
    std::uint16_t FCursor = 0;
};
