// The automatic-posting screens, opened through the registry on the work
// database of the engine, driven by their member table.

#include "ComCtrls.h"
#include "Conversions.h"
#include "ConfigScreenKit.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cConfig.h"
#include "cPduEdit.h"
#include "fCfgSc19.h"
#include "fCfgSc21.h"
#include "fCfgUct.h"
#include "uCfgScreens.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using testkit::ConfigScreenTest;
using testkit::ScreenAddress;
using testkit::WhileShown;

// The default texts of the posting parameters, as the screens' members
// write them.
const std::map<int, std::string> kTemplates = {
    {140, "***AA**A********A**A****A**AN**N***AN**N*********************000*********000*********000*********000*********"
          "076************"},
    {141, "****AAAA*A*A****AAAA*A*AAAAANNNN***AN*NN***N********000***000000******000000******000000******000000*********"
          "076*********000"},
    {142, "****AAAA*A*A****AAAA*A*AAAAANNNN***AN*NN***N********000***000000******000000******000000******000000*********"
          "076*********000"},
    {143, "****AAAA*A*A****AAAA*A*AAAAANNNN***AN*NN***N********000***000000******000000******000000******000000*********"
          "076*********000"},
    {144, "AAAAAAAA*A*AA*AAAAAA*A*AAAAANNNN***AN*NN***N***A***A******000000******000000******000000******000000*********"
          "076*********000"},
    {145, "***A***************A*******A***N***A*******N***A*************************000*********000*********000*********"
          "076************"},
    {146, "****A**A****A**AA**A***AA**AN**N***AN**N***N***A****000******************000*********000*********000*********"
          "076*********000"},
    {147, "****AAAA*A*AA*AAAAAA*A*AAAAANNNN***AN*NN***N***A***A000***000000******000000******000000******000000*********"
          "076*********000"},
    {148, "************A**AA**AA**A****N**NA**A****N**NA**A****000******000000******000000******000000******000076******"
          "076000******000"},
    {281, "*******************A***********N***A*************************************000*********000*********000*********"
          "010************"},
    {282, "*******************A***********N***A*************************************000*********000*********000*********"
          "076************"},
};

// The address the tests share. IDM is left out on purpose of the two helpers below, which fill it
// with the screen's group or with the window module.
const ScreenAddress kAt{.DE = "PDU", .RR = 24, .RD = "R1", .OP = "OPERAC"};

ScreenAddress AtGroup(int Group) {
    ScreenAddress at = kAt;
    at.IDM = Group;
    return at;
}

// The window values' address: module 132 and, for 637, 660 and 703, RD "XX".
ScreenAddress WindowAt(const std::string& RD = kAt.RD) {
    ScreenAddress at = kAt;
    at.IDM = AutoUctWindowModule;
    at.RD = RD;
    return at;
}

// Cell positions count from 1 and substr from 0, hence the minus one. Number row 2, column 4
// stands at position 74, so substr(73, 3) cuts its three characters; a flag cell is one character
// wide.
std::string Cut(const std::string& Text, int Cell) {
    return Text.substr(static_cast<std::size_t>(AutoUctCellPosition(Cell) - 1),
                       static_cast<std::size_t>(AutoUctCellWidth(Cell)));
}

// Fixture that opens a member by its group and reaches the posting text behind the screen's back,
// so a test can plant a text before the opening and compare what OK left afterwards.
class AutoPosting : public ConfigScreenTest {
protected:
    // The posting text is addressed by parameter, module and year, with DE, RD and OP empty.
    // Reading it under the screen's full address kAt would select a different entry.
    static std::string PostingText(PIDG Descriptor, int Year = kAt.RR) {
        return Config()->Param(Descriptor, AutoUctTextModule, "", Year, "", "").GetLongText(0);
    }
    static void StorePostingText(PIDG Descriptor, const std::string& Text) {
        Config()->Param(Descriptor, AutoUctTextModule, "", kAt.RR, "", "").SetLongText(0, Text);
    }
    // Counts the parameter's rows whatever their address, so 0 means that nothing was stored for
    // it anywhere, which a read of the value could not tell from a default.
    static int StoredLongTexts(PIDG Descriptor) {
        return std::stoi(testkit::WorkRows("SELECT COUNT(*) FROM CFLONGDX WHERE IDG = " + std::to_string(Descriptor->Id)));
    }
    // Opens the member of the group; Answer must end the run.
    static void Open(int Group, const std::function<void(TfrmCfgUct*)>& Answer, std::vector<PIDG>* Told = nullptr) {
        const bool opened = WhileShown<TfrmCfgUct>(
            [&] {
                testkit::OpenGroup(AtGroup(Group), [Told](PIDG Descriptor) {
                    if (Told)
                        Told->push_back(Descriptor);
                });
            },
            Answer);
        // The checks inside Answer run only while a screen is up. Without this line a group that
        // opens no TfrmCfgUct would skip them unnoticed.
        EXPECT_TRUE(opened) << Group;
    }
    // What a shown cell's edit holds: "A"/"N" for a flag cell, else its text.
    static std::string Shown(const TPduAutUctEdit* Edit) {
        // A flag cell keeps its state in Checked, so it is turned into the letter the stored text
        // uses and can be compared with a cut of the template directly.
        if (Edit->Check())
            return Edit->Checked() ? "A" : "N";
        return Edit->GetText();
    }
};

