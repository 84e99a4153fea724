// The editor of a rate in a rate list: the date to filled from the date
// from, the required values, the periods that must not meet, the changed
// rate written again in one transaction, the fill mode kept, and the
// dispatcher's delete of a rate without a question.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelConvert.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fModKDKU.h"
#include "uCfgDef_params.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace editorkit;

// Fixture for the rates of one rate list, NB. The fill mode lives in the configuration and not in
// the form, so SetUp sets it to 0 for every test; otherwise a test that saves a rate could decide
// which button the next one finds checked.
class RateListRateTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The rates belong to a list that has to exist in SEKULI. The test of the failing write
        // relies on NB being there and ZZ not.
        Exec("INSERT INTO " + TableOf("SEKULI") + " (KDKULI, NZKULI, ATKULI) VALUES ('NB', 'Národní banka', '1')");
        Rates = TableOf("KULI");
        FillMode("0");
    }
    // Adds a rate of NB directly, past the editor's checks. From and To are dates with the whole
    // year, and both days belong to the period; Rate is unquoted SQL and takes a decimal point.
    void AddRate(const std::string& From, const std::string& To, const std::string& Rate,
                 const std::string& Currency = "EUR") {
        Exec("INSERT INTO " + Rates + " (KDKULI, KDMESC, DMOD, DMDO, KU) VALUES ('NB', '" + Currency + "', " +
             DateToSqlLiteral(StrToDateDmy(From)) + ", " + DateToSqlLiteral(StrToDateDmy(To)) + ", " + Rate + ")");
    }
    // The filter code chooses the rate list and From the rate within it, since one currency has
    // many periods. A new rate needs no From.
    std::unique_ptr<TCiselnik> List(const std::string& From = "") {
        auto list = ListOf("KULI");
        list->FilterCode = "NB";
        list->SetRateDate(From);
        return list;
    }
    // Writes the parameter that StoredFillMode reads, so both must name it in the same way. With 2
    // the editor opens with rbMesic checked; 9 belongs to no button.
    static void FillMode(const std::string& Mode) {
        Config()->Param(&IDG815, 867, "", -1, "", "").SetAsString(Mode);
    }
    static std::string StoredFillMode() { return Config()->Param(&IDG815, 867, "", -1, "", "").GetAsString(); }
    // A new rate of the period typed in mode 6; the form's state after OK.
    struct Outcome {
        // True only when the editor closed with a saved rate.
        bool Saved = false;
        // Name of the control that had the focus right after OK; empty when there was none.
        std::string Focused;
    };
    // Types both dates, so nothing depends on the fill mode, and presses OK once. A refusal comes
    // back as Saved false with the name of the edit to correct; the message itself stays in the
    // boxes for the caller to check.
    Outcome NewRate(const std::string& From, const std::string& To, const std::string& Rate = "25") {
        Outcome outcome;
        auto list = List();
        outcome.Saved = EditWith<TFrmModifyKDKU>(list.get(), "", 6, [&](TFrmModifyKDKU* form) {
            form->edKod->SetText("EUR");
            form->eDMOD->SetText(From);
            form->eDMDO->SetText(To);
            form->eKU->SetText(Rate);
            form->bOk->Click();
            outcome.Focused = form->ActiveControl() ? form->ActiveControl()->Name() : "";
        });
        return outcome;
    }
    std::string Rates;
};

