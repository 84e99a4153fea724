// A row inserted in the shared transaction joins the kept result of a named,
// preserved cursor in result-set mode when the program names it by its key
// (gfAdjusting_Row), on databases of the embedded engine.

#include "FbBridgeClient.h"
#include "FirebirdTestDb.h"

#include <gtest/gtest.h>

namespace {

using fbtest::Client;
using fbtest::Row;

constexpr const char* kUser = "SYSDBA";
constexpr const char* kPassword = "vorpaldun";  // the bridge's default setting

std::string Text(const std::optional<std::string>& value) {
    return value ? *value : "<null>";
}

std::string Joined(const Row& row) {
    std::string text;
    for (const auto& value : row)
        text += (text.empty() ? "" : ",") + Text(value);
    return text;
}

class FbAdjusting : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<testkit::FirebirdTestDb>();
        writer_ = Connect();
    }
    std::unique_ptr<Client> Connect() { return std::make_unique<Client>(db_->File().string(), kUser, kPassword); }

    // A cursor as the query opens a list it inserts into.
    std::unique_ptr<Client> OpenList(const std::string& select, bool named = true, bool preserved = true,
                                     bool resultSet = true) {
        auto list = Connect();
        if (named) {
            std::int32_t err = -1;
            gfSetCursorName(err, list->Cursor(), "CENIKY");
            Client::Check(err);
        }
        list->Preserve(preserved);
        list->ResultSetMode(resultSet);
        list->Run(select);
        return list;
    }

    static std::int32_t Adjust(const Client& list, const char* key) {
        std::int32_t err = -1;
        gfAdjusting_Row(err, list.Cursor(), key);
        return err;
    }

    std::unique_ptr<testkit::FirebirdTestDb> db_;
    std::unique_ptr<Client> writer_;
};

