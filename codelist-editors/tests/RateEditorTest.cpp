// The daily and monthly rate editors: the month end of a monthly rate's
// date, the rate with a decimal comma, the empty date and currency, the
// modes, the change of exactly the loaded rate, the daily rate that another
// module asks for, and the dispatcher's rows of both lists.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "cKELCis.h"
#include "KelConvert.h"
#include "KelDates.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "fModKUIS.h"
#include "fModKURR.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uModuleHooks.h"
#include "uTCiseln.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace editorkit;

// Fixture for both rate lists. SetUp looks up the real table names once and keeps them in Daily,
// Monthly and Currencies, so the statements of the tests hold no table name of their own. Tests
// that run over both lists call TableOf themselves with the code of the pass.
class RateEditorTest : public EditorTest {
protected:
    void SetUp() override {
        // The base SetUp runs before anything here and the base TearDown after everything, so the
        // lookup maker is swapped only while the base fixture is set up.
        EditorTest::SetUp();
        // The currency's name comes from its code list, as in the program.
        FLookups = CodeListLookupMaker();
        // The maker in force was saved one step earlier; the order matters, because TearDown puts
        // back what FLookups holds and the next test must not inherit this one.
        SetCodeListLookupMaker(KelNewCiselnikMaker());
        Currencies = TableOf("KDME");
        // A currency is inserted only when its row is not there yet, so the set-up works on an
        // empty code list as well as on one that already has EUR or USD.
        for (const char* code : {"EUR", "USD"})
            if (Rows("SELECT KDME FROM " + Currencies + " WHERE KDME = '" + code + "'").empty())
                Exec("INSERT INTO " + Currencies + " (KDME, NZKDME) VALUES ('" + code + "', 'Měna " + code + "')");
        // The name is read back instead of assumed: a EUR row that was there before may carry
        // another name than the one inserted above.
        EuroName = Rows("SELECT NZKDME FROM " + Currencies + " WHERE KDME = 'EUR'");
        Daily = TableOf("KURR");
        Monthly = TableOf("KUIS");
    }
    void TearDown() override {
        SetCodeListLookupMaker(FLookups);
        EditorTest::TearDown();
    }
    // Date is day.month.year text with the whole year, such as 1.7.2025. Rate goes into the
    // statement unquoted, so it needs a decimal point: 25.5 is one value, while 25,5 would be read
    // as two and no longer match the three columns.
    void AddRate(const std::string& Table, const std::string& Date, const std::string& Currency,
                 const std::string& Rate) {
        Exec("INSERT INTO " + Table + " (DM, KDME, KU) VALUES (" + DateToSqlLiteral(StrToDateDmy(Date)) + ", '" +
             Currency + "', " + Rate + ")");
    }
    // The rates of the table as date,currency,rate by date and currency.
    std::string RatesOf(const std::string& Table) {
        return Rows("SELECT DM, KDME, KU FROM " + Table + " ORDER BY DM, KDME");
    }
    // Gives the one rate of the date and currency as text with a decimal comma, such as 1,25, and
    // an empty text when there is no such row. The tests use the empty text to prove a delete.
    std::string Stored(const std::string& Table, const std::string& Date, const std::string& Currency) {
        return Rows("SELECT KU FROM " + Table + " WHERE DM = " + DateToSqlLiteral(StrToDateDmy(Date)) +
                    " AND KDME = '" + Currency + "'");
    }
    // The date is handed to the list as text. The tests give it with a short year, 01.07.25, and
    // with a whole one, 01.07.2025; left out, it is empty and the editor starts with no date from
    // the list.
    std::unique_ptr<TCiselnik> RateList(const std::string& Code, const std::string& Date = "") {
        auto list = ListOf(Code);
        list->SetRateDate(Date);
        return list;
    }
    // The maker found by SetUp, held only so that TearDown can restore it.
    TCodeListLookupMaker FLookups;
    std::string Currencies;
    std::string EuroName;
    std::string Daily;
    std::string Monthly;
};

