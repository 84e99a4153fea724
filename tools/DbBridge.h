#pragma once
// One connection to a database through a bridge library's exports: the
// library is loaded by its Windows name and every export is bound by name,
// as the program binds them. Failures are the bridge's numbered SQL errors
// (ESqlError and its classes) with the statement they belong to.

#include "BryUGFnc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TBridgeExports {
#define KEL_BRIDGE_SLOT(name) TBry_##name name = nullptr;
    BRY_EXPORTS(KEL_BRIDGE_SLOT)
#undef KEL_BRIDGE_SLOT
};

// The bridge of that Windows name ("BryUGFncBRD.dll"), loaded once and kept
// for the process; EKel errBuildBridge when it cannot be loaded or lacks an
// export.
const TBridgeExports& LoadBridgeExports(const std::string& LibraryName);

// A value bound to a statement: text as the bridge takes it and its type
// (TBryBindType); an empty text is NULL.
struct TBindValue {
    std::string Text;
    std::uint8_t Type = bbtString;
};

using TResultRow = std::vector<std::optional<std::string>>;

class TBridgeSession {
public:
    TBridgeSession(const TBridgeExports& Exports, const std::string& ConnectName, const std::string& User,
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

    // The text of an error number as the bridge words it.
    std::string ErrorText(std::int32_t Code) const;

private:
    [[noreturn]] void Fail(std::int32_t Code, const std::string& Sql) const;

    const TBridgeExports& FBry;
    TBryCursor FCursor = 0;
    std::string FPrepared;
};