TEST_F(FbAdjusting, InsertedRowJoinsTheEndOfTheResultAndThePositionStays) {
    const struct Case {
        const char* name;
        const char* table;
        const char* rows;    // inserted before the list opens
        const char* select;
        const char* insert;  // after it opened
        const char* key;
        int before;          // rows of the result
        const char* added;   // the row at the end afterwards
    } Cases[] = {
        {"primary key first", "T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))",
         "(10, 'a');(20, 'b');(30, 'c');(40, 'd')", "SELECT ID, NAME FROM T ORDER BY ID", "(25, 'new')", "25", 4,
         "25,new"},
        {"primary key not first", "T (NAME VARCHAR(20), ID INTEGER NOT NULL PRIMARY KEY)",
         "('a', 10);('b', 20);('c', 30)", "SELECT NAME, ID FROM T ORDER BY ID", "('a', 15)", "15", 3, "a,15"},
        {"text key of CHAR", "T (K CHAR(6) NOT NULL PRIMARY KEY, N INTEGER)", "('AB', 1);('CD', 2)",
         "SELECT K, N FROM T ORDER BY K", "('BB', 3)", "BB", 2, "BB,3"},
        // No primary key: the first column names the row; the kept row of
        // the same value stays single.
        {"first column without a primary key", "T (CODE VARCHAR(5), N INTEGER)", "('A', 1);('B', 2)",
         "SELECT CODE, N FROM T ORDER BY CODE, N", "('A', 3)", "A", 2, "A,3"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        writer_->Run("RECREATE TABLE " + std::string(c.table));
        writer_->Commit();
        std::string rows = c.rows;
        for (std::size_t at = 0, end; at < rows.size(); at = end + 1) {
            end = rows.find(';', at);
            if (end == std::string::npos)
                end = rows.size();
            writer_->Run("INSERT INTO T VALUES " + rows.substr(at, end - at));
        }
        writer_->Commit();
        auto list = OpenList(c.select);
        const Row first = *list->Next();
        // Counted, as a grid counts its rows: the whole result is kept.
        ASSERT_EQ(list->RowCount(), c.before);
        writer_->Run("INSERT INTO T VALUES " + std::string(c.insert));
        ASSERT_EQ(Adjust(*list, c.key), 0);
        EXPECT_EQ(list->RowCount(), c.before + 1);
        // The cursor goes on where it stood, and the new row is read last.
        list->MoveTo(0);
        EXPECT_EQ(Joined(*list->Next()), Joined(first));
        list->MoveTo(c.before);
        EXPECT_EQ(Joined(*list->Next()), c.added);
        EXPECT_FALSE(list->Next());
        list.reset();
        writer_->Rollback();
    }
}

TEST_F(FbAdjusting, RowAfterTheEndIsTheNextFetchAndCommitKeepsIt) {
    writer_->Run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    writer_->Commit();
    writer_->Run("INSERT INTO T VALUES (1, 'one')");
    auto list = OpenList("SELECT ID, NAME FROM T ORDER BY ID");
    ASSERT_TRUE(list->Next());
    ASSERT_FALSE(list->Next());
    writer_->Run("INSERT INTO T VALUES (0, 'zero')");
    ASSERT_EQ(Adjust(*list, "0"), 0);
    const auto added = list->Next();
    ASSERT_TRUE(added);
    EXPECT_EQ(Joined(*added), "0,zero");
    writer_->Commit();
    EXPECT_EQ(list->RowCount(), 2);
    list->MoveTo(1);
    EXPECT_EQ(Joined(*list->Next()), "0,zero");
}

TEST_F(FbAdjusting, CursorWithoutAnAdjustableResultOrNewRowIsLeftAsItWas) {
    writer_->Run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    writer_->Commit();
    for (int id = 1; id <= 3; ++id)
        writer_->Run("INSERT INTO T VALUES (" + std::to_string(id) + ", 'n')");
    writer_->Commit();
    const struct Case {
        const char* name;
        bool named, preserved, resultSet;
        const char* key;
    } Cases[] = {
        {"unnamed cursor", false, true, true, "9"},
        {"without preservation", true, false, true, "9"},
        {"forward fetching", true, true, false, "9"},
        {"a key no row has", true, true, true, "7"},
        {"an empty key", true, true, true, ""},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        auto list = OpenList("SELECT ID, NAME FROM T ORDER BY ID", c.named, c.preserved, c.resultSet);
        std::vector<std::string> read;
        while (const auto row = list->Next())
            read.push_back(Joined(*row));
        ASSERT_EQ(read, (std::vector<std::string>{"1,n", "2,n", "3,n"}));
        writer_->Run("INSERT INTO T VALUES (9, 'nine')");
        EXPECT_EQ(Adjust(*list, c.key), kBryErrResultSet);
        EXPECT_FALSE(list->Next()) << "no row after the end";
        if (c.resultSet) {
            EXPECT_EQ(list->RowCount(), 3);
        }
        list.reset();
        writer_->Rollback();
    }
}

TEST_F(FbAdjusting, KeyTheResultHoldsAlreadyAddsNothing) {
    // A cursor that reads along its primary key's index sees its
    // transaction's inserts ahead of where it reads; a row kept before the
    // insert is no new row either.
    writer_->Run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))");
    writer_->Commit();
    for (int id = 1; id <= 3; ++id)
        writer_->Run("INSERT INTO T VALUES (" + std::to_string(id * 10) + ", 'n')");
    writer_->Commit();
    auto list = OpenList("SELECT ID, NAME FROM T ORDER BY ID");
    ASSERT_EQ(Joined(*list->Next()), "10,n");
    writer_->Run("INSERT INTO T VALUES (25, 'new')");
    for (const char* key : {"25", "20"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Adjust(*list, key), 0);
        std::vector<std::string> rows;
        for (std::int32_t row = 0; row < list->RowCount(); ++row) {
            list->MoveTo(row);
            rows.push_back(Joined(*list->Next()));
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"10,n", "20,n", "25,new", "30,n"}));
    }
}

}  // namespace
