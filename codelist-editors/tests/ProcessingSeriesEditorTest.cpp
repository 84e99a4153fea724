// The document-series editor of the modules: the processing code asked for
// where it can be typed, the owner of a JDU series, the cash-desk rows kept
// in step, and the processing code changed alone through the published
// routine.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "SqliteTestDb.h"
#include "fModRDPD.h"
#include "uCisEnv.h"
#include "uModuleHooks.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

// The module code set on the list decides which fields can be typed and under which DE the series
// is stored. The tests open the editor for a module, or call the routine that changes the
// processing code alone, and then read the series table.
class ProcessingSeriesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Series = testkit::WorkTable("RD");
    }
    static std::unique_ptr<TCiselnik> ModuleList(const char* Module) {
        auto list = ListOf("RDPD");
        list->SetModuleCode(Module);
        return list;
    }
    // Adds a new series with a fixed name and owner and presses OK. The result tells whether it
    // was saved. Open, when given, tells whether the window was still up after OK, which is what a
    // refusal looks like: the user can correct the value and go on.
    bool Save(const char* Module, const std::string& Code, const std::string& Processing, bool* Open = nullptr) {
        auto list = ModuleList(Module);
        return EditWith<TFrmModifyRDPD>(list.get(), Code, 0, [&](TFrmModifyRDPD* form) {
            form->edNZRD->SetText("Řada");
            form->edIIJDU->SetText("001");
            form->eATZPPD->SetText(Processing);
            form->bOk->Click();
            if (Open)
                *Open = form->ModalResult() == 0;
        });
    }
    std::string Series;
};

TEST_F(ProcessingSeriesTest, AJduSeriesNeedsNoProcessingCode) {
    auto list = ModuleList("JDU");
    EXPECT_TRUE(EditWith<TFrmModifyRDPD>(list.get(), "J5", 0, [](TFrmModifyRDPD* form) {
        // For JDU the name, II and the processing code are locked, and the owner is the field the
        // user starts in.
        EXPECT_TRUE(form->edNZRD->ReadOnly());
        EXPECT_TRUE(form->edII->ReadOnly());
        EXPECT_TRUE(form->eATZPPD->ReadOnly());
        EXPECT_EQ(form->ActiveControl(), form->edIIJDU);
        form->edIIJDU->SetText("001");
        form->bOk->Click();
    }));
    // Only the owner was typed, and II has taken over the same value.
    EXPECT_EQ(Rows("SELECT DE, II, IIJDU FROM " + Series + " WHERE RD = 'J5'"), "JDU,001,001");
    EXPECT_EQ(NoticesOf(pchRD), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 2, "J5"}})});
}

// The processing code is asked for only where it can be typed: a series of
// another module is saved without it.
TEST_F(ProcessingSeriesTest, ASeriesOfAnotherModuleSavesWithoutAProcessingCode) {
    EXPECT_TRUE(Save("OPO", "O5", ""));
    EXPECT_TRUE(Boxes->Boxes().empty());
    // COALESCE takes NULL and zero-length text alike, so the test does not settle which of the two
    // is stored.
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = 'O5' AND COALESCE(ATZPPD, '') = ''"), "OPO");
    bool open = false;
    // For BVY the processing code can be typed, so the same empty value is refused and the window
    // stays open.
    EXPECT_FALSE(Save("BVY", "B5", "", &open));
    EXPECT_TRUE(open);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Hodnota \"Zpracování PD\" musí být vyplněna"});
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = 'B5'"), "");
}

TEST_F(ProcessingSeriesTest, AOneCharacterSeriesIsRefusedWithTheMessage) {
    bool open = false;
    EXPECT_FALSE(Save("PKL", "5", "A", &open));
    EXPECT_TRUE(open);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Hodnota \"Řada\" musí být mít dva znaky"});
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '5'"), "");
}

TEST_F(ProcessingSeriesTest, ANewCashDeskSeriesStandsUnderThreeModules) {
    EXPECT_TRUE(Save("PKL", "P5", "A"));
    // A single save under PKL writes the series for PKL, PKP and PKV with the same processing
    // code, and the next check finds it in the cash desk's own table as well.
    EXPECT_EQ(Rows("SELECT DE, ATZPPD FROM " + Series + " WHERE RD = 'P5' ORDER BY DE"), "PKL,A;PKP,A;PKV,A");
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001 WHERE RD = 'P5'"), "P5");
}

// The published routine changes the processing code alone, after the
// series' modify right.
TEST_F(ProcessingSeriesTest, TheProcessingCodeIsChangedAlone) {
    // The series is set up under its three modules, as a saved cash-desk series would be, so the
    // test can see whether the change reaches all of them.
    for (const char* module : {"PKL", "PKP", "PKV"})
        Exec(std::string("INSERT INTO ") + Series + " (DE, RD, II, NZRD, ATZPPD, IIJDU) VALUES ('" + module +
             "', '01', '001', 'Pokladna', 'A', '001')");
    // The routine is reached through a pointer that is filled elsewhere. The assertion ends the
    // test here, where a call through null would take down the whole run.
    ASSERT_NE(EditSeriesProcessingProc, nullptr);
    bool locked = false;
    // The routine opens the form by itself, so a watch drives it in place of EditWith. It must be
    // in place before the call, which returns only after the form has closed.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyRDPD>(); },
                             [&](TCustomForm* shown) {
                                 auto* form = static_cast<TFrmModifyRDPD*>(shown);
                                 locked = form->edNZRD->ReadOnly() && form->edRD->ReadOnly() &&
                                          form->edII->ReadOnly() && !form->eATZPPD->ReadOnly();
                                 form->eATZPPD->SetText("B");
                                 form->bOk->Click();
                                 // A refused save would leave the form open and the call waiting,
                                 // so it is cancelled.
                                 if (form->ModalResult() == 0)
                                     form->SetModalResult(mrCancel);
                                 return true;
                             });
    std::string processing;
    EXPECT_TRUE(EditSeriesProcessingProc(24, "PKL", "01", processing));
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_TRUE(locked);
    EXPECT_EQ(processing, "B");
    // All three rows change from A to B, and the name stays the same.
    EXPECT_EQ(Rows("SELECT DE, ATZPPD, NZRD FROM " + Series + " WHERE RD = '01' ORDER BY DE"),
              "PKL,B,Pokladna;PKP,B,Pokladna;PKV,B,Pokladna");
}

