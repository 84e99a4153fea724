// The stock-card selection settings screen on the work database of the
// engine, opened as a document module opens it and through the registry.

#include "CGuptaEd.h"
#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "fCfgSc04.h"
#include "fCfgSc29.h"
#include "fCfgSc33.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// Where the screen keeps its values: the group and the module, no year.
const ScreenAddress kSelection{.IDM = 421, .DE = "PDU"};

// Opens the screen as a document module does and turns its many controls into short texts, so that
// one comparison covers a whole group of them.
class StockCardSelection : public ConfigScreenTest {
protected:
    // The screen gets year 24 and series R1, yet it finds values stored under kSelection, which
    // names neither. Answer has to close the window, and the form is gone once this returns.
    bool Open(const std::function<void(TfrmCfg29*)>& Answer) {
        const TUniquePtr<TfrmCfg29> screen(Create<TfrmCfg29>(nullptr, 26, 421, "PDU", 24, "R1", "OPERAC", "01", "02",
                                                             "", "", TConfigScreenChanged{}));
        return WhileShown<TfrmCfg29>([&] { screen->ShowModal(); }, Answer);
    }
    // The five restriction boxes as "1"/"0".
    static std::string Restriction(TfrmCfg29* Screen) {
        // The boxes are listed in the order of the digits stored under IDG471: checking the first,
        // second and fifth gives 11001 both here and in the database.
        std::string shown;
        for (TCustomCheckBox* box : std::initializer_list<TCustomCheckBox*>{Screen->chkOmKDSK, Screen->chkEditKDSK,
                                     Screen->chkCisKDSK, Screen->chkCisKar, Screen->chkKurKdsk})
            shown += box->Checked() ? '1' : '0';
        return shown;
    }
    // One digit for each control that follows chkOmKDSK, 1 when enabled. TControl is the common
    // type because the label lbKDSK is among them. chkKurKar is included too, although Restriction
    // leaves it out.
    static std::string Dependants(TfrmCfg29* Screen) {
        std::string enabled;
        for (TControl* control : std::initializer_list<TControl*>{Screen->chkEditKDSK, Screen->chkCisKDSK,
                                                                  Screen->chkCisKar, Screen->chkKurKdsk,
                                                                  Screen->chkKurKar, Screen->lbKDSK})
            enabled += control->Enabled() ? '1' : '0';
        return enabled;
    }
    // Lists the values as number, equals sign, text and a space. A value without a stored text
    // keeps its place as "473= ", so a comparison also shows what was not written. Expected texts
    // have to follow this order and end with a space.
    static std::string StoredValues() {
        std::string values;
        for (PIDG d : {&IDG473, &IDG471, &IDG472, &IDG233, &IDG288, &IDG377, &IDG754, &IDG755, &IDG756, &IDG757})
            values += std::to_string(d->Id) + "=" + StoredText(d) + " ";
        return values;
    }
};

TEST_F(StockCardSelection, NothingStoredShowsTheDefaults) {
    // The checks run inside the callback because the controls exist only while the form does. Esc
    // comes last, as it closes the window.
    ASSERT_TRUE(Open([](TfrmCfg29* screen) {
        EXPECT_EQ(screen->Caption(), "Konfigurace");
        EXPECT_EQ(Restriction(screen), "00000");
        EXPECT_TRUE(screen->chkKurKar->Checked());
        EXPECT_TRUE(screen->rbSlText->Checked());
        EXPECT_EQ(Dependants(screen), "000000");
        EXPECT_TRUE(screen->edKDSK->ReadOnly());
        EXPECT_TRUE(screen->chProcSl->Checked());
        EXPECT_TRUE(screen->chkZbOdCeZB->Checked());
        EXPECT_FALSE(screen->chkRozdil->Checked());
        EXPECT_FALSE(screen->edDK->Enabled());
        EXPECT_TRUE(screen->rbRpSeZbozim->Checked());
        EXPECT_TRUE(screen->rbRpSeSzZb->Checked());
        EXPECT_TRUE(screen->rbCeBezRP->Checked());
        EXPECT_EQ(screen->edOp->GetText(), "REPO");
        EXPECT_EQ(screen->pnConectCR->Caption(), "ODPOJENA");
        EXPECT_TRUE(screen->edCK->ReadOnly());
        int help = 0;
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 421);
        testkit::Escape(screen->chkOmKDSK);
    }));
    // Every text is empty, so showing a default does not store it.
    EXPECT_EQ(StoredValues(), "473= 471= 472= 233= 288= 377= 754= 755= 756= 757= ");
}

