// The document modules' screen base through a small member of the tests:
// the "Pojem" tab by module, the values loaded and stored with the change
// callback, Apply, and the texts per document type.

#include "CGuptaEd.h"
#include "Clipbrd.h"
#include "ComCtrls.h"
#include "ConfigScreenKit.h"
#include "FormatSettings.h"
#include "Graphics.h"
#include "Grids__columnsgrid.h"
#include "KelErrorCode.h"
#include "KelFiles.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "WinSound.h"
#include "cCfgTstPo.h"
#include "cConfig.h"
#include "cKELCis.h"
#include "fCfgSc02.h"
#include "fCfgSc04.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;

// The screen's constructor, the address that seeds values and the Config calls that read them back
// must use this same group, or a test would check a value the screen never touched.
constexpr int kGroup = 11;

// A member as the document modules make theirs: one own value and one tab
// with a help number of its own.
class DocScreen : public TfrmCfg02 {
public:
    // The callback keeps the bare AStored pointer, so the vector must outlive the screen. The
    // fixture's Stored does, and the one test with a local vector declares it before its screens.
    // Each call appends one descriptor, so the vector also records the order of the notices.
    DocScreen(const std::string& ADE, const std::string& AUN, const std::string& ATPDK, std::vector<PIDG>* AStored)
        : TfrmCfg02(nullptr, 2, kGroup, ADE, 24, "R1", "", "", "", ATPDK, AUN,
                    [AStored](PIDG Descriptor) { AStored->push_back(Descriptor); }) {}
    // Only ts4 answers for itself and the other tabs fall through to the base. One member can thus
    // show an own number, a number of the base and the error of a tab that has neither.
    int GetTabHelpIdm() override { return pcBase->ActivePage() == ts4 ? 900 : TfrmCfg02::GetTabHelpIdm(); }
    // Counts the calls instead of saving anything, so a test can tell that the hook ran even when
    // no value changed.
    void SaveOwnValues() override { ++OwnSaves; }
    int OwnSaves = 0;
};

class DocScreenBase : public ConfigScreenTest {
protected:
    // Repeats the group, year and series the constructor passes on. A value stored under this
    // address is the one the screen of the same DE loads.
    ScreenAddress At(const std::string& DE) const { return {.IDM = kGroup, .DE = DE, .RR = 24, .RD = "R1"}; }
    // Shows the member of DE modally; Answer ends the run.
    bool Open(const std::string& DE, const std::function<void(DocScreen*)>& Answer, const std::string& UN = "",
              const std::string& TPDK = "") {
        // The screen is freed when Open returns, so Answer must not keep its pointer. Tests copy
        // what they need later into locals. Open takes UN before TPDK, so a caller that hands over
        // a type must pass "" for UN first.
        const TUniquePtr<DocScreen> screen(Create<DocScreen>(DE, UN, TPDK, &Stored));
        return testkit::WhileShown<DocScreen>([&] { screen->ShowModal(); }, Answer);
    }
    // The handler is called directly, with no change of focus or tab. This call, not the text in
    // the edit, ties the text grids to the type, so tests that fill a grid and expect it stored
    // must go through here first.
    static void ChooseType(DocScreen* Screen, const std::string& Type) {
        Screen->edTpDk->SetText(Type);
        Screen->edTpDkValidateOk(Type, true);
    }
    // Reads column 1 below the fixed rows. Empty() is asked first, so an empty grid gives an empty
    // vector whatever its RowCount says.
    static std::vector<std::string> Rows(TColumnsGrid* Grid) {
        std::vector<std::string> rows;
        if (!Grid->Empty())
            for (int row = Grid->FixedRows(); row < Grid->RowCount(); ++row)
                rows.push_back(Grid->GetCells(1, row));
        return rows;
    }
    // Reads PFA only; tests of other modules call ParamEx themselves. Item picks one of the texts
    // kept under a descriptor: for IDG175, item 0 is shown in grdZTTU and item 1 in grdZTVA.
    std::string TypeText(PIDG Descriptor, int Item, const std::string& Type) const {
        return Config()->ParamEx(Descriptor, kGroup, "PFA", 24, "R1", "", "", "", Type, "").GetLongText(Item);
    }
    // Grows over every run within a test, so a test that opens the screen again and checks the
    // notices of the second run has to clear it in between.
    std::vector<PIDG> Stored;
};