// Most series of a database have no owner (IIJDU): the editor changes one
// as the published routine does, on both engines, and no save leaves a
// zero-length owner where the owner's foreign key would refuse it.
TEST_F(ProcessingSeriesTest, ASeriesWithoutAnOwnerIsChanged) {
    // The test data has to hold these series without an owner. If that changed, the checks below
    // would no longer test the case, so the test stops here.
    ASSERT_EQ(Rows("SELECT COUNT(*) FROM " + Series + " WHERE IIJDU IS NULL AND DE IN ('BVY', 'PKL')"), "3");
    auto bank = ModuleList("BVY");
    EXPECT_TRUE(EditWith<TFrmModifyRDPD>(bank.get(), "BV", 1, [](TFrmModifyRDPD* form) {
        EXPECT_EQ(form->edIIJDU->Text(), "");
        form->edNZRD->SetText("Banka hlavní");
        form->eATZPPD->SetText("A");
        form->bOk->Click();
    }));
    // The streamed text is evaluated only when the expectation fails, and then there is at least
    // one box. That is why front() can be used on a list that is empty on success.
    EXPECT_TRUE(Boxes->Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(Rows("SELECT NZRD, ATZPPD FROM " + Series + " WHERE DE = 'BVY' AND RD = 'BV' AND IIJDU IS NULL"),
              "Banka hlavní,A");

    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyRDPD>(); },
                             [](TCustomForm* shown) {
                                 auto* form = static_cast<TFrmModifyRDPD*>(shown);
                                 form->eATZPPD->SetText("B");
                                 form->bOk->Click();
                                 if (form->ModalResult() == 0)
                                     form->SetModalResult(mrCancel);
                                 return true;
                             });
    std::string processing;
    EXPECT_TRUE(EditSeriesProcessingProc(24, "PKL", "PK", processing));
    EXPECT_TRUE(Boxes->Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(processing, "B");
    // The condition on IIJDU belongs to the check: the row is found only if the save left the
    // owner as NULL.
    EXPECT_EQ(Rows("SELECT ATZPPD FROM " + Series + " WHERE DE = 'PKL' AND RD = 'PK' AND IIJDU IS NULL"), "B");

    // A new series without an owner.
    EXPECT_TRUE(EditWith<TFrmModifyRDPD>(bank.get(), "B7", 0, [](TFrmModifyRDPD* form) {
        form->edNZRD->SetText("Banka vedlejší");
        form->eATZPPD->SetText("A");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Series + " WHERE RD = 'B7' AND IIJDU IS NULL"), "1");
    // With SQLite the file is also read by the command-line tool, apart from the program's own
    // connection. There a zero-length owner and a NULL are told apart.
    if (!testkit::WorkOnFirebird()) {
        const auto file = testkit::WorkDatabaseFolder() / (testkit::WorkDatabaseName() + ".db");
        EXPECT_EQ(testkit::Sqlite3Cli(file, "SELECT COUNT(*) FROM " + Series + " WHERE IIJDU = '';\n"), "0\n");
        // The count takes in the new B7 besides the series of the test data, so adding or removing
        // a series without an owner there changes this number.
        EXPECT_EQ(testkit::Sqlite3Cli(file, "SELECT COUNT(*) FROM " + Series + " WHERE IIJDU IS NULL;\n"), "23\n");
    }
}

TEST_F(ProcessingSeriesTest, AGuestChangesNoProcessingCode) {
    Exec("INSERT INTO " + Series + " (DE, RD, II, NZRD, ATZPPD) VALUES ('PKL', '01', '001', 'Pokladna', 'A')");
    // The row is inserted before the user changes to the guest, whose context then holds until the
    // end of the test.
    testkit::ScopedWorkContext guest({.User = testkit::kGuestUser});
    bool shown = false;
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyRDPD>(); },
                             [&](TCustomForm* form) {
                                 shown = true;
                                 // Closes a form that should not have appeared, so the test fails
                                 // on shown and does not hang.
                                 form->SetModalResult(mrCancel);
                                 return true;
                             });
    // Starts with a value so the test can see that the refusal empties it; a caller is not left
    // with an old processing code.
    std::string processing = "X";
    EXPECT_FALSE(EditSeriesProcessing(24, "PKL", "01", processing));
    EXPECT_FALSE(shown);
    EXPECT_EQ(processing, "");
    EXPECT_EQ(Rows("SELECT ATZPPD FROM " + Series + " WHERE DE = 'PKL' AND RD = '01'"), "A");
}

}  // namespace