// The key is given as eur in small letters; the code edit, the stored row and the returned values
// must all show EUR.
TEST_F(RateEditorTest, AMonthlyRateTakesTheMonthEndOfItsDateWhenTheDateIsLeft) {
    auto list = RateList("KUIS");
    std::string left, code, emptyLeft, values;
    bool dateFocused = false;
    EXPECT_TRUE(EditWith<TFrmModifyKUIS>(
        list.get(), "eur", 0,
        [&](TFrmModifyKUIS* form) {
            // The focus is read before Activate and SetFocus, which move it themselves and would
            // hide where the editor put it on opening.
            dateFocused = form->ActiveControl() == form->edDM;
            testkit::Activate(form);
            // First the date is left while empty: it must stay empty and not turn into some month
            // end.
            form->edDM->SetFocus();
            testkit::KeyClick(Qt::Key_Tab, 0, "\t");
            testkit::ProcessEvents();
            emptyLeft = form->edDM->Text();
            form->edDM->SetFocus();
            // The second time a date is typed with a one-digit month. Leaving it both moves it to
            // the end of March and pads it, so 15.3.25 becomes 31.03.25.
            form->edDM->SetText("15.3.25");
            testkit::KeyClick(Qt::Key_Tab, 0, "\t");
            testkit::ProcessEvents();
            left = form->edDM->Text();
            // A code that is no date stays as it is when left.
            form->edKod->SetFocus();
            testkit::KeyClick(Qt::Key_Tab, 0, "\t");
            testkit::ProcessEvents();
            code = form->edKod->Text();
            form->edKU->SetText("1,25");
            form->bOk->Click();
        },
        &values));
    EXPECT_TRUE(dateFocused);
    EXPECT_EQ(emptyLeft, "");
    EXPECT_EQ(left, "31.03.25");
    EXPECT_EQ(code, "EUR");
    EXPECT_EQ(Stored(Monthly, "31.3.2025", "EUR"), "1,25");
    // The values come back as date literal, currency and rate joined by semicolons. The rate typed
    // as 1,25 has a decimal point here, though the same rate read from the table as text has a
    // comma.
    EXPECT_EQ(values, DateToSqlLiteral(EncodeDate(2025, 3, 31)) + ";EUR;1.25");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(list->TableCode(), "KUIS");
}