TEST_F(DocScreenBase, TheNumberTabFollowsTheModule) {
    struct Case {
        const char* DE;
        // The fields are text numbers for GetText. A Tab of -1 means the module has no number tab
        // at all, and the caption fields of that row are then not looked at.
        int Tab, Group, Number, Total, Address, Info;  // 0: the design text
        bool NumberCheckBox;
    };
    // PFA and OZA replace every text, sharing 1453 to 1455 and differing in the group caption and
    // the number label. VFA, OPO and EPU replace only the tab's caption, so their zeros expect the
    // wording of the design. PDU hides the tab.
    const Case cases[] = {
        {"PFA", 2223, 1449, 1451, 1453, 1454, 1455, true}, {"OZA", 2094, 1450, 1452, 1453, 1454, 1455, true},
        {"VFA", 2224, 0, 0, 0, 0, 0, true},                {"OPO", 2094, 0, 0, 0, 0, 0, true},
        {"EPU", 2094, 0, 0, 0, 0, 0, true},                {"PDU", -1, 0, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DE);
        ASSERT_TRUE(Open(c.DE, [&](DocScreen* screen) {
            // For example, PFA's 1449 gives GetText(1449), while VFA's 0 gives the literal beside
            // it.
            auto text = [](int number, const char* design) { return number ? GetText(number) : std::string(design); };
            if (c.Tab < 0) {
                EXPECT_FALSE(screen->ts3->TabVisible());
                EXPECT_FALSE(screen->ts3->Enabled());
            } else {
                EXPECT_TRUE(screen->ts3->TabVisible());
                EXPECT_EQ(screen->ts3->Caption(), GetText(c.Tab));
                EXPECT_EQ(screen->GroupBoxPO->Caption(),
                          text(c.Group, "Při zadání čísla PFA se kontroluje, zda již neexistuje doklad se stejným:"));
                EXPECT_EQ(screen->cbPO_Pojem->Caption(), text(c.Number, "číslem PFA"));
                EXPECT_EQ(screen->cbPO_Castka->Caption(), text(c.Total, "celkovou částkou za doklad"));
                EXPECT_EQ(screen->cbPO_Adresa->Caption(), text(c.Address, "kódem adresy DODAVATELE"));
                EXPECT_EQ(screen->lblPO_Info->Caption(),
                          text(c.Info, "Pokud není zatrhnuta ani jedna položka, nebude proveden žádný test."));
            }
            // An assertion rather than an expectation when the presence differs, because the lines
            // below dereference the pointer.
            ASSERT_EQ(screen->NumberCheckBox() != nullptr, c.NumberCheckBox);
            if (c.NumberCheckBox) {
                EXPECT_EQ(screen->NumberCheckBox()->Parent(), screen->ts3);
                EXPECT_EQ(screen->NumberCheckBox()->Top(), ScalePixels(145));
            }
            EXPECT_EQ(screen->pcBase->ActivePage(), screen->ts1);
            // Every Answer has to end the modal run itself. Escape leaves without the saving that
            // btnOk does.
            testkit::Escape(screen->chkIDG19_1);
        }));
    }
}

TEST_F(DocScreenBase, CheckpoOpensTheNumberTab) {
    // The UN value "CHECKPO" makes the screen start on ts3 instead of ts1. PFA is used because its
    // number tab is visible.
    ASSERT_TRUE(Open("PFA", [](DocScreen* screen) {
        EXPECT_EQ(screen->pcBase->ActivePage(), screen->ts3);
        testkit::Escape(screen->cbPO_Pojem);
    }, "CHECKPO"));
}

