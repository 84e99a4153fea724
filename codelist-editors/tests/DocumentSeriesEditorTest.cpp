// The document-series editor and its series routines: a cash desk kept in
// step under PKL, PKP and PKV and in its group series table, the opening
// balances a series takes, one transaction for the row and its follow-ups,
// and the dispatcher's deletes of series.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "fModRD.h"
#include "uCisEnv.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <QImage>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace editorkit;

class DocumentSeriesTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Series = testkit::WorkTable("RD");
        Kinds = testkit::WorkTable("DRDK");
    }
    std::unique_ptr<TCiselnik> SeriesList(const char* Module, const char* Code = "RD") {
        auto list = ListOf(Code);
        list->SetModuleCode(Module);
        return list;
    }
    void AddSeries(const std::string& Table, const char* Kind, const char* Code, const char* Name,
                   const char* Balances = "NULL, NULL") {
        Exec("INSERT INTO " + Table + " (DE, RD, II, NZRD, PZTU, PZVA) VALUES ('" + Kind + "', '" + Code +
             "', '001', '" + Name + "', " + Balances + ")");
    }
    // A new series typed into the editor and saved.
    bool NewSeries(TCiselnik* List, const std::string& Code, const std::string& Name, bool* Open = nullptr) {
        return EditWith<TFrmModifyRD>(List, Code, 0, [&](TFrmModifyRD* form) {
            form->edNZRD->SetText(Name);
            form->bOk->Click();
            if (Open)
                *Open = form->ModalResult() == 0;
        });
    }
    std::string Series;
    std::string Kinds;
};

TEST_F(DocumentSeriesTest, ANewCashDeskStandsUnderThreeKindsAndInItsGroup) {
    Exec("INSERT INTO RDPKL001 (RD, KZTU, KZVA) VALUES ('01', 1500.5, 20)");
    auto list = SeriesList("PKL");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyRD>(list.get(), "01", 0,
                                       [](TFrmModifyRD* form) {
                                           EXPECT_EQ(form->edDE->Text(), "PKL");
                                           EXPECT_TRUE(form->edDE->ReadOnly());
                                           EXPECT_FALSE(form->bPrejmenovani->Visible());
                                           form->edNZRD->SetText("Pokladna 'A'");
                                           form->bOk->Click();
                                       },
                                       &values));
    EXPECT_EQ(values, "01;PKL;Pokladna 'A';001");
    EXPECT_EQ(Rows("SELECT DE, NZRD, II FROM " + Series + " WHERE RD = '01' ORDER BY DE"),
              "PKL,Pokladna 'A',001;PKP,Pokladna 'A',001;PKV,Pokladna 'A',001");
    EXPECT_EQ(Rows("SELECT DE, PZTU, PZVA FROM " + Series + " WHERE RD = '01' ORDER BY DE"),
              "PKL,1500,5,20;PKP,,;PKV,,");
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "01");
    EXPECT_EQ(NoticesOf(pchRD), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 2, "01"}})});
    EXPECT_EQ(list->TableCode(), "RD");
}

TEST_F(DocumentSeriesTest, ACashDeskRowThereAlreadyIsUpdated) {
    AddSeries(Series, "PKP", "01", "Stará");
    auto list = SeriesList("PKL");
    EXPECT_TRUE(NewSeries(list.get(), "01", "Nová"));
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Rows("SELECT DE, NZRD FROM " + Series + " WHERE RD = '01' ORDER BY DE"), "PKL,Nová;PKP,Nová;PKV,Nová");
    // No group row and no later year: the balances are nought.
    EXPECT_EQ(Rows("SELECT PZTU, PZVA FROM " + Series + " WHERE DE = 'PKL' AND RD = '01'"), "0,0");
}