TEST_F(RateListRateTest, TheDateToIsFilledFromTheDateFromAsTheButtonSays) {
    // A week adds seven days, so 28.12.05 gives 04.01.06 across the year's end. The month and the
    // year go to their last day, 31.03.05 and 31.12.05 from 01.03.05. With rbNedopln, or with a
    // date from that is no date, the date to stays empty.
    struct Case {
        const char* Button;
        const char* From;
        const char* To;
    } const cases[] = {{"rbTyden", "01.03.05", "08.03.05"}, {"rbMesic", "01.03.05", "31.03.05"},
                       {"rbRok", "01.03.05", "31.12.05"},   {"rbNedopln", "01.03.05", ""},
                       {"rbMesic", "xx", ""},             {"rbTyden", "28.12.05", "04.01.06"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Button) + " " + c.From);
        auto list = List();
        std::string filled, kept;
        EditWith<TFrmModifyKDKU>(list.get(), "EUR", 0, [&](TFrmModifyKDKU* form) {
            // The button is found by its component name, so a name in the table that the form does
            // not have would give null and break at the first use.
            auto* button = static_cast<TRadioButton*>(form->FindComponent(c.Button));
            form->eDMOD->SetText(c.From);
            // The date from has to be in place first, because here it is the checking of the
            // button that fills the date to.
            button->SetChecked(true);
            filled = form->eDMDO->Text();
            // A date to that is there stays, whatever the button.
            form->eDMDO->SetText("15.03.05");
            // Going through rbNedopln makes the next check a real change of the button, so the
            // fill gets another chance to overwrite the date and must not take it.
            form->rbNedopln->SetChecked(true);
            button->SetChecked(true);
            kept = form->eDMDO->Text();
        });
        EXPECT_EQ(filled, c.To);
        EXPECT_EQ(kept, "15.03.05");
    }
}

TEST_F(RateListRateTest, LeavingTheDateFromFillsTheDateTo) {
    FillMode("2");
    auto list = List();
    std::string filled;
    bool monthChecked = false, fromFocused = false;
    EditWith<TFrmModifyKDKU>(list.get(), "EUR", 0, [&](TFrmModifyKDKU* form) {
        monthChecked = form->rbMesic->Checked() && !form->rbNedopln->Checked();
        // Read before the form is activated and the focus set by hand, so it is the editor's own
        // choice on opening.
        fromFocused = form->ActiveControl() == form->eDMOD;
        testkit::Activate(form);
        form->eDMOD->SetFocus();
        form->eDMOD->SetText("01.02.24");
        // No button is touched here. The fill has to come from leaving the date from, with the
        // month mode taken from the configuration.
        testkit::KeyClick(Qt::Key_Tab, 0, "\t");
        testkit::ProcessEvents();
        filled = form->eDMDO->Text();
    });
    EXPECT_TRUE(monthChecked);
    EXPECT_TRUE(fromFocused);
    // February 2024 has 29 days, so a fixed length of the month would show up here.
    EXPECT_EQ(filled, "29.02.24");
}

TEST_F(RateListRateTest, MissingValuesAndReversedDatesAreRefusedWithTheirEdit) {
    // Each row has one fault and expects one message and the focus in the edit at fault. In the
    // first row both dates are missing, and the date from is the one asked for.
    struct Case {
        const char* Code;
        const char* From;
        const char* To;
        const char* Text;
        const char* Focused;
    } const cases[] = {
        {"EUR", "", "", "Hodnota datumu musí být vyplněna.", "eDMOD"},
        {"EUR", "01.03.05", "", "Hodnota datumu musí být vyplněna.", "eDMDO"},
        {"", "01.03.05", "02.03.05", "Hodnota kódu měny musí být vyplněna.", "edKod"},
        {"EUR", "10.03.05", "09.03.05", "Hodnota datumu od musí být menší než datum do.", "eDMOD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Boxes->Clear();
        // No button of its own: the date to is not filled in.
        FillMode("9");
        auto list = List();
        std::string focused;
        bool open = false;
        // The result is not looked at; the refusal is read from the message, the focus, the open
        // form and the empty table.
        EditWith<TFrmModifyKDKU>(list.get(), "", 6, [&](TFrmModifyKDKU* form) {
            form->edKod->SetText(c.Code);
            form->eDMOD->SetText(c.From);
            form->eDMDO->SetText(c.To);
            form->bOk->Click();
            focused = form->ActiveControl() ? form->ActiveControl()->Name() : "";
            open = form->ModalResult() == 0;
        });
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Text});
        EXPECT_EQ(focused, c.Focused);
        EXPECT_TRUE(open);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates), "0");
        EXPECT_EQ(StoredFillMode(), "9") << "a refused save keeps no fill mode";
    }
}