// Holds the member table against the group registry, the parameter descriptors and the templates
// written out above, so that a slip in one of the four shows up as a difference.
TEST_F(AutoPosting, TheTableGivesEveryMemberItsGroupParameterTemplateAndCells) {
    ASSERT_EQ(CfgUctMembers().size(), 11u);
    for (const TCfgUctMember& member : CfgUctMembers()) {
        SCOPED_TRACE(member.ClassName);
        const TConfigGroupEntry entry = LookupConfigGroup(member.GroupId);
        EXPECT_EQ(entry.ClassName, member.ClassName);
        EXPECT_TRUE(HasConfigScreenClass(entry.ScreenNo));
        // Adding 7 skips "TfrmCfg" in the class name: "TfrmCfg21" leaves "21", and the unit must
        // be "fCfgSc21".
        EXPECT_EQ(std::string("fCfgSc") + (member.ClassName + 7), member.Unit);
        EXPECT_EQ(member.Descriptor->DataType, cfgLongText);
        EXPECT_EQ(member.Descriptor->Name, "Konfigurace automatického účtování");
        const std::string fixed(std::get<std::string_view>(member.Descriptor->DefaultValue));
        // 124 is 52 flag cells of one character plus 24 number cells of three. It is asserted, not
        // just expected, because Cut throws when a cell starts past the end of a shorter text.
        ASSERT_EQ(fixed.size(), 124u);
        EXPECT_EQ(fixed, kTemplates.at(member.Descriptor->Id));
        // A shown flag cell holds a value, a hidden one "A" or "*"; a hidden
        // number cell "***".
        for (int cell = 0; cell < kAutoUctCells; ++cell) {
            const std::string value = Cut(fixed, cell);
            if (!CfgUctShowsCell(member, cell)) {
                EXPECT_TRUE(value == "A" || value == "*" || value == "***") << cell;
            } else if (cell < kAutoUctFlagCells) {
                EXPECT_TRUE(value == "A" || value == "N") << cell;
            }
        }
    }
}

// Every token of the members' cells is a cell of the grid and the screen
// has an edit for each: none is dropped.
TEST_F(AutoPosting, EveryTokenOfTheTablesIsAShownCellOfItsGrid) {
    EXPECT_EQ(testkit::ErrorCode(CheckCfgUctMembers), 0);
    for (const TCfgUctMember& member : CfgUctMembers()) {
        SCOPED_TRACE(member.ClassName);
        // The cell text is split here on its own, by white space, so the count does not depend on
        // the parser under test.
        std::istringstream in(member.Cells);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;)
            tokens.push_back(token);
        const std::vector<int> cells = CfgUctCells(member);
        // Asserted because tokens[i] is indexed by the parsed cells below.
        ASSERT_EQ(cells.size(), tokens.size());
        std::size_t edits = 0;
        Open(member.GroupId, [&](TfrmCfgUct* screen) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                EXPECT_NE(screen->Cells[static_cast<std::size_t>(cells[i])], nullptr) << tokens[i];
            // The loop above shows that each token has its edit; this count shows the other
            // direction, that the screen has no edit beyond the tokens. It is taken while the
            // screen is still alive.
            edits = static_cast<std::size_t>(
                std::count_if(screen->Cells.begin(), screen->Cells.end(), [](auto* edit) { return edit != nullptr; }));
            screen->CancelAction();
        });
        EXPECT_EQ(edits, tokens.size());
    }
}

