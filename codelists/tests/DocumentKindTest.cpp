// Document kinds and their series: the next series code, a new kind with a
// free series of its register, the series changed, the evidence kinds and
// the deletes, with their errors.

#include "WorkContext.h"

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

// Runs the environment's writers of document series and document kinds and reads RD00124 and
// DRDK00124 back with SQL, to show that the two tables change together or not at all. Each test
// starts on a fresh database, since many of the writes are committed. SeriesOf and KindsOf give
// text snapshots to compare before and after a call. The last two arguments of the insert and
// update calls choose whether database errors are worded in a box and whether the call commits.
// This function lists the codes of a chained error in stored order.
std::vector<int> Chain(const EKel& e) {
    std::vector<int> codes;
    for (const TErrData& entry : e.Entries)
        codes.push_back(entry.Code);
    return codes;
}

class DocumentKinds : public WorkContextTest {
protected:
    // The renewal comes first, so the base class sets up its context on the new copy.
    void SetUp() override {
        RenewWorkDatabase();
        WorkContextTest::SetUp();
    }
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    // The flag chooses the register, JDU or PDU, that the series and kinds are written under. A
    // table name is set only when given; the error test uses it to point the writes at a company
    // and year that do not exist.
    static std::unique_ptr<TCiselnik> Kinds(bool jdu, const std::string& fromTable = "") {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode("DRDK");
        d->JduRegister = jdu ? 1 : 0;
        if (!fromTable.empty())
            d->SetFromTable(fromTable);
        return d;
    }
    // One text for all series of a register: columns joined by commas and rows by semicolons,
    // empty when there is none. The ordering keeps snapshots comparable.
    static std::string SeriesOf(const std::string& de, const std::string& table = "RD00124") {
        return WorkRows("SELECT RD, NZRD, II FROM " + table + " WHERE DE = '" + de + "' ORDER BY RD");
    }
    static std::string KindsOf(const std::string& de) {
        return WorkRows("SELECT DRDK, RD, II FROM DRDK00124 WHERE DE = '" + de + "' ORDER BY DRDK");
    }
    static void TakeSeries(const std::string& de, const std::vector<std::string>& codes) {
        for (const std::string& code : codes)
            WorkExec("INSERT INTO RD00124 (DE, RD, II, NZRD) VALUES ('" + de + "', '" + code + "', '001', 'obsazená')");
    }
    DialogRecorder FBoxes;
};

// A code counts like a two-place number whose digits run 0 to 9, then A to Z: 09 gives 0A, 0Z
// carries to 10, YZ to Z0. Small letters count as capitals, so a9 gives AA. After ZZ, or with a
// character outside that set, the result is empty.
TEST_F(DocumentKinds, NextSeriesCodeWalksDigitsThenLetters) {
    struct Case {
        const char* Code;
        const char* Next;
    };
    const Case cases[] = {
        {"00", "01"}, {"09", "0A"}, {"0Z", "10"}, {"a9", "AA"}, {"Z9", "ZA"}, {"YZ", "Z0"},
        {"ZZ", ""},   {"zz", ""},   {"0-", ""},   {"é1", ""},
    };
    TCiselnikEnvironment& env = Env();
    for (const Case& c : cases) {
        // Starts as x, so an empty result proves that the call wrote it.
        std::string next = "x";
        env.NextSeriesCode(c.Code, next);
        EXPECT_EQ(next, c.Next) << c.Code;
    }
    // A code that is not two characters long is an error, not an end of the range, and the result
    // is cleared even though the call throws.
    for (const char* code : {"ABC", "0", ""}) {
        std::string next = "x";
        EXPECT_EQ(ErrorCode([&] { env.NextSeriesCode(code, next); }), 21039) << code;
        EXPECT_EQ(next, "") << code;
    }
}