// A stored "1" has one digit where five are expected. The screen does not read it digit by digit,
// which would leave editing unchecked, but shows 11000 in its place.
TEST_F(StockCardSelection, ARestrictionOfTheWrongLengthReadsAsRestrictedAndEditable) {
    StoreString(&IDG471, kSelection, "1");
    std::string shown, enabled, unchecked;
    // Each flag starts as the opposite of its expected result, so a callback that did not run
    // could not satisfy the checks.
    bool kar = false, readOnly = true, readOnlyAfter = false;
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        shown = Restriction(screen);
        kar = screen->chkKurKar->Checked();
        enabled = Dependants(screen);
        readOnly = screen->edKDSK->ReadOnly();
        // Unchecking the main box disables all its dependants at once and makes the text field
        // read-only again.
        testkit::Click(screen->chkOmKDSK);
        unchecked = Dependants(screen);
        readOnlyAfter = screen->edKDSK->ReadOnly();
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(shown, "11000");
    EXPECT_TRUE(kar);
    EXPECT_EQ(enabled, "111111");
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(unchecked, "000000");
    EXPECT_TRUE(readOnlyAfter);
    // Only the first digit fell to 0. The disabled chkEditKDSK keeps its check mark, so OK stores
    // 01000 and not 00000.
    EXPECT_EQ(StoredText(&IDG471), "01000");
}

// OK writes back what is shown, not what was read: the stored 7 matches no button, rbSlText is
// checked instead, and its number 0 replaces the 7.
TEST_F(StockCardSelection, ASearchItemOutOfRangeShowsAndStoresTheComposedText) {
    StoreInteger(&IDG473, kSelection, 7);
    bool composed = false;
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        composed = screen->rbSlText->Checked();
        testkit::Click(screen->btnOk);
    }));
    EXPECT_TRUE(composed);
    EXPECT_EQ(StoredText(&IDG473), "0");
}

// Every value changed on the screen, stored by OK (the button or Ctrl+Enter).
void ChangeEverything(TfrmCfg29* Screen) {
    testkit::Click(Screen->rbNzKa);
    // This click has to precede the next ones: chkEditKDSK and chkKurKdsk are disabled and edKDSK
    // is read-only until the main box is checked.
    testkit::Click(Screen->chkOmKDSK);
    testkit::Click(Screen->chkEditKDSK);
    testkit::Click(Screen->chkKurKdsk);
    Screen->edKDSK->SetText("01");
    // Clicks toggle, so the results hold only when the screen opens with its defaults: chkRozdil
    // is turned on here and chProcSl, checked by default, is turned off.
    testkit::Click(Screen->chkRozdil);
    testkit::Click(Screen->chProcSl);
    testkit::Click(Screen->rbRpOddelene);
    testkit::Click(Screen->rbRpSeZaklSz);
    testkit::Click(Screen->rbCeSRp);
    Screen->edOp->SetText("XREP");
}

// In the order of StoredValues: 471 holds the restriction digits, 472 the text 01 and 757 the text
// XREP. The entry for 377 stays empty, as OK writes nothing for it here.
const char* const kEverythingChanged = "473=3 471=11001 472=01 233=A 288=N 377= 754=N 755=N 756=N 757=XREP ";

TEST_F(StockCardSelection, TheOkButtonStoresEveryValue) {
    bool dkEnabled = false;
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        ChangeEverything(screen);
        // Read before OK, while the form still exists; edDK is disabled by default and the click
        // on chkRozdil enables it.
        dkEnabled = screen->edDK->Enabled();
        testkit::Click(screen->btnOk);
    }));
    EXPECT_TRUE(dkEnabled);
    EXPECT_EQ(StoredValues(), kEverythingChanged);
    // The discount switch is kept under the screen's series.
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX WHERE IDG = 288"), "1");
    // Read back with the R1, 01 and 02 the screen was opened with, but with -1 in place of the
    // year 24. The count above rules out a second row for this descriptor under another address.
    EXPECT_TRUE(Config()->ParamEx(&IDG288, 421, "PDU", -1, "R1", "", "01", "02", "", "").GetAsBoolean() == false);
}

