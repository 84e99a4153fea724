// The address book's editor: an invoicing address entered in a second step
// and written with the address in one transaction, the questions of the
// IBAN, the region and a used IČO or DIČ, the archive flag, the bar code and
// the rename of an address that invoices itself.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "cGuptaLa.h"
#include "fModAD.h"
#include "uCisEnv.h"
#include "uFKDZETR.h"
#include "uTCiseln.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace editorkit;

// Gives the tests four stored addresses in series 01 and short ways to open the editor and read a
// row back. Expectations are made against the table, the captured notices and the recorded message
// boxes, so a test covers what was stored as well as what was shown.
class AddressEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Table = testkit::WorkTable("AD");
        List = ListOf("AD");
        // The DIČ is "CZ" followed by the IČO in all four rows. The duplicate test relies on
        // 25596641 belonging to 200001 and CZ45274649 to 200002, so changing these values breaks
        // its expected questions. ADFA is not filled, and tests that need an invoicing address set
        // it themselves.
        const char* const addresses[] = {
            "'200001', 'Dřevovýroba Šťastný s.r.o.', 'Nádražní', '25596641', 'CZ25596641'",
            "'200002', 'Čalounictví Řezníček', 'Husova', '45274649', 'CZ45274649'",
            "'200003', 'Pila Úštěk a.s.', 'Lesní', '26185610', 'CZ26185610'",
            "'200004', 'Kování Žižka', 'Žižkova', '63078236', 'CZ63078236'",
        };
        for (const char* address : addresses)
            Exec("INSERT INTO " + Table + " (RA, KDZE, AD, INSTITUCE, ULICE, ICO, DIC) VALUES ('01', 'CZ', " + address +
                 ")");
    }
    void TearDown() override {
        FreeCountryList();
        EditorTest::TearDown();
    }
    // Gives the chosen columns joined by commas, or an empty string when the address does not
    // exist. An empty column leaves nothing between its commas, as in "NOVA,,Stará", so a check
    // for absence should include AD.
    std::string Address(const std::string& code, const std::string& columns = "AD, ADFA, INSTITUCE") {
        return Rows("SELECT " + columns + " FROM " + Table + " WHERE RA = '01' AND AD = '" + code + "'");
    }
    // Opens the editor on the fixture's list, runs the steps on the form and tells whether it
    // ended with a save. In these tests an empty key with mode 6 enters a new address, and a code
    // with mode 1 changes a stored one. When values is given, it receives the editor's results
    // joined by semicolons.
    bool Edit(const std::string& key, int mode, const std::function<void(TFrmModifyAD*)>& steps,
              std::string* values = nullptr) {
        return EditWith<TFrmModifyAD>(List.get(), key, mode, steps, values);
    }
    std::string Table;
    std::unique_ptr<TCiselnik> List;
};