// The month end is the stored date also when the date was not left.
TEST_F(RateEditorTest, AMonthlyRateIsStoredOnItsMonthEndAndADailyRateOnItsDay) {
    // Typed is what goes into the date edit, Stored the day on which the row must be found. The
    // same 15.3.25 gives 31.3.2025 in KUIS and stays 15.3.2025 in KURR.
    struct Case {
        const char* Code;
        const char* Typed;
        const char* Stored;
    } const cases[] = {{"KUIS", "15.3.25", "31.3.2025"}, {"KURR", "15.3.25", "15.3.2025"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto list = RateList(c.Code);
        // Both editors are driven through TFrmModifyRate, the type they share, so one body serves
        // both lists.
        EXPECT_TRUE(EditWith<TFrmModifyRate>(list.get(), "EUR", 4, [&](TFrmModifyRate* form) {
            form->edDM->SetText(c.Typed);
            form->edKU->SetText("25,5");
            form->bOk->Click();
        }));
        EXPECT_EQ(Stored(TableOf(c.Code), c.Stored, "EUR"), "25,5");
    }
}

TEST_F(RateEditorTest, AnEmptyDateOrCurrencyIsAskedForAndNothingIsWritten) {
    for (const char* code : {"KURR", "KUIS"}) {
        SCOPED_TRACE(code);
        // The messages gathered for the first list would otherwise be counted with those of the
        // second, and the comparison of the whole sequence below would fail.
        Boxes->Clear();
        auto list = RateList(code);
        bool dateFocused = false, codeFocused = false, open = false;
        EditWith<TFrmModifyRate>(list.get(), "", 6, [&](TFrmModifyRate* form) {
            form->edKU->SetText("25");
            // Date and currency are both empty at the first OK, yet only the date is asked for.
            // Each click gives one message, the date before the currency, which is why two clicks
            // make exactly the two texts expected below.
            form->bOk->Click();
            dateFocused = form->ActiveControl() == form->edDM;
            // Typed into the focused date edit the separators are its own.
            form->edDM->SetText("01.07.25");
            form->bOk->Click();
            codeFocused = form->ActiveControl() == form->edKod;
            // A modal result of 0 means that OK has not closed the form, so the user can still
            // complete the entry.
            open = form->ModalResult() == 0;
        });
        EXPECT_EQ(BoxTexts(),
                  (std::vector<std::string>{"Hodnota datumu musí být vyplněna", "Hodnota kódu měny musí být vyplněna"}));
        EXPECT_TRUE(dateFocused);
        EXPECT_TRUE(codeFocused);
        EXPECT_TRUE(open);
        EXPECT_EQ(RatesOf(TableOf(code)), "");
    }
}

TEST_F(RateEditorTest, EachModeShowsItsEditsAndModeThreeIsRefused) {
    AddRate(Daily, "1.7.2025", "EUR", "25");
    // What each mode must show. An empty Focused means that the focus is not compared. Modes 0, 4
    // and 6 start with an empty date although the list has one, mode 11 takes the list's date and
    // locks it, and modes 1 and 8 show the stored rate with date and currency locked.
    struct Case {
        int Mode;
        const char* Focused;
        bool CodeEditable;
        bool CodeShown;
        bool DateEditable;
        const char* Date;
    } const cases[] = {
        {0, "edDM", true, true, true, ""},         {4, "edDM", true, true, true, ""},
        {6, "edDM", true, true, true, ""},         {11, "edKod", true, true, false, "01.07.25"},
        {1, "", false, false, false, "01.07.25"}, {8, "", false, false, false, "01.07.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        auto list = RateList("KURR", "01.07.25");
        std::string focused, date, rate, name, shownKey;
        bool codeEditable = false, codeShown = false, dateEditable = false, renameHidden = false;
        EditWith<TFrmModifyRate>(list.get(), "EUR", c.Mode, [&](TFrmModifyRate* form) {
            focused = form->ActiveControl() ? form->ActiveControl()->Name() : "";
            codeEditable = !form->edKod->ReadOnly();
            // The currency counts as shown in its edit only if edKod is visible and geKodText,
            // which shows the key as plain text, is not.
            codeShown = form->edKod->Visible() && !form->geKodText->Visible();
            // Both conditions are needed: an editable date must accept typing and also be
            // reachable with Tab.
            dateEditable = !form->edDM->ReadOnly() && form->edDM->TabStop();
            date = form->edDM->Text();
            rate = form->edKU->Text();
            name = form->lNZKDME->Caption();
            shownKey = form->geKodText->Text();
            renameHidden = !form->bPrejmenovani->Visible();
        });
        if (*c.Focused) {
            EXPECT_EQ(focused, c.Focused);
        }
        EXPECT_EQ(codeEditable, c.CodeEditable);
        EXPECT_EQ(codeShown, c.CodeShown);
        EXPECT_EQ(dateEditable, c.DateEditable);
        EXPECT_EQ(date, c.Date);
        EXPECT_TRUE(renameHidden);
        // The stored row was added with the rate 25, so these two modes must show that rate, the
        // currency's name and the key as text. For the other modes these three are not compared.
        if (c.Mode == 1 || c.Mode == 8) {
            EXPECT_EQ(rate, "25");
            EXPECT_EQ(name, EuroName);
            EXPECT_EQ(shownKey, "EUR");
        }
    }
    auto list = RateList("KURR", "01.07.25");
    // Mode 3 has to end in error 21191; the callback is empty because nothing is to be done in a
    // form.
    EXPECT_EQ(testkit::ErrorCode([&] { EditWith<TFrmModifyRate>(list.get(), "EUR", 3, [](TFrmModifyRate*) {}); }),
              21191);
}

// The change finds the rate by the loaded date and currency: the other
// rates of the day and of the currency stay.
TEST_F(RateEditorTest, AChangedRateIsExactlyTheLoadedRow) {
    for (const char* code : {"KURR", "KUIS"}) {
        SCOPED_TRACE(code);
        const std::string table = TableOf(code);
        // The neighbours share one half of the key each: USD has the same day, the July rate the
        // same currency. An update that looked at the date or the currency alone would change two
        // rows. All dates are month ends, so the same rows suit KUIS too.
        AddRate(table, "30.6.2025", "EUR", "24");
        AddRate(table, "30.6.2025", "USD", "22");
        AddRate(table, "31.7.2025", "EUR", "26");
        auto list = RateList(code, "30.06.25");
        std::string values;
        EXPECT_TRUE(EditWith<TFrmModifyRate>(
            list.get(), "EUR", 1,
            [&](TFrmModifyRate* form) {
                form->edKU->SetText("24,75");
                form->bOk->Click();
            },
            &values));
        EXPECT_EQ(Stored(table, "30.6.2025", "EUR"), "24,75");
        EXPECT_EQ(Stored(table, "30.6.2025", "USD"), "22");
        EXPECT_EQ(Stored(table, "31.7.2025", "EUR"), "26");
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + table), "3");
        EXPECT_EQ(values, DateToSqlLiteral(EncodeDate(2025, 6, 30)) + ";EUR;24.75");
    }
}

