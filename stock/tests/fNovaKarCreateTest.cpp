// The stock-card routines for other modules on the work database: a card
// made directly with the rows its series needs, in one commit or not at
// all; a copy of a stored card; a card made through the editor; and the
// procedure variables the warehouse's start fills.

#include "EditorTestKit.h"

#include "cConfig.h"
#include "cQueryG.h"
#include "uStockHooks.h"
#include "uStockStart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testkit;
using namespace stocktest;

std::string Table(const char* Name) {
    std::string table;
    Config()->PhysicalTableName(Name, -1, table);
    return table;
}

// What the store holds once the open transaction is rolled back.
std::string Committed(const std::string& Sql) {
    TqrWrk work;
    work.Query->Rollback();
    return WorkRows(Sql);
}

TNewCardValues Values(const std::string& RS, const std::string& CNSK) {
    TNewCardValues v;
    v.RS = RS;
    v.KDSK = "S7";
    v.CNSK = CNSK;
    v.NZKA = "Šroub M6";
    v.TIKA0 = "M6";
    v.KDMJ = "ks";
    v.SZDP = 21;
    v.HMBR = 0.25;
    v.FLSPKA = "A";
    v.INOD = "první řádek\r\ndruhý řádek";
    return v;
}

class CardCreation : public EditorTest {};

TEST_F(CardCreation, TheStartFillsTheProcedureVariables) {
    EXPECT_FALSE(NewStockCardProc);
    EXPECT_FALSE(CopyStockCardProc);
    InitializeStock();
    EXPECT_TRUE(NewStockCardProc);
    EXPECT_TRUE(CopyStockCardProc);
    std::string rs;
    int idka = -1;
    EXPECT_TRUE(CopyStockCardProc(kSeries, 2, "", "", false, false, rs, idka));
    EXPECT_EQ(rs, kSeries);
    EXPECT_EQ(idka, 4);
    FinalizeStock();
    EXPECT_FALSE(NewStockCardProc);
    EXPECT_FALSE(CopyStockCardProc);
}

TEST_F(CardCreation, ADirectCardInANewSeriesMakesItsRowsInOneCommit) {
    std::string installation;
    InstallationCode(installation);
    for (const char* group : {"G1", ""}) {
        SCOPED_TRACE(std::string("group '") + group + "'");
        const std::string rs = *group ? "77" : "78";
        std::string newRS;
        int idka = -1;
        ASSERT_TRUE(NewStockCard(Values(rs, group), "", "", false, true, newRS, idka));
        EXPECT_EQ(newRS, rs);
        EXPECT_EQ(idka, 1);
        EXPECT_EQ(Committed("SELECT II, FIFO FROM " + Table("RS") + " WHERE RS = '" + rs + "'"), installation + ",N");
        EXPECT_EQ(Committed("SELECT COUNT(*) FROM " + Table("KDSK") + " WHERE RS = '" + rs + "' AND KDSK = 'S7'"),
                  "1");
        // No price-group row with an empty code.
        EXPECT_EQ(Committed("SELECT COUNT(*) FROM " + Table("CNSK") + " WHERE RS = '" + rs + "'"), *group ? "1" : "0");
        EXPECT_EQ(StoredCard(rs, 1, "NZKA,TIKA0,KDSK,CNSK,SZDP,HMBR,FLSPKA,FLAKHI,SAKA,KZMJ"),
                  std::string("Šroub M6,M6,S7,") + group + ",21,0,25,A,A,A,0");
        EXPECT_EQ(StoredCard(rs, 1, "INOD"), "první řádek\r\ndruhý řádek");
    }
    EXPECT_TRUE(CapturedNotices().empty()) << "the direct path sends no notice";
}