TEST_F(AddressEditorTest, ANewAddressWithAMissingInvoicingAddressTakesTwoSteps) {
    // The flags are gathered while the form is alive and checked after it has closed. Written
    // starts as true and the others as false, so the test fails if the steps never run.
    struct Seen {
        bool Written = true;
        bool Swapped = false;
        bool Summary = false;
        bool Emptied = false;
    } seen;
    std::string values;
    EXPECT_TRUE(Edit(
        "", 6,
        [&](TFrmModifyAD* form) {
            // Typed in lower case on purpose: the second step and the stored row are expected to
            // show NOVA.
            form->edKod->SetText("nova");
            form->geADFA->SetText("FAKT");
            form->EditOf("INSTITUCE")->SetText("Nová firma");
            form->EditOf("ICO")->SetText("11112222");
            form->EditOf("ULICE")->SetText("Dlouhá");
            form->EditOf("CSULICE")->SetText("12");
            // FAKT is not a stored address, so this click leads to the second step instead of a
            // save.
            form->bOk->Click();
            // A row under either code, or a notice sent already, would set the flag, so this
            // proves that the first step wrote nothing.
            seen.Written = Address("NOVA") != "" || Address("FAKT") != "" || !testkit::CapturedNotices().empty();
            // The two code edits trade their contents: edKod now shows FAKT, the address being
            // entered, and geADFA shows NOVA. Both are locked, so the pair cannot change between
            // the steps, and a modal result of 0 means the dialog is still open.
            seen.Swapped = form->InvoiceAddressStep && form->pADFA->Align() == alTop && form->pAD->Align() == alClient &&
                           form->pAD->Visible() && form->lbAD->Caption() == "Kód faktur. adresy" &&
                           form->lbADFA->Caption() == "Kód adresy" && form->edKod->Text() == "FAKT" &&
                           form->geADFA->Text() == "NOVA" && form->edKod->ReadOnly() && form->geADFA->ReadOnly() &&
                           form->ModalResult() == 0;
            // The first step's values move to the labels of the summary, while the edits are
            // emptied for the invoicing address.
            seen.Summary = form->LabelOf("INSTITUCE")->Caption() == "Nová firma" &&
                           form->LabelOf("ICO")->Caption() == "11112222" && form->LabelOf("ULICE")->Caption() == "Dlouhá";
            seen.Emptied = form->EditOf("INSTITUCE")->Text().empty() && form->EditOf("ICO")->Text().empty() &&
                           form->EditOf("CSULICE")->Text().empty();
            // The focus is on the DIČ.
            form->EditOf("INSTITUCE")->SetText("Fakturační s.r.o.");
            form->EditOf("DIC")->SetText("CZ99887766");
            // This second click writes both rows.
            form->bOk->Click();
        },
        &values));
    EXPECT_FALSE(seen.Written);
    EXPECT_TRUE(seen.Swapped);
    EXPECT_TRUE(seen.Summary);
    EXPECT_TRUE(seen.Emptied);
    // The link runs one way: NOVA points to FAKT in ADFA, while the ADFA of FAKT stays empty.
    EXPECT_EQ(Address("FAKT", "AD, ADFA, INSTITUCE, DIC"), "FAKT,,Fakturační s.r.o.,CZ99887766");
    EXPECT_EQ(Address("NOVA", "AD, ADFA, INSTITUCE, ICO, CSULICE"), "NOVA,FAKT,Nová firma,11112222,12");
    // The results hold the address row's first 25 entries, AD to FLKO.
    EXPECT_EQ(values, "NOVA;01;;11112222;Nová firma;;;Dlouhá;;;;;;;;;FAKT;;;;;;;;");
    // Two inserted rows give one notice, and it carries the code FAKT. The second argument of
    // RecordOf is 0 here for a new address; the tests that change a stored address expect 1.
    EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {15, 9, "FAKT"}})});
    EXPECT_EQ(List->TableCode(), "AD");
}

// The address row fails after the invoicing row was written: neither stays
// and the dialog waits in its second step.
TEST_F(AddressEditorTest, AFailedAddressInsertTakesTheInvoicingAddressBack) {
    // NOVA is taken before the editor opens. The clash does not stop the first step, so FAKT is
    // written before the insert of NOVA fails.
    Exec("INSERT INTO " + Table + " (RA, AD, INSTITUCE) VALUES ('01', 'NOVA', 'Stará')");
    // The start value -1 differs from the expected 0, so steps that never ran cannot pass as a
    // dialog that stayed open.
    int result = -1;
    bool secondStep = false;
    EXPECT_FALSE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("NOVA");
        form->geADFA->SetText("FAKT");
        form->bOk->Click();
        form->EditOf("INSTITUCE")->SetText("Fakturační");
        form->EditOf("DIC")->SetText("CZ99887766");
        form->bOk->Click();
        result = form->ModalResult();
        secondStep = form->InvoiceAddressStep;
    }));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(secondStep);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    // The rollback removed FAKT, the older NOVA kept its name, and no notice left for a save that
    // did not happen.
    EXPECT_EQ(Address("FAKT"), "");
    EXPECT_EQ(Address("NOVA"), "NOVA,,Stará");
    EXPECT_TRUE(NoticesOf(pchAD).empty());
}

