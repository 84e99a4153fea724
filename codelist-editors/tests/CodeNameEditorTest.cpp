// The code-and-name editors of the small lists: the country check, the
// banks' two codes, the case and the notice of each member, the rename of a
// stock account, the rate list's mark, the storage place's series, the
// recycling fee's date and the marketing lists' prefix warning.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "KelConvert.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "SqlLiterals.h"
#include "fModCodeName.h"
#include "fModMA.h"
#include "fModMUKA.h"
#include "fModRCP.h"
#include "fModSWIF.h"
#include "uCisEnv.h"
#include "uFKDZETR.h"
#include "uModCis.h"
#include "uTCiseln.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace editorkit;

// Drives the editors as a user would and then looks at what they left behind. ListOf makes the
// descriptor of a list, EditWith opens the editor for a key in a given mode and runs a callback on
// the open form, and the callback types, presses OK and reads the controls. Afterwards the test
// reads the table with Rows, the message boxes with BoxTexts and the announced changes with
// NoticesOf. Boxes and captured notices pile up within a test, so a loop over several cases clears
// those it checks before each case. The cached country list is freed after each test, before the
// base class tears down.
class CodeNameEditorTest : public EditorTest {
protected:
    void TearDown() override {
        FreeCountryList();
        EditorTest::TearDown();
    }
    // A new entry of the list typed into the editor and OK pressed; the
    // editor's answer.
    bool Enter(TCiselnik* List, const std::string& Code, const std::string& Name, std::string* Values = nullptr) {
        // Mode 6 is a new entry, so the key passed is empty and the code comes from the edit. When
        // OK refuses the input nothing is saved and the result is false.
        return EditWith<TFrmModifyCodeName>(
            List, "", 6,
            [&](TFrmModifyCodeName* editor) {
                editor->edKod->SetText(Code);
                editor->edNazev->SetText(Name);
                editor->bOk->Click();
            },
            Values);
    }
};