TEST_F(DocumentSeriesTest, ABankStatementSeriesJoinsItsGroupAlone) {
    auto list = SeriesList("BVY");
    EXPECT_TRUE(NewSeries(list.get(), "B7", "Banka"));
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = 'B7'"), "BVY");
    EXPECT_EQ(Rows("SELECT RD FROM RDBVY001 WHERE RD = 'B7'"), "B7");
    auto other = SeriesList("OPO");
    EXPECT_TRUE(NewSeries(other.get(), "O7", "Pohledávky"));
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = 'O7'"), "OPO");
}

TEST_F(DocumentSeriesTest, AOneCharacterSeriesIsRefusedSilently) {
    auto list = SeriesList("PKL");
    bool open = false;
    EXPECT_FALSE(NewSeries(list.get(), "1", "Jedna", &open));
    EXPECT_TRUE(open);
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Rows("SELECT RD FROM " + Series + " WHERE RD = '1'"), "");
    EXPECT_TRUE(NoticesOf(pchRD).empty());
}

// A change of a cash desk's name reaches its PKP and PKV rows bound: the
// apostrophe is stored as typed and an empty value stays NULL.
TEST_F(DocumentSeriesTest, AChangedCashDeskNameReachesItsTwinsAsTyped) {
    for (const char* kind : {"PKL", "PKP", "PKV"})
        AddSeries(Series, kind, "01", "Pokladna");
    Exec("UPDATE " + Series + " SET ATZPPD = 'X' WHERE DE = 'PKP' AND RD = '01'");
    auto list = SeriesList("PKL");
    EXPECT_TRUE(EditWith<TFrmModifyRD>(list.get(), "01", 1, [](TFrmModifyRD* form) {
        EXPECT_EQ(form->edNZRD->Text(), "Pokladna");
        EXPECT_TRUE(form->edRD->ReadOnly());
        form->edNZRD->SetText("Pokladna 'A'");
        form->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT DE, NZRD FROM " + Series + " WHERE RD = '01' ORDER BY DE"),
              "PKL,Pokladna 'A';PKP,Pokladna 'A';PKV,Pokladna 'A'");
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '01' AND ATZPPD IS NULL ORDER BY DE"), "PKL;PKP;PKV");
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "");
    EXPECT_EQ(NoticesOf(pchRD).size(), 1u);
}

// The row and its follow-ups are one transaction: a follow-up that fails
// leaves no row and the dialog open.
TEST_F(DocumentSeriesTest, AFailedFollowUpLeavesNothingAndTheDialogOpen) {
    Exec("DROP TABLE RDPKL001");
    auto list = SeriesList("PKL");
    bool raised = false;
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyRD>(list.get(), "01", 0, [&](TFrmModifyRD* form) {
        form->edNZRD->SetText("Pokladna");
        try {
            form->bOk->Click();
        } catch (const std::exception&) {
            raised = true;
        }
        open = form->ModalResult() == 0;
    }));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(open);
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '01'"), "");
    EXPECT_TRUE(NoticesOf(pchRD).empty());
}

// Mode 10 shows a series: OK writes nothing, not even the cash-desk sync.
TEST_F(DocumentSeriesTest, AShownSeriesIsNotWritten) {
    AddSeries(Series, "PKL", "01", "Pokladna");
    AddSeries(Series, "PKP", "01", "Jiná");
    auto list = SeriesList("PKL");
    bool locked = false;
    EXPECT_FALSE(EditWith<TFrmModifyRD>(list.get(), "01", 10, [&](TFrmModifyRD* form) {
        locked = form->edDE->ReadOnly() && form->edRD->ReadOnly() && form->edNZRD->ReadOnly() &&
                 form->edII->ReadOnly() && !form->edNZRD->TabStop();
        form->bOk->Click();
        EXPECT_EQ(form->ModalResult(), mrCancel);
    }));
    EXPECT_TRUE(locked);
    EXPECT_EQ(Rows("SELECT NZRD FROM " + Series + " WHERE DE = 'PKP' AND RD = '01'"), "Jiná");
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '01' AND DE = 'PKV'"), "");
    EXPECT_TRUE(NoticesOf(pchRD).empty());
}