// A change whose rename is declined (the new code is another address) does
// not keep the invoicing address written before it.
TEST_F(AddressEditorTest, ADeclinedChangeTakesTheInvoicingAddressBack) {
    bool secondStep = false;
    EXPECT_FALSE(Edit("200001", 1, [&](TFrmModifyAD* form) {
        form->bPrejmenovani->Click();
        // 200002 is one of the fixture's addresses, which is what raises the question in the
        // second step.
        form->geKodNEW->SetText("200002");
        form->geADFA->SetText("FAKT");
        form->bOk->Click();
        // The second step replaces the rename fields with the plain code edit, even though a
        // rename is in progress.
        secondStep = form->InvoiceAddressStep && form->edKod->Visible() && !form->geKodText->Visible() &&
                     !form->geKodNEW->Visible();
        form->EditOf("INSTITUCE")->SetText("Fakturační");
        form->EditOf("DIC")->SetText("CZ99887766");
        // The answer has to be set before the click, because the question is raised and answered
        // inside it.
        Boxes->Answer(mrNo);
        form->bOk->Click();
    }));
    EXPECT_TRUE(secondStep);
    EXPECT_EQ(Address("FAKT"), "");
    // Both halves of the change are gone: 200001 still has its code, and its ADFA is still empty.
    EXPECT_EQ(Address("200001", "AD, ADFA"), "200001,");
    EXPECT_EQ(Address("200002", "AD"), "200002");
    EXPECT_TRUE(NoticesOf(pchAD).empty());
}

TEST_F(AddressEditorTest, TheArchiveFlagIsWrittenAndLoaded) {
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("ARCH");
        form->cbArchiv->SetChecked(true);
        form->bOk->Click();
    }));
    // An address entered without an invoicing code gets its own code in ADFA, hence ARCH twice.
    // The checked box is stored as the letter A in FLOR.
    EXPECT_EQ(Address("ARCH", "AD, ADFA, FLOR"), "ARCH,ARCH,A");
    // The flag is set directly in the table, so loading is tested apart from the editor's own
    // writing.
    Exec("UPDATE " + Table + " SET FLOR = 'A' WHERE AD = '200003'");
    bool checked = false;
    bool unchecked = true;
    // These steps read the box without pressing OK, so the result of Edit is not checked.
    Edit("200003", 1, [&](TFrmModifyAD* form) { checked = form->cbArchiv->Checked(); });
    Edit("200004", 1, [&](TFrmModifyAD* form) { unchecked = !form->cbArchiv->Checked(); });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(unchecked);
}

TEST_F(AddressEditorTest, AChangedAddressShowsItsRowAndTheStoredInvoicingAddress) {
    // 200002 becomes the invoicing address of 200001. The two house numbers differ, 7 and 15, so a
    // mix-up of the two rows would show in the expected texts.
    Exec("UPDATE " + Table + " SET ADFA = '200002', CSULICE = '7' WHERE AD = '200001'");
    Exec("UPDATE " + Table + " SET CSULICE = '15' WHERE AD = '200002'");
    std::string shown;
    std::string summary;
    EXPECT_TRUE(Edit("200001", 1, [&](TFrmModifyAD* form) {
        shown = form->EditOf("INSTITUCE")->Text() + "|" + form->EditOf("ICO")->Text() + "|" +
                form->EditOf("CSULICE")->Text() + "|" + form->geADFA->Text() + "|" + form->geKodText->Text();
        // The labels describe the invoicing address while the edits hold the address itself.
        // Street and house number share one label, so "Husova" and "15" appear as "Husova 15".
        summary = form->LabelOf("INSTITUCE")->Caption() + "|" + form->LabelOf("ULICE")->Caption();
        form->EditOf("TELEFON")->SetText("777 123 456");
        form->bOk->Click();
    }));
    EXPECT_EQ(shown, "Dřevovýroba Šťastný s.r.o.|25596641|7|200002|200001");
    EXPECT_EQ(summary, "Čalounictví Řezníček|Husova 15");
    // Changing the telephone leaves the invoicing code and the name as they were.
    EXPECT_EQ(Address("200001", "ADFA, TELEFON, INSTITUCE"), "200002,777 123 456,Dřevovýroba Šťastný s.r.o.");
    EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {15, 9, "200001"}})});
}