TEST_F(CodeNameEditorTest, ACountryCodeIsCheckedAgainstTheCountryTable) {
    const std::string countries = TableOf("KDZE");
    // Both accepted cases insert a row. A CZ or C1Z already in the table would make the insert
    // fail as a duplicate and not because of the check under test.
    Exec("DELETE FROM " + countries + " WHERE KDZE IN ('CZ', 'C1Z')");
    // In each case exactly one of Box and Stored is filled: a code is either refused with a box or
    // written. The loop relies on this to choose its branch.
    struct Case {
        const char* Typed;
        const char* Box;      // "": none
        const char* Stored;   // "": nothing written
    } const cases[] = {
        {"C", "Kód země musí mít délku minimálně 2 znaky.", ""},
        {"C1", "Kód země neodpovídá žádné z existujících zemí.", ""},
        {"QQ", "Kód země neodpovídá žádné z existujících zemí.", ""},
        {"cz", "", "CZ"},
        // Neither letters nor digits: no form of a country code, not looked up.
        {"c1z", "", "C1Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Boxes->Clear();
        testkit::ClearCapturedNotices();
        auto list = ListOf("KDZE");
        const bool saved = Enter(list.get(), c.Typed, "Země");
        EXPECT_EQ(saved, *c.Stored != '\0');
        // A refused code gets one box and no notice. The checks of the row and the record below
        // would have nothing to look at, so the case ends here.
        if (*c.Box) {
            ASSERT_EQ(BoxTexts(), std::vector<std::string>{c.Box});
            EXPECT_EQ(Boxes->Boxes()[0].Caption, "Informace");
            EXPECT_TRUE(testkit::CapturedNotices().empty());
            continue;
        }
        EXPECT_TRUE(BoxTexts().empty());
        // The code is stored in upper case whatever was typed: "cz" gives the row "CZ,Země".
        EXPECT_EQ(Rows("SELECT KDZE, NZKDZE FROM " + countries + " WHERE KDZE = '" + c.Stored + "'"),
                  std::string(c.Stored) + ",Země");
        // The second argument of RecordOf is the kind of change: 0 for a new entry, 1 for a
        // changed one, 2 for a deleted one. A field is its offset, its length and its text; length
        // 0 means a number, so {4, 0, "", 1} is the number 1 at offset 4.
        EXPECT_EQ(NoticesOf(pchKDZE), std::vector<std::string>{RecordOf(24, 0, {{4, 0, "", 1}, {12, 3, c.Stored}})});
        // The save leaves the descriptor naming its own table, so the caller can go on using it
        // for the same list.
        EXPECT_EQ(list->TableCode(), "KDZE");
    }
}

TEST_F(CodeNameEditorTest, AChangedCountryIsAnnouncedWithItsKey) {
    const std::string countries = TableOf("KDZE");
    // QQQ belongs to no country in the country table, yet its name can still be changed below: the
    // check that refuses a new code does not hold up a change of the name.
    Exec("INSERT INTO " + countries + " (KDZE, NZKDZE) VALUES ('QQQ', 'Stará')");
    auto list = ListOf("KDZE");
    bool shown = false;
    EXPECT_TRUE(EditWith<TFrmModifyCodeName>(list.get(), "QQQ", 1, [&](TFrmModifyCodeName* editor) {
        // In a change the code appears in geKodText while edKod is hidden, and this list offers no
        // rename, so the key stays as it was. The controls are read here because the form is open
        // only during the callback.
        shown = !editor->edKod->Visible() && editor->geKodText->Visible() && editor->geKodText->Text() == "QQQ" &&
                editor->edNazev->Text() == "Stará" && !editor->bPrejmenovani->Visible();
        editor->edNazev->SetText("Nová");
        editor->bOk->Click();
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(Rows("SELECT NZKDZE FROM " + countries + " WHERE KDZE = 'QQQ'"), "Nová");
    EXPECT_EQ(NoticesOf(pchKDZE), std::vector<std::string>{RecordOf(24, 1, {{4, 0, "", 1}, {12, 3, "QQQ"}})});
}

TEST_F(CodeNameEditorTest, APaymentCardCannotBeShownAsADetail) {
    auto list = ListOf("PLKA");
    // Mode 3 asks for the detail of an entry. This list answers with an exception, and ErrorCode
    // turns it into its number for the comparison.
    EXPECT_EQ(testkit::ErrorCode([&] { EditWith<TFrmModifyCodeName>(list.get(), "VISA", 3, [](TFrmModifyCodeName*) {}); }),
              21156);
}

TEST_F(CodeNameEditorTest, APaymentCardRenamedKeepsItsOldCodeFirstInTheResults) {
    const std::string cards = TableOf("PLKA");
    Exec("INSERT INTO " + cards + " (PLKA, NZPLKA) VALUES ('K1', 'Karta')");
    auto list = ListOf("PLKA");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyCodeName>(
        list.get(), "K1", 1,
        [&](TFrmModifyCodeName* editor) {
            EXPECT_EQ(editor->GetHelpNumber(), 303);
            EXPECT_FALSE(editor->sbStatusMessage->Visible());
            // The rename has to be switched on first. geKodNEW takes the new code, while the old
            // one stays the key by which the row is found.
            editor->bPrejmenovani->Click();
            editor->geKodNEW->SetText("K2");
            editor->bOk->Click();
        },
        &values));
    // The results still start with K1 although the row is now K2, so a caller can match them with
    // the entry it opened.
    EXPECT_EQ(values, "K1;Karta");
    EXPECT_EQ(Rows("SELECT PLKA FROM " + cards + " WHERE PLKA IN ('K1', 'K2')"), "K2");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

TEST_F(CodeNameEditorTest, ABankOpenedFromTheSwiftFieldStartsWithoutABankCode) {
    const std::string banks = TableOf("SWIFT");
    // NSK and SWIFT are two codes of one bank table: the entry is opened here through NSK and is
    // found below in the table of SWIFT.
    auto list = ListOf("NSK");
    // With the flag at 1 the key handed to the editor counts as a SWIFT code. QQQQCZPP therefore
    // lands in edSWIFT, and edKod starts empty.
    list->SetSwiftFlag(1);
    list->SetBankCode("QQQQCZPP");
    std::string shownKey = "?";
    std::string shownSwift;
    EXPECT_TRUE(EditWith<TFrmModifySWIFT>(list.get(), "QQQQCZPP", 4, [&](TFrmModifySWIFT* editor) {
        shownKey = editor->edKod->Text();
        shownSwift = editor->edSWIFT->Text();
        editor->edNazev->SetText("Banka");
        editor->bOk->Click();
    }));
    EXPECT_EQ(shownKey, "");
    EXPECT_EQ(shownSwift, "QQQQCZPP");
    // An empty bank code is written as NULL and not as an empty text, so the row has to be looked
    // for with IS NULL.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + banks + " WHERE NSK IS NULL AND SWIFT = 'QQQQCZPP' AND NZBA = 'Banka'"),
              "1");
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_TRUE(testkit::CapturedNotices().empty());

    // The entry without a bank code opened again: the row whose NSK is none.
    list->SetSwiftFlag(0);
    std::string name;
    // An empty key in mode 1 is valid for banks, because a bank may have only a SWIFT code. The
    // callback only reads and never presses OK, which is why the result is false.
    EXPECT_FALSE(EditWith<TFrmModifySWIFT>(list.get(), "", 1, [&](TFrmModifySWIFT* editor) {
        name = editor->edNazev->Text();
        EXPECT_TRUE(editor->edSWIFT->ReadOnly());
    }));
    EXPECT_EQ(name, "Banka");
}

TEST_F(CodeNameEditorTest, ABankCodeOrSwiftCodeAlreadyListedIsRefused) {
    const std::string banks = TableOf("SWIFT");
    Exec("INSERT INTO " + banks + " (NSK, SWIFT, NZBA) VALUES ('9901', 'QQQACZPP', 'Stará')");
    // The listed row is 9901 with QQQACZPP. The cases meet it in the bank code alone, in the SWIFT
    // code without a bank code, and in the SWIFT code with a new bank code; the last one leaves
    // both codes empty.
    struct Case {
        const char* Nsk;
        const char* Swift;
        const char* Box;
    } const cases[] = {
        {"9901", "QQQBCZPP", "Kód NSK již v číselníku existuje."},
        {"", "QQQACZPP", "Kód SWIFT již v číselníku existuje."},
        {"9902", "QQQACZPP", "Kód SWIFT již v číselníku existuje."},
        {"", "", "Musí být vyplněna alespoň jedna hodnota z kódů NSK nebo SWIFT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Nsk) + "/" + c.Swift);
        Boxes->Clear();
        auto list = ListOf("SWIFT");
        bool focused = false;
        EXPECT_FALSE(EditWith<TFrmModifySWIFT>(list.get(), "", 6, [&](TFrmModifySWIFT* editor) {
            editor->edKod->SetText(c.Nsk);
            editor->edSWIFT->SetText(c.Swift);
            editor->edNazev->SetText("Nová");
            editor->bOk->Click();
            // The focus goes to the edit at fault. Only the box about a listed SWIFT code contains
            // "SWIFT již"; the one for two empty codes mentions SWIFT too but lacks that phrase,
            // so edKod is expected there.
            TWinControl* expected = std::string(c.Box).find("SWIFT již") != std::string::npos
                                        ? static_cast<TWinControl*>(editor->edSWIFT)
                                        : editor->edKod;
            // ModalResult 0 means that the editor has stayed open for a correction. This has to be
            // read inside the callback, while the form still exists.
            focused = editor->ActiveControl() == expected && editor->ModalResult() == 0;
        }));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Box});
        EXPECT_TRUE(focused);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + banks + " WHERE NZBA = 'Nová'"), "0");
    }
}