TEST_F(DocScreenBase, TheNumberCheckParametersOfPfaAndOzaOnly) {
    // The three characters stand for cbPO_Pojem, cbPO_Castka and cbPO_Adresa in that order, with 1
    // for a checked box. VFA gets a value too, so that a screen reading it by mistake would show
    // cbPO_Castka checked.
    StoreString(&IDG506, At("PFA"), "110");
    StoreString(&IDG506, At("VFA"), "011");
    std::string shown;
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        for (TCheckBox* box : {screen->cbPO_Pojem, screen->cbPO_Castka, screen->cbPO_Adresa})
            shown += box->Checked() ? '1' : '0';
        screen->pcBase->SetActivePage(screen->ts3);
        // Both boxes start checked from "110", so the two clicks turn it into "000". The three
        // boxes make up one parameter, which is why two clicks lead to a single notice.
        testkit::Click(screen->cbPO_Pojem);
        testkit::Click(screen->cbPO_Castka);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(shown, "110");
    EXPECT_EQ(Config()->Param(&IDG506, kGroup, "PFA", 24, "R1", "").GetAsString(), "000");
    EXPECT_EQ(Stored, std::vector<PIDG>{&IDG506});

    // VFA shows the tab but neither reads nor writes the parameter.
    Stored.clear();
    ASSERT_TRUE(Open("VFA", [&](DocScreen* screen) {
        EXPECT_FALSE(screen->cbPO_Castka->Checked());
        screen->pcBase->SetActivePage(screen->ts3);
        // Were the parameter written, this click would put a 1 in the first place. The stored
        // "011" has to survive it.
        testkit::Click(screen->cbPO_Pojem);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Config()->Param(&IDG506, kGroup, "VFA", 24, "R1", "").GetAsString(), "011");
    EXPECT_TRUE(Stored.empty());
}

TEST_F(DocScreenBase, UnchangedValuesWriteNothingAndCallNothing) {
    // One letter per box, counted from 1: "AN" checks FlagBox(36, 1) and leaves FlagBox(36, 2)
    // unchecked.
    StoreString(&IDG36, At("PDU"), "AN");
    RegisterWorkContext();
    // Counted after the value above is stored, so the difference at the end shows only rows that
    // the screen itself adds.
    const int rowsBefore = std::stoi(testkit::WorkRows("SELECT COUNT(*) FROM CFDX"));
    int ownSaves = 0;
    ASSERT_TRUE(Open("PDU", [&](DocScreen* screen) {
        EXPECT_TRUE(screen->FlagBox(36, 1)->Checked());
        EXPECT_FALSE(screen->FlagBox(36, 2)->Checked());
        EXPECT_EQ(screen->FlagBox(36, 2)->Caption(), "Adresář");
        EXPECT_TRUE(screen->FlagBox(34, 1)->Checked());  // the compiled "AA"
        EXPECT_EQ(screen->chkIDG19_1->Caption(), "Automatické přidělení čísla dokladu");
        EXPECT_TRUE(screen->chkIDG19_1->Checked());
        testkit::Click(screen->btnOk);
        // Read straight after the click: the save has already run, and the screen is gone once
        // Open returns.
        ownSaves = screen->OwnSaves;
    }));
    EXPECT_TRUE(Stored.empty());
    // OK calls SaveOwnValues even when none of the base's values changed, so an override gets its
    // turn on each OK.
    EXPECT_EQ(ownSaves, 1);
    EXPECT_EQ(std::stoi(testkit::WorkRows("SELECT COUNT(*) FROM CFDX")), rowsBefore);
}

TEST_F(DocScreenBase, ChangedValuesAreStoredInOrderAndToldEach) {
    // The changes are made in the order 834, 4, 303, 110, 41, which differs on purpose from the
    // order expected below. The notices follow the screen's fixed saving order, not the order in
    // which the user acted.
    ASSERT_TRUE(Open("PDU", [&](DocScreen* screen) {
        testkit::Click(screen->chkIDG834_1);
        testkit::Click(screen->chkIDG4_1);
        screen->pcBase->SetActivePage(screen->ts8);
        testkit::Click(screen->FlagBox(303, 2));
        testkit::Click(screen->FlagBox(110, 1));
        screen->edIDG41_1->SetText("3");
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Stored, (std::vector<PIDG>{&IDG4, &IDG41, &IDG834, &IDG110, &IDG303}));
    // Each click flips one letter of a two-letter value: "NN" becomes "NA" for the second box of
    // 303 and "AN" for the first box of 110.
    EXPECT_EQ(Config()->Param(&IDG303, kGroup, "PDU", 24, "R1", "").GetAsString(), "NA");
    EXPECT_EQ(Config()->Param(&IDG110, kGroup, "PDU", 24, "R1", "").GetAsString(), "AN");
    EXPECT_DOUBLE_EQ(Config()->Param(&IDG41, kGroup, "PDU", 24, "R1", "").GetAsFloat(), 3.0);
}

TEST_F(DocScreenBase, ApplyStoresAndKeepsTheScreenOpen) {
    bool open = false;
    ASSERT_TRUE(Open("PDU", [&](DocScreen* screen) {
        testkit::Click(screen->chkIDG21_1);
        testkit::Click(screen->btnPouzit);
        // A modal result of 0 means the run goes on. The notice is checked here, inside the run,
        // because Apply must send it at once and not when the screen closes.
        open = screen->ModalResult() == 0;
        EXPECT_EQ(Stored, std::vector<PIDG>{&IDG21});
        // Cancel keeps what was applied.
        testkit::Escape(screen->chkIDG21_1);
    }));
    EXPECT_TRUE(open);
    EXPECT_TRUE(Config()->Param(&IDG21, kGroup, "PDU", 24, "R1", "").GetAsBoolean());
}

TEST_F(DocScreenBase, CopyTextOffDisablesOverwriteAndKeepsIt) {
    // With 637 off, 660 is greyed but keeps its check mark. The value true is stored for 660 so
    // that a screen clearing the disabled box would be noticed.
    StoreBoolean(&IDG637, At("PDU"), false);
    StoreBoolean(&IDG660, At("PDU"), true);
    ASSERT_TRUE(Open("PDU", [&](DocScreen* screen) {
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        EXPECT_TRUE(screen->chkIDG660_1->Checked());
        testkit::Click(screen->chkIDG637_1);
        EXPECT_TRUE(screen->chkIDG660_1->Enabled());
        // The second click brings 637 back to its stored value. OK then finds nothing different,
        // and the empty Stored also shows that disabling 660 did not change it.
        testkit::Click(screen->chkIDG637_1);
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        testkit::Click(screen->btnOk);
    }));
    EXPECT_TRUE(Stored.empty());
}

TEST_F(DocScreenBase, ThePresetQuantityShowsTheLocalesSeparatorAndAnEmptyEditStoresZero) {
    // FormatSettings is shared by the whole process, so the saver is made before the Czech
    // settings replace it.
    const TFormatSettingsSaver saver;
    FormatSettings = CzechFormatSettings();
    Config()->Param(&IDG41, kGroup, "PDU", 24, "R1", "").SetAsFloat(2.5);
    ASSERT_TRUE(Open("PDU", [&](DocScreen* screen) {
        EXPECT_EQ(screen->edIDG41_1->GetText(), "2,5");
        EXPECT_EQ(screen->lblDG41_1->Caption(), "Přednastavený počet MJ");
        // An empty edit counts as 0. That differs from the stored 2.5, so it is saved and told,
        // and the edit itself is rewritten to "0", which can still be read after OK because the
        // screen lives until Open returns.
        screen->edIDG41_1->SetText("");
        testkit::Click(screen->btnOk);
        EXPECT_EQ(screen->edIDG41_1->GetText(), "0");
    }));
    EXPECT_DOUBLE_EQ(Config()->Param(&IDG41, kGroup, "PDU", 24, "R1", "").GetAsFloat(), 0.0);
    EXPECT_EQ(Stored, std::vector<PIDG>{&IDG41});
}

TEST_F(DocScreenBase, HelpOnTheCodeListTabAndTheErrorElsewhere) {
    ASSERT_TRUE(Open("PDU", [](DocScreen* screen) {
        int help = 0;
        screen->pcBase->SetActivePage(screen->ts8);
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 883);
        screen->pcBase->SetActivePage(screen->ts4);
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 900);
        screen->pcBase->SetActivePage(screen->ts1);
        // ts1 has a number neither from the member nor from the base, so the request raises an
        // error instead of leaving the earlier 900 in help as if it were valid.
        EXPECT_EQ(testkit::ErrorCode([&] { screen->GetHelpIdm(help); }), 24540);
        EXPECT_EQ(screen->GetShortYear(), 24);
        testkit::Escape(screen->chkIDG19_1);
    }));
}

TEST_F(DocScreenBase, TheTextsOfADocumentTypeKeepInnerEmptyRowsAndReloadAsRows) {
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        EXPECT_EQ(screen->TextsDocType(), "FA");
        screen->FillTextGrid(screen->grdUTTU, 1, "A;;B;;");
        // The text splits into "A", "", "B", "" and "", five rows. Saving drops the two empty rows
        // at the end but keeps the inner one, giving "A;;B", which loads again as three rows.
        ASSERT_EQ(Rows(screen->grdUTTU).size(), 5u);
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(TypeText(&IDG174, 0, "FA"), "A;;B");
    EXPECT_EQ(TypeText(&IDG174, 1, "FA"), "");
    // Only the changed descriptor is told. The grids of IDG175 were loaded for the same type but
    // not edited.
    EXPECT_EQ(Stored, std::vector<PIDG>{&IDG174});
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        EXPECT_EQ(Rows(screen->grdUTTU), (std::vector<std::string>{"A", "", "B"}));
        EXPECT_TRUE(screen->grdZTTU->Empty());
        testkit::Escape(screen->chkIDG19_1);
    }));
}

