// The editors of a warehouse series' lists: price-list groups and
// warehouses of one series beside the same code of another, the series the
// editor answers its edits, and the SPKA entries of a stock card.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "KelSpeedButton.h"
#include "fModCNSK.h"
#include "fModKDSK.h"
#include "fModSPKA.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// Adds nothing to the base; it gives these tests their own suite name and is the base of the
// fixture for the specifications.
class SeriesScopedEditorTest : public EditorTest {};

// "A1" exists in both series, so an editor that looked for the code alone could load or change the
// wrong row.
TEST_F(SeriesScopedEditorTest, AGroupOfTheSecondSeriesIsLoadedAndChangedAlone) {
    const std::string table = testkit::WorkTable("CNSK");
    Exec("INSERT INTO " + table + " (RS, CNSK, NZCNSK) VALUES ('01', 'A1', 'Jedna')");
    Exec("INSERT INTO " + table + " (RS, CNSK, NZCNSK) VALUES ('02', 'A1', 'Dva')");
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    // Set before the list and the editor are created, since the editor keeps the series it finds
    // at that time.
    environment.StockSeries = "02";
    auto list = ListOf("CNSK");
    std::string loaded;
    std::string answered;
    std::string tableCode;
    std::string values;
    EXPECT_TRUE(EditWith<TfrmModifyCNSK>(list.get(), "A1", 1,
                                         [&](TfrmModifyCNSK* form) {
                                             loaded = form->NameEdit->Text();
                                             tableCode = list->TableCode();
                                             // The series of the edits' lookups stays the one of the creation.
                                             environment.StockSeries = "01";
                                             // GetRS fills the string handed to it. The
                                             // environment already says "01" at this point, so an
                                             // answer of "02" can only be the series kept by the
                                             // editor.
                                             form->GetRS(answered);
                                             form->NameEdit->SetText("Dvě");
                                             form->bOk->Click();
                                         },
                                         &values));
    EXPECT_EQ(loaded, "Dva");
    EXPECT_EQ(answered, "02");
    EXPECT_EQ(tableCode, "CNSK");
    // The series stands between the code and the name, and it is the editor's "02" although the
    // environment had moved on before OK.
    EXPECT_EQ(values, "A1;02;Dvě");
    // Sorted by series to give a fixed order; columns are parted by commas and rows by semicolons.
    // The row of "01" must still have its old name.
    EXPECT_EQ(Rows("SELECT RS, NZCNSK FROM " + table + " WHERE CNSK = 'A1' ORDER BY RS"), "01,Jedna;02,Dvě");
    EXPECT_EQ(NoticesOf(pchCNSK), std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {15, 6, "A1"}})});
}

// A warehouse code as typed, in upper case, whole up to the six characters
// of the card's KDSK and the notice's room.
TEST_F(SeriesScopedEditorTest, ANewWarehouseIsWrittenWithTheSeriesOfTheEditor) {
    const std::string table = testkit::WorkTable("KDSK");
    // The form has no step here that enters a series; the "02" expected in the row comes from this
    // setting.
    RequireCiselnikEnvironment().StockSeries = "02";
    const struct {
        const char* Typed;
        const char* Written;
    } cases[] = {{"s1", "S1"}, {"sklad12", "SKLAD1"}};
    // "sklad12" has seven characters: the first six are taken and put in upper case, giving
    // "SKLAD1", and the "2" is dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Without this the second case would still see the notice of the first and the comparison
        // with a single record would fail.
        testkit::ClearCapturedNotices();
        auto list = ListOf("KDSK");
        bool shown = false;
        EXPECT_TRUE(EditWith<TfrmModifyKDSK>(list.get(), "", 6, [&](TfrmModifyKDSK* form) {
            // Size, caption, help number, rights and focus are gathered into one flag while the
            // form is open and checked after it has closed.
            shown = form->Caption() == "Modifikace číselníků" && form->ClientWidth() == 425 &&
                    form->ClientHeight() == 110 && form->GetHelpNumber() == 304 && form->RightsModule == "KDS" &&
                    form->ActiveControl() == form->CodeEdit;
            // The code has to be typed and not set, because the limit of six characters is tried
            // on the keys; the form must be active to receive them.
            testkit::Activate(form);
            testkit::TypeText(c.Typed);
            form->NameEdit->SetText("Sklad sedm");
            form->bOk->Click();
        }));
        EXPECT_TRUE(shown);
        // For "s1" the expected row is "02,S1,Sklad sedm".
        EXPECT_EQ(Rows("SELECT RS, KDSK, NZKDSK FROM " + table + " WHERE KDSK = '" + c.Written + "'"),
                  std::string("02,") + c.Written + ",Sklad sedm");
        EXPECT_EQ(NoticesOf(pchKDSK), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {15, 6, c.Written}})});
    }
}