// A mistyped cell is refused, by the check at the start and by the screen,
// never left out of the grid.
TEST_F(AutoPosting, AMistypedCellIsRefusedWithItsNumber) {
    // The entry of a real member is copied in each pass and its cell text replaced, so the table
    // itself stays as it is for the other tests.
    const TCfgUctMember& real = *CfgUctMember("TfrmCfg21");
    const char* const kMistyped[] = {
        "F8.5",   // no fifth column
        "F3.1",   // a flag row the grid does not have
        "F14.1",  // past the last flag row
        "N7.4",   // past the last number row
        "N0.1",   // before the first
        "X8.1",   // neither a flag nor a number
        "f8.1",   // the kind in lower case
        "F8",     // no column
        "F8.",    // an empty column
        "F8.1x",  // something after the column
        "F08.1",  // a leading zero
        "F8,1",   // a comma for the dot
        "F8.1",   // a cell named twice (the text has F8.1 already)
    };
    // The bad token goes behind a valid cell text, so it alone can cause the refusal; "F8.1" is
    // well formed and fails just because the text has it already. The string has to outlive
    // member, whose Cells is set from its c_str().
    for (const char* token : kMistyped) {
        SCOPED_TRACE(token);
        const std::string cells = std::string(real.Cells) + " " + token;
        TCfgUctMember member = real;
        member.Cells = cells.c_str();
        EXPECT_EQ(testkit::ErrorCode([&] { CfgUctCells(member); }), 29103);
        // The same code must come out of the constructor, before the form is shown, so a wrong
        // table cannot lead to a half-filled grid on the screen.
        EXPECT_EQ(testkit::ErrorCode([&] {
                      const TUniquePtr<TfrmCfgUct> screen(Create<TfrmCfgUct>(nullptr, 18, 227, "PDU", 24, "R1",
                                                                             "OPERAC", "", "", "", "",
                                                                             TConfigScreenChanged{}, member));
                  }),
                  29103);
    }
}

TEST_F(AutoPosting, AnArrayOfAnotherLengthIsRefused) {
    // Built directly and not shown, because the two methods are called by hand and need no modal
    // run.
    const TUniquePtr<TfrmCfg21> screen(Create<TfrmCfg21>(nullptr, 18, 227, "PDU", 24, "R1", "OPERAC", "", "", "",
                                                         "", TConfigScreenChanged{}));
    // The grid has 76 cells, 52 flags and 24 numbers. Saving is tried with one value too few, and
    // loading below with one edit too many, so the length must match exactly in both directions.
    const std::vector<std::string> values(75, "A");
    EXPECT_EQ(testkit::ErrorCode([&] { screen->SaveAutoUctCfg(values, &IDG141); }), 23041);
    std::vector<TPduAutUctEdit*> edits(screen->Cells.begin(), screen->Cells.end());
    edits.push_back(nullptr);
    EXPECT_EQ(testkit::ErrorCode([&] { screen->LoadAutoUctCfgEd(edits, &IDG141); }), 23041);
    // The length has to be checked before the first write; a row here would mean that part of the
    // array had been stored.
    EXPECT_EQ(StoredLongTexts(&IDG141), 0);
}