TEST_F(RateListRateTest, ANewRateIsWrittenWithItsSixValuesAndTheFillModeIsKept) {
    auto list = List();
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyKDKU>(
        list.get(), "", 6,
        [&](TFrmModifyKDKU* form) {
            EXPECT_EQ(form->eKDKULI->Text(), "NB");
            EXPECT_TRUE(form->eKDKULI->ReadOnly());
            form->edKod->SetText("eur");
            // The button is checked while the date from is still empty, and the date to is never
            // typed. The 31.03.05 found in the table below therefore has to be filled in by the
            // editor before the row is written.
            form->rbMesic->SetChecked(true);
            form->eDMOD->SetText("01.03.05");
            form->eKU->SetText("25,5");
            form->bOk->Click();
        },
        &values));
    // The rate has a comma of its own, so this text is three columns, not four: NB, EUR and 25,5.
    EXPECT_EQ(Rows("SELECT KDKULI, KDMESC, KU FROM " + Rates), "NB,EUR,25,5");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates + " WHERE DMOD = " + DateToSqlLiteral(EncodeDate(2005, 3, 1)) +
                   " AND DMDO = " + DateToSqlLiteral(EncodeDate(2005, 3, 31))),
              "1");
    // The sixth value is empty, which is why the text ends with a semicolon after the rate.
    EXPECT_EQ(values, "NB;EUR;" + DateToSqlLiteral(EncodeDate(2005, 3, 1)) + ";" +
                          DateToSqlLiteral(EncodeDate(2005, 3, 31)) + ";25.5;");
    // The month button checked in the form has become the stored mode 2; SetUp had set it to 0.
    EXPECT_EQ(StoredFillMode(), "2");
    // The next rate opens with the button kept.
    bool monthChecked = false;
    EditWith<TFrmModifyKDKU>(list.get(), "", 6,
                             [&](TFrmModifyKDKU* form) { monthChecked = form->rbMesic->Checked(); });
    EXPECT_TRUE(monthChecked);
    EXPECT_EQ(list->TableCode(), "KULI");
}

TEST_F(RateListRateTest, ANewPeriodThatMeetsAnotherIsRefusedAtTheDateThatLiesInIt) {
    AddRate("1.3.2005", "31.3.2005", "25");
    // The stored period is 1 to 31 March. The focus goes to the date from when that day lies in
    // the stored period, and otherwise to the date to, even when the new period encloses the
    // stored one and neither end lies inside. The last day still belongs to the period, so
    // 31.03.05 is refused and 01.04.05 accepted.
    struct Case {
        const char* From;
        const char* To;
        bool Saved;
        const char* Focused;
    } const cases[] = {
        {"15.03.05", "20.04.05", false, "eDMOD"},  // starts inside
        {"20.02.05", "10.03.05", false, "eDMDO"},  // ends inside
        {"20.02.05", "20.04.05", false, "eDMDO"},  // holds it
        {"31.03.05", "31.03.05", false, "eDMOD"},  // its last day
        {"01.04.05", "30.04.05", true, ""},         // after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        Boxes->Clear();
        const Outcome outcome = NewRate(c.From, c.To);
        EXPECT_EQ(outcome.Saved, c.Saved);
        if (!c.Saved) {
            EXPECT_EQ(outcome.Focused, c.Focused);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"V zadaném období je již kurz zadán."});
        }
    }
    // The rate added at the start and the one saved by the last case; the four refused ones have
    // left nothing behind.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates), "2");
    // Another currency's periods do not count.
    Exec("DELETE FROM " + Rates + " WHERE DMOD = " + DateToSqlLiteral(EncodeDate(2005, 4, 1)));
    // The April rate of EUR was removed just before, so April is free for EUR again while the USD
    // rate covers the whole year. Only a check that ignored the currency would refuse the next
    // rate.
    AddRate("1.1.2005", "31.12.2005", "22", "USD");
    EXPECT_TRUE(NewRate("01.04.05", "30.04.05").Saved);
}