// Opens the list once for each test and ties it to card 2, the number the tests then expect as
// IDKA.
class SpecificationEditorTest : public SeriesScopedEditorTest {
protected:
    // The list is made only after the base has set up the environment, and it needs its card
    // before an editor is opened on it.
    void SetUp() override {
        SeriesScopedEditorTest::SetUp();
        Table = testkit::WorkTable("SKLSPKA");
        List = ListOf("SKLSPKA");
        List->CardId = 2;
    }
    std::string Table;
    std::unique_ptr<TCiselnik> List;
};

// The supplier text typed whole up to the twenty characters of the
// notice's room; the twenty-first is not taken.
TEST_F(SpecificationEditorTest, ANewSpecificationIsWrittenWithKzmjZeroAndAnnouncedAsTyped) {
    bool renameHidden = false;
    std::string values;
    EXPECT_TRUE(EditWith<TfrmModifySPKA>(List.get(), "", 6,
                                         [&](TfrmModifySPKA* form) {
                                             // All three states in one flag: the rename button
                                             // neither visible nor enabled, and the status button
                                             // hidden.
                                             renameHidden = !form->bPrejmenovani->Visible() &&
                                                            !form->bPrejmenovani->Enabled() &&
                                                            !form->sbStatusMessage->Visible();
                                             testkit::Activate(form);
                                             // The focus is set explicitly, since the keys go to
                                             // the focused edit.
                                             form->eSPKA->SetFocus();
                                             // "dodavatel" has 9 characters and the digits 11,
                                             // which fills the twenty; the "x" is the one too
                                             // many.
                                             testkit::TypeText("dodavatel12345678901x");
                                             form->bOk->Click();
                                         },
                                         &values));
    EXPECT_TRUE(renameHidden);
    const std::string written = "DODAVATEL12345678901";
    // After the text come the card, KZMJ and the series: 2 from the list, 0 for a new entry, and
    // "01".
    EXPECT_EQ(values, written + ";2;0;01");
    EXPECT_EQ(Rows("SELECT SPKA, IDKA, KZMJ, RS FROM " + Table), written + ",2,0,01");
    // The notice carries the text in upper case and at its full twenty characters.
    EXPECT_EQ(NoticesOf(pchSPKA), std::vector<std::string>{RecordOf(44, 0, {{4, 0, "", 1}, {16, 20, written}})});
    EXPECT_EQ(List->TableCode(), "SKLSPKA");
}

// The rename right is never granted: in the change modes the text is
// shown only, and the stored KZMJ goes back unchanged.
TEST_F(SpecificationEditorTest, AChangedSpecificationKeepsItsTextAndItsKzmj) {
    // KZMJ is 5 because a new entry gets 0: an editor that wrote its default on a change would be
    // caught. The letter outside ASCII also has to come back whole.
    Exec("INSERT INTO " + Table + " (IDKA, SPKA, KZMJ, RS) VALUES (2, 'MŽ', 5, '01')");
    bool readOnly = false;
    std::string values;
    EXPECT_TRUE(EditWith<TfrmModifySPKA>(List.get(), "MŽ", 1,
                                         [&](TfrmModifySPKA* form) {
                                             // Both ways to alter the text are checked before OK:
                                             // typing into the edit and the rename button.
                                             readOnly = form->eSPKA->ReadOnly() && !form->bPrejmenovani->Enabled();
                                             form->bOk->Click();
                                         },
                                         &values));
    EXPECT_TRUE(readOnly);
    // The 5 is in the results as well as in the table, so the editor has read it from the row.
    EXPECT_EQ(values, "MŽ;2;5;01");
    EXPECT_EQ(Rows("SELECT SPKA, KZMJ FROM " + Table + " WHERE IDKA = 2"), "MŽ,5");
    // OK without any edit is still announced as a change of this entry.
    EXPECT_EQ(NoticesOf(pchSPKA), std::vector<std::string>{RecordOf(44, 1, {{4, 0, "", 1}, {16, 20, "MŽ"}})});
}

}  // namespace