// Ctrl+Enter stores as the OK button does.
TEST_F(StockCardSelection, CtrlEnterStoresLikeTheOkButton) {
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        ChangeEverything(screen);
        // The keys go to the main box but must not toggle it, or the first digit of 471 would turn
        // to 0.
        testkit::CtrlEnter(screen->chkOmKDSK);
    }));
    EXPECT_EQ(StoredValues(), kEverythingChanged);
}

// The composer windows open on top of the stock-card screen, so one WhileShown runs inside the
// callback of another.
TEST_F(StockCardSelection, TheComposerButtonsOpenTheStockCardColumnsOfTheirParameter) {
    // The composer's details are copied here because the checks run after its window has closed.
    struct Opened {
        std::string Heading;
        int Entries = 0;
        TComponent* Owner = nullptr;
        int RR = 0;
    };
    std::vector<Opened> opened;
    TfrmCfg29* shownScreen = nullptr;
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        // Kept only to compare addresses: the screen is already destroyed when the owners are
        // checked, so the pointer must not be followed.
        shownScreen = screen;
        // Without this click edDK would stay disabled and the second button could not open its
        // composer.
        testkit::Click(screen->chkRozdil);
        for (TKelSpeedButton* button : {screen->edCis, screen->edDK})
            EXPECT_TRUE(WhileShown<TfrmCfg04>([&] { testkit::Click(button); },
                                              [&](TfrmCfg04* composer) {
                                                  opened.push_back({composer->lblNadpis->Caption(),
                                                                    composer->EntryCount(), composer->Owner(),
                                                                    composer->RR});
                                                  // Index 2 is the third entry. It is selected first,
                                                  // since btnAno works on the selection, and OK then
                                                  // closes the composer.
                                                  composer->lbVyber->SetSelected(2, true);
                                                  testkit::Click(composer->btnAno);
                                                  testkit::Click(composer->btnOk);
                                              }));
        // The screen itself is cancelled, yet the two composer rows are found afterwards, so each
        // composer stores on its own OK.
        testkit::Escape(screen->chkRozdil);
    }));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].Heading, "Sestavení skl. karty pro číselník");
    EXPECT_EQ(opened[1].Heading, "Sestavení skl. karty pro přenos do dokladu");
    // Both buttons lead to the same eight entries and differ in the heading. The 24 is the year
    // the stock-card screen was opened with, handed on to the composer.
    for (const Opened& o : opened) {
        EXPECT_EQ(o.Entries, 8);
        EXPECT_EQ(o.Owner, shownScreen);
        EXPECT_EQ(o.RR, 24);
    }
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFLONGDX WHERE IDG IN (158, 231)"), "2");
}

TEST_F(StockCardSelection, TheReaderButtonOpensTheReaderSettingsAndTheStateIsReadAgain) {
    std::string caption, afterwards, code;
    ASSERT_TRUE(Open([&](TfrmCfg29* screen) {
        // The codes arrive while the screen is open. The second one is empty and must not clear
        // the 123456 already shown.
        Config()->DispatchBarcode("123456");
        Config()->DispatchBarcode("");
        code = screen->edCK->GetText();
        // The caption is overwritten first because it reads ODPOJENA from the start; only a fresh
        // reading of the state can bring that text back.
        screen->pnConectCR->SetCaption("?");
        EXPECT_TRUE(WhileShown<TfrmCfgSc33>([&] { testkit::Click(screen->btnSetCtecku); },
                                            [&](TfrmCfgSc33* reader) {
                                                caption = reader->Caption();
                                                EXPECT_EQ(reader->Owner(), screen);
                                                // The reader settings are cancelled, so the state is
                                                // read again even when nothing was confirmed there.
                                                testkit::Click(reader->btnCancel);
                                            }));
        afterwards = screen->pnConectCR->Caption();
        testkit::Escape(screen->chkRozdil);
    }));
    EXPECT_EQ(code, "123456") << "a read code stays, an empty one changes nothing";
    EXPECT_EQ(caption, "Nastavení čtečky");
    EXPECT_EQ(afterwards, "ODPOJENA");
}

}  // namespace