TEST_F(AddressEditorTest, ACzechIbanIsCheckedAndStoredWithoutBlanks) {
    // This number differs from the accepted one further down in its last digit alone, 8 instead of
    // 9, so it is the check digits that refuse it and not its length or form.
    const std::string bad = "CZ6508000000192000145398";
    Boxes->Answer(mrNo);
    bool focused = false;
    EXPECT_FALSE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("IBAN1");
        // The country is given as CZE here and as CZ in the next entry. The question has to appear
        // for CZE as well, so both spellings count as Czech.
        form->EditOf("KDZE")->SetText("CZE");
        form->EditOf("IBAN")->SetText(bad);
        form->bOk->Click();
        // Answering No puts the focus back on the IBAN and leaves the dialog open for a
        // correction.
        focused = form->ActiveControl() == form->EditOf("IBAN") && form->ModalResult() == 0;
    }));
    EXPECT_TRUE(focused);
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    // The number was set without blanks, yet the question shows it in groups of four.
    EXPECT_EQ(Boxes->Boxes()[0].Text, "Nesprávně zadaná hodnota IBAN - \"CZ65 0800 0000 1920 0014 5398\"\r\nPokračovat?");
    EXPECT_EQ(Boxes->Boxes()[0].Caption, "Chyba");
    EXPECT_EQ(Boxes->Boxes()[0].Kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(Address("IBAN1"), "");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
    // A sound one, typed in groups, and a foreign address's are not asked.
    Boxes->Clear();
    std::string drawn;
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("IBAN2");
        form->EditOf("KDZE")->SetText("CZ");
        form->EditOf("IBAN")->SetText("CZ65 0800 0000 1920 0014 5399");
        drawn = "CZ6508000000192000145399";
        // The draw handler is called directly, without a sender or a canvas, and rewrites the
        // string it is given. This tests the grouping without painting, and the handler must
        // therefore not touch its first two arguments.
        form->EditOf("IBAN")->OnBeforeWriteText(nullptr, nullptr, drawn);
        form->bOk->Click();
    }));
    EXPECT_EQ(drawn, "CZ65 0800 0000 1920 0014 5399");
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("IBAN3");
        // The same wrong number is accepted for a German address, because the check applies to
        // Czech ones.
        form->EditOf("KDZE")->SetText("DE");
        form->EditOf("IBAN")->SetText(bad);
        form->bOk->Click();
    }));
    // Boxes was cleared after the first question, so this covers both later saves.
    EXPECT_TRUE(Boxes->Boxes().empty());
    EXPECT_EQ(Address("IBAN2", "IBAN"), "CZ6508000000192000145399");
    EXPECT_EQ(Address("IBAN3", "IBAN"), bad);
}

