// Keys that refer to a code through a column of another name (SKLMESL.ZKCE
// to KDZKUH.KDZKUH): the catalogue gives each referencing column with the
// column it refers to, and a rename or merge moves every such reference.

#include "CodeListRows.h"

#include "CodeListWindowsAnswer.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisEnv_sql.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class ReferenceKeys : public CodeListWrites {
protected:
    // The (referencing, referenced) columns of each constraint the
    // catalogue lists for a code list's table, of one referencing table.
    std::vector<Pairs> KeysOf(const std::string& tableCode, const Texts& columns, const std::string& referencing) {
        std::vector<std::string> list;
        Env().ListReferencingConstraints(List(tableCode).get(), list, columns, WorkTable(tableCode));
        std::vector<Pairs> keys;
        TGuptaQueryZakl& q = *Env().CatalogQuery;
        for (const std::string& entry : list) {
            Pairs pairs;
            q.SetOpen(false);
            q.SetSQL(cisenv::ConstraintColumnsSql(entry, " "));
            cisenv::ForEachRow(q, q.Execute(), [&] {
                if (cisenv::TrimName(q.FieldByName("NAME").GetAsString()) == referencing)
                    pairs.emplace_back(cisenv::TrimName(q.FieldByName("REFSCOLUMN").GetAsString()),
                                       cisenv::TrimName(q.FieldByName("REFDCOLUMN").GetAsString()));
            });
            q.SetOpen(false);
            if (!pairs.empty())
                keys.push_back(pairs);
        }
        return keys;
    }
    static std::string Slips() {
        return WorkRows("SELECT MESL, ZKCE, ZKCEMJ FROM " + WorkTable("SKLMESL") + " WHERE RS = '80' ORDER BY MESL");
    }
    static std::string Roundings() {
        return WorkRows("SELECT KDZKUH, NZKDZKUH FROM " + WorkTable("KDZKUH") +
                        " WHERE KDZKUH IN ('P1', 'P2', 'P3') ORDER BY KDZKUH");
    }
    // Two rounding codes and three price slips of stock series 80 that use
    // them, the first one in both columns.
    static void AddRoundings() {
        const std::string codes = WorkTable("KDZKUH");
        WorkExec("INSERT INTO " + codes + " (KDZKUH, NZKDZKUH) VALUES ('P1', 'první')");
        WorkExec("INSERT INTO " + codes + " (KDZKUH, NZKDZKUH) VALUES ('P3', 'třetí')");
        const std::string slips = WorkTable("SKLMESL");
        const char* const rows[][3] = {{"1", "P1", "P1"}, {"2", "P3", "P1"}, {"3", "0", "P3"}};
        for (const auto& row : rows)
            WorkExec("INSERT INTO " + slips + " (RS, MESL, RDG1, RDG2, RDG3, SLCN, ZMSL, ZKCE, ZKCEMJ) VALUES ('80', " +
                     row[0] + ", 'A', 'A', 'A', 1, 'A', '" + row[1] + "', '" + row[2] + "')");
    }
};

