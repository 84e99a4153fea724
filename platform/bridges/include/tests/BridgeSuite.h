#pragma once
// The test suite that every bridge library passes, driven through the
// library's exports only. A bridge's test program instantiates it with its
// engine:
//
//   BRY_INSTANTIATE_BRIDGE_SUITE(SqlBase75, MakeSqlBaseEngine());
//
// The statements of the suite are those the system sends after its dialect
// rewrite: plain SQL with ":1" and ":bNAME" bind variables.

#include "BridgeLibrary.h"
#include "BryUGFncTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brytest {

// One empty database for one test.
class BridgeTestDatabase {
public:
    virtual ~BridgeTestDatabase() = default;
    virtual std::string ConnectName() const = 0;
    // A connect name in the same place that names no database.
    virtual std::string MissingConnectName() const = 0;
    // The login of the database (user, password) where the engine's is
    // known only once the database is (a server's).
    virtual std::optional<std::pair<std::string, std::string>> Login() const { return std::nullopt; }
    // The database file on this computer; empty where the test cannot reach it.
    virtual std::filesystem::path File() const { return {}; }
};

struct BridgeEngine {
    std::string Name;     // instance name of the tests
    std::string Library;  // Windows name of the library, "BryUGFnc75.dll"
    std::string User;
    std::string Password;
    std::function<std::unique_ptr<BridgeTestDatabase>()> CreateDatabase;
    std::string LongTextType;     // DDL type of a long text column
    std::uint8_t LongColumnType;  // column type the description reports for it
    // Text of a DATE column fetched with bfcText.
    std::function<std::string(int year, int month, int day)> DateText;
};

using Row = std::vector<std::optional<std::string>>;

class BridgeTest : public ::testing::TestWithParam<BridgeEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    const BridgeLibrary& Bry() const { return *bry_; }
    const BridgeEngine& Engine() const { return GetParam(); }
    const BridgeTestDatabase& Database() const { return *db_; }
    std::string User() const;
    std::string Password() const;

    // A further cursor on the test database; closed at the end of the test.
    TBryCursor Connect();
    void Disconnect(TBryCursor cursor);
    // Prepare and execute; the test fails with the error text on an error.
    void Exec(TBryCursor cursor, const std::string& sql);
    // Prepare and execute, answering the error number.
    std::int32_t TryExec(TBryCursor cursor, const std::string& sql);
    std::int32_t TryPrepare(TBryCursor cursor, const std::string& sql);
    void Commit(TBryCursor cursor);
    // Binds every result column as text (bfcText) with room for width bytes.
    void BindText(TBryCursor cursor, int width = 300);
    // One fetch into the buffers of BindText: the answer, and the row.
    std::int32_t Fetch(TBryCursor cursor, Row& row);
    std::int32_t FetchBack(TBryCursor cursor, Row& row);
    // All rows of a select, every column as text.
    std::vector<Row> Select(TBryCursor cursor, const std::string& sql);
    // The first column of the first row of a select; the answer is the error
    // number of the prepare, execute or first fetch (0: a row, value set;
    // kBryFetchEnd: no row).
    std::int32_t TryValue(TBryCursor cursor, const std::string& sql, std::optional<std::string>& value);
    // The same, failing the test on an error or without a row.
    std::optional<std::string> Value(TBryCursor cursor, const std::string& sql);
    // Prepares, binds the values by number (1, 2, ...) and executes; the
    // answer is the first error number, 0 on success.
    std::int32_t TryExecBound(TBryCursor cursor, const std::string& sql,
                              const std::vector<std::pair<std::string, std::uint8_t>>& values);
    // The text gfsqltem gives for the cursor's last error, empty without one.
    std::string CursorErrorText(TBryCursor cursor) const;
    // Text of an error number.
    std::string ErrorText(std::int32_t code) const;
    // Binds a text by number or by name.
    void BindNumber(TBryCursor cursor, int number, const std::string& value, std::uint8_t type = bbtString);
    void BindName(TBryCursor cursor, const std::string& name, const std::string& value,
                  std::uint8_t type = bbtString);

    TBryCursor cursor_ = 0;  // the first cursor, open for every test

private:
    struct Column {
        std::vector<char> buffer;
        std::int32_t length = 0;
        std::uint8_t status = 0;
    };
    Row CurrentRow(TBryCursor cursor) const;

    const BridgeLibrary* bry_ = nullptr;
    std::unique_ptr<BridgeTestDatabase> db_;
    std::vector<TBryCursor> cursors_;
    std::list<std::string> boundValues_;  // bound data must outlive the statement
    std::map<TBryCursor, std::vector<Column>> columns_;
};

std::string EngineName(const ::testing::TestParamInfo<BridgeEngine>& info);
void PrintTo(const BridgeEngine& engine, std::ostream* out);

}  // namespace brytest

#define BRY_INSTANTIATE_BRIDGE_SUITE(prefix, engine)                                                      \
    namespace brytest {                                                                                   \
    INSTANTIATE_TEST_SUITE_P(prefix, BridgeTest, ::testing::Values(engine), ::brytest::EngineName);       \
    }