TEST_F(RateListRateTest, AChangedRateMayMoveWithinItsOwnPeriodAndIsWrittenAgain) {
    AddRate("1.3.2005", "31.3.2005", "25");
    AddRate("1.4.2005", "30.4.2005", "26");
    auto list = List("01.03.05");
    std::string loaded;
    bool codeHidden = false;
    EXPECT_TRUE(EditWith<TFrmModifyKDKU>(list.get(), "EUR", 1, [&](TFrmModifyKDKU* form) {
        loaded = form->eDMOD->Text() + "-" + form->eDMDO->Text() + "=" + form->eKU->Text();
        codeHidden = !form->edKod->Visible() && form->geKodText->Visible() && form->geKodText->Text() == "EUR";
        EXPECT_FALSE(form->RateRowId.empty());
        // The new period, 05.03.05 to 31.03.05, lies wholly within the stored one of the same
        // rate. It can be saved only if the edited row is left out of the search for periods that
        // meet.
        form->eDMOD->SetText("05.03.05");
        form->eKU->SetText("25,25");
        form->bOk->Click();
    }));
    EXPECT_EQ(loaded, "01.03.05-31.03.05=25");
    EXPECT_TRUE(codeHidden);
    // Still two rows: the changed rate has replaced its old row and not been added beside it.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates), "2");
    EXPECT_EQ(Rows("SELECT KU FROM " + Rates + " WHERE DMOD = " + DateToSqlLiteral(EncodeDate(2005, 3, 5)) +
                   " AND DMDO = " + DateToSqlLiteral(EncodeDate(2005, 3, 31))),
              "25,25");
    EXPECT_EQ(Rows("SELECT KU FROM " + Rates + " WHERE DMOD = " + DateToSqlLiteral(EncodeDate(2005, 4, 1))), "26");
}

// The edited rate comes first among the rows that meet the new period; the
// period after it is found all the same.
TEST_F(RateListRateTest, AnotherPeriodBehindTheEditedRateIsStillFound) {
    // The new period will run from 01.03.05 to 15.04.05 and meets both rows: the rate's own and
    // the one from 10.4. to 20.4. A search that stopped at the first row and found it to be the
    // edited one would let the overlap through.
    AddRate("1.3.2005", "31.3.2005", "25");
    AddRate("10.4.2005", "20.4.2005", "26");
    auto list = List("01.03.05");
    std::string focused;
    EXPECT_FALSE(EditWith<TFrmModifyKDKU>(list.get(), "EUR", 1, [&](TFrmModifyKDKU* form) {
        form->eDMDO->SetText("15.04.05");
        form->bOk->Click();
        focused = form->ActiveControl() ? form->ActiveControl()->Name() : "";
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"V zadaném období je již kurz zadán."});
    // 15.04.05 is the end that lies in the other period, so the date to is the one to correct.
    EXPECT_EQ(focused, "eDMDO");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates + " WHERE DMDO = " + DateToSqlLiteral(EncodeDate(2005, 3, 31))),
              "1");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + Rates), "2");
}

