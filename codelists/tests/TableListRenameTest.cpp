// The codes of units, currencies, address series and addresses renamed in
// every company and year copy of their fixed lists of referencing tables.

#include "WorkContext.h"

#include "CodeListRows.h"
#include "CodeListWindowsAnswer.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

// Rename is inherited from CodeListWrites. These tests pass it the table code, the edited columns,
// their new values in the same order and the old code last.
class TableListRenames : public CodeListWrites {
protected:
    static std::string Units() {
        return WorkRows("SELECT KDMJ, COUNT(*) FROM SKLKARS001 GROUP BY KDMJ ORDER BY KDMJ") + "|" +
               WorkRows("SELECT KDMJ, COUNT(*) FROM SKLKARS002 GROUP BY KDMJ ORDER BY KDMJ") + "|" +
               WorkRows("SELECT KDMJ, NZKDMJ FROM KDMJ ORDER BY KDMJ");
    }
};

TEST_F(TableListRenames, AUnitIsRenamedInEveryCompany) {
    // Makes sure that company 2 has cards to rename; without them the count of 6 after the rename
    // would prove nothing.
    ASSERT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS002 WHERE KDMJ = 'ks'"), "6");
    const std::string cards1 = WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE KDMJ = 'ks'");
    // The cash document number 1 goes in before its line, which refers to it by CSDK 1.
    AddCashRow("HKAS00223", 1, {});
    WorkExec("INSERT INTO RKAS00223 (RD, CSDK, CSRK, IR, SVDP, SVMJ, ARPV, KDMJ) VALUES ('PK', 1, 1, 1, 0, 0, 'A', 'ks')");
    EXPECT_TRUE(Rename("KDMJ", {"KDMJ", "NZKDMJ"}, {"kus", "kusy nově"}, "ks"));
    // Compared with the count taken before the rename, so no card was lost or gained. The unit
    // list KDMJ has no company in its name and is shared, which is why the cards of both companies
    // have to follow.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE KDMJ = 'kus'"), cards1);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS002 WHERE KDMJ = 'kus'"), "6") << "company 2 as well";
    EXPECT_EQ(WorkRows("SELECT KDMJ FROM RKAS00223"), "kus") << "a year table of company 2";
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM SKLKARS001 WHERE KDMJ = 'ks'"), "0");
    EXPECT_EQ(WorkRows("SELECT NZKDMJ FROM KDMJ WHERE KDMJ = 'kus'"), "kusy nově");
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDMJ WHERE KDMJ = 'ks'"), "0");
}

TEST_F(TableListRenames, AFailureAtTheTwentiethStatementLeavesNoChange) {
    // The unit's row, the stock cards of both companies and four year
    // tables come first; the twentieth statement meets a table that is gone.
    WorkExec("DROP TABLE RPRE00123");
    // Whole lists are kept here, not counts, so that a single card left with the new unit would be
    // noticed.
    const std::string cards1 = WorkRows("SELECT IDKA, KDMJ FROM SKLKARS001 ORDER BY IDKA");
    const std::string cards2 = WorkRows("SELECT IDKA, KDMJ FROM SKLKARS002 ORDER BY IDKA");
    const std::string units = WorkRows("SELECT KDMJ, NZKDMJ FROM KDMJ ORDER BY KDMJ");
    // The error leaves the rename as an exception with the code 21489, and the statements that had
    // already succeeded are rolled back with the failing one.
    EXPECT_EQ(ErrorCode([&] { Rename("KDMJ", {"KDMJ", "NZKDMJ"}, {"kus", "kusy"}, "ks"); }), 21489);
    EXPECT_EQ(WorkRows("SELECT IDKA, KDMJ FROM SKLKARS001 ORDER BY IDKA"), cards1);
    EXPECT_EQ(WorkRows("SELECT IDKA, KDMJ FROM SKLKARS002 ORDER BY IDKA"), cards2);
    EXPECT_EQ(WorkRows("SELECT KDMJ, NZKDMJ FROM KDMJ ORDER BY KDMJ"), units);
}