// An IBAN typed at the keyboard, in groups of four, run together or in
// other groups, is drawn in groups of four once it is left, and stored
// without blanks; a wrong one typed in groups is asked about in its groups.
TEST_F(AddressEditorTest, AnIbanTypedWithOrWithoutBlanksIsDrawnInGroupsOfFour) {
    // The three spellings hold the same digits and must end in one drawn form and one stored form.
    // The last has groups of uneven length, so merely keeping the typed blanks would fail.
    const struct {
        const char* Code;
        const char* Typed;
    } cases[] = {
        {"IBANG", "CZ65 0800 0000 1920 0014 5399"},
        {"IBANR", "CZ6508000000192000145399"},
        {"IBANO", "CZ 6508 000000 19200014 5399"},
    };
    for (const auto& c : cases) {
        std::string drawn;
        EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
            // The text is typed through the keyboard, so the form has to be active and the edit
            // has to hold the focus.
            testkit::Activate(form);
            form->edKod->SetText(c.Code);
            form->EditOf("KDZE")->SetText("CZ");
            TGuptaEdit* iban = form->EditOf("IBAN");
            // The original handler is copied before the member is replaced. The wrapper calls the
            // copy and then records the text it produced; calling the member instead would make
            // the wrapper call itself.
            const TBefWriteText own = iban->OnBeforeWriteText;
            iban->OnBeforeWriteText = [&drawn, own](TObject* Sender, TCanvas* Canvas, std::string& Text) {
                own(Sender, Canvas, Text);
                drawn = Text;
            };
            iban->SetFocus();
            testkit::ProcessEvents();
            testkit::TypeText(c.Typed);
            form->EditOf("INSTITUCE")->SetFocus();
            testkit::ProcessEvents();
            // Drawings made during typing are discarded, so the text checked below comes from a
            // repaint after the edit has lost the focus.
            drawn.clear();
            iban->Repaint();
            // The picture is taken for the third spelling only. Since c is a reference into the
            // array, comparing addresses identifies the case.
            if (const char* folder = std::getenv("KEL_SCREENSHOT_DIR"); folder && &c == &cases[2]) {
                EXPECT_TRUE(testkit::Grab(form).save(QString::fromUtf8(folder) + QStringLiteral("/address-iban.png")));
            }
            form->bOk->Click();
        })) << c.Typed;
        EXPECT_EQ(drawn, "CZ65 0800 0000 1920 0014 5399") << c.Typed;
        EXPECT_EQ(Address(c.Code, "IBAN"), "CZ6508000000192000145399") << c.Typed;
    }
    EXPECT_TRUE(Boxes->Boxes().empty());
    Boxes->Answer(mrNo);
    EXPECT_FALSE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("IBANB");
        form->EditOf("KDZE")->SetText("CZ");
        form->EditOf("IBAN")->SetText("CZ65 0800 0000 1920 0014 5398");
        // OK is pressed with the wrong number already in groups. The question must show it the
        // same way, without doubled blanks.
        form->bOk->Click();
    }));
    ASSERT_EQ(Boxes->Boxes().size(), 1u);
    EXPECT_EQ(Boxes->Boxes()[0].Text, "Nesprávně zadaná hodnota IBAN - \"CZ65 0800 0000 1920 0014 5398\"\r\nPokračovat?");
}

TEST_F(AddressEditorTest, ARegionOfAForeignAddressIsAskedAndYesSavesIt) {
    // The region PH together with the country SK raises the question, and Yes lets the pair be
    // stored unchanged.
    Boxes->Answer(mrYes);
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("KRAJ");
        form->EditOf("KDZE")->SetText("SK");
        form->EditOf("KDKR")->SetText("PH");
        form->bOk->Click();
    }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Kód kraje - \"PH\" je zadán pro jiný kód země, než je \"CZ\"\r\nPokračovat?"});
    EXPECT_EQ(Address("KRAJ", "KDZE, KDKR"), "SK,PH");
}

TEST_F(AddressEditorTest, AUsedIcoOrDicNamesItsAddressInTheQuestion) {
    // In the third case the IČO belongs to 200001 and the DIČ to 200002. The question then names
    // both numbers but just one address, 200002. The line breaks in these texts are "\n\r",
    // whereas the IBAN and region questions use "\r\n", and the comparison is exact.
    struct Case {
        const char* Ico;
        const char* Dic;
        const char* Question;
    } const cases[] = {
        {"25596641", "", "Zadané IČO: 25596641 je\n\rjiž použito v adrese 200001\n\rUložit adresu?"},
        {"", "CZ45274649", "Zadané DIČ: CZ45274649 je\n\rjiž použito v adrese 200002\n\rUložit adresu?"},
        {"25596641", "CZ45274649",
         "Zadané IČO: 25596641 a DIČ: CZ45274649 je\n\rjiž použito v adrese 200002\n\rUložit adresu?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Question);
        // The boxes of the previous case are dropped, so the count of one below holds for the
        // current case.
        Boxes->Clear();
        Boxes->Answer(mrNo);
        bool focused = false;
        EXPECT_FALSE(Edit("", 6, [&](TFrmModifyAD* form) {
            form->edKod->SetText("DUPL");
            form->EditOf("ICO")->SetText(c.Ico);
            form->EditOf("DIC")->SetText(c.Dic);
            form->bOk->Click();
            // After No the focus goes to the IČO, even in the case where the DIČ alone was already
            // used.
            focused = form->ActiveControl() == form->EditOf("ICO");
        }));
        EXPECT_TRUE(focused);
        ASSERT_EQ(Boxes->Boxes().size(), 1u);
        EXPECT_EQ(Boxes->Boxes()[0].Text, c.Question);
        // Yes is the default button, so the tests that refuse have to answer No explicitly.
        EXPECT_EQ(Boxes->Boxes()[0].DefaultButton, TMsgDlgBtn::mbYes);
        EXPECT_EQ(Address("DUPL"), "");
    }
    Boxes->Clear();
    // With Yes the duplicate is stored, so the lookup warns and does not forbid.
    Boxes->Answer(mrYes);
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("DUPL");
        form->EditOf("ICO")->SetText("25596641");
        form->bOk->Click();
    }));
    EXPECT_EQ(Address("DUPL", "ICO"), "25596641");
}