// Each member in mode 6: the code "ab" written in upper case with the name
// (and the member's further values), the results, and its notice.
TEST_F(CodeNameEditorTest, EveryMemberWritesItsRowAndAnnouncesItsOwnKind) {
    // The storage place takes its RS from this series, hence the "01" at the front of the MUKA
    // results. The other members of the table do not show it.
    RequireCiselnikEnvironment().StockSeries = "01";
    struct Case {
        const char* Code;
        const char* Typed;
        const char* Check;  // the row written, as Rows gives it
        const char* Values;
        int NoticeSize;  // 0: no notice
        // Has no effect where NoticeSize is 0, so pchAD in those rows is only a filler.
        TParamChanged Kind;
        // The text is what fits the record: the code 1234 is stored whole, but its field has three
        // characters and carries "123". The fields of SKLUC are left empty here because the loop
        // builds them from the layout.
        std::vector<Field> Fields;
    } const cases[] = {
        {"KDKONO", "1234", "SELECT KDKONO, NZKDKONO FROM # WHERE KDKONO = '1234'", "1234;Jméno", 24, pchKDKONO,
         {{4, 0, "", 1}, {12, 3, "123"}}},
        {"OKPR", "a", "SELECT RD, NZRD FROM # WHERE RD = 'A'", "A;Jméno", 0, pchAD, {}},
        {"SKLUC", "ab", "SELECT UC, NZUC FROM # WHERE UC = 'AB'", "AB;Jméno", 28, pchSKUC, {}},
        {"EMAUC", "ab", "SELECT UC, NZUC FROM # WHERE UC = 'AB'", "AB;Jméno", 28, pchEMUC, {{12, 6, "AB"}}},
        {"SEKULI", "ab", "SELECT KDKULI, NZKULI, ATKULI FROM # WHERE KDKULI = 'AB'", "AB;Jméno;1", 0, pchAD, {}},
        {"MUKA", "ab", "SELECT RS, MUKA, NZMUKA FROM # WHERE MUKA = 'AB'", "01;AB;Jméno", 0, pchAD, {}},
        {"PLKA", "ab", "SELECT PLKA, NZPLKA FROM # WHERE PLKA = 'AB'", "AB;Jméno", 0, pchAD, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        testkit::ClearCapturedNotices();
        auto list = ListOf(c.Code);
        std::string values;
        EXPECT_TRUE(Enter(list.get(), c.Typed, "Jméno", &values));
        std::string check = c.Check;
        // The table name is known only at run time, so # holds its place in the query. Every Check
        // must contain one, since replace throws when find returns npos.
        check.replace(check.find('#'), 1, TableOf(c.Code));
        std::string expected = c.Values;
        // The editor joins its results with semicolons and Rows joins columns with commas. One
        // expected value serves both: "AB;Jméno;1" is compared with the row as "AB,Jméno,1".
        std::replace(expected.begin(), expected.end(), ';', ',');
        EXPECT_EQ(Rows(check), expected);
        EXPECT_EQ(values, c.Values);
        if (c.NoticeSize == 0) {
            EXPECT_TRUE(testkit::CapturedNotices().empty());
            continue;
        }
        std::vector<Field> fields = c.Fields;
        // The offsets of this record are taken from its layout and not written out. A negative
        // CompanyAt means that the record has no such field, and then only the key is expected.
        if (c.Kind == pchSKUC) {
            const TPchLayout* layout = PchLayout(pchSKUC);
            ASSERT_NE(layout, nullptr);
            fields = {{layout->KeyAt, layout->KeyLength, "AB"}};
            if (layout->CompanyAt >= 0)
                fields.push_back({layout->CompanyAt, 0, "", 1});
        }
        // The expected record is made as long as the captured payload, so NoticeSize only tells
        // whether a notice is due at all.
        const auto payload = PchPayload(c.Kind);
        EXPECT_EQ(NoticesOf(c.Kind),
                  std::vector<std::string>{RecordOf(static_cast<int>(payload.size()), 0, fields)});
    }
}

// The nomenclature codes are digits: a code with letters offered from an
// edit is dropped, and the editor opens with the code edit empty and open.
TEST_F(CodeNameEditorTest, ANomenclatureCodeWithLettersOpensWithAnEmptyEditableCode) {
    auto list = ListOf("KDKONO");
    int mode = -1;
    std::string shown = "?";
    bool editable = false;
    // The key "ab" is offered in mode 4, but the editor reports mode 6: with the unusable code
    // dropped, it goes on as for a plain new entry.
    EXPECT_TRUE(EditWith<TFrmModifyCodeName>(list.get(), "ab", 4, [&](TFrmModifyCodeName* editor) {
        mode = editor->Mode;
        shown = editor->edKod->Text();
        editable = !editor->edKod->ReadOnly() && editor->ActiveControl() == editor->edKod;
        editor->edKod->SetText("8471");
        editor->edNazev->SetText("Počítače");
        editor->bOk->Click();
    }));
    EXPECT_EQ(mode, 6);
    EXPECT_EQ(shown, "");
    EXPECT_TRUE(editable);
    EXPECT_EQ(Rows("SELECT NZKDKONO FROM " + TableOf("KDKONO") + " WHERE KDKONO = '8471'"), "Počítače");
}

// The engine refuses a code that is there: no change is announced.
TEST_F(CodeNameEditorTest, AFailedInsertAnnouncesNothing) {
    Exec("INSERT INTO " + TableOf("KDKONO") + " (KDKONO, NZKDKONO) VALUES ('QQ', 'Stará')");
    auto list = ListOf("KDKONO");
    // The typed "qq" is put in upper case before the insert and so meets the QQ that is already
    // there.
    EXPECT_FALSE(Enter(list.get(), "qq", "Nová"));
    EXPECT_FALSE(BoxTexts().empty()) << "the engine's message";
    // The notice may go out only after the insert has succeeded. Announced earlier, it would
    // report a change that the table does not have.
    EXPECT_TRUE(NoticesOf(pchKDKONO).empty());
    EXPECT_EQ(Rows("SELECT NZKDKONO FROM " + TableOf("KDKONO") + " WHERE KDKONO = 'QQ'"), "Stará");
}

TEST_F(CodeNameEditorTest, AStockAccountRenamedIsWrittenUnderItsNewCode) {
    const std::string accounts = TableOf("SKLUC");
    Exec("INSERT INTO " + accounts + " (UC, NZUC) VALUES ('Q131', 'Materiál')");
    auto list = ListOf("SKLUC");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyCodeName>(
        list.get(), "Q131", 1,
        [&](TFrmModifyCodeName* editor) {
            // ASSERT_TRUE returns only from this callback and not from the test, so the checks
            // after EditWith still run and report as well.
            ASSERT_TRUE(editor->bPrejmenovani->Visible());
            editor->bPrejmenovani->Click();
            EXPECT_TRUE(editor->geKodNEW->Visible());
            editor->geKodNEW->SetText("q132");
            editor->bOk->Click();
        },
        &values));
    // The query names both codes. A single row in the answer shows that the entry was renamed and
    // not copied, and also that q132 was put in upper case.
    EXPECT_EQ(Rows("SELECT UC, NZUC FROM " + accounts + " WHERE UC IN ('Q131', 'Q132')"), "Q132,Materiál");
    EXPECT_EQ(values, "Q131;Materiál");
}