// The insert of the changed rate fails (its list does not exist): the
// delete before it is undone and the rate stays as it was.
TEST_F(RateListRateTest, AChangedRateWhoseWriteFailsIsKept) {
    AddRate("1.3.2005", "31.3.2005", "25");
    auto list = List("01.03.05");
    bool open = false, raised = false;
    EditWith<TFrmModifyKDKU>(list.get(), "EUR", 1, [&](TFrmModifyKDKU* form) {
        // The edit is locked for the user but can be set from code. ZZ is in no row of SEKULI
        // added here, so the old row can be deleted while the insert after it fails.
        form->eKDKULI->SetText("ZZ");
        form->eKU->SetText("30");
        // The failure may come as an exception or as a message; either is accepted. It is caught
        // inside the callback so that the form's state can be read after it.
        try {
            form->bOk->Click();
        } catch (const std::exception&) {
            raised = true;
        }
        open = form->ModalResult() == 0;
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(raised || !BoxTexts().empty()) << "the failure is told";
    // The old rate of 25 under NB proves the rollback: neither is the row gone nor has the 30 been
    // written.
    EXPECT_EQ(Rows("SELECT KDKULI, KDMESC, KU FROM " + Rates), "NB,EUR,25");
}

TEST_F(RateListRateTest, ModesOutsideTheEditorsAreRefused) {
    auto list = List("01.03.05");
    // Mode 11 is among the refused ones here, although the daily and monthly rate editors accept
    // it; the error is also another one, 21188.
    for (const int mode : {3, 5, 7, 11}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(testkit::ErrorCode([&] { EditWith<TFrmModifyKDKU>(list.get(), "EUR", mode, [](TFrmModifyKDKU*) {}); }),
                  21188);
    }
}

// The delete of the dispatcher takes the rate of the list, the key and the
// date from, and never asks.
TEST_F(RateListRateTest, TheDispatcherDeletesTheRateOfItsListAndDateWithoutAQuestion) {
    AddRate("1.3.2005", "31.3.2005", "25");
    AddRate("1.4.2005", "30.4.2005", "26");
    AddRate("1.3.2005", "31.3.2005", "22", "USD");
    // Both list codes lead to the same table. Each pass deletes another period of EUR, March
    // through KULI and April through KDKULI, because the March row is already gone when the second
    // pass starts.
    for (const char* code : {"KULI", "KDKULI"}) {
        SCOPED_TRACE(code);
        auto list = ListOf(code);
        list->FilterCode = "NB";
        list->SetRateDate(std::string(code) == "KULI" ? "01.03.05" : "01.04.05");
        EXPECT_TRUE(ModifyWith(list.get(), "EUR", 2, true, [](TFrmMainCiselnik*) {}));
        EXPECT_FALSE(list->ConfirmDelete());
    }
    // The boxes are looked at after both passes, so neither delete may have shown a message.
    EXPECT_TRUE(Boxes->Boxes().empty());
    // The USD rate has the same list and the same date from as the first deleted one, so it
    // survives only if the key is part of the delete.
    EXPECT_EQ(Rows("SELECT KDMESC FROM " + Rates), "USD");
}

// The rate editor under the X server, a loaded rate with its fill mode.
// With KEL_SHOT_DIR set the picture goes there.
TEST_F(RateListRateTest, TheRateEditorShowsItsControls) {
    AddRate("1.3.2005", "31.3.2005", "25.315");
    FillMode("2");
    const char* folder = std::getenv("KEL_SHOT_DIR");
    auto list = List("01.03.05");
    QImage picture;
    bool laidOut = false;
    EditWith<TFrmModifyKDKU>(list.get(), "EUR", 1, [&](TFrmModifyKDKU* form) {
        testkit::Pump(50);
        // The radio button is measured against the height of its group, since its position counts
        // from the group and not from the form.
        laidOut = form->RadioGroup1->Left() + form->RadioGroup1->Width() <= form->ClientWidth() &&
                  form->rbRok->Top() + form->rbRok->Height() <= form->RadioGroup1->Height() &&
                  form->bStorno->Left() + form->bStorno->Width() <= form->ClientWidth();
        // The picture is taken inside the callback, while the form is still open; the checks of
        // its size follow after the editor has closed.
        picture = testkit::Grab(form);
    });
    EXPECT_TRUE(laidOut);
    EXPECT_GE(picture.width(), 499);
    EXPECT_GE(picture.height(), 166);
    if (folder) {
        EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + QStringLiteral("/kdku-rate-mode1.png")));
    }
}

}  // namespace