TEST_F(DocScreenBase, AnEmptiedGridStoresTheEmptyTextAndShowsNoNumber) {
    Config()->ParamEx(&IDG175, kGroup, "PFA", 24, "R1", "", "", "", "FA", "").SetLongText(0, "X;Y");
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        TColumnsGrid* grid = screen->grdZTTU;
        TCanvas* canvas = grid->Canvas();
        std::string number;
        // The drawing handlers are called directly, so the result does not depend on a repaint.
        // Column 0 is the number column and rows count from 0, so row 1 holds "Y" and shows "2".
        screen->grdUTTUBeforeFillRect(grid, 0, 1, TRect{}, canvas);
        EXPECT_EQ(canvas->Brush()->Color(), RGB(255, 255, 225));
        EXPECT_EQ(canvas->Font()->Color(), clBlack);
        screen->grdUTTUBeforeWriteText(grid, number, 0, 1);
        EXPECT_EQ(number, "2");
        // The last row goes first. Deleting row 0 first would move "Y" up to 0 and leave no row 1
        // to delete.
        grid->DeleteRecord(1, false);
        grid->DeleteRecord(0, false);
        ASSERT_TRUE(grid->Empty());
        screen->grdUTTUBeforeFillRect(grid, 0, 0, TRect{}, canvas);
        EXPECT_EQ(canvas->Brush()->Color(), clWindow);
        // number still holds "2" from the call above, so the expectation proves that the handler
        // clears it for an empty grid.
        screen->grdUTTUBeforeWriteText(grid, number, 0, 0);
        EXPECT_EQ(number, "");
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(TypeText(&IDG175, 0, "FA"), "");
}