TEST_F(CodeNameEditorTest, AStoragePlaceKeepsTheSeriesOfItsCreation) {
    // This is a reference to the shared environment, so the assignment made inside the callback
    // changes what the open editor would read.
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    environment.StockSeries = "01";
    auto list = ListOf("MUKA");
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyMUKA>(
        list.get(), "", 6,
        [&](TFrmModifyMUKA* editor) {
            EXPECT_EQ(editor->GetHelpNumber(), 310);
            EXPECT_FALSE(editor->bPrejmenovani->Visible());
            // The series changes while the editor is open. The row must still be written under 01,
            // the series at the time of opening; reading the environment again at OK would file
            // the place under 02.
            environment.StockSeries = "02";
            editor->edKod->SetText("m9");
            editor->edNazev->SetText("Regál");
            editor->bOk->Click();
        },
        &values));
    EXPECT_EQ(Rows("SELECT RS, NZMUKA FROM " + TableOf("MUKA") + " WHERE MUKA = 'M9'"), "01,Regál");
    EXPECT_EQ(values, "01;M9;Regál");
}

// A group with an undated row and a row from 1.1.2024: the list without a
// date opens the undated one, the list of a later date the dated one.
TEST_F(CodeNameEditorTest, ARecyclingFeeGroupLoadsTheRowOfTheListsDate) {
    const std::string fees = TableOf("SKREPO");
    const TDateTime from = StrToDateDmy("1.1.2024");
    Exec("INSERT INTO " + fees + " (SKREPO, DMOD, REPOMJ, NZREPO, CEREPO) VALUES ('QR', NULL, 1.5, 'Bez data', 3)");
    Exec("INSERT INTO " + fees + " (SKREPO, DMOD, REPOMJ, NZREPO, CEREPO) VALUES ('QR', " + DateToSqlLiteral(from) +
         ", 2.25, 'S datem', 4)");
    // Valid is the date of the list, and 0 stands for no date. Fee is made with FloatToText, so
    // the expectation follows the same decimal separator as the edit.
    struct Case {
        TDateTime Valid;
        const char* Name;
        std::string Fee;
        std::string Date;
    } const cases[] = {
        {0, "Bez data", FloatToText(1.5), ""},
        {from, "S datem", FloatToText(2.25), "01.01.24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto list = ListOf("SKREPO");
        list->SetValidDate(c.Valid);
        std::string name, fee, date;
        bool feeFocused = false;
        // The key QR is the same for both rows, so only the date set on the list decides which one
        // is loaded. Nothing is saved, hence false.
        EXPECT_FALSE(EditWith<TFrmModifyRCP>(list.get(), "QR", 1, [&](TFrmModifyRCP* editor) {
            name = editor->edNazev->Text();
            fee = editor->edREPO->Text();
            date = editor->edDMOD->Text();
            feeFocused = editor->ActiveControl() == editor->edREPO;
        }));
        EXPECT_EQ(name, c.Name);
        EXPECT_EQ(fee, c.Fee);
        EXPECT_EQ(date, c.Date);
        EXPECT_TRUE(feeFocused);
    }
}

// The delete takes the row the browser shows: the newest not after the
// list's date, the undated one for a list without a date.
TEST_F(CodeNameEditorTest, ARecyclingFeeDeleteTakesTheRowValidAtTheListsDate) {
    const std::string fees = TableOf("SKREPO");
    for (const char* date : {"1.1.2024", "1.7.2024"})
        Exec("INSERT INTO " + fees + " (SKREPO, DMOD, NZREPO) VALUES ('QD', " + DateToSqlLiteral(StrToDateDmy(date)) +
             ", 'Skupina')");
    Exec("INSERT INTO " + fees + " (SKREPO, DMOD, NZREPO) VALUES ('QD', NULL, 'Skupina')");
    // Gives the number of rows left as undated/January/July, so the three inserted rows start as
    // "1/1/1".
    const auto left = [&] {
        return Rows("SELECT COUNT(*) FROM " + fees + " WHERE SKREPO = 'QD' AND DMOD IS NULL") + "/" +
               Rows("SELECT COUNT(*) FROM " + fees + " WHERE SKREPO = 'QD' AND DMOD = " +
                    DateToSqlLiteral(StrToDateDmy("1.1.2024"))) + "/" +
               Rows("SELECT COUNT(*) FROM " + fees + " WHERE SKREPO = 'QD' AND DMOD = " +
                    DateToSqlLiteral(StrToDateDmy("1.7.2024")));
    };
    auto list = ListOf("SKREPO");
    // 15 March lies between the two dated rows. January is the newest one not after it, so the
    // delete must take that row and leave the July and the undated ones: "1/0/1".
    list->SetValidDate(StrToDateDmy("15.3.2024"));
    TModifyCiselnik modifier(list.get());
    // The arguments are the key, mode 2 for a delete, the two-digit year and whether to ask first.
    // With false no question comes up, so no answer has to be prepared.
    EXPECT_TRUE(modifier.Modify("QD", 2, 24, false));
    EXPECT_EQ(left(), "1/0/1");
    // Without a date the undated row is the one in force. The July row stays even though it is the
    // only other row left, which gives "0/0/1".
    list->SetValidDate(0);
    EXPECT_TRUE(TModifyCiselnik(list.get()).Modify("QD", 2, 24, false));
    EXPECT_EQ(left(), "0/0/1");
}

TEST_F(CodeNameEditorTest, ANewRecyclingFeeRowIsWrittenWithItsDateAndNumbers) {
    auto list = ListOf("SKREPO");
    list->SetValidDate(StrToDateDmy("1.7.2024"));
    std::string values;
    EXPECT_TRUE(EditWith<TFrmModifyRCP>(
        list.get(), "", 6,
        [&](TFrmModifyRCP* editor) {
            // A new row is offered the date of the list, shown with a two-digit year. The test
            // leaves it alone, so this is also the date that gets stored.
            EXPECT_EQ(editor->edDMOD->Text(), "01.07.24");
            editor->edKod->SetText("qn");
            editor->edNazev->SetText("Nová");
            editor->edREPO->SetText("1,25");
            editor->edCEREPO->SetText("10,5");
            editor->bOk->Click();
        },
        &values));
    // Date and numbers are compared by the database, which makes the check independent of how Rows
    // would print them. The typed "1,25" must have become 1.25.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + TableOf("SKREPO") + " WHERE SKREPO = 'QN' AND DMOD = " +
                   DateToSqlLiteral(StrToDateDmy("1.7.2024")) + " AND REPOMJ = 1.25 AND CEREPO = 10.5"),
              "1");
}

