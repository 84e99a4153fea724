#pragma once
// A small client of the bridge's exports for the tests: connects, runs
// statements and fetches rows as the query classes do, with fetch buffers
// laid out by the described column types.

#include "BryUGFnc.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fbtest {

// A failed export: its error number and the bridge's text for it.
struct BridgeFailure : std::runtime_error {
    BridgeFailure(int code, const std::string& text)
        : std::runtime_error("bridge error " + std::to_string(code) + ": " + text), Code(code), Text(text) {}
    int Code;
    std::string Text;
};

using Row = std::vector<std::optional<std::string>>;  // nullopt: NULL

class Client {
public:
    // Connects; throws BridgeFailure.
    Client(const std::string& database, const std::string& user, const std::string& password);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    TBryCursor Cursor() const { return cursor_; }

    // Prepares and executes; for a SELECT the columns get fetch buffers.
    void Run(const std::string& sql);
    void Prepare(const std::string& sql);
    void Execute();
    // Fetches all rows of the open result (long columns read in pieces).
    std::vector<Row> Rows();
    // One fetch: the row, or nullopt at the end or for a deleted row;
    // LastAnswer tells which.
    std::optional<Row> Next();
    std::optional<Row> Back();
    std::int32_t LastAnswer() const { return lastAnswer_; }
    std::vector<Row> Query(const std::string& sql);
    // The single value of a one-row, one-column result.
    std::optional<std::string> Value(const std::string& sql);

    void BindNumber(int number, const std::string& value, std::uint8_t type = bbtString);
    void BindName(const std::string& name, const std::string& value, std::uint8_t type = bbtString);

    void Commit();
    void Rollback();
    void Preserve(bool on);
    void ResultSetMode(bool on);
    void FetchThrough(bool on);
    std::int32_t RowCount();
    void MoveTo(std::int32_t row);

    struct Column {
        std::uint8_t Type = 0;
        std::int32_t Length = 0;
        std::string Name;
        std::uint16_t Precision = 0;
        std::uint16_t Scale = 0;
        std::vector<char> Buffer;
        std::int32_t Fetched = 0x55555555;  // the bridge writes all four bytes
        std::uint8_t Status = 0;
    };
    const std::vector<std::unique_ptr<Column>>& Columns() const { return columns_; }

    // Runs an export's Err through the failure check.
    static void Check(std::int32_t err);

private:
    Row Collect();
    TBryCursor cursor_ = 0;
    std::int32_t lastAnswer_ = kBryFetchEnd;
    std::vector<std::unique_ptr<Column>> columns_;
};

// Expects body to fail with the error number; returns the failure's text.
template <typename Body>
std::string FailureText(int expected, Body&& body, int* actual = nullptr);

}  // namespace fbtest

#include "FbBridgeClient.inl"