TEST_F(CardCreation, AFailedDirectCardLeavesNoRowOfItsSeries) {
    if (WorkOnFirebird())
        WorkExec("ALTER TABLE " + CardTable() + " ADD CONSTRAINT KEL_REFUSE CHECK (NZKA <> 'Šroub M6')");
    else
        WorkExec("CREATE TRIGGER KEL_REFUSE BEFORE INSERT ON " + CardTable() +
                 " WHEN NEW.NZKA = 'Šroub M6' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    std::string newRS = "x";
    int idka = -1;
    EXPECT_ANY_THROW(NewStockCard(Values("79", "G1"), "", "", false, true, newRS, idka));
    EXPECT_EQ(newRS, "");
    EXPECT_EQ(idka, 0);
    for (const char* table : {"RS", "KDSK", "CNSK", "SKLKARS"})
        EXPECT_EQ(Committed("SELECT COUNT(*) FROM " + Table(table) + " WHERE RS = '79'"), "0") << table;
}

TEST_F(CardCreation, ACopyOfAStoredCard) {
    std::string rs = "x";
    int idka = -1;
    EXPECT_FALSE(CopyStockCard(kSeries, 99, "", "", false, false, rs, idka));
    EXPECT_EQ(rs, "");
    EXPECT_EQ(idka, 0);
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM " + CardTable() + " WHERE RS = '" + kSeries + "'"), "3");
    // A series handed in with a quote is a value, not SQL.
    EXPECT_FALSE(CopyStockCard("7'", 1, "", "", false, false, rs, idka));
    // No target series: the next number of the source's series.
    ASSERT_TRUE(CopyStockCard(kSeries, 2, "", "", false, false, rs, idka));
    EXPECT_EQ(rs, kSeries);
    EXPECT_EQ(idka, 4);
    EXPECT_EQ(StoredCard(kSeries, 4, "NZKA,CK"), "Stůl jídelní rozkládací,DV1002");
    // Another series and warehouse.
    ASSERT_TRUE(CopyStockCard(kSeries, 2, kEmptySeries, "S2", false, false, rs, idka));
    EXPECT_EQ(rs, kEmptySeries);
    EXPECT_EQ(idka, 1);
    EXPECT_EQ(StoredCard(kEmptySeries, 1, "NZKA,KDSK"), "Stůl jídelní rozkládací,S2");
}

// Through the editor the given flags stay: FLSPKA "A" is not preset to "N".
TEST_F(CardCreation, ThroughTheEditorTheGivenValuesAreShownAndSaved) {
    TNewCardValues v = Values(kSeries, "");
    v.KDSK = kStore;
    v.KDMJ.clear();  // the work database lists no units
    std::string shown;
    FormWatch editor([] { return FindForm<TKartaForm>(); }, [&](TCustomForm* form) {
        auto& f = static_cast<TKartaForm&>(*form);
        shown = f.edRS->GetText() + "|" + f.edFLSPKA->GetText() + "|" + f.edFLSPPV->GetText() + "|" +
                f.edSZDP->GetText() + "|" + f.edHMBR->GetText() + "|" + f.edKDSK->GetText();
        Click(f.btnOk);
        if (f.ModalResult() == 0) {
            ADD_FAILURE() << "the editor refused: " << f.pnErr->Caption();
            f.SetModalResult(mrCancel);
        }
        return true;
    });
    std::string rs;
    int idka = -1;
    ASSERT_TRUE(NewStockCard(v, "", "", true, false, rs, idka));
    EXPECT_EQ(shown, std::string(kSeries) + "|A|N|21|0,25|" + kStore);
    EXPECT_EQ(rs, kSeries);
    EXPECT_EQ(idka, 4);
    EXPECT_EQ(StoredCard(kSeries, 4, "NZKA,FLSPKA,FLSPPV"), "Šroub M6,A,N");
    EXPECT_EQ(CapturedNoticeKinds(), std::vector<TParamChanged>{pchKARS});
    // Storno: no card.
    FormWatch storno([] { return FindForm<TKartaForm>(); }, [&](TCustomForm* form) {
        Click(static_cast<TKartaForm*>(form)->btnStorno);
        return true;
    });
    EXPECT_FALSE(NewStockCard(v, "", "", true, false, rs, idka));
    EXPECT_EQ(rs, "");
    EXPECT_EQ(idka, 0);
}

}  // namespace