// A group's row is valid from a date: without one nothing is written, and
// the error names the field.
TEST_F(CodeNameEditorTest, ARecyclingFeeRowWithoutItsDateIsRefused) {
    auto list = ListOf("SKREPO");
    int code = 0;
    std::string message;
    bool open = false, dateFocused = false;
    EXPECT_FALSE(EditWith<TFrmModifyRCP>(list.get(), "", 6, [&](TFrmModifyRCP* editor) {
        EXPECT_EQ(editor->edDMOD->Text(), "");
        editor->edKod->SetText("qe");
        editor->edNazev->SetText("Bez data");
        editor->edREPO->SetText("1");
        // The refusal comes out of Click as an exception. It is caught inside the callback so that
        // the state of the open editor can still be read afterwards.
        try {
            editor->bOk->Click();
        } catch (const EKel& e) {
            code = e.Code;
            message = e.what();
        }
        // The editor must survive the exception: still open, with the focus on the missing date,
        // so that the user can fill it in and press OK again.
        open = editor->ModalResult() == 0;
        dateFocused = editor->ActiveControl() == editor->edDMOD;
    }));
    EXPECT_EQ(code, 36711);
    EXPECT_NE(message.find("Platnost od"), std::string::npos) << message;
    EXPECT_TRUE(open);
    EXPECT_TRUE(dateFocused);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM " + TableOf("SKREPO") + " WHERE SKREPO = 'QE'"), "0");
}