// The grids belong to no type until one is chosen: a type handed over by
// the opener keeps its texts through a save from another tab.
TEST_F(DocScreenBase, ATypeHandedOverStoresNothingUntilOneIsChosen) {
    Config()->ParamEx(&IDG174, kGroup, "PFA", 24, "R1", "", "", "", "FA", "").SetLongText(0, "keep");
    // The type arrives through the constructor and the grids stay empty. If they were taken as the
    // texts of FA, OK would replace "keep" with an empty text.
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        EXPECT_TRUE(screen->grdUTTU->Empty());
        EXPECT_EQ(screen->TextsDocType(), "");
        testkit::Click(screen->btnOk);
    }, "", "FA"));
    EXPECT_EQ(TypeText(&IDG174, 0, "FA"), "keep");
    EXPECT_TRUE(Stored.empty());

    // Choosing another type stores the texts shown under the first one.
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        screen->FillTextGrid(screen->grdUTTU, 1, "changed");
        // Changing the type is itself a save: "changed" goes under FA before the grid is refilled
        // for FV. The Escape that follows does not take it back.
        ChooseType(screen, "FV");
        EXPECT_TRUE(screen->grdUTTU->Empty());
        testkit::Escape(screen->chkIDG19_1);
    }));
    EXPECT_EQ(TypeText(&IDG174, 0, "FA"), "changed");
}