// An address stored with an empty IČO and DIČ: another without them is no
// duplicate.
TEST_F(AddressEditorTest, AnEmptyIcoAndDicAreNotLookedUp) {
    // The columns hold empty strings rather than being left out of the insert. A lookup for an
    // empty IČO or DIČ would find this row and raise the question.
    Exec("INSERT INTO " + Table + " (RA, AD, ICO, DIC) VALUES ('01', 'PRAZDNA', '', '')");
    EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("BEZICO");
        form->bOk->Click();
    }));
    // The streamed part is evaluated only when the expectation fails. front() is therefore never
    // called on the empty list of the passing case.
    EXPECT_TRUE(Boxes->Boxes().empty()) << BoxTexts().front();
    EXPECT_EQ(Address("BEZICO", "AD"), "BEZICO");
}

// An individual has an IČO and no DIČ: Tab leaves the empty
// DIČ, and the OK button and Ctrl+Enter, pressed while it has the focus,
// save the address without one.
class AddressWithoutDic : public AddressEditorTest {};

// The fixture adds nothing to its base; it gives this test a suite name of its own.
TEST_F(AddressWithoutDic, TabLeavesTheEmptyDicAndOkOrCtrlEnterSaves) {
    const struct {
        const char* Code;
        const char* Ico;
        bool CtrlEnter;
    } cases[] = {{"NOVAK", "71234567", false}, {"SVOBODA", "81234567", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // Notices pile up over the loop, and the comparison at its end expects exactly one.
        testkit::ClearCapturedNotices();
        bool left = false;
        EXPECT_TRUE(Edit("", 6, [&](TFrmModifyAD* form) {
            form->edKod->SetText(c.Code);
            form->EditOf("INSTITUCE")->SetText("Jan Novák");
            form->EditOf("ICO")->SetText(c.Ico);
            TGuptaEdit* dic = form->EditOf("DIC");
            testkit::Activate(form);
            dic->SetFocus();
            testkit::ProcessEvents();
            // A real Tab key is sent so that the edit's own leaving logic runs. The address must
            // get past the empty DIČ without being held there.
            testkit::KeyClick(Qt::Key_Tab, testkit::ModNone, "\t");
            testkit::ProcessEvents();
            left = form->ActiveControl() != dic && dic->Text().empty();
            // The focus returns to the DIČ, so that OK or Ctrl+Enter is pressed while the empty
            // edit holds it.
            dic->SetFocus();
            testkit::ProcessEvents();
            if (c.CtrlEnter)
                testkit::KeyClick(Qt::Key_Return, testkit::ModCtrl);
            else
                testkit::Click(form->bOk);
        }));
        EXPECT_TRUE(left);
        EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
        EXPECT_EQ(Address(c.Code, "AD, ICO, DIC"), std::string(c.Code) + "," + c.Ico + ",");
        EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 0, {{4, 0, "", 1}, {15, 9, c.Code}})});
    }
}

TEST_F(AddressEditorTest, ABarCodeFillsAnEmptyCodeOnly) {
    std::string first;
    std::string second;
    Edit("200001", 1, [&](TFrmModifyAD* form) {
        // An empty reading is ignored, the first real one fills the edit, and the second finds it
        // filled and changes nothing. No save follows, so the stored row is not part of this test.
        form->BarcodeRead("");
        form->BarcodeRead("8590001");
        first = form->EditOf("CK")->Text();
        form->BarcodeRead("8590002");
        second = form->EditOf("CK")->Text();
    });
    EXPECT_EQ(first, "8590001");
    EXPECT_EQ(second, "8590001");
}