// The marketing codes are one character in the table; the warning looks at
// what is typed, as it is typed.
TEST_F(CodeNameEditorTest, AMarketingCodeWarnsWhileItIsALeftPartOfAnother) {
    Exec("INSERT INTO " + TableOf("MA1") + " (MA1, NZMA1) VALUES ('Q', 'Krátký')");
    auto list = ListOf("MA1");
    // This list is described by hand. The select columns give the editor its key and name columns,
    // checked below as "MA1/NZMA1".
    list->SetSelectColumns("MA1,NZMA1");
    list->SetTableTemplate("MA1#");
    list->SetOrderBy("MA1");
    std::string shown = "?", changed, cleared, column, rights;
    EXPECT_TRUE(EditWith<TFrmModifyMA>(list.get(), "w", 0, [&](TFrmModifyMA* editor) {
        column = editor->KeyColumn + "/" + editor->NameColumn;
        rights = editor->RightsModule;
        shown = editor->sbStatusMessage->SimpleText();
        // Setting the text is enough to run the check, without OK. The listed Q is the left part
        // of QQ, so the status line warns.
        editor->edKod->SetText("QQ");
        changed = editor->sbStatusMessage->SimpleText();
        // No listed code is a left part of X, so the warning has to disappear again and not linger
        // from the previous text.
        editor->edKod->SetText("X");
        cleared = editor->sbStatusMessage->SimpleText();
        // The short code is put back before OK, because the two-character QQ was only there to
        // raise the warning.
        editor->edKod->SetText("w");
        editor->edNazev->SetText("Nový");
        editor->bOk->Click();
    }));
    EXPECT_EQ(column, "MA1/NZMA1");
    EXPECT_EQ(rights, "MA1");
    EXPECT_EQ(shown, "");
    EXPECT_EQ(changed, "POZOR - zadaný kód Q je částí kódu QQ zleva");
    EXPECT_EQ(cleared, "");
    EXPECT_EQ(Rows("SELECT NZMA1 FROM " + TableOf("MA1") + " WHERE MA1 = 'W'"), "Nový");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
}

// The bank editor of a bank with both codes. With KEL_SHOT_DIR set the
// picture goes there (README, developer section).
TEST_F(CodeNameEditorTest, TheBankEditorShows) {
    QImage shot;
    auto list = ListOf("SWIFT");
    // OK is never pressed, so the bank is not stored, and the result of EditWith is of no
    // interest.
    EditWith<TFrmModifySWIFT>(list.get(), "", 6, [&](TFrmModifySWIFT* editor) {
        editor->edKod->SetText("0800");
        editor->edSWIFT->SetText("GIBACZPX");
        editor->edNazev->SetText("Česká spořitelna, a.s.");
        // Gives the form time to lay itself out and paint before the picture is taken.
        testkit::Pump(50);
        shot = testkit::Grab(editor);
    });
    // These are lower bounds and not exact sizes, so a platform that draws the form larger still
    // passes.
    EXPECT_GE(shot.width(), 525);
    EXPECT_GE(shot.height(), 93);
    if (const char* folder = std::getenv("KEL_SHOT_DIR")) {
        EXPECT_TRUE(shot.save(QString::fromUtf8(folder) + QStringLiteral("/bank-editor.png")));
    }
}

}  // namespace