// Decodes hand-made texts without a screen, to fix what blank, starred, non-numeric and absent
// cells turn into.
TEST_F(AutoPosting, DecodingFollowsTheCellRules) {
    std::string text(124, '*');
    text.replace(0, 3, "ANA");
    // Index 52 starts the partner row, four cells of three characters: blank gives -1, "007" gives
    // 7, " 7x" is no number and gives 0, and "010" gives 10.
    text.replace(52, 12, "   007 7x010");
    // The other number cells start at index 64 and are counted without the partner row, so
    // Numbers[0] is "076" and Numbers[1] is "abc". Numbers[19] begins at 64 + 19 * 3 = 121 and is
    // the last cell.
    text.replace(64, 6, "076abc");
    const TAutoUctCfgRec rec = DecodeAutoUctText(text);
    EXPECT_TRUE(rec.Flags[0]);
    EXPECT_FALSE(rec.Flags[1]);
    EXPECT_TRUE(rec.Flags[2]);
    EXPECT_FALSE(rec.Flags[3]) << "*";
    EXPECT_EQ(rec.Partners, (std::array<int, 4>{-1, 7, 0, 10}));
    EXPECT_EQ(rec.Numbers[0], 76);
    EXPECT_EQ(rec.Numbers[1], 0) << "abc";
    EXPECT_EQ(rec.Numbers[19], 0) << "***";
    // A short text: flags past its end off, numbers 0, partners 0.
    const TAutoUctCfgRec shortRec = DecodeAutoUctText("ANN000000000000076N");
    EXPECT_TRUE(shortRec.Flags[0]);
    EXPECT_FALSE(shortRec.Flags[19]);
    EXPECT_EQ(shortRec.Partners, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(shortRec.Numbers[19], 0);
}

// Nothing stored: each member shows its template's defaults and OK stores
// its full text, the posting text told first.
TEST_F(AutoPosting, EachMemberShowsItsDefaultsAndStoresItsFullText) {
    for (const TCfgUctMember& member : CfgUctMembers()) {
        SCOPED_TRACE(member.ClassName);
        const std::string fixed = kTemplates.at(member.Descriptor->Id);
        // Starts as the template and is corrected cell by cell while the screen is open, so that
        // after OK the whole stored text can be compared at once, hidden cells included.
        std::string expected = fixed;
        std::vector<PIDG> told;
        std::string caption, className;
        int cells = 0;
        Open(
            member.GroupId,
            [&](TfrmCfgUct* screen) {
                className = screen->ClassName();
                caption = screen->Caption();
                for (int cell = 0; cell < kAutoUctCells; ++cell) {
                    const TPduAutUctEdit* edit = screen->Cells[static_cast<std::size_t>(cell)];
                    // An edit must exist exactly where the table shows a cell; a hidden cell has a
                    // null entry, which the next lines skip.
                    ASSERT_EQ(edit != nullptr, CfgUctShowsCell(member, cell)) << cell;
                    if (!edit)
                        continue;
                    ++cells;
                    const std::string value = Cut(fixed, cell);
                    if (cell < kAutoUctFlagCells) {
                        EXPECT_EQ(Shown(edit), value) << edit->Name();
                    } else {
                        int number = 0;
                        // A number is shown without its leading zeros, so "076" appears as "76",
                        // and a cell that does not convert, such as "***", appears as "0".
                        EXPECT_EQ(Shown(edit), std::to_string(TryStrToInt(value, number) ? number : 0))
                            << edit->Name();
                        // A shown cell with stars in the template has loaded as 0 and is written
                        // back as three digits; hidden cells keep their stars.
                        if (value == "***")
                            expected.replace(static_cast<std::size_t>(AutoUctCellPosition(cell) - 1), 3, "000");
                    }
                }
                testkit::Click(screen->btnOk);
            },
            &told);
        EXPECT_EQ(className, member.ClassName);
        EXPECT_EQ(caption, ::GetTextFmt(765, {std::string("PDU")}));
        // Guards against a member whose grid came up empty, for which the loop would have checked
        // no value.
        EXPECT_GT(cells, 0);
        EXPECT_EQ(PostingText(member.Descriptor), expected);
        // Asserted first because front() on an empty vector is undefined. The order matters as
        // well: the posting text is reported ahead of the window values.
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front(), member.Descriptor);
    }
}

