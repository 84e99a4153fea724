// The dispatcher opens the stock-card editor for a new and a changed card
// of the browser's series, and the browser's list then holds the card.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "CQueryZ.h"
#include "Forms.h"
#include "KelSpeedButton.h"
#include "cEdDavOp.h"
#include "fNovaKar.h"
#include "uCisEnv.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Both helpers go through the environment's own calls, so the tests see what a browser would see.
class StockCardEditing : public EditorTest {
protected:
    // Modify with the editor's steps; the editor as it showed.
    bool ModifyCard(TModifyCiselnik& Modifier, const std::string& Key, int Mode,
                    const std::function<void(TKartaForm&)>& Steps) {
        // The watch must exist before Modify is called: Modify answers only once the editor is
        // closed, so the steps have to run from inside that call.
        testkit::FormWatch editor([] { return testkit::FindForm<TKartaForm>(); }, [&](TCustomForm* form) {
            Steps(static_cast<TKartaForm&>(*form));
            return true;
        });
        // 24 is the two-digit year.
        return Modifier.Modify(Key, Mode, 24, false);
    }
    // Opens the list anew before counting, so a card written since the last call is in the count.
    int ListedCards(TCiselnik* List) {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        environment.OpenList(List);
        return environment.CurrentList->Query->RowCount();
    }
};

TEST_F(StockCardEditing, ANewCardFromTheBrowserJoinsItsListAndIsChangedThere) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.StockSeries = "01";
    // The configuration context a code-list edit gives its list.
    environment.SetConfigContext(nullptr, 0, "XXX", 70, "XX", "");
    auto list = ListOf("SKLKARS");
    list->SetSelectColumns("IDKA, NZKA");
    list->SetTableTemplate("SKLKARS#");
    list->SetOrderBy("1");
    // The number the new card should get: with 7 as the highest IDKA of the series, 8 is expected.
    const int card = std::stoi(Rows("SELECT MAX(IDKA) FROM " + testkit::WorkTable("SKLKARS") + " WHERE RS = '01'")) + 1;
    const int before = ListedCards(list.get());
    TModifyCiselnik modifier(list.get());
    modifier.CardId = 0;
    EXPECT_TRUE(ModifyCard(modifier, "", 0, [&](TKartaForm& f) {
        EXPECT_EQ(f.Mode, 0);
        EXPECT_EQ(f.edRS->GetText(), "01");
        EXPECT_TRUE(f.OpenedFromCodeList);
        EXPECT_FALSE(f.edKopiruj->Enabled());
        EXPECT_FALSE(f.AdjustCursorName.empty()) << "the browser's list";
        f.edNZKA->SetText("Taburet");
        f.edTIKA0->SetText("T-1");
        f.edKDSK->SetText(Rows("SELECT MIN(KDSK) FROM " + TableOf("KDSK") + " WHERE RS = '01'"));
        testkit::Click(f.btnOk);
    }));
    // Modify started with CardId 0 and hands the new card's number back in the same field.
    EXPECT_EQ(modifier.CardId, card);
    EXPECT_EQ(ListedCards(list.get()), before + 1);
    // Checked before the second edit, so the single notice belongs to the new card alone.
    EXPECT_EQ(testkit::CapturedNoticeKinds(), std::vector<TParamChanged>{pchKARS});

    // A failed EXPECT does not stop the test, so the number is set again rather than taken from
    // the first edit.
    modifier.CardId = card;
    EXPECT_TRUE(ModifyCard(modifier, std::to_string(card), 1, [](TKartaForm& f) {
        EXPECT_EQ(f.Mode, 1);
        EXPECT_EQ(f.edNZKA->GetText(), "Taburet");
        f.edNZKA->SetText("Taburet vysoký");
        testkit::Click(f.btnOk);
    }));
    EXPECT_EQ(Rows("SELECT NZKA FROM " + testkit::WorkTable("SKLKARS") + " WHERE RS = '01' AND IDKA = " + std::to_string(card)),
              "Taburet vysoký");
    // Escape leaves the editor without an OK, and Modify answers false.
    EXPECT_FALSE(ModifyCard(modifier, std::to_string(card), 1, [](TKartaForm&) { testkit::KeyClick(Qt::Key_Escape); }));
}

}  // namespace