// The stored form joins the lines by ";", so a text cell takes none,
// typed or pasted.
TEST_F(DocScreenBase, TheTextCellsRefuseASemicolon) {
    int beeps = 0;
    // The listener refers to the local counter, so it is taken off at the end of the test, before
    // beeps goes out of scope.
    SetMessageBeepListener([&](UINT) { ++beeps; });
    ASSERT_TRUE(Open("PFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        screen->pcBase->SetActivePage(screen->ts2);
        for (TColumnsGrid* grid : {screen->grdUTTU, screen->grdZTVA}) {
            SCOPED_TRACE(grid->Name());
            grid->SetFocus();
            // Lets the pending focus events run before the editor is opened, so they cannot
            // disturb it afterwards.
            testkit::Pump();
            grid->SetEditorMode(true);
            ASSERT_NE(grid->InplaceEditor(), nullptr);
            beeps = 0;
            testkit::Keys(grid->InplaceEditor(), "a;b");
            EXPECT_EQ(grid->InplaceEditor()->Text(), "ab");
            EXPECT_EQ(beeps, 1);
            // A paste with a semicolon is refused as a whole: the text stays "ab" and does not
            // become "abxy". The refusal beeps once, which makes two together with the typed
            // semicolon.
            Clipboard()->SetAsText("x;y");
            testkit::KeyClick(grid->InplaceEditor(), Qt::Key_V, testkit::ModCtrl);
            testkit::Pump();
            EXPECT_EQ(grid->InplaceEditor()->Text(), "ab");
            EXPECT_EQ(beeps, 2);
        }
        testkit::Escape(screen->chkIDG19_1);
    }));
    SetMessageBeepListener(nullptr);
}


// The module code goes into the document types' condition as a literal.
TEST_F(DocScreenBase, TheDocumentTypeListIsNarrowedToTheModule) {
    std::vector<PIDG> stored;
    // The quote in P'A is doubled inside the condition, since a single one would end the SQL
    // literal early. The code list itself gets the module code as it is, without the doubling.
    for (const auto& [de, where] : {std::pair<std::string, std::string>{"PFA", "DE = 'PFA'"}, {"P'A", "DE = 'P''A'"}}) {
        const TUniquePtr<DocScreen> screen(Create<DocScreen>(de, "", "", &stored));
        bool broken = false;
        // The handler that prepares the list is called directly, so the screen is never shown. A
        // broken flag left at false means that the list may open.
        screen->edTpDkSetBeforeCiselnik(screen->edTpDk, broken, false);
        EXPECT_EQ(screen->edTpDk->Ciselnik().Where(), where);
        EXPECT_EQ(screen->edTpDk->Ciselnik().DocTypeModule(), de);
        EXPECT_FALSE(broken);
    }
}