// Code looks the edits up by name through Cell, so the way the names are put together is fixed
// here for the different column sets.
TEST_F(AutoPosting, TheEditsAreNamedByRowStemAndColumn) {
    struct Case {
        int Group;
        std::vector<std::string> Names;
    };
    // The names join "ge", the row's stem and the column's suffix: ce, zk and zd stand for columns
    // 1, 3 and 4. The two-column member of group 234 uses MD and DA instead, although its second
    // heading reads "DAL".
    const Case cases[] = {
        {226, {"geCSDKce", "geCSDKzd", "geOPzd", "geKDMEce", "geADPLzd", "geSTzd", "geTXUCTUzd"}},
        {227, {"geRDce", "geRDdp", "geRDzk", "geRDzd", "geKDMEzk", "geKDMJzd", "geADODce", "geADODzk", "geZAzk",
               "geTXUCVAzd"}},
        {230, {"geRSzd", "geATVZzd", "geADzk", "geADzd"}},
        {234, {"geRDMD", "geRDDA", "geOPMD", "geADODMD", "geADODDA", "geTXUCVAMD"}},
        {493, {"geDRDKzd", "geADzd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Group);
        Open(c.Group, [&](TfrmCfgUct* screen) {
            for (const std::string& name : c.Names)
                EXPECT_NE(screen->Cell(name), nullptr) << name;
            // Cancel keeps a case from leaving stored values behind for the next one.
            testkit::Click(screen->btnCancel);
        });
    }
}

// TfrmCfg28 has two columns under its heading; TfrmCfg25 no partner row,
// so all of number row 1 is stored as "***".
TEST_F(AutoPosting, TheDebitCreditMemberAndTheMemberWithoutPartner) {
    Open(234, [](TfrmCfgUct* screen) {
        ASSERT_NE(screen->lHeading, nullptr);
        EXPECT_EQ(screen->lHeading->Caption(), "Základ daně :");
        ASSERT_EQ(screen->ColumnLabels.size(), 2u);
        EXPECT_EQ(screen->ColumnLabels[0]->Caption(), "MD");
        EXPECT_EQ(screen->ColumnLabels[1]->Caption(), "DAL");
        for (int cell = 0; cell < kAutoUctCells; ++cell) {
            // Cells run row by row, four to a row, and the number cells start again at column 1
            // after the flags. Cell 55 is past the 52 flags, so 3 % 4 + 1 gives column 4.
            const int column = (cell < kAutoUctFlagCells ? cell : cell - kAutoUctFlagCells) % 4 + 1;
            if (screen->Cells[static_cast<std::size_t>(cell)]) {
                EXPECT_TRUE(column == 1 || column == 4) << cell;
            }
        }
        testkit::Click(screen->btnCancel);
    });
    // Group 231 shows no partner cell, so its row has to reach the store from the template and not
    // from an edit.
    Open(231, [](TfrmCfgUct* screen) {
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(screen->Cells[static_cast<std::size_t>(AutoUctNumberCell(1, column))], nullptr);
        ASSERT_EQ(screen->ColumnLabels.size(), 1u);
        EXPECT_EQ(screen->ColumnLabels[0]->Caption(), "Základ daně");
        // One digit is typed as text to show the padding: "5" must be stored as "005".
        screen->Cell("geSTzd")->SetText("5");
        testkit::Click(screen->btnOk);
    });
    const std::string stored = PostingText(&IDG145);
    // Index 52 and length 12 cover the whole partner row, four cells of three stars each.
    EXPECT_EQ(stored.substr(52, 12), "************");
    EXPECT_EQ(Cut(stored, AutoUctNumberCell(2, 4)), "005");
}

// A stored text with odd cells: a hidden cell takes its template value
// back, "***" in a shown number cell loads 0 and stores "000", "*" in a
// shown flag cell loads No and stores "N", a blank partner stays blank.
TEST_F(AutoPosting, OddStoredCellsLoadAndStoreByTheCellRules) {
    std::string text = kTemplates.at(141);
    // Flag row 2, column 1 is position 5 of the text. Parameter 141 holds "A" there, but the
    // member of group 227 has no edit for it.
    const int hiddenA = AutoUctFlagCell(2, 1);
    const int stars = AutoUctNumberCell(2, 3);
    const int starFlag = AutoUctFlagCell(5, 1);
    const int partner = AutoUctNumberCell(1, 1);
    // Confirms the premise of the test: if the template did not hold "A" here, the "N" planted
    // next could not show that the template value comes back.
    ASSERT_EQ(Cut(text, hiddenA), "A");
    text[static_cast<std::size_t>(AutoUctCellPosition(hiddenA) - 1)] = 'N';
    text.replace(static_cast<std::size_t>(AutoUctCellPosition(stars) - 1), 3, "***");
    text[static_cast<std::size_t>(AutoUctCellPosition(starFlag) - 1)] = '*';
    text.replace(static_cast<std::size_t>(AutoUctCellPosition(partner) - 1), 3, "   ");
    StorePostingText(&IDG141, text);
    Open(227, [&](TfrmCfgUct* screen) {
        // These three reads check the loading alone, before OK; geSTzk, geRDce and geADODce are
        // the cells named stars, starFlag and partner above.
        EXPECT_EQ(screen->Cell("geSTzk")->GetText(), "0");
        EXPECT_EQ(Shown(screen->Cell("geRDce")), "N");
        EXPECT_EQ(screen->Cell("geADODce")->GetText(), "");
        testkit::Click(screen->btnOk);
    });
    const std::string stored = PostingText(&IDG141);
    EXPECT_EQ(Cut(stored, hiddenA), "A");
    EXPECT_EQ(Cut(stored, stars), "000");
    EXPECT_EQ(Cut(stored, starFlag), "N");
    EXPECT_EQ(Cut(stored, partner), "   ");
    // Against the template just two cells may differ after OK: the starred flag is now "N" where
    // the template has "A", and the partner is blank where it has "000". The hidden "A" and the
    // "000" are back at their template values, so they need no correction here.
    std::string expected = kTemplates.at(141);
    expected.replace(static_cast<std::size_t>(AutoUctCellPosition(starFlag) - 1), 1, "N");
    expected.replace(static_cast<std::size_t>(AutoUctCellPosition(partner) - 1), 3, "   ");
    EXPECT_EQ(stored, expected);
}

// Parameter 140 as the document-entry screen writes it: the first 19
// positions as flags, every number 0, and OK writes the full form.
TEST_F(AutoPosting, ACompactTextOfParameter140LoadsAsFlagsAndZeros) {
    // Nineteen letters reach only into flag row 5. Flag row 8 starts at position 7 * 4 + 1 = 29
    // and row 10 at 37, so both cells read below lie past the end and show No, although every
    // stored letter is "A".
    StorePostingText(&IDG140, "AAAAAAAAAAAAAAAAAAA");
    Open(226, [](TfrmCfgUct* screen) {
        EXPECT_EQ(Shown(screen->Cell("geKDMEce")), "N") << "position 37";
        EXPECT_EQ(Shown(screen->Cell("geCSDKce")), "N") << "position 29";
        EXPECT_EQ(screen->Cell("geTXUCTUzd")->GetText(), "0");
        EXPECT_EQ(screen->Cell("geADPLzd")->GetText(), "0");
        testkit::Click(screen->btnOk);
    });
    EXPECT_EQ(PostingText(&IDG140).size(), 124u);
}

TEST_F(AutoPosting, TheWindowValuesLoadAndStoreUnderModule132) {
    // Each value is planted under the window module, and 703, 637 and 660 under RD "XX". The
    // states are mixed on purpose, so a box tied to the wrong parameter or address would show the
    // wrong one.
    StoreBoolean(&IDG232, WindowAt(), true);
    StoreBoolean(&IDG293, WindowAt(), false);
    StoreString(&IDG110, WindowAt(), "NA");
    StoreInteger(&IDG703, WindowAt("XX"), 5);
    StoreBoolean(&IDG637, WindowAt("XX"), true);
    StoreBoolean(&IDG660, WindowAt("XX"), false);
    Open(227, [](TfrmCfgUct* screen) {
        EXPECT_EQ(screen->tsDruh->Caption(), "Konf. okna");
        EXPECT_EQ(screen->tsZauct->Caption(), "Parametry automatického účtování");
        EXPECT_EQ(screen->pcUct->ActivePage(), screen->tsDruh);
        EXPECT_EQ(screen->ClientWidth(), 426);
        EXPECT_EQ(screen->ClientHeight(), 379);
        // Starts at 0 so that the 502 expected below can come only from GetHelpIdm.
        int help = 0;
        screen->GetHelpIdm(help);
        EXPECT_EQ(help, 502);
        EXPECT_FALSE(screen->chkIDG167_1->Checked());
        EXPECT_TRUE(screen->chkIDG232_1->Checked());
        EXPECT_FALSE(screen->chkIDG293_1->Checked());
        EXPECT_EQ(screen->chkIDG169_1->Caption(), IDG169.Name);
        // Rows top to bottom 33, 165, 110, 117, 9.
        EXPECT_FALSE(screen->ListBoxes[2][0]->Checked());
        // Index 2 is the row of 110, whose stored "NA" leaves the first box clear and ticks the
        // second. The box's name carries the parameter and its place in the row: "chkIdg110_2_1"
        // is the second box.
        EXPECT_TRUE(screen->ListBoxes[2][1]->Checked());
        EXPECT_EQ(screen->ListBoxes[2][1]->Name(), "chkIdg110_2_1");
        EXPECT_EQ(screen->ListBoxes[2][1]->Caption(), "Střediska");
        EXPECT_EQ(screen->ListBoxes[4][0]->Name(), "chkIdg9_1_1");
        EXPECT_TRUE(screen->chkIDG703_1->Checked()) << "5 loads as checked";
        EXPECT_EQ(screen->chkIDG703_1->Caption(), IDG703.Name);
        EXPECT_TRUE(screen->chkIDG637_1->Checked());
        EXPECT_EQ(screen->chkIDG637_1->Caption(), IDG638.Name);
        EXPECT_FALSE(screen->chkIDG660_1->Checked());
        // Three values are changed and the rest left alone, so the reads after OK cover both a new
        // value and an untouched one.
        screen->chkIDG167_1->SetChecked(true);
        screen->ListBoxes[0][0]->SetChecked(true);
        screen->chkIDG637_1->SetChecked(false);
        testkit::Click(screen->btnOk);
    });
    // The box was not touched, yet the stored 5 becomes 1: a check box can give back only two
    // states, so OK brings the integer to 0 or 1.
    EXPECT_EQ(Config()->Param(&IDG703, 132, "PDU", 24, "XX", "OPERAC").GetAsInteger(), 1);
    EXPECT_TRUE(Config()->Param(&IDG167, 132, "PDU", 24, "R1", "OPERAC").GetAsBoolean());
    // Box [0][0] was ticked, which is the first flag of parameter 33, the top row; the second
    // stays clear, hence "AN".
    EXPECT_EQ(Config()->Param(&IDG33, 132, "PDU", 24, "R1", "OPERAC").GetAsString(), "AN");
    EXPECT_EQ(Config()->Param(&IDG110, 132, "PDU", 24, "R1", "OPERAC").GetAsString(), "NA");
    EXPECT_FALSE(Config()->Param(&IDG637, 132, "PDU", 24, "XX", "OPERAC").GetAsBoolean());
    EXPECT_EQ(StoredRows(&IDG638), 0) << "the box shows 638's name but holds 637";
    // Nothing went under the screen's own group.
    EXPECT_EQ(testkit::WorkRows("SELECT COUNT(*) FROM CFDX WHERE IDG = 167 AND DX <> 'N'"), "1");
}

TEST_F(AutoPosting, TheNameCopyingBoxEnablesTheOverwriteBox) {
    // With 637 off at the opening, the overwrite box must already be disabled by the load, before
    // a click has run the handler.
    StoreBoolean(&IDG637, WindowAt("XX"), false);
    Open(228, [](TfrmCfgUct* screen) {
        EXPECT_FALSE(screen->chkIDG637_1->Checked());
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        // A real click goes through the box's click handler, which has to update 660 in both
        // directions: enabled after the tick, disabled again after the next click.
        testkit::Click(screen->chkIDG637_1);
        EXPECT_TRUE(screen->chkIDG660_1->Enabled());
        testkit::Click(screen->chkIDG637_1);
        EXPECT_FALSE(screen->chkIDG660_1->Enabled());
        testkit::Click(screen->btnCancel);
    });
}

// All three of 167, 168 and 169: the button and Ctrl+Enter alike tell 241
// and store nothing.
TEST_F(AutoPosting, AllThreeOfPostSaveAndContinueAreRefusedBothWays) {
    // Created before the screen opens, so that the message boxes of both attempts are recorded
    // instead of waiting for a user.
    testkit::DialogRecorder dialogs;
    // -1 would remain if the answer had not run; 0 is the modal result of a form that is still
    // open, so it stands for a refused OK.
    int modalAfterOk = -1, modalAfterCtrlEnter = -1;
    std::string expected;
    Open(227, [&](TfrmCfgUct* screen) {
        screen->chkIDG167_1->SetChecked(true);
        screen->chkIDG168_1->SetChecked(true);
        screen->chkIDG169_1->SetChecked(true);
        // The expected message is put together from the captions while the screen is alive, since
        // they are read from its boxes.
        expected = ::GetTextFmt(241, {screen->chkIDG167_1->Caption(), screen->chkIDG168_1->Caption(),
                                      screen->chkIDG169_1->Caption()});
        testkit::Click(screen->btnOk);
        modalAfterOk = screen->ModalResult();
        testkit::CtrlEnter(screen->chkIDG169_1);
        modalAfterCtrlEnter = screen->ModalResult();
        // Both attempts leave the modal run going, so Cancel has to end it.
        testkit::Click(screen->btnCancel);
    });
    EXPECT_EQ(modalAfterOk, 0);
    EXPECT_EQ(modalAfterCtrlEnter, 0);
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    EXPECT_EQ(dialogs.Boxes()[0].Text, expected);
    EXPECT_EQ(dialogs.Boxes()[1].Text, expected);
    EXPECT_EQ(StoredRows(&IDG167), 0);
    EXPECT_EQ(StoredRows(&IDG169), 0);
    // The posting text must be missing too: the three boxes have to be checked before anything is
    // stored, not just before the window values.
    EXPECT_EQ(StoredLongTexts(&IDG141), 0);
}

TEST_F(AutoPosting, PostWithSaveAsksAndNoIsTheDefault) {
    testkit::DialogRecorder dialogs;
    std::string caption, c167, c168;
    int modal = -1;
    Open(227, [&](TfrmCfgUct* screen) {
        screen->chkIDG167_1->SetChecked(true);
        screen->chkIDG168_1->SetChecked(true);
        caption = screen->Caption();
        c167 = screen->chkIDG167_1->Caption();
        c168 = screen->chkIDG168_1->Caption();
        // No answer has been prepared at this point, so the question ends with its default button
        // and the screen must stay open.
        testkit::Click(screen->btnOk);
        modal = screen->ModalResult();
        // Prepared for the second question, which Ctrl+Enter raises. Yes lets the storing go on
        // and ends the run, so no Cancel is needed here.
        dialogs.Answer(mrYes);
        testkit::CtrlEnter(screen->chkIDG168_1);
    });
    EXPECT_EQ(modal, 0) << "No leaves the screen open";
    // One box for each attempt: the earlier No is not remembered, and the question is asked again.
    ASSERT_EQ(dialogs.Boxes().size(), 2u);
    const TMessageBoxRequest& box = dialogs.Boxes()[0];
    // The question is joined from three texts, of which the first and the last name both boxes and
    // the middle one takes no arguments.
    EXPECT_EQ(box.Text, ::GetTextFmt(1901, {c167, c168}) + ::GetText(1902) + ::GetTextFmt(1903, {c167, c168}));
    EXPECT_EQ(box.Caption, caption);
    EXPECT_EQ(box.Kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
    EXPECT_EQ(box.DefaultButton, TMsgDlgBtn::mbNo);
    EXPECT_TRUE(Config()->Param(&IDG167, 132, "PDU", 24, "R1", "OPERAC").GetAsBoolean());
    EXPECT_TRUE(Config()->Param(&IDG168, 132, "PDU", 24, "R1", "OPERAC").GetAsBoolean());
}

// A short code-list text is told once and loads its default; the rows
// after it load as stored, so OK writes them back unchanged.
TEST_F(AutoPosting, AShortListFlagTextLeavesTheLaterRowsAsStored) {
    // Parameter 33 is the top row of the list flags and its text lacks the second character, so
    // each other row is loaded after the failure.
    StoreString(&IDG33, WindowAt(), "A");
    StoreString(&IDG110, WindowAt(), "AA");
    StoreString(&IDG117, WindowAt(), "NA");
    StoreBoolean(&IDG637, WindowAt("XX"), true);
    testkit::DialogRecorder dialogs;
    bool loaded637 = false;
    Open(227, [&](TfrmCfgUct* screen) {
        // 637 is loaded after the list rows, so a tick here shows that the load went on to its
        // end.
        loaded637 = screen->chkIDG637_1->Checked();
        testkit::Click(screen->btnOk);
    });
    EXPECT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_TRUE(loaded637);
    // The first flag was stored as "A", but a row that cannot be read in full takes its default
    // for both boxes, and OK then writes "NN".
    EXPECT_EQ(Config()->Param(&IDG33, 132, "PDU", 24, "R1", "OPERAC").GetAsString(), "NN");
    EXPECT_EQ(Config()->Param(&IDG110, 132, "PDU", 24, "R1", "OPERAC").GetAsString(), "AA");
    EXPECT_EQ(Config()->Param(&IDG117, 132, "PDU", 24, "R1", "OPERAC").GetAsString(), "NA");
    EXPECT_TRUE(Config()->Param(&IDG637, 132, "PDU", 24, "XX", "OPERAC").GetAsBoolean());
}

// Typed keys in the cells: A, N and the space bar set a flag cell, digits a
// number cell, F5 its maximum; Ctrl+Enter stores them.
class PostingKeys : public AutoPosting {};

TEST_F(PostingKeys, TheCellsTakeTheirKeysAndCtrlEnterStoresThem) {
    std::string maximum;
    Open(230, [&](TfrmCfgUct* screen) {
        // The cells are on the second page, while the screen opens on the first. The page is
        // switched and the events are processed before an edit is given the focus.
        screen->pcUct->SetActivePage(screen->tsZauct);
        testkit::ProcessEvents();
        TPduAutUctEdit* flag = screen->Cell("geRDce");
        flag->SetFocus();
        // A lower-case letter is accepted and shown as "N"; the space bar then turns the state
        // round to "A", and the last "n" leaves "N" for the check of the stored text.
        testkit::Keys(flag, "n");
        EXPECT_EQ(Shown(flag), "N");
        testkit::Keys(flag, " ");
        EXPECT_EQ(Shown(flag), "A");
        testkit::Keys(flag, "n");
        TPduAutUctEdit* centre = screen->Cell("geSTzk");
        centre->SetFocus();
        // The cell has loaded a 0, so it is emptied first and the typed 4 stands alone in it.
        centre->SetText("");
        testkit::Keys(centre, "4");
        TPduAutUctEdit* job = screen->Cell("geZAzd");
        job->SetFocus();
        testkit::KeyClick(job, Qt::Key_F5);
        // Copied out now, because the edit is gone once Ctrl+Enter has closed the screen.
        maximum = job->GetText();
        testkit::CtrlEnter(job);
    });
    EXPECT_EQ(maximum, "6");
    const std::string stored = PostingText(&IDG144);
    // The three cells are geRDce, geSTzk and geZAzd. The typed 4 and the maximum 6 come back
    // padded to three digits.
    EXPECT_EQ(Cut(stored, AutoUctFlagCell(5, 1)), "N");
    EXPECT_EQ(Cut(stored, AutoUctNumberCell(2, 3)), "004");
    EXPECT_EQ(Cut(stored, AutoUctNumberCell(3, 4)), "006");
}

}  // namespace