// A key handed in lower case is the same code: a change is no rename.
TEST_F(DocumentSeriesTest, ALowerCaseKeyIsChangedInPlace) {
    AddSeries(Series, "OPO", "A1", "Pohledávky");
    auto list = SeriesList("OPO");
    EXPECT_TRUE(EditWith<TFrmModifyRD>(list.get(), "a1", 1, [](TFrmModifyRD* form) {
        EXPECT_EQ(form->edRD->Text(), "A1");
        form->edNZRD->SetText("Ostatní");
        form->bOk->Click();
    }));
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Rows("SELECT RD, NZRD FROM " + Series + " WHERE DE = 'OPO' AND RD = 'A1'"), "A1,Ostatní");
}

TEST_F(DocumentSeriesTest, TheDocumentKindIsRequired) {
    auto list = SeriesList("");
    for (int mode : {0, 1, 10}) {
        SCOPED_TRACE(mode);
        TFrmModifyRD form(nullptr, "01", list.get(), mode, 24);
        EXPECT_THROW(form.FormShow(&form), EKel);
    }
    TFrmModifyRD form(nullptr, "01", list.get(), 3, 24);
    EXPECT_THROW(form.FormShow(&form), EKel);
}

// The opening balances: from the next later year that has the series, a
// missing balance there read as 0; else the group's closing balances.
TEST_F(DocumentSeriesTest, ASeriesAddedToAnOlderYearTakesTheLaterYearsBalances) {
    Exec("INSERT INTO RDPKL001 (RD, KZTU, KZVA) VALUES ('01', 999, 9)");
    AddSeries("RD00123", "PKL", "01", "Pokladna");
    AddSeries(Series, "PKL", "01", "Pokladna", "250.25, NULL");
    RegisterGroupSeries(1, 2023, "PKL", "01", true);
    EXPECT_EQ(Rows("SELECT PZTU, PZVA FROM RD00123 WHERE DE = 'PKL' AND RD = '01'"), "250,25,0");
    RegisterGroupSeries(1, 2024, "PKL", "01", true);
    EXPECT_EQ(Rows("SELECT PZTU, PZVA FROM " + Series + " WHERE DE = 'PKL' AND RD = '01'"), "999,9");
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "01");
    // Another kind is none of the group tables' business.
    RegisterGroupSeries(1, 2024, "OPO", "01", true);
    EXPECT_THROW(SyncCashDeskSeries(1, 24, "01", "X", true), EKel);
}

TEST_F(DocumentSeriesTest, AGroupRowGoesWhenNoYearHasTheSeries) {
    Exec("INSERT INTO RDPKL001 (RD) VALUES ('01')");
    AddSeries("RD00123", "PKL", "01", "Pokladna");
    ReleaseGroupSeries(1, "PKL", "01", true);
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "01");
    Exec("DELETE FROM RD00123 WHERE RD = '01'");
    ReleaseGroupSeries(1, "pkl", "01", true);
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "01") << "the kind is compared exactly";
    ReleaseGroupSeries(1, "PKL", "01", true);
    EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "");
    EXPECT_EQ(FormatCompanyNumber(1), "001");
    EXPECT_EQ(FormatShortYear(5), "05");
}

// Step I: the series, its cash-desk twins and its group row go together.
TEST_F(DocumentSeriesTest, ADeletedCashDeskTakesItsTwinsAndGroupRow) {
    for (const char* code : {"RD", "TGRD"}) {
        SCOPED_TRACE(code);
        Exec("INSERT INTO RDPKL001 (RD) VALUES ('01')");
        for (const char* kind : {"PKL", "PKP", "PKV"})
            AddSeries(Series, kind, "01", "Pokladna");
        auto list = SeriesList("PKL", code);
        EXPECT_TRUE(ModifyWith(list.get(), "01", 2, false, [](TFrmMainCiselnik*) {}));
        EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '01'"), "");
        EXPECT_EQ(Rows("SELECT RD FROM RDPKL001"), "");
    }
    const std::string record = RecordOf(32, 2, {{4, 0, "", 1}, {12, 0, "", 2024}, {20, 2, "01"}});
    EXPECT_EQ(NoticesOf(pchRD), (std::vector<std::string>{record, record}));
}

