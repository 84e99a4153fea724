#include "DbBridge.h"

#include "DbBuildErrors.h"
#include "KelErrors.h"
#include "WinError.h"
#include "WinLibrary.h"

#include <map>
#include <mutex>

const TBridgeExports& LoadBridgeExports(const std::string& LibraryName) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<TBridgeExports>> loaded;
    std::lock_guard lock(guard);
    auto found = loaded.find(LibraryName);
    if (found != loaded.end())
        return *found->second;
    HMODULE module = LoadLibrary(LibraryName);
    if (!module)
        throw EKel(errBuildBridge, LibraryName + " (" + LibraryFileName(LibraryName) + "), error " +
                                       std::to_string(GetLastError()));
    auto exports = std::make_unique<TBridgeExports>();
    std::string missing;
#define KEL_BRIDGE_BIND(name)                                                                  \
    exports->name = reinterpret_cast<TBry_##name>(GetProcAddress(module, #name));            \
    if (!exports->name)                                                                        \
        missing += std::string(missing.empty() ? "" : ", ") + #name;
    BRY_EXPORTS(KEL_BRIDGE_BIND)
#undef KEL_BRIDGE_BIND
    if (!missing.empty()) {
        // Kept loaded: the library may be asked again and answers the same.
        throw EKel(errBuildBridge, LibraryName + " lacks " + missing);
    }
    return *loaded.emplace(LibraryName, std::move(exports)).first->second;
}

TBridgeSession::TBridgeSession(const TBridgeExports& Exports, const std::string& ConnectName,
                               const std::string& User, const std::string& Password)
    : FBry(Exports) {
    std::int32_t err = 0;
    FBry.gfSqlConnect(err, FCursor, ConnectName.c_str(), User.c_str(), Password.c_str());
    if (err != 0) {
        FCursor = 0;
        ThrowSqlErrorByNumber(err, ErrorText(err) + " (" + ConnectName + ")");
    }
}

TBridgeSession::~TBridgeSession() {
    if (FCursor == 0)
        return;
    std::int32_t err = 0;
    // Work not committed by now belongs to a failed build.
    FBry.gfRollBack(err, FCursor);
    FBry.gfSqlDisConnect(err, FCursor);
}

std::string TBridgeSession::ErrorText(std::int32_t Code) const {
    char buffer[1025] = {};
    std::uint16_t length = 0;
    if (Code < 0 || Code > 0xFFFF ||
        FBry.gfsqletx(static_cast<std::uint16_t>(Code), 1, buffer, sizeof buffer, length) != 0)
        return "SQL error " + std::to_string(Code);
    return std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

void TBridgeSession::Fail(std::int32_t Code, const std::string& Sql) const {
    ThrowSqlErrorByNumber(Code, ErrorText(Code) + "\n\r" + Sql);
}

void TBridgeSession::Execute(const std::string& Sql) {
    Prepare(Sql);
    ExecutePrepared({});
}

void TBridgeSession::Prepare(const std::string& Sql) {
    std::int32_t err = 0;
    FPrepared = Sql;
    FBry.gfSqlPrepare(err, FCursor, Sql.c_str());
    if (err != 0)
        Fail(err, Sql);
}

void TBridgeSession::ExecutePrepared(const std::vector<TBindValue>& Values) {
    std::int32_t err = 0;
    if (!Values.empty()) {
        FBry.gfClearBindVariables(err, FCursor);
        for (std::size_t i = 0; i < Values.size() && err == 0; ++i) {
            const TBindValue& value = Values[i];
            // The bridge may keep the pointer until the execution: Values
            // outlives it.
            FBry.gfBindDataByNummber(err, FCursor, static_cast<std::int32_t>(i + 1), value.Text.data(),
                                     static_cast<std::int32_t>(value.Text.size()), value.Type);
        }
        if (err != 0)
            Fail(err, FPrepared);
    }
    FBry.gfSqlExecute(err, FCursor);
    if (err != 0)
        Fail(err, FPrepared);
}

void TBridgeSession::Commit() {
    std::int32_t err = 0;
    FBry.gfSqlCommit(err, FCursor);
    if (err != 0)
        Fail(err, "COMMIT");
}

void TBridgeSession::Rollback() {
    std::int32_t err = 0;
    FBry.gfRollBack(err, FCursor);
    if (err != 0)
        Fail(err, "ROLLBACK");
}

std::vector<TResultRow> TBridgeSession::Select(const std::string& Sql, int Width) {
    Prepare(Sql);
    std::int32_t err = 0;
    std::uint8_t count = 0;
    FBry.gfGetColumnsCount(err, FCursor, count);
    if (err != 0)
        Fail(err, Sql);
    struct TColumnBuffer {
        std::vector<char> Data;
        std::int32_t Length = 0;
        std::uint8_t Status = 0;
    };
    std::vector<TColumnBuffer> columns(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        columns[i].Data.assign(static_cast<std::size_t>(Width) + 1, '\0');
        FBry.gfSetFetchBuffer(err, FCursor, static_cast<std::uint8_t>(i + 1), bfcText, columns[i].Data.data(), Width,
                              &columns[i].Length, &columns[i].Status);
        if (err != 0)
            Fail(err, Sql);
    }
    FBry.gfSqlExecute(err, FCursor);
    if (err != 0)
        Fail(err, Sql);
    std::vector<TResultRow> rows;
    for (;;) {
        const std::int32_t answer = FBry.gfSqlFetch(err, FCursor);
        if (answer == kBryFetchEnd)
            break;
        if (answer != kBryFetchRow)
            Fail(err != 0 ? err : answer, Sql);
        TResultRow row;
        for (const TColumnBuffer& column : columns) {
            if (column.Length == 0)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(std::string(column.Data.data(), static_cast<std::size_t>(column.Length)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