// Every key of the schema whose referencing column is named otherwise
// than the column it refers to, with its columns paired by position.
TEST_F(ReferenceKeys, TheCatalogueGivesTheReferencedColumnOfEveryKey) {
    struct Key {
        const char* CodeList;
        Texts Columns;
        const char* Referencing;
        Pairs Columns_;
    } const keys[] = {
        {"KDZKUH", {"KDZKUH"}, "SKLMESL", {{"ZKCE", "KDZKUH"}}},
        {"KDZKUH", {"KDZKUH"}, "SKLMESL", {{"ZKCEMJ", "KDZKUH"}}},
        {"SEUZ", {"IDUZ"}, "SEOZ", {{"VLOZ", "IDUZ"}}},
        {"ZO", {"ZO"}, "EMAKM", {{"ZOZA", "ZO"}}},
        {"MU", {"MU"}, "EMAKM", {{"MUZA", "MU"}}},
        {"TPUO", {"TPUO"}, "EMAKM", {{"TPUOZA", "TPUO"}}},
        {"ZPDO", {"ZPDO"}, "EMAKM", {{"ZPDOZA", "ZPDO"}}},
        {"II", {"II"}, "RD", {{"IIJDU", "II"}}},
        {"KDSADP", {"SADP"}, "HIS", {{"SAIS", "SADP"}}},
        {"ATIN", {"ATIN"}, "HPKL", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "HEPU", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RJDU", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "REPU", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RBVY", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RPRE", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RPKL", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RPDU", {{"ATMD", "ATIN"}}},
        {"ATIN", {"ATIN"}, "RPDU", {{"INRK", "ATIN"}}},
        {"AD", {"AD", "RA"}, "ADDO", {{"RA", "RA"}, {"ADDO", "AD"}}},
    };
    for (const Key& key : keys) {
        const std::string referencing = WorkTable(key.Referencing);
        SCOPED_TRACE(std::string(key.CodeList) + " <- " + referencing + "." + key.Columns_.back().first);
        const std::vector<Pairs> found = KeysOf(key.CodeList, key.Columns, referencing);
        bool listed = false;
        for (const Pairs& pairs : found)
            listed = listed || pairs == key.Columns_;
        EXPECT_TRUE(listed) << found.size() << " keys of the table listed";
    }
}

TEST_F(ReferenceKeys, ARenameMovesTheReferencesOfBothColumns) {
    AddRoundings();
    EXPECT_TRUE(Rename("KDZKUH", {"KDZKUH", "NZKDZKUH"}, {"P2", "druhá"}, "P1"));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(Roundings(), "P2,druhá;P3,třetí");
    EXPECT_EQ(Slips(), "1,P2,P2;2,P3,P2;3,0,P3");
}

TEST_F(ReferenceKeys, AMergeMovesTheReferencesOfBothColumns) {
    AddRoundings();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_TRUE(Rename("KDZKUH", {"KDZKUH", "NZKDZKUH"}, {"P3", "spojená"}, "P1"));
    EXPECT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(Roundings(), "P3,spojená");
    EXPECT_EQ(Slips(), "1,P3,P3;2,P3,P3;3,0,P3");
}

TEST_F(ReferenceKeys, AFailingReferenceLeavesEverythingAsItWas) {
    AddRoundings();
    // The slips' first column takes each code once: slip 1 cannot take P3.
    WorkExec("CREATE UNIQUE INDEX SKLMESL_TEST ON " + WorkTable("SKLMESL") + " (ZKCE)");
    const std::string before = Roundings() + "|" + Slips();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(Rename("KDZKUH", {"KDZKUH", "NZKDZKUH"}, {"P3", "spojená"}, "P1"));
    EXPECT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(Roundings() + "|" + Slips(), before) << "the merged row's values went back as well";
}

// The marks of a user keep their owner: a key whose delete rule sets NULL
// would otherwise lose it silently with the old row.
TEST_F(ReferenceKeys, ARenamedUserKeepsHisMarks) {
    const std::string marks = "SELECT CSOZ, VLOZ FROM " + WorkTable("SEOZ") + " WHERE VLOZ IS NOT NULL ORDER BY CSOZ";
    ASSERT_EQ(WorkRows(marks), "3,7;5,1");
    // A name is each user's own: the new row comes before the old one goes.
    EXPECT_TRUE(Rename("SEUZ", {"IDUZ", "JMUZ", "FLAKUZ"}, {"70", "Novák J.", "A"}, "7"));
    EXPECT_EQ(WorkRows(marks), "3,70;5,1");
    EXPECT_EQ(WorkRows("SELECT IDUZ, JMUZ FROM SEUZ WHERE IDUZ IN (7, 70)"), "70,Novák J.");
}

// A code referred to by a column of another name in a table of every
// year: the installation that runs a series' documents.
TEST_F(ReferenceKeys, ARenamedInstallationMovesTheSeriesThatNameIt) {
    const std::string series = WorkTable("RD");
    WorkExec("INSERT INTO " + WorkTable("II") + " (II, NZII) VALUES ('002', 'druhá')");
    WorkExec("INSERT INTO " + series + " (DE, RD, II, NZRD, IIJDU) VALUES ('VFA', 'FI', '001', 'jinde', '002')");
    EXPECT_TRUE(Rename("II", {"II", "NZII"}, {"009", "devátá"}, "002"));
    EXPECT_EQ(WorkRows("SELECT II, IIJDU FROM " + series + " WHERE RD = 'FI'"), "001,009");
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM " + WorkTable("II") + " WHERE II = '002'"), "0");
}

}  // namespace
