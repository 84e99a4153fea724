// The supplier of a stock card: the three required values, a price with a
// decimal comma, the date in the engine's own form, the change of a row by
// its unchanged key, and the notice of the supplier's address.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "KelConvert.h"
#include "SqlLiterals.h"
#include "fModADDO.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Holds one card and one address of series 01; the tests vary only the list's context around them.
class SupplierEditorTest : public EditorTest {
protected:
    // The base set-up runs first, because the lines after it already query the work tables. The
    // lowest card and address are taken so that each run picks the same ones, and the environment
    // and the list get the same series.
    void SetUp() override {
        EditorTest::SetUp();
        Suppliers = testkit::WorkTable("ADDO");
        Card = std::stoi(Rows("SELECT MIN(IDKA) FROM " + testkit::WorkTable("SKLKARS") + " WHERE RS = '01'"));
        Address = Rows("SELECT MIN(AD) FROM " + testkit::WorkTable("AD") + " WHERE RA = '01'");
        RequireCiselnikEnvironment().StockSeries = "01";
        RequireCiselnikEnvironment().AddressSeries = "01";
        List = ListOf("ADDOOBV");
        List->ContextRA = "01";
        List->ContextRS = "01";
        List->CardId = Card;
    }
    // Reads a supplier by its whole key of series, address, card and date. More is appended as it
    // stands, so it must begin with " AND"; a price given there makes the row count only when the
    // price matches too.
    std::string Stored(const std::string& Columns, const std::string& Date, const std::string& More = "") {
        return Rows("SELECT " + Columns + " FROM " + Suppliers + " WHERE RS = '01' AND RA = '01' AND ADDO = '" +
                    Address + "' AND IDKA = " + std::to_string(Card) + " AND DMOD = " +
                    DateToSqlLiteral(StrToDateDmy(Date)) + More);
    }
    std::string Suppliers;
    std::string Address;
    int Card = 0;
    std::unique_ptr<TCiselnik> List;
};

TEST_F(SupplierEditorTest, ANewSupplierNeedsTheCardAndIsWrittenWithAPointAndItsDate) {
    // Without a card number the card edit stays empty, which is what the OK has to refuse.
    List->CardId = 0;
    bool cardFocused = false;
    EXPECT_FALSE(EditWith<TFrmModifyADDO>(List.get(), Address, 4, [&](TFrmModifyADDO* editor) {
        editor->eDMOD->SetText("01.03.24");
        editor->bOk->Click();
        // Read inside the steps, while the editor is still there; a ModalResult of 0 shows that
        // the OK did not close it.
        cardFocused = editor->ActiveControl() == editor->edSKLKA && editor->ModalResult() == 0;
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Skladová karta musí být zadána"});
    EXPECT_TRUE(cardFocused);
    // Counts the whole table, so a row written under a wrong key would be noticed as well.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Suppliers), "0");

    // Drops the box of the refused OK, so that the later check for no boxes speaks of the second
    // attempt only.
    Boxes->Clear();
    List->CardId = Card;
    std::string values, cardName;
    EXPECT_TRUE(EditWith<TFrmModifyADDO>(
        List.get(), Address, 4,
        [&](TFrmModifyADDO* editor) {
            // With the card given by the list, its edit is locked and the focus starts on the
            // price.
            EXPECT_EQ(editor->ActiveControl(), editor->eZD);
            EXPECT_TRUE(editor->edSKLKA->ReadOnly());
            cardName = editor->edSKLKA->Text();
            editor->eDMOD->SetText("01.03.24");
            editor->eZD->SetText("12,5");
            editor->eCNDO->SetText("30");
            editor->eFLPR->SetText("1");
            editor->bOk->Click();
        },
        &values));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(cardName, Rows("SELECT NZKA FROM " + testkit::WorkTable("SKLKARS") + " WHERE RS = '01' AND IDKA = " +
                             std::to_string(Card)));
    // The typed "12,5" is looked up as 12.5 and "01.03.24" as 1.3.2024; a count of 1 proves both
    // conversions.
    EXPECT_EQ(Stored("COUNT(*)", "1.3.2024", " AND ZD = 12.5 AND CNDO = 30 AND FLPR = '1'"), "1");
    // Only the start of the results is compared: for an address of 3 characters and card 12 that
    // is 3 + 1 + 2 = 6 characters.
    EXPECT_EQ(values.substr(0, Address.size() + 1 + std::to_string(Card).size()), Address + ";" + std::to_string(Card));
    // The supplier's address, as the delete of the same list announces it.
    EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {15, 9, Address}})});
    EXPECT_EQ(List->TableCode(), "ADDOOBV");
}

TEST_F(SupplierEditorTest, AChangedSupplierIsFoundByItsUnchangedKey) {
    // The two rows differ in nothing but the date, so a save that left the date out of its key
    // would show in the other row.
    for (const char* date : {"1.3.2024", "1.6.2024"})
        Exec("INSERT INTO " + Suppliers + " (RS, IDKA, RA, ADDO, DMOD, ZD, KDZBDO) VALUES ('01', " +
             std::to_string(Card) + ", '01', '" + Address + "', " + DateToSqlLiteral(StrToDateDmy(date)) +
             ", 10, 'A')");
    // Tells the editor which of the two rows to load.
    List->ContextDate = StrToDateDmy("1.6.2024");
    bool locked = false;
    std::string loaded;
    EXPECT_TRUE(EditWith<TFrmModifyADDO>(List.get(), Address, 1, [&](TFrmModifyADDO* editor) {
        locked = !editor->edKod->Visible() && editor->geKodText->Visible() && editor->edSKLKA->ReadOnly() &&
                 editor->eDMOD->ReadOnly() && editor->ActiveControl() == editor->eKDZBDO;
        loaded = editor->eDMOD->Text() + "/" + editor->eZD->Text();
        editor->eKDZBDO->SetText("B");
        editor->eZD->SetText("7,25");
        editor->bOk->Click();
    }));
    EXPECT_TRUE(locked);
    EXPECT_EQ(loaded, "01.06.24/10");
    EXPECT_EQ(Stored("KDZBDO", "1.6.2024", " AND ZD = 7.25"), "B");
    // The row of the other date keeps its price and code.
    EXPECT_EQ(Stored("KDZBDO", "1.3.2024", " AND ZD = 10"), "A");
    // The operation is 1 for a change, where the new supplier above had 0.
    EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {15, 9, Address}})});
}

TEST_F(SupplierEditorTest, ASupplierWithoutItsSeriesCannotBeOpened) {
    List->ContextRA = "";
    bool shown = false;
    // Caught by hand instead of with a throw macro, since the error's code is checked too.
    try {
        EditWith<TFrmModifyADDO>(List.get(), Address, 4, [&](TFrmModifyADDO*) { shown = true; });
        ADD_FAILURE() << "opened";
    } catch (const EKel& e) {
        EXPECT_EQ(e.Code, 20160);
    }
    // The steps never ran, so the error came before the editor was shown.
    EXPECT_FALSE(shown);
}

}  // namespace