// Step I in one transaction: a twin that cannot go keeps the series.
TEST_F(DocumentSeriesTest, ACashDeskWhoseTwinIsUsedStays) {
    for (const char* kind : {"PKL", "PKP", "PKV"})
        AddSeries(Series, kind, "01", "Pokladna");
    Exec("INSERT INTO " + Kinds + " (DRDK, DE, RD, II) VALUES ('K1', 'PKV', '01', '001')");
    auto list = SeriesList("PKL");
    EXPECT_ANY_THROW(ModifyWith(list.get(), "01", 2, false, [](TFrmMainCiselnik*) {}));
    EXPECT_EQ(Rows("SELECT DE FROM " + Series + " WHERE RD = '01' ORDER BY DE"), "PKL;PKP;PKV");
    EXPECT_TRUE(NoticesOf(pchRD).empty());
}

// Step J asks once for a cash desk, with the module code; an SQL error it
// shows leaves everything as it was, unannounced.
TEST_F(DocumentSeriesTest, AProcessingSeriesOfACashDeskIsAskedForOnce) {
    for (const char* kind : {"PKL", "PKP", "PKV"})
        AddSeries(Series, kind, "01", "Pokladna");
    auto list = SeriesList("PKL", "RDPD");
    Boxes->Answer(mrNo);
    EXPECT_FALSE(ModifyWith(list.get(), "01", 2, true, [](TFrmMainCiselnik*) {}));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Smazat položku \"01 - PKL\" z číselníku"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Series + " WHERE RD = '01'"), "3");

    Exec("INSERT INTO " + Kinds + " (DRDK, DE, RD, II) VALUES ('K1', 'PKV', '01', '001')");
    Boxes->Clear();
    Boxes->Answer(mrYes);
    EXPECT_FALSE(ModifyWith(list.get(), "01", 2, true, [](TFrmMainCiselnik*) {}));
    EXPECT_EQ(BoxTexts().size(), 2u) << "the question and the SQL error";
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Series + " WHERE RD = '01'"), "3");
    EXPECT_TRUE(NoticesOf(pchRD).empty());
    EXPECT_EQ(list->TableCode(), "RDPD");

    Exec("DELETE FROM " + Kinds + " WHERE DRDK = 'K1'");
    Boxes->Clear();
    Boxes->Answer(mrYes);
    EXPECT_TRUE(ModifyWith(list.get(), "01", 2, true, [](TFrmMainCiselnik*) {}));
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Series + " WHERE RD = '01'"), "0");
    EXPECT_EQ(NoticesOf(pchRD).size(), 1u);
}


// The editor of a cash desk as it shows in mode 1: every edit within the
// client area, the rename button gone; saved as rd-pkl-mode1.png into the
// folder KEL_SHOT_DIR names.
TEST_F(DocumentSeriesTest, TheCashDeskSeriesShowsItsControls) {
    AddSeries(Series, "PKL", "01", "Pokladna hlavní");
    auto list = SeriesList("PKL");
    QImage picture;
    bool laidOut = false;
    EXPECT_FALSE(EditWith<TFrmModifyRD>(list.get(), "01", 1, [&](TFrmModifyRD* form) {
        testkit::Pump(50);
        laidOut = form->edII->Left() + form->edII->Width() <= form->ClientWidth() && form->edNZRD->Visible() &&
                  form->edNZRD->Text() == "Pokladna hlavní" && !form->bPrejmenovani->Visible();
        picture = testkit::Grab(form);
        form->bStorno->Click();
    }));
    EXPECT_TRUE(laidOut);
    EXPECT_GE(picture.width(), 498);
    if (const char* folder = std::getenv("KEL_SHOT_DIR")) {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/rd-pkl-mode1.png")));
    }
}

}  // namespace
