/*
 * Helpers for tests that drive a database bridge through its exported functions. SetUp loads the
 * library, creates a database and connects a first cursor; a query then goes through prepare,
 * BindText, execute and fetch, with the fetched values read out of buffers the fixture keeps per
 * cursor. Helpers starting with Try return the code for the test to judge, while Exec, Select and
 * Value report a failure themselves. TearDown rolls back, disconnects the cursors still listed and
 * then drops the database.
 */
#include "BridgeSuite.h"

#include "Cp1250.h"

#include <cstring>

namespace brytest {

// GoogleTest builds the test's name from this, so each engine's Name must be unique and hold only
// letters, digits and underscores.
std::string EngineName(const ::testing::TestParamInfo<BridgeEngine>& info) {
    return info.param.Name;
}

// GoogleTest finds this by argument lookup and uses it to print the parameter instead of its raw
// bytes.
void PrintTo(const BridgeEngine& engine, std::ostream* out) {
    *out << engine.Name << " (" << engine.Library << ")";
}

void BridgeTest::SetUp() {
    // The order matters: Connect() needs both the loaded library and the database's connect name.
    bry_ = &LoadBridge(Engine().Library);
    db_ = Engine().CreateDatabase();
    cursor_ = Connect();
}

void BridgeTest::TearDown() {
    // Work a failed test left open must not reach the next test's database.
    if (!cursors_.empty()) {
        std::int32_t err = 0;
        // One cursor is enough, as a transaction is shared by every cursor of a database in this
        // process.
        Bry().gfRollBack(err, cursors_.front());
    }
    for (TBryCursor c : cursors_) {
        std::int32_t err = 0;
        Bry().gfSqlDisConnect(err, c);
        EXPECT_EQ(err, 0) << "disconnect of cursor " << c;
    }
    // The fetch buffers are freed only after the disconnects, and the database goes last, when no
    // listed cursor is left to use it.
    cursors_.clear();
    columns_.clear();
    db_.reset();
}

// A login the database brings along goes before the engine's default; Password() chooses the same
// way, so the two stay a pair.
std::string BridgeTest::User() const {
    auto login = Database().Login();
    return login ? login->first : Engine().User;
}

std::string BridgeTest::Password() const {
    auto login = Database().Login();
    return login ? login->second : Engine().Password;
}

TBryCursor BridgeTest::Connect() {
    // Starting from -1 makes an export that leaves Err untouched show up as a failure.
    std::int32_t err = -1;
    TBryCursor cursor = 0;
    Bry().gfSqlConnect(err, cursor, Database().ConnectName().c_str(), User().c_str(), Password().c_str());
    EXPECT_EQ(err, 0) << ErrorText(err);
    EXPECT_NE(cursor, 0);
    // Only a cursor that really connected is listed, so TearDown does not disconnect a failed one.
    if (err == 0)
        cursors_.push_back(cursor);
    return cursor;
}

void BridgeTest::Disconnect(TBryCursor cursor) {
    std::int32_t err = -1;
    Bry().gfSqlDisConnect(err, cursor);
    EXPECT_EQ(err, 0) << ErrorText(err);
    // Taken off the list so that TearDown does not disconnect it a second time.
    std::erase(cursors_, cursor);
    columns_.erase(cursor);
}

std::string BridgeTest::ErrorText(std::int32_t code) const {
    char buffer[1025] = {};
    std::uint16_t length = 0;
    // The export takes a 16-bit number, so a code of -1 is looked up as 65535, while the message
    // still shows -1.
    if (Bry().gfsqletx(static_cast<std::uint16_t>(code), 1, buffer, sizeof buffer, length) != 0)
        return "error " + std::to_string(code) + " without text";
    return "error " + std::to_string(code) + ": " + text::Cp1250ToUtf8Lossy(buffer);
}

std::int32_t BridgeTest::TryPrepare(TBryCursor cursor, const std::string& sql) {
    std::int32_t err = -1;
    // The buffers belong to the previous statement's columns. Until BindText runs again,
    // CurrentRow gives an empty row for this cursor.
    columns_.erase(cursor);
    Bry().gfSqlPrepare(err, cursor, sql.c_str());
    return err;
}

std::int32_t BridgeTest::TryExec(TBryCursor cursor, const std::string& sql) {
    std::int32_t err = TryPrepare(cursor, sql);
    if (err != 0)
        return err;
    Bry().gfSqlExecute(err, cursor);
    return err;
}

void BridgeTest::Exec(TBryCursor cursor, const std::string& sql) {
    std::int32_t err = TryExec(cursor, sql);
    ASSERT_EQ(err, 0) << ErrorText(err) << "\n" << text::Cp1250ToUtf8Lossy(sql);
}

void BridgeTest::Commit(TBryCursor cursor) {
    std::int32_t err = -1;
    Bry().gfSqlCommit(err, cursor);
    ASSERT_EQ(err, 0) << ErrorText(err);
}

void BridgeTest::BindText(TBryCursor cursor, int width) {
    std::int32_t err = -1;
    std::uint8_t count = 0;
    Bry().gfGetColumnsCount(err, cursor, count);
    ASSERT_EQ(err, 0) << ErrorText(err);
    auto& columns = columns_[cursor];
    columns.clear();
    // Sized in full before any address is handed out: growing the vector later would move the
    // length and status fields the bridge writes to.
    columns.resize(count);
    for (std::uint8_t i = 0; i < count; ++i) {
        Column& column = columns[i];
        // One byte more than the width passed on, for the terminating zero. A width of 10 takes 11
        // bytes.
        column.buffer.assign(static_cast<std::size_t>(width) + 1, '\0');
        // The bridge counts columns from 1, the vector from 0.
        Bry().gfSetFetchBuffer(err, cursor, static_cast<std::uint8_t>(i + 1), bfcText, column.buffer.data(), width,
                               &column.length, &column.status);
        ASSERT_EQ(err, 0) << ErrorText(err);
    }
}

Row BridgeTest::CurrentRow(TBryCursor cursor) const {
    Row row;
    auto found = columns_.find(cursor);
    if (found == columns_.end())
        return row;
    for (const Column& column : found->second) {
        // Length 0 means NULL in the bridge's convention. Lengths 3 and 0 thus give a row of a
        // three-byte text and a nullopt.
        if (column.length == 0)
            row.emplace_back(std::nullopt);
        else
            row.emplace_back(std::string(column.buffer.data(), static_cast<std::size_t>(column.length)));
    }
    return row;
}

std::int32_t BridgeTest::Fetch(TBryCursor cursor, Row& row) {
    std::int32_t err = 0;
    std::int32_t answer = Bry().gfSqlFetch(err, cursor);
    // An updated row (2) still carries values; at the end, for a deleted row or on an error the
    // row is emptied, so no values from the previous fetch remain.
    row = answer == kBryFetchRow || answer == kBryFetchRowUpdated ? CurrentRow(cursor) : Row{};
    return answer;
}

std::int32_t BridgeTest::FetchBack(TBryCursor cursor, Row& row) {
    std::int32_t err = 0;
    std::int32_t answer = Bry().gfSqlFetchBk(err, cursor);
    row = answer == kBryFetchRow || answer == kBryFetchRowUpdated ? CurrentRow(cursor) : Row{};
    return answer;
}

std::vector<Row> BridgeTest::Select(TBryCursor cursor, const std::string& sql) {
    std::vector<Row> rows;
    std::int32_t err = TryPrepare(cursor, sql);
    EXPECT_EQ(err, 0) << ErrorText(err) << "\n" << text::Cp1250ToUtf8Lossy(sql);
    if (err != 0)
        return rows;
    BindText(cursor);
    Bry().gfSqlExecute(err, cursor);
    EXPECT_EQ(err, 0) << ErrorText(err);
    Row row;
    std::int32_t answer = 0;
    // Any answer but 0 ends the loop, and only 1, the end of the data, passes the check after it.
    while ((answer = Fetch(cursor, row)) == kBryFetchRow)
        rows.push_back(row);
    EXPECT_EQ(answer, kBryFetchEnd) << ErrorText(answer);
    return rows;
}

// The result is either an error number from prepare or execute, or the answer of the fetch. With 0
// the value may still be nullopt, for a NULL; with 1 there was no row.
std::int32_t BridgeTest::TryValue(TBryCursor cursor, const std::string& sql, std::optional<std::string>& value) {
    value.reset();
    std::int32_t err = TryPrepare(cursor, sql);
    if (err != 0)
        return err;
    BindText(cursor);
    Bry().gfSqlExecute(err, cursor);
    if (err != 0)
        return err;
    Row row;
    std::int32_t answer = Fetch(cursor, row);
    if (answer == kBryFetchRow && !row.empty())
        value = row[0];
    return answer;
}

std::optional<std::string> BridgeTest::Value(TBryCursor cursor, const std::string& sql) {
    std::optional<std::string> value;
    std::int32_t answer = TryValue(cursor, sql, value);
    EXPECT_EQ(answer, kBryFetchRow) << ErrorText(answer) << "\n" << text::Cp1250ToUtf8Lossy(sql);
    return value;
}

std::int32_t BridgeTest::TryExecBound(TBryCursor cursor, const std::string& sql,
                                      const std::vector<std::pair<std::string, std::uint8_t>>& values) {
    std::int32_t err = TryPrepare(cursor, sql);
    if (err != 0)
        return err;
    int number = 0;
    for (const auto& [text, type] : values) {
        // The bridge gets a bare pointer, so the text is copied into the fixture to outlive this
        // loop's step. Numbering starts at 1, matching ":1" in the statement.
        boundValues_.push_back(text);
        const std::string& kept = boundValues_.back();
        Bry().gfBindDataByNummber(err, cursor, ++number, kept.data(), static_cast<std::int32_t>(kept.size()), type);
        if (err != 0)
            return err;
    }
    Bry().gfSqlExecute(err, cursor);
    return err;
}

std::string BridgeTest::CursorErrorText(TBryCursor cursor) const {
    char buffer[1024] = {};
    std::uint16_t length = 0;
    std::int32_t extended = 0;
    if (Bry().gfsqltem(cursor, extended, 1, buffer, sizeof buffer, length) != 0)
        return {};
    // Cut by the reported length and left in the bridge's own encoding, unlike ErrorText(), which
    // converts to UTF-8.
    return std::string(buffer, length);
}

void BridgeTest::BindNumber(TBryCursor cursor, int number, const std::string& value, std::uint8_t type) {
    boundValues_.push_back(value);
    const std::string& kept = boundValues_.back();
    std::int32_t err = -1;
    Bry().gfBindDataByNummber(err, cursor, number, kept.data(), static_cast<std::int32_t>(kept.size()), type);
    ASSERT_EQ(err, 0) << ErrorText(err);
}

void BridgeTest::BindName(TBryCursor cursor, const std::string& name, const std::string& value,
                          std::uint8_t type) {
    boundValues_.push_back(value);
    const std::string& kept = boundValues_.back();
    std::int32_t err = -1;
    Bry().gfBindDataByName(err, cursor, name.c_str(), kept.data(), static_cast<std::int32_t>(kept.size()), type);
}

}  // namespace brytest
