/*
 * Checks which key columns TPrimaryKey finds for a table name, by running the definition script
 * and comparing the resulting list. Hand-picked tables come first, then the complete lists
 * kKeyTable and kKeylessTables, whose names are also looked up in the enumerations. The lists
 * passed in are filled beforehand, which shows whether a call replaced or kept them.
 */
#include "uPrimKey.h"

#include "definitions/uDefScript.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Names = std::vector<std::string>;

// Declared ahead of the include below, whose table rows are of this type.
struct KeyEntry {
    const char* Table;
    Names Columns;
};
#include "KeyTable.inc"

// The list is taken by value, so a caller can preset old content and get back what the lookup made
// of it.
Names KeyOf(const std::string& table, Names list = {}) {
    TPrimaryKey key;
    key.GetKeyColumns(list, table);
    return list;
}

TEST(PrimaryKey, KeysOfSingleTables) {
    const struct Case {
        const char* Table;
        Names Key;
    } cases[] = {
        {"AD", {"RA", "AD"}},
        {"CFDXGRID", {"IDG", "RP", "CSCF", "DF", "JMCO"}},
        {"PRAVO", {"IDP", "FLSK", "SKUZ", "DE", "PRWS", "PRSB", "PRRR", "PRRD", "PRRA", "PRRS", "PRTPDK"}},
        {"PLKA", {"PlKa"}},
        {"LUMOXSYS", {"CSKPDB"}},
        {"IVZSO", {"CSZM", "CSCN", "MM", "RRRR"}},
        {"PLTI", {"PLTI"}},
        {"SL", {"CSZM", "CSCN", "MM", "IDZN"}},
        {"SEWS", {"IDWS"}},
        {"DP", {"IDDP"}},
        {"RVFA", {"RD", "CSDK", "IR"}},
        {"OP", {"ROWID"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyOf(c.Table), c.Key) << c.Table;
        // What the caller held before is replaced, not extended.
        EXPECT_EQ(KeyOf(c.Table, {"old", "names"}), c.Key) << c.Table;
    }
}

TEST(PrimaryKey, TablesWithoutKeyLeaveTheListAsItWas) {
    // The comparison is exact in letter case and blanks: "op" misses the special case of "OP", and
    // "AD " is not "AD".
    for (const char* table : {"op", "Op", "plti", "ad", "PCH", "SWIFT", "SVKEYS", "SKREPO", "XYZ", "", "AD ", "RD00107",
                              "tnAD", "PlKa", "Dp"}) {
        EXPECT_EQ(KeyOf(table), Names{}) << table;
        EXPECT_EQ(KeyOf(table, {"kept"}), Names{"kept"}) << table;
    }
}

TEST(PrimaryKey, EveryTableOfTheKeyTable) {
    TPrimaryKey key;
    for (const KeyEntry& e : kKeyTable) {
        Names list{"previous"};
        key.GetKeyColumns(list, e.Table);
        EXPECT_EQ(list, e.Columns) << e.Table;
    }
    for (const char* table : kKeylessTables) {
        // OP has no key of its own, yet the lookup answers ROWID for it, so the list would not
        // stay as it was.
        if (std::string(table) == "OP") continue;
        Names list{"previous"};
        key.GetKeyColumns(list, table);
        EXPECT_EQ(list, Names{"previous"}) << table;
    }
    EXPECT_EQ(std::size(kKeyTable), 275u);
    EXPECT_EQ(std::size(kKeylessTables), 38u);
}

TEST(PrimaryKey, KeyTableNamesTablesAndColumnsOfTheCatalogue) {
    std::set<std::string> tables;
    for (const KeyEntry& e : kKeyTable) {
        EXPECT_GE(TblNameTypeValue(std::string("tn") + e.Table), 0) << e.Table;
        EXPECT_TRUE(tables.insert(e.Table).second) << e.Table;
        for (const std::string& column : e.Columns) {
            const int value = FldDfValue("fd" + column);
            // Fatal, because -1 cast to TFldDf would make FieldNameOf throw.
            ASSERT_GE(value, 0) << e.Table << "." << column;
            // The key names the column in the letter case of its value.
            EXPECT_EQ(FieldNameOf(static_cast<TFldDf>(value)), column);
        }
    }
    for (const char* table : kKeylessTables) {
        EXPECT_GE(TblNameTypeValue(std::string("tn") + table), 0) << table;
        // The set already holds the keyed tables, so a failed insert also reveals a table that
        // stands in both lists.
        EXPECT_TRUE(tables.insert(table).second) << table;
    }
}

TEST(PrimaryKey, RequiredKeyIsANumberedErrorForATableWithoutKey) {
    TPrimaryKey key;
    Names list{"stale"};
    key.GetRequiredKeyColumns(list, "AD");
    EXPECT_EQ(list, (Names{"RA", "AD"}));
    key.GetRequiredKeyColumns(list, "OP");
    EXPECT_EQ(list, Names{"ROWID"});
    for (const char* table : {"PCH", "SWIFT", "XYZ", "", "op"}) {
        Names kept{"kept"};
        try {
            key.GetRequiredKeyColumns(kept, table);
            ADD_FAILURE() << table;
        } catch (const EScript& e) {
            EXPECT_EQ(e.Code, 20137);
            EXPECT_EQ(e.Entries.at(0).Text, std::string("TableName = '") + table + "'");
        }
        // The keys are gathered in a separate vector and moved over only after the check, so the
        // error leaves the caller's list alone.
        EXPECT_EQ(kept, Names{"kept"});
    }
}

}  // namespace