TEST_F(TableListRenames, ASeriesMovesItsRowsOfTheCurrentCompany) {
    WorkExec("INSERT INTO VLAD001 (RA, VLAD, FLUNVL, NZVLAD) VALUES ('02', 'A', 'N', 'vlastnost')");
    WorkExec("INSERT INTO HOVL001 (RA, VLAD, HOVL, NZHOVL) VALUES ('02', 'A', 'H1', 'hodnota')");
    WorkExec("INSERT INTO HOVLAD001 (RA, AD, VLAD, HOVL) VALUES ('02', '1', 'A', 'H1')");
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('1', '02', 'Brno')");
    // Company 2 gets the same series code on purpose. Address series are kept per company, so its
    // rows must stay at '02' when company 1 renames its own.
    WorkExec("INSERT INTO VLAD002 (RA, VLAD, FLUNVL, NZVLAD) VALUES ('02', 'A', 'N', 'jiná firma')");
    AddCashRow("HKAS00124", 1, {{"RA", "02"}});
    AddCashRow("HKAS00224", 1, {{"RA", "02"}});
    EXPECT_TRUE(Rename("RA", {"RA", "II", "NZRA"}, {"07", "001", "Mzdový adresář"}, "02"));
    // The old row '02' has become '07' with the new name, and series '01' is untouched.
    EXPECT_EQ(WorkRows("SELECT RA, NZRA FROM RA001 ORDER BY RA"), "01,Základní řada;07,Mzdový adresář");
    // VLAD, HOVL and HOVLAD copied under the new series; the rename
    // deletes VLAD's rows of the old series, and the database's cascade
    // their values with them.
    EXPECT_EQ(WorkRows("SELECT RA, VLAD, NZVLAD FROM VLAD001"), "07,A,vlastnost");
    // A single row proves both halves of the move: the copy under '07' exists and the original
    // under '02' is gone.
    EXPECT_EQ(WorkRows("SELECT RA, HOVL FROM HOVL001 ORDER BY RA"), "07,H1");
    EXPECT_EQ(WorkRows("SELECT RA, AD FROM HOVLAD001 ORDER BY RA"), "07,1");
    EXPECT_EQ(WorkRows("SELECT RA, MESTO FROM AD001 WHERE AD = '1'"), "07,Brno");
    EXPECT_EQ(WorkRows("SELECT RA FROM HKAS00124"), "07");
    // Company 2 keeps its series.
    EXPECT_EQ(WorkRows("SELECT RA FROM HKAS00224"), "02");
    EXPECT_EQ(WorkRows("SELECT RA FROM VLAD002"), "02");
}

TEST_F(TableListRenames, AnAddressMergesIntoAnExistingOne) {
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('A1', '01', 'Praha')");
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('A2', '01', 'Plzeň')");
    // The same address code in another series is another address. This row and the cash row of
    // 2024 show that the rename matches the code together with the series.
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('A1', '02', 'jiná řada')");
    WorkExec("INSERT INTO VLAD001 (RA, VLAD, FLUNVL, NZVLAD) VALUES ('01', 'A', 'N', 'vlastnost')");
    WorkExec("INSERT INTO HOVL001 (RA, VLAD, HOVL, NZHOVL) VALUES ('01', 'A', 'H1', 'hodnota')");
    WorkExec("INSERT INTO HOVLAD001 (RA, AD, VLAD, HOVL) VALUES ('01', 'A1', 'A', 'H1')");
    AddCashRow("HKAS00123", 1, {{"AD", "A1"}, {"RA", "01"}});
    AddCashRow("HKAS00124", 1, {{"AD", "A1"}, {"RA", "02"}});
    RenameWindows windows;
    // The target A2 exists, so the rename asks whether to merge; without a yes the rest of the
    // test would have nothing to check.
    windows.Answer(true);
    EXPECT_TRUE(Rename("AD", {"AD", "RA", "MESTO"}, {"A2", "01", "Plzeň"}, "A1"));
    ASSERT_EQ(windows.Warnings.size(), 1u);
    EXPECT_NE(windows.Warnings[0].find("Zadávaný kód \"A2\" již existuje"), std::string::npos);
    // Only the row A1 of series 01 has gone. A2 remains once, and A1 of series 02 is as it was.
    EXPECT_EQ(WorkRows("SELECT AD, RA, MESTO FROM AD001 WHERE AD IN ('A1', 'A2') ORDER BY RA, AD"),
              "A2,01,Plzeň;A1,02,jiná řada");
    EXPECT_EQ(WorkRows("SELECT AD FROM HOVLAD001"), "A2");
    EXPECT_EQ(WorkRows("SELECT AD, RA FROM HKAS00123"), "A2,01");
    EXPECT_EQ(WorkRows("SELECT AD, RA FROM HKAS00124"), "A1,02") << "another series";
}