// The list's date given with its whole year is the date stored by the modes
// that take it, not a year cut to two digits.
TEST_F(RateEditorTest, TheListsDateWithItsWholeYearIsTheDateStored) {
    struct Case {
        const char* Code;
        int Mode;
        const char* Stored;
    } const cases[] = {
        {"KURR", 11, "1.7.2025"}, {"KURR", 12, "1.7.2025"}, {"KUIS", 11, "31.7.2025"}, {"KUIS", 12, "31.7.2025"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Code) + " mode " + std::to_string(c.Mode));
        const std::string table = TableOf(c.Code);
        // Each table comes up twice, for modes 11 and 12, with the same date and currency. Without
        // the delete the second pass would meet the row of the first and the count of 1 would
        // prove nothing.
        Exec("DELETE FROM " + table);
        auto list = RateList(c.Code, "01.07.2025");
        std::string shown;
        EXPECT_TRUE(EditWith<TFrmModifyRate>(list.get(), "EUR", c.Mode, [&](TFrmModifyRate* form) {
            shown = form->edDM->Text();
            form->edKod->SetText("EUR");
            form->edKU->SetText("25,5");
            form->bOk->Click();
        }));
        // The edit shows the year with two digits, while the stored date checked next is in 2025.
        // For KUIS the list's 01.07.2025 is stored as 31.7.2025.
        EXPECT_EQ(shown, "01.07.25");
        EXPECT_EQ(Stored(table, c.Stored, "EUR"), "25,5");
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + table), "1");
    }
}

// A rate deleted meanwhile is not taken for changed.
TEST_F(RateEditorTest, ARateDeletedWhileOpenIsNotReportedSaved) {
    AddRate(Daily, "1.7.2025", "EUR", "25");
    auto list = RateList("KURR", "01.07.25");
    int code = 0;
    bool open = false;
    EXPECT_FALSE(EditWith<TFrmModifyRate>(list.get(), "EUR", 1, [&](TFrmModifyRate* form) {
        // The row goes away after the editor has loaded it and before OK, so the write finds
        // nothing to change.
        Exec("DELETE FROM " + Daily);
        form->edKU->SetText("30");
        // The error is caught around the click alone, so it does not leave the callback and the
        // form's state can still be read afterwards.
        code = testkit::ErrorCode([&] { form->bOk->Click(); });
        open = form->ModalResult() == 0;
    }));
    EXPECT_EQ(code, 21043);
    EXPECT_TRUE(open);
    // An empty table also shows that the editor did not put the deleted rate back as a new one.
    EXPECT_EQ(RatesOf(Daily), "");
}

TEST_F(RateEditorTest, TheDailyRateOfAnotherModuleHasItsCurrencyAndDateFixed) {
    // The hook is called through a pointer, so the test has to stop here when none is registered;
    // a mere expectation would go on to call null.
    ASSERT_NE(EditDailyRateProc, nullptr);
    bool codeFixed = false, dateFixed = false, rateFocused = false;
    std::string code, date, name;
    // The watch must exist before the hook is called, since the editor is filled in and confirmed
    // from the callback while that call is still running. The cast relies on the finder, which
    // looks for this very form type.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyKURR>(); }, [&](TCustomForm* shown) {
        auto* form = static_cast<TFrmModifyKURR*>(shown);
        code = form->edKod->Text();
        date = form->edDM->Text();
        name = form->lNZKDME->Caption();
        codeFixed = form->edKod->ReadOnly() && !form->edKod->TabStop();
        dateFixed = form->edDM->ReadOnly() && !form->edDM->TabStop();
        // With currency and date locked, the rate is the one value left to enter, so it has to
        // have the focus.
        rateFocused = form->ActiveControl() == form->edKU;
        form->edKU->SetText("25,5");
        form->bOk->Click();
        return true;
    });
    EXPECT_TRUE(EditDailyRateProc("eur", EncodeDate(2025, 7, 1)));
    EXPECT_EQ(code, "EUR");
    EXPECT_EQ(date, "01.07.25");
    EXPECT_EQ(name, EuroName);
    EXPECT_TRUE(codeFixed);
    EXPECT_TRUE(dateFixed);
    EXPECT_TRUE(rateFocused);
    EXPECT_EQ(Stored(TableOf("KURR"), "1.7.2025", "EUR"), "25,5");
}

