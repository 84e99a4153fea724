// The memory-stored query: rows seen once come back from memory.

#include "EngineDb.h"

#include "cKelDb.h"
#include "cMQuery.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dbtest::TenRows;

// A memory-stored query that counts the rows it stored from the server.
struct StoredQuery {
    explicit StoredQuery(const std::string& sql) : q(nullptr) {
        q.SetDatabase(&db);
        q.SetSQL(sql);
        // Called for string columns only: ten rows of S and N add ten, so with one string column
        // the count equals the stored rows. The handler keeps this, so the object must stay where
        // it was built.
        q.OnBeforeStoreStrData = [this](TObject*, const std::string&, std::string& value) {
            ++stored;
            value += suffix;
        };
    }
    // Declared before q, so the query is destroyed first, while its database object still exists.
    TKelDatabase db{nullptr};
    TMemQuery q;
    int stored = 0;
    std::string suffix;
};

TEST(MemQuery, RowsSeenOnceComeFromMemory) {
    const std::string t = TenRows();
    StoredQuery m("SELECT S, N FROM " + t + " ORDER BY N");
    m.q.SetRecordsMemStored(true);
    ASSERT_EQ(m.q.Execute(), fsRow);
    // Runs to the end so that each row has been stored once.
    while (m.q.Fetch() == fsRow) {
    }
    EXPECT_EQ(m.stored, 10);
    EXPECT_EQ(m.q.FetchRow(3), fsRow);
    EXPECT_EQ(m.stored, 10);  // no server fetch
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r3");
    EXPECT_EQ(m.q.Columns(1)->AsInteger(), 3);
    EXPECT_EQ(m.q.RowNo, 4);
    // RowCount is 10 and rows count from zero, so this asks for one past the last. The store stays
    // usable, as the next fetch shows.
    EXPECT_EQ(m.q.FetchRow(m.q.RowCount()), fsEndOfData);
    EXPECT_EQ(m.q.FetchRow(9), fsRow);
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r9");
    EXPECT_EQ(m.stored, 10);
}

TEST(MemQuery, FetchThroughReadsTheServerEveryTime) {
    const std::string t = TenRows();
    StoredQuery m("SELECT S FROM " + t + " ORDER BY N");
    m.q.SetRecordsMemStored(true);
    m.q.Execute();
    m.q.SetFetchThrough(true);
    m.q.FetchRow(2);
    m.q.FetchRow(2);
    // Execute stored one row, and each of the two fetches of row 2 read the server again: 1 + 2.
    EXPECT_EQ(m.stored, 3);
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r2");
}

TEST(MemQuery, ChangedTextIsShownAndStored) {
    const std::string t = TenRows();
    StoredQuery m("SELECT S FROM " + t + " ORDER BY N");
    // Must be set before Execute, which already stores the first row. The text outgrows
    // VARCHAR(20), so the store cannot rely on the declared column width.
    m.suffix = " (a much longer text than the column holds)";
    m.q.SetRecordsMemStored(true);
    m.q.Execute();
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r0" + m.suffix);
    m.q.FetchRow(5);
    m.q.FetchRow(0);
    // Rows 0 and 5 were stored once each; the return to row 0 came from memory.
    EXPECT_EQ(m.stored, 2);
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r0" + m.suffix);
    m.q.FetchRow(5);
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r5" + m.suffix);
}

// The store can be switched while the result is open: the position stays, and the current row is
// read again so that it is stored too. Switching it off empties the records.
TEST(MemQuery, SwitchingTheStoreOnRereadsTheCurrentRow) {
    const std::string t = TenRows();
    StoredQuery m("SELECT S FROM " + t + " ORDER BY N");
    m.q.Execute();
    m.q.FetchRow(4);
    EXPECT_EQ(m.stored, 0);
    m.q.SetRecordsMemStored(true);
    EXPECT_GE(m.stored, 1);
    EXPECT_EQ(m.q.RowNo, 5);
    EXPECT_EQ(m.q.Columns(0)->GetAsString(), "r4");
    m.q.SetRecordsMemStored(false);
    EXPECT_TRUE(m.q.Table.Records.empty());
}

TEST(MemQuery, LongValuesComeBackWhole) {
    const std::string t = dbtest::NewTable("N INTEGER, L " + dbtest::LongTextType());
    std::string longs[3];
    for (int i = 0; i < 3; ++i) {
        // Lengths of 300, 1300 and 2300, each with its own letter, so a cut or mixed-up value
        // shows.
        longs[i] = std::string(static_cast<std::size_t>(300 + 1000 * i), static_cast<char>('a' + i));
        dbtest::Exec("INSERT INTO " + t + " VALUES (" + std::to_string(i) + ", '" + longs[i] + "')");
    }
    StoredQuery m("SELECT N, L FROM " + t + " ORDER BY N");
    m.q.SetRecordsMemStored(true);
    m.q.Execute();
    // Row 2 is stored before row 1, so the store is filled out of row order.
    m.q.FetchRow(2);
    m.q.FetchRow(1);
    // All three rows are stored by now, and each return must bring the whole text of its own row.
    for (int i : {0, 2, 1, 0}) {
        m.q.FetchRow(i);
        EXPECT_EQ(m.q.Columns(1)->GetAsString(), longs[i]) << i;
    }
}

}  // namespace