TEST_F(DocumentKinds, ANewKindGetsTheFirstFreeSeriesOfItsRegister) {
    // Fills the whole first run of 36 codes, 00 to 0Z, so the search has to carry into the first
    // place and arrive at 10.
    std::vector<std::string> upTo0Z;
    for (const char* c : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G", "H",
                          "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"})
        upTo0Z.push_back(std::string("0") + c);
    struct Case {
        const char* Name;
        bool Jdu;
        std::vector<std::string> Taken;  // in the bookkeeping register of the case
        std::vector<std::string> TakenInPdu;
        const char* Series;
    };
    const Case cases[] = {
        {"none taken but UD", false, {}, {}, "00"},
        {"00 to 09 taken", false, {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09"}, {}, "0A"},
        {"a gap is taken first", false, {"00", "02"}, {}, "01"},
        {"00 to 0Z taken", false, upTo0Z, {}, "10"},
        {"the other register's codes are free", true, {"00"}, {"01", "02"}, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string de = c.Jdu ? "JDU" : "PDU";
        // The cases share one database, so the series of the case before are removed first, except
        // the codes the database comes with.
        WorkExec("DELETE FROM RD00124 WHERE DE IN ('JDU', 'PDU') AND RD NOT IN ('UD', 'JD', '**')");
        TakeSeries(de, c.Taken);
        // Only the last case fills this: JDU holds 00 while PDU holds 01 and 02. The expected 01
        // shows that just the kind's own register is searched.
        TakeSeries("PDU", c.TakenInPdu);
        auto d = Kinds(c.Jdu);
        std::string rd;
        // The series is written first and without a commit, because it yields the code in rd that
        // the kind then refers to. The commit after both makes them appear together.
        ASSERT_TRUE(Env().InsertDocumentSeries(*Env().UsageQuery, *Env().WorkQuery, d.get(), "001", "", "Nová řada",
                                               "A", rd, true, false));
        EXPECT_EQ(rd, c.Series);
        ASSERT_TRUE(Env().InsertDocumentKind(*Env().WorkQuery, d.get(), "N" + rd, rd, "001", true, false));
        Env().WorkQuery->Commit();
        EXPECT_EQ(WorkRows("SELECT NZRD, FLUC FROM RD00124 WHERE DE = '" + de + "' AND RD = '" + rd + "'"),
                  "Nová řada,A");
        EXPECT_EQ(WorkRows("SELECT RD, II FROM DRDK00124 WHERE DRDK = 'N" + rd + "' AND DE = '" + de + "'"),
                  rd + ",001");
        // Kind codes are unique across registers, and two cases arrive at series 01: without this
        // delete the JDU case would meet the N01 left by the gap case.
        WorkExec("DELETE FROM DRDK00124 WHERE DRDK = 'N" + rd + "'");
    }
}

TEST_F(DocumentKinds, WithoutCommitTheEditorsRollbackTakesBoth) {
    // Series and kinds are joined into one snapshot, so a change in either table shows.
    const std::string before = SeriesOf("PDU") + "|" + KindsOf("PDU");
    auto d = Kinds(false);
    std::string rd;
    ASSERT_TRUE(Env().InsertDocumentSeries(*Env().UsageQuery, *Env().WorkQuery, d.get(), "001", "", "Nová", "", rd,
                                           true, false));
    ASSERT_TRUE(Env().InsertDocumentKind(*Env().WorkQuery, d.get(), "NK", rd, "001", true, false));
    // Both inserts went through this query, so a single rollback on it must undo both.
    Env().WorkQuery->Rollback();
    EXPECT_EQ(SeriesOf("PDU") + "|" + KindsOf("PDU"), before);
}

TEST_F(DocumentKinds, WriteErrorsAreWordedOrRaised) {
    auto d = Kinds(false);
    // A kind code is unique: FV is the invoices' kind.
    EXPECT_FALSE(Env().InsertDocumentKind(*Env().WorkQuery, d.get(), "FV", "UD", "001", true, true));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Kod již existuje.");
    EXPECT_THROW(Env().InsertDocumentKind(*Env().WorkQuery, d.get(), "FV", "UD", "001", false, true), ESql805)
        << "without ReportErrors the error comes as it is";
    // An installation code without its row.
    EXPECT_FALSE(Env().UpdateDocumentSeries(*Env().WorkQuery, d.get(), "UD", "x", "UD", "999", true, true));
    ASSERT_EQ(FBoxes.Boxes().size(), 2u);
    EXPECT_EQ(FBoxes.Boxes()[1].Text, "Některé zadávané hodnoty nemají klíč v nadřazené tabulce (382).");
    // The new name x was part of the failed update; finding the old name shows that nothing of it
    // was kept.
    EXPECT_EQ(SeriesOf("PDU"), "UD,Účetní doklady,001") << "rolled back";

    // A company and year the database does not hold: an error no box words.
    auto elsewhere = Kinds(false, "DRDK00925");
    // With box wording asked for, an error that has no wording is still thrown, under the writer's
    // own code and with the server's error behind it.
    try {
        Env().InsertDocumentKind(*Env().WorkQuery, elsewhere.get(), "NK", "00", "001", true, true);
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 21045);
        EXPECT_GE(e.Entries.size(), 2u) << "the server's error chained";
    }
    std::string rd;
    EXPECT_EQ(ErrorCode([&] {
                  Env().InsertDocumentSeries(*Env().UsageQuery, *Env().WorkQuery, elsewhere.get(), "001", "", "x", "",
                                             rd, true, true);
              }),
              21040);
    // The count is still that of the two worded errors, so neither of the thrown ones also showed
    // a box.
    EXPECT_EQ(FBoxes.Boxes().size(), 2u);
}

TEST_F(DocumentKinds, ASeriesIsUpdatedWithItsKind) {
    auto d = Kinds(false);
    // The name goes to the series, not to the kind: afterwards RD00124 has the new text and the
    // kind still points to UD.
    ASSERT_TRUE(Env().UpdateDocumentSeries(*Env().WorkQuery, d.get(), "UD", "Interní doklady", "UD", "001", true, true));
    EXPECT_EQ(SeriesOf("PDU"), "UD,Interní doklady,001");
    EXPECT_EQ(KindsOf("PDU"), "UD,UD,001");

    // An empty series code changes nothing.
    const std::string before = SeriesOf("PDU") + "|" + KindsOf("PDU");
    try {
        Env().UpdateDocumentSeries(*Env().WorkQuery, d.get(), "UD", "jiný", "", "001", true, true);
        ADD_FAILURE() << "no error";
    } catch (const EKel& e) {
        // The outer code comes first and the cause after it. The same call with error wording off,
        // further down, gives 21143 as well.
        EXPECT_EQ(Chain(e), (std::vector<int>{21143, 21142}));
    }
    EXPECT_EQ(ErrorCode([&] { Env().UpdateDocumentSeries(*Env().WorkQuery, d.get(), "UD", "jiný", "", "001", false, true); }),
              21143);
    EXPECT_EQ(SeriesOf("PDU") + "|" + KindsOf("PDU"), before);
}

TEST_F(DocumentKinds, EvidenceKindsNameTheirSeries) {
    auto d = Kinds(false);
    // The series argument is the register and the code, in any case.
    ASSERT_TRUE(Env().InsertDocumentKindEvid(*Env().WorkQuery, d.get(), "vfaFV", "F2", "Faktury druhé", "VFA", "FV",
                                             "A", "001", true, true));
    // FV was there already, so inserting a kind for it renames the series instead of adding one;
    // only F2 is a new row.
    EXPECT_EQ(WorkRows("SELECT NZRD, FLUC FROM RD00124 WHERE DE = 'VFA' AND RD = 'FV'"), "Faktury druhé,A");
    EXPECT_EQ(WorkRows("SELECT DE, RD FROM DRDK00124 WHERE DRDK = 'F2'"), "VFA,FV");
    // Without a kind code only the series changes.
    ASSERT_TRUE(Env().InsertDocumentKindEvid(*Env().WorkQuery, d.get(), "VFAZF", "", "Zálohy", "VFA", "ZF", "N", "001",
                                             true, true));
    EXPECT_EQ(WorkRows("SELECT NZRD, FLUC FROM RD00124 WHERE DE = 'VFA' AND RD = 'ZF'"), "Zálohy,N");
    // The three are FV, ZF and the F2 inserted above; the call with an empty kind code added none.
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM DRDK00124 WHERE DE = 'VFA'"), "3");

    ASSERT_TRUE(Env().UpdateDocumentKindEvid(*Env().WorkQuery, d.get(), "vfafv", "Faktury", "N", "001", true, true));
    EXPECT_EQ(WorkRows("SELECT NZRD, FLUC FROM RD00124 WHERE DE = 'VFA' AND RD = 'FV'"), "Faktury,N");

    // A duplicate kind: worded, or 21050 without a chain when no box words it.
    EXPECT_FALSE(Env().InsertDocumentKindEvid(*Env().WorkQuery, d.get(), "VFAFV", "F2", "x", "VFA", "FV", "A", "001",
                                              true, true));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Kod již existuje.");
    // The failed call would have renamed the series to x as well. The name from the update before
    // it shows that series and kind are undone together.
    EXPECT_EQ(WorkRows("SELECT NZRD FROM RD00124 WHERE DE = 'VFA' AND RD = 'FV'"), "Faktury") << "rolled back";
}

TEST_F(DocumentKinds, DeletesOfBothKindsOfRegister) {
    auto pdu = Kinds(false);
    // A kind that is not there: nothing deleted, success.
    const std::string before = SeriesOf("PDU") + "|" + KindsOf("PDU");
    // Unlike DeleteRow, which raises an error when no row matches, this delete takes a missing
    // kind as already done and returns true without a box.
    EXPECT_TRUE(Env().DeleteDocumentKindPdu(pdu.get(), "XX"));
    // The search stays within PDU, so FV, a kind of VFA, counts as missing and is left alone.
    EXPECT_TRUE(Env().DeleteDocumentKindPdu(pdu.get(), "FV")) << "FV is no kind of PDU";
    EXPECT_EQ(SeriesOf("PDU") + "|" + KindsOf("PDU"), before);
    EXPECT_EQ(KindsOf("VFA"), "FV,FV,001;ZF,ZF,001");

    // A bookkeeping kind in use by a document stays with its series.
    WorkExec("INSERT INTO HPDU00124 (RD, CSDK, DE, SADK, DRDK) VALUES ('UD', 1, 'PDU', '0', 'UD')");
    // The document inserted above uses kind UD, which blocks the delete of the kind and of its
    // series alike.
    EXPECT_FALSE(Env().DeleteDocumentKindPdu(pdu.get(), "UD"));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Řádek v číselníku nelze smazat. Kód \"UD\" byl již použit.");
    EXPECT_EQ(SeriesOf("PDU") + "|" + KindsOf("PDU"), before);

    // Unused: the kind and its series go in one commit.
    WorkExec("DELETE FROM HPDU00124");
    EXPECT_TRUE(Env().DeleteDocumentKindPdu(pdu.get(), "UD"));
    // The lone separator means that both snapshots are empty: no series and no kind of PDU is
    // left.
    EXPECT_EQ(SeriesOf("PDU") + "|" + KindsOf("PDU"), "|");

    // An evidence kind, found in any register, goes alone.
    EXPECT_TRUE(Env().DeleteDocumentKindEvid(pdu.get(), "ZF"));
    EXPECT_EQ(KindsOf("VFA"), "FV,FV,001");
    EXPECT_EQ(WorkRows("SELECT RD FROM RD00124 WHERE DE = 'VFA' ORDER BY RD"), "FV;ZF");
}

}  // namespace