// An address's deliveries refer to it by a key the database checks at
// once: the new row comes first, the references move, the old row goes.
TEST_F(TableListRenames, AnAddressWithDeliveriesIsRenamed) {
    // ULICE is filled in but not passed to Rename, so the new row can have it only from the old
    // one.
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO, ULICE) VALUES ('S1', '01', 'Brno', 'Dlouhá')");
    WorkExec("INSERT INTO ADDO001 (RS, IDKA, RA, ADDO, DMOD) VALUES ('80', 1, '01', 'S1', " +
             DateToSqlLiteral(EncodeDate(2024, 6, 15)) + ")");
    AddCashRow("HKAS00124", 1, {{"AD", "S1"}, {"RA", "01"}});
    EXPECT_TRUE(Rename("AD", {"AD", "RA", "MESTO"}, {"S2", "01", "Olomouc"}, "S1"));
    // The new code is free, so unlike a merge this rename asks nothing.
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(WorkRows("SELECT AD, RA, MESTO, ULICE FROM AD001 WHERE AD IN ('S1', 'S2')"), "S2,01,Olomouc,Dlouhá")
        << "the columns the editor does not show are kept";
    // The reference column is called ADDO here, not AD, so the rename has to know the name of the
    // column in each table.
    EXPECT_EQ(WorkRows("SELECT RA, ADDO FROM ADDO001"), "01,S2");
    EXPECT_EQ(WorkRows("SELECT AD, RA FROM HKAS00124"), "S2,01");
}

TEST_F(TableListRenames, AnAddressWithDeliveriesMergesIntoAnExistingOne) {
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('S1', '01', 'Brno')");
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('S2', '01', 'Olomouc')");
    WorkExec("INSERT INTO ADDO001 (RS, IDKA, RA, ADDO, DMOD) VALUES ('80', 1, '01', 'S1', " +
             DateToSqlLiteral(EncodeDate(2024, 6, 15)) + ")");
    RenameWindows windows;
    windows.Answer(true);
    // S2 is already there, so the deliveries move to the existing row before S1 is deleted.
    // Deleting S1 first would break the key of its delivery.
    EXPECT_TRUE(Rename("AD", {"AD", "RA", "MESTO"}, {"S2", "01", "Olomouc"}, "S1"));
    EXPECT_EQ(WorkRows("SELECT AD, MESTO FROM AD001 WHERE AD IN ('S1', 'S2')"), "S2,Olomouc");
    EXPECT_EQ(WorkRows("SELECT RA, ADDO FROM ADDO001"), "01,S2");
}