// Opening "Dle typu dokladu" with no type chosen takes the module's first
// document type of the screen's year and shows its texts.
TEST_F(DocScreenBase, TheDocTypeTabTakesTheModulesFirstType) {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("SKTPDK") +
                      " (DE, SKTPDK, FLUC) VALUES ('VFA', 'S1', 'A')");
    // FB is inserted before FA, so the expected FA shows that the first type is taken by order of
    // code and not by order of insertion.
    for (const char* row : {"'FB', 'VFA'", "'FA', 'VFA'"})
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("TPDK") +
                          " (TPDK, DE, KDCL, FLUC, SKTPDK) VALUES (" + row + ", 'A', 'A', 'S1')");
    // The edits of the screen made from here on get their code lists.
    struct Lookups {
        // Installed before the screen is created, because its edits pick up the lookups as they
        // are made. The destructor removes them even when an assertion leaves the test early.
        Lookups() { InstallCodeListLookups(); }
        ~Lookups() { RemoveCodeListLookups(); }
    } lookups;
    Config()->ParamEx(&IDG175, kGroup, "VFA", 24, "R1", "", "", "", "FA", "").SetLongText(1, "konec");
    ASSERT_TRUE(Open("VFA", [&](DocScreen* screen) {
        // As a click on the tab.
        screen->pcBase->TabClicked(screen->ts2->TabIndex());
        ASSERT_EQ(screen->pcBase->ActivePage(), screen->ts2);
        EXPECT_EQ(screen->edTpDk->GetText(), "FA");
        // The edit, the screen's TPDK and the owner of the text grids must all agree on the type,
        // otherwise a save would file the texts under another one.
        EXPECT_EQ(screen->TPDK, "FA");
        EXPECT_EQ(screen->TextsDocType(), "FA");
        EXPECT_EQ(Rows(screen->grdZTVA), std::vector<std::string>{"konec"});
        testkit::Escape(screen->chkIDG19_1);
    }));
}


// Entering a text grid opens its editor once the focus has settled and
// enables the row deletion, which deletes the current row of the grid.
TEST_F(DocScreenBase, TheRowDeletionWorksOnTheGridEntered) {
    ASSERT_TRUE(Open("VFA", [&](DocScreen* screen) {
        ChooseType(screen, "FA");
        screen->FillTextGrid(screen->grdZTTU, 1, "A;B;C");
        screen->pcBase->SetActivePage(screen->ts2);
        EXPECT_FALSE(screen->btnSmazRadek->Enabled());
        screen->grdZTTU->SetFocus();
        // Column 1, row 1 is the cell of "B". The deletion below acts on the grid's current row,
        // so this choice decides that "A" and "C" remain.
        screen->grdZTTU->FocusCell(1, 1, true);
        // The editor opens only after the focus has settled, so the events have to be processed
        // before the checks.
        testkit::Pump();
        EXPECT_TRUE(screen->btnSmazRadek->Enabled());
        EXPECT_TRUE(screen->grdZTTU->EditorMode());
        ASSERT_NE(screen->ActiveControl(), nullptr);
        // With the editor open, the active control is still the grid and not the editor inside it.
        EXPECT_EQ(screen->ActiveControl()->Name(), "grdZTTU");
        EXPECT_EQ(screen->grdZTTU->Row(), 1);
        // The handler, not a click: a click on the button would move the
        // focus to the tab sheet first (the platform gives click focus to
        // the nearest container), and leaving the grid disables it.
        screen->btnSmazRadekClick(screen->btnSmazRadek);
        EXPECT_EQ(Rows(screen->grdZTTU), (std::vector<std::string>{"A", "C"}));
        screen->edTpDk->SetFocus();
        testkit::Pump();
        EXPECT_FALSE(screen->btnSmazRadek->Enabled());
        testkit::Click(screen->btnOk);
    }));
    EXPECT_EQ(Config()->ParamEx(&IDG175, kGroup, "VFA", 24, "R1", "", "", "", "FA", "").GetLongText(0), "A;C");
}

TEST_F(DocScreenBase, TheAddressButtonOpensTheComposerOfTheAddressBook) {
    ASSERT_TRUE(Open("VFA", [&](DocScreen* screen) {
        // A modal run inside a modal run: the composer must be closed by its own CancelAction
        // before the click returns, and only then can the outer screen be left.
        bool composed = testkit::WhileShown<TfrmCfg04>([&] { testkit::Click(screen->btnCfgAdr); },
                                                       [&](TfrmCfg04* composer) {
                                                           EXPECT_EQ(composer->Owner(), screen);
                                                           EXPECT_EQ(composer->lblNadpis->Caption(),
                                                                     "Sestavení číselníku adresáře");
                                                           EXPECT_EQ(composer->EntryCount(), 13);
                                                           EXPECT_EQ(composer->IDM, kGroup);
                                                           composer->CancelAction();
                                                       });
        EXPECT_TRUE(composed);
        testkit::Escape(screen->chkIDG19_1);
    }));
}

}  // namespace