TEST_F(AddressEditorTest, ARenamedSelfInvoicingAddressInvoicesItsNewCode) {
    // The address is first made to invoice itself. That is the case in which the invoicing code
    // has to follow the rename.
    Exec("UPDATE " + Table + " SET ADFA = '200001' WHERE AD = '200001'");
    std::string followed;
    EXPECT_TRUE(Edit("200001", 1, [&](TFrmModifyAD* form) {
        form->bPrejmenovani->Click();
        form->geKodNEW->SetText("200009");
        // Setting the text does not move the focus, so the exit handler is called by hand. It is
        // what copies the new code to geADFA, as read in the next step.
        form->geKodNEWExit(form->geKodNEW);
        followed = form->geADFA->Text();
        form->bOk->Click();
    }));
    EXPECT_EQ(followed, "200009");
    EXPECT_EQ(Address("200001", "AD"), "");
    EXPECT_EQ(Address("200009", "AD, ADFA, INSTITUCE"), "200009,200009,Dřevovýroba Šťastný s.r.o.");
    // The notice carries the old code 200001, although the row is now stored as 200009.
    EXPECT_EQ(NoticesOf(pchAD), std::vector<std::string>{RecordOf(32, 1, {{4, 0, "", 1}, {15, 9, "200001"}})});
}

TEST_F(AddressEditorTest, ModeSevenWritesWithoutANoticeAndOtherModesAreRefused) {
    EXPECT_TRUE(Edit("", 7, [&](TFrmModifyAD* form) {
        form->edKod->SetText("SEDM");
        form->bOk->Click();
    }));
    EXPECT_EQ(Address("SEDM", "AD, ADFA"), "SEDM,SEDM");
    EXPECT_TRUE(testkit::CapturedNotices().empty());
    // The form can be built with mode 3 and answers simple queries; the refusal comes when
    // FormShow runs, as error 21202. The form is a local object here and is never shown modally.
    TFrmModifyAD form(Application, "200001", List.get(), 3, 24);
    EXPECT_EQ(form.GetHelpNumber(), 298);
    std::string series;
    form.GetRA(series);
    EXPECT_EQ(series, "01");
    EXPECT_EQ(testkit::ErrorCode([&] { form.FormShow(&form); }), 21202);
}

// The address book in its two steps. With KEL_SHOT_DIR set the pictures go
// there (README, developer section).
TEST_F(AddressEditorTest, TheAddressBookShowsBothSteps) {
    // Without the variable the pointer is null and no picture is saved. The size and difference
    // checks run in either case.
    const char* folder = std::getenv("KEL_SHOT_DIR");
    QImage first;
    QImage second;
    Edit("", 6, [&](TFrmModifyAD* form) {
        form->edKod->SetText("NOVA");
        form->EditOf("INSTITUCE")->SetText("Nová firma s.r.o.");
        form->EditOf("ULICE")->SetText("Dlouhá");
        form->EditOf("CSULICE")->SetText("12");
        form->EditOf("PSC")->SetText("602 00");
        form->EditOf("MESTO")->SetText("Brno");
        form->EditOf("IBAN")->SetText("CZ6508000000192000145399");
        form->geADFA->SetText("FAKT");
        // The event loop gets time before each picture, so layout and painting are finished when
        // it is taken.
        testkit::Pump(50);
        first = testkit::Grab(form);
        form->bOk->Click();
        testkit::Pump(50);
        second = testkit::Grab(form);
    });
    EXPECT_GE(first.width(), 545);
    EXPECT_GE(first.height(), 513);
    // The second step must keep the size of the window while showing something different.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
    if (folder) {
        EXPECT_TRUE(first.save(QString::fromUtf8(folder) + QStringLiteral("/address-step1.png")));
        EXPECT_TRUE(second.save(QString::fromUtf8(folder) + QStringLiteral("/address-step2.png")));
    }
}

}  // namespace