// The deliveries of a series' addresses move with them: copied under the
// new series after the addresses, deleted from the old one before them.
TEST_F(TableListRenames, ASeriesMovesItsAddressesWithTheirDeliveries) {
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('A1', '02', 'Brno')");
    WorkExec("INSERT INTO ADDO001 (RS, IDKA, RA, ADDO, DMOD) VALUES ('80', 1, '02', 'A1', " +
             DateToSqlLiteral(EncodeDate(2024, 6, 15)) + ")");
    // Series 01 has an address with the same code and a delivery of its own. A move that looked at
    // the address code alone would take these rows too.
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('A1', '01', 'Praha')");
    WorkExec("INSERT INTO ADDO001 (RS, IDKA, RA, ADDO, DMOD) VALUES ('80', 2, '01', 'A1', " +
             DateToSqlLiteral(EncodeDate(2024, 6, 15)) + ")");
    EXPECT_TRUE(Rename("RA", {"RA", "II", "NZRA"}, {"07", "001", "Mzdový adresář"}, "02"));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(WorkRows("SELECT RA, AD, MESTO FROM AD001 WHERE AD = 'A1' ORDER BY RA"), "01,A1,Praha;07,A1,Brno");
    // Card 1 shows the delivery that moved to '07', card 2 the one that stays in '01'.
    EXPECT_EQ(WorkRows("SELECT IDKA, RA, ADDO FROM ADDO001 ORDER BY IDKA"), "1,07,A1;2,01,A1");
    EXPECT_EQ(WorkRows("SELECT RA FROM RA001 ORDER BY RA"), "01;07");
}

TEST_F(TableListRenames, AnAddressWithoutASeriesIsMatchedByNull) {
    WorkExec("INSERT INTO AD001 (AD, RA, MESTO) VALUES ('B1', '01', 'řada')");
    AddCashRow("HKAS00124", 1, {{"AD", "B1"}});  // no series
    AddCashRow("HKAS00124", 2, {{"AD", "B1"}, {"RA", "01"}});
    // An AD row without a series cannot exist (its key); the rename of
    // the references looks for the same missing series.
    auto d = List("AD");
    // Called directly, with an empty series among the new values. The empty text has to match the
    // NULL of the first cash row, where a plain comparison with '' in SQL would find nothing.
    EXPECT_TRUE(Env().RenameCodeByTableLists(nullptr, d.get(), {"AD", "RA"}, {"B2", ""}, "B1", true, true));
    // The NULL series is printed as empty, hence "B2,". The second row has the same address code
    // in series 01 and keeps it.
    EXPECT_EQ(WorkRows("SELECT AD, RA FROM HKAS00124 ORDER BY CSDK"), "B2,;B1,01");
}

TEST_F(TableListRenames, OnlyTheFourCodeListsAreRenamedHere) {
    auto d = List("KDZE");
    EXPECT_EQ(ErrorCode([&] { Env().RenameCodeByTableLists(nullptr, d.get(), {"KDZE"}, {"X"}, "CZ", true, true); }),
              21489);
    // One value for two columns gives 21487 although the list is also a wrong one, so the counts
    // are compared before the table code is looked at.
    EXPECT_EQ(ErrorCode([&] { Env().RenameCodeByTableLists(nullptr, d.get(), {"KDZE", "N"}, {"X"}, "CZ", true, true); }),
              21487);
}

TEST_F(TableListRenames, ASeriesWhoseTableIsNotListedKeepsItsRows) {
    // The catalogue does not list a table of company 3: nothing is copied,
    // and nothing may be deleted either.
    Env().Companies.push_back(3);
    // Company 3 becomes the current one, but the catalogue has no VLAD table for it, so the call
    // below returns false.
    Env().SetCompany(3);
    EXPECT_FALSE(Env().MoveRowsToSeries("07", "01", "VLAD", 3));
    WorkExec("INSERT INTO VLAD001 (RA, VLAD, FLUNVL, NZVLAD) VALUES ('01', 'A', 'N', 'zůstane')");
    // The arguments are the new series, the old series, the table and the company. The company
    // given here decides which copy is moved: VLAD001 is used although the current company is
    // still 3.
    EXPECT_TRUE(Env().MoveRowsToSeries("07", "01", "VLAD", 1));
    // The move is called on its own here, outside a rename, so the test commits the work before
    // reading the result.
    Env().WorkQuery->Commit();
    EXPECT_EQ(WorkRows("SELECT RA FROM VLAD001"), "07");
}

}  // namespace