TEST_F(RateEditorTest, TheDailyRateOfAnotherModuleNeedsTheNewRight) {
    std::vector<std::string> asked;
    // The rights know the module and grant it nothing.
    SetCodeListRights({[](int, const std::string&, const std::vector<Variant>&) { return false; },
                       [](int, const std::string&) { return 0; },
                       [&](const std::string& DE) {
                           asked.push_back(DE);
                           return true;
                       }});
    bool shown = false;
    // The editor should not open at all. If it does, it is cancelled at once, so the test fails on
    // the flag instead of waiting for an answer.
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyKURR>(); }, [&](TCustomForm* form) {
        shown = true;
        form->SetModalResult(mrCancel);
        return true;
    });
    EXPECT_FALSE(EditDailyRate("EUR", EncodeDate(2025, 7, 1)));
    EXPECT_FALSE(shown);
    EXPECT_EQ(asked, std::vector<std::string>{"KURR"});
    EXPECT_EQ(RatesOf(TableOf("KURR")), "");
}

// The dispatcher deletes the rate of the descriptor's date and the key, with
// no editor, and gives the saved row's values after an editor's OK.
TEST_F(RateEditorTest, TheDispatcherDeletesTheRateOfItsDateAndKeyAndGivesTheSavedValues) {
    for (const char* code : {"KURR", "KUIS"}) {
        SCOPED_TRACE(code);
        const std::string table = TableOf(code);
        AddRate(table, "30.6.2025", "EUR", "24");
        AddRate(table, "30.6.2025", "USD", "22");
        AddRate(table, "31.7.2025", "EUR", "26");
        auto list = RateList(code, "30.06.25");
        bool shown = false;
        // Mode 2 is the delete. The callback only sets a flag, which would show that an editor had
        // opened on the way.
        EXPECT_TRUE(ModifyWith(list.get(), "EUR", 2, false, [&](TFrmMainCiselnik*) { shown = true; }));
        EXPECT_FALSE(shown);
        EXPECT_EQ(Stored(table, "30.6.2025", "EUR"), "");
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + table), "2");
        std::string values;
        std::string editor;
        EXPECT_TRUE(ModifyWith(
            list.get(), "USD", 0, false,
            [&](TFrmMainCiselnik* form) {
                // The class name is taken from the form itself and compared with one built from
                // the list's code, which shows that the dispatcher picked the editor belonging to
                // the list.
                editor = form->ClassName();
                auto* rate = static_cast<TFrmModifyRate*>(form);
                rate->edDM->SetText("01.08.25");
                rate->edKU->SetText("21,5");
                rate->bOk->Click();
                // If OK were refused, the form would stay open; cancelling it ends the call, and
                // the expectation of a saved row fails instead.
                if (form->ModalResult() == 0)
                    form->SetModalResult(mrCancel);
            },
            &values));
        EXPECT_EQ(editor, std::string("TFrmModify") + code);
        // The typed 01.08.25 is stored as it is in KURR and as 31 August in KUIS, and the returned
        // values must name the stored day, not the typed one.
        const TDateTime stored = std::string(code) == "KUIS" ? EncodeDate(2025, 8, 31) : EncodeDate(2025, 8, 1);
        EXPECT_EQ(values, DateToSqlLiteral(stored) + ";USD;21.5");
        EXPECT_EQ(list->TableCode(), code);
    }
}

// The daily-rate editor under the X server: a rate of another module, with
// its currency's name. With KEL_SHOT_DIR set the picture goes there.
TEST_F(RateEditorTest, TheDailyRateEditorShowsItsControls) {
    // Null when the variable is not set: the layout and the size of the picture are still checked,
    // only the file is not written.
    const char* folder = std::getenv("KEL_SHOT_DIR");
    QImage picture;
    bool laidOut = false;
    testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifyKURR>(); }, [&](TCustomForm* shown) {
        auto* form = static_cast<TFrmModifyKURR*>(shown);
        form->edKU->SetText("25,315");
        testkit::Pump(50);
        // A control fits when its left edge plus its width is within the client width; this is
        // checked for the date edit and for bStorno.
        laidOut = form->lNZKDME->Visible() && form->edDM->Left() + form->edDM->Width() <= form->ClientWidth() &&
                  form->bStorno->Left() + form->bStorno->Width() <= form->ClientWidth();
        picture = testkit::Grab(form);
        form->SetModalResult(mrCancel);
        return true;
    });
    EXPECT_FALSE(EditDailyRate("EUR", EncodeDate(2025, 7, 1)));
    EXPECT_TRUE(laidOut);
    // These are lower bounds, so a larger window passes as well.
    EXPECT_GE(picture.width(), 281);
    EXPECT_GE(picture.height(), 120);
    if (folder) {
        EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + QStringLiteral("/kurr-daily-rate.png")));
    }
}

}  // namespace
