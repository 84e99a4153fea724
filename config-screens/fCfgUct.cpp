/*
 * Turns one row of the member table into a grid of edits on the tsZauct page and carries the
 * values of that member's posting parameter to and from them. The constructor builds the grid
 * once: CfgUctCells decides which cells get an edit, and each edit is kept in Cells at the cell's
 * own index. Loading and CellValues both go by that index, so it is the link between screen and
 * parameter. Positions without an edit are filled in on storing, so a full set is written each
 * time.
 */
#include "fCfgUct.h"

#include "ComCtrls.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "cPduEdit.h"

#include <algorithm>
#include <sstream>
#include <variant>

namespace {

// CfgUctMember hands out pointers into this vector and a screen keeps a reference to the row it is
// given, so the rows must stay in place for the whole run.
const std::vector<TCfgUctMember> kMembers = {
#include "fCfgUct_members.inc"
};

// Row counts within its kind, so F5 and N5 are different rows. The order of the table is the order
// on the screen.
struct TGridRow {
    bool Flag;
    int Row;
    const char* Caption;
    const char* Stem;
    TActionCode Kind;  // of a number row
};

// Flag row 5 and the partner row take the member's caption and stem.
constexpr TGridRow kRows[] = {
    {true, 5, nullptr, nullptr, TActionCode::acUnknown},
    {true, 8, "Číslo dokladu", "CSDK", TActionCode::acUnknown},
    {true, 9, "Kód operace", "OP", TActionCode::acUnknown},
    {true, 10, "Kód měny", "KDME", TActionCode::acUnknown},
    {true, 11, "Kód měrné jednotky", "KDMJ", TActionCode::acUnknown},
    {true, 12, "Řada skladu", "RS", TActionCode::acUnknown},
    {true, 13, "Odlišit pohyb na skladu", "ATVZ", TActionCode::acUnknown},
    {false, 1, nullptr, nullptr, TActionCode::acUnknown},
    {false, 2, "Středisko", "ST", TActionCode::acST},
    {false, 3, "Zakázka", "ZA", TActionCode::acZA},
    {false, 4, "Akce", "AK", TActionCode::acAK},
    {false, 5, "Text v řádku dokladu", "TXUCTU", TActionCode::acTXUCTU},
    {false, 6, "Zahraniční text v řádku", "TXUCVA", TActionCode::acTXUCTU},
};

constexpr const char* kSuffixes[] = {"ce", "dp", "zk", "zd"};
// Used when the member has a heading: row "CSDK" gives geCSDKMD for column 1 and geCSDKDA for
// column 4. Columns 2 and 3 share the empty suffix, so names in a row stay distinct only while at
// most one of the two is shown.
constexpr const char* kSidedSuffixes[] = {"MD", "", "", "DA"};

constexpr int kLabelLeft = 8;
// The fourth column ends inside the page, its caption "Základ daně" too.
constexpr int kFirstColumnLeft = 170;
// Four shown columns start at 170, 226, 282 and 338; with an edit 50 wide the last ends at 388.
constexpr int kColumnStep = 56;
constexpr int kEditWidth = 50;
constexpr int kRowStep = 17;

// "F8.4" or "N1.1" as an index of the 76 cells, when a row of the grid
// holds it; -1 for anything else ("F8.5", "F3.1", "N1.1x", "F08.1").
int ParseCell(const std::string& Token) {
    if (Token.size() < 4 || (Token[0] != 'F' && Token[0] != 'N'))
        return -1;
    const bool flag = Token[0] == 'F';
    const std::size_t dot = Token.find('.');
    if (dot == std::string::npos || dot + 2 != Token.size())
        return -1;
    // The dot test above leaves exactly one character after the dot, so this read is within the
    // token; a character that is no digit falls outside 1 to 4 and is refused below.
    const int column = Token[dot + 1] - '0';
    for (const TGridRow& row : kRows) {
        if (row.Flag != flag || column < 1 || column > 4)
            continue;
        // The token is compared with the text rebuilt from the row, not parsed as a number, which
        // is what refuses a leading zero: "F08.1" differs from "F8.1".
        if (Token == std::string(1, Token[0]) + std::to_string(row.Row) + "." + std::to_string(column))
            return flag ? AutoUctFlagCell(row.Row, column) : AutoUctNumberCell(row.Row, column);
    }
    return -1;
}

// The default must hold a string_view; std::get throws std::bad_variant_access for any other
// alternative.
std::string_view Template(const TCfgUctMember& Member) {
    return std::get<std::string_view>(Member.Descriptor->DefaultValue);
}

}  // namespace

const std::vector<TCfgUctMember>& CfgUctMembers() { return kMembers; }

const TCfgUctMember* CfgUctMember(const std::string& ClassName) {
    for (const TCfgUctMember& member : kMembers)
        if (ClassName == member.ClassName)
            return &member;
    return nullptr;
}

std::vector<int> CfgUctCells(const TCfgUctMember& Member) {
    std::istringstream in(Member.Cells);
    std::vector<int> cells;
    // Extraction skips runs of blanks, and an empty Cells gives an empty list rather than an
    // error.
    for (std::string token; in >> token;) {
        const int cell = ParseCell(token);
        if (cell < 0 || std::find(cells.begin(), cells.end(), cell) != cells.end())
            throw EKel(errCfgUctCell, std::string(Member.ClassName) + ": " + token);
        cells.push_back(cell);
    }
    return cells;
}

bool CfgUctShowsCell(const TCfgUctMember& Member, int Cell) {
    // Parses the member's Cells anew on each call, so it throws for a bad token just as
    // CfgUctCells does.
    const std::vector<int> cells = CfgUctCells(Member);
    return std::find(cells.begin(), cells.end(), Cell) != cells.end();
}

void CheckCfgUctMembers() {
    for (const TCfgUctMember& member : kMembers)
        CfgUctCells(member);
}

TfrmCfgUct::TfrmCfgUct(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                       const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                       const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored,
                       const TCfgUctMember& AMember)
    : TfrmCfg19(AOwner, AScreenNo, AIDM, ADE, ARR, ARD, AOP, ARA, ARS, ATPDK, AUN, std::move(AOnValueStored)),
      FMember(AMember) {
    // Skips the first four characters of the class name, so "TfrmCfgVo" would give "frmCfgVo"; a
    // shorter name would be read past its end.
    SetName(std::string("frm") + (FMember.ClassName + 4));
    BuildGrid();
}

// The shown columns side by side under their captions, the shown rows one
// under the other, flag rows first; 703 and its note below the grid.
void TfrmCfgUct::BuildGrid() {
    const bool sided = *FMember.Heading != 0;
    int top = 6;
    if (sided) {
        lHeading = PlaceControl<TLabel>(this, tsZauct, "lHeading", kFirstColumnLeft, top, 120, 13);
        lHeading->SetCaption(FMember.Heading);
        top += 15;
    }
    // A column without a caption keeps left 0, so Cells should name cells of captioned columns
    // only; an edit at 0 would cover the row label.
    std::array<int, 4> columnLeft{};
    int shownColumns = 0;
    for (int c = 0; c < 4; ++c) {
        if (!FMember.Columns[static_cast<std::size_t>(c)])
            continue;
        // Counts shown columns only, so hidden ones leave no gap: with columns 1 and 4 shown, they
        // stand at 170 and 226.
        columnLeft[static_cast<std::size_t>(c)] = kFirstColumnLeft + kColumnStep * shownColumns++;
        const std::string name = std::string("lColumn") + kSuffixes[c];
        auto* label = PlaceControl<TLabel>(this, tsZauct, name.c_str(), columnLeft[static_cast<std::size_t>(c)], top,
                                           kColumnStep, 13);
        label->SetCaption(FMember.Columns[static_cast<std::size_t>(c)]);
        ColumnLabels.push_back(label);
    }
    top += 16;

    const std::vector<int> shown = CfgUctCells(FMember);
    const auto& suffixes = sided ? kSidedSuffixes : kSuffixes;
    for (const TGridRow& row : kRows) {
        const bool partnerRow = !row.Flag && row.Row == 1;
        const char* caption = row.Caption;
        const char* stem = row.Stem;
        TActionCode kind = row.Kind;
        // These two rows have no text of their own in kRows. The stem is joined to a name only if
        // the row shows a cell, so KindRowStem may be null only for a member without F5 cells.
        if (row.Flag && row.Row == 5) {
            caption = FMember.KindRowCaption;
            stem = FMember.KindRowStem;
        } else if (partnerRow) {
            caption = FMember.PartnerCaption;
            stem = FMember.PartnerStem;
            kind = FMember.PartnerKind;
        }
        bool any = false;
        for (int c = 1; c <= 4; ++c) {
            const int cell = row.Flag ? AutoUctFlagCell(row.Row, c) : AutoUctNumberCell(row.Row, c);
            if (std::find(shown.begin(), shown.end(), cell) == shown.end())
                continue;
            any = true;
            const std::string name = std::string("ge") + stem + suffixes[c - 1];
            auto* edit = PlaceControl<TPduAutUctEdit>(this, tsZauct, name.c_str(),
                                                      columnLeft[static_cast<std::size_t>(c - 1)], top, kEditWidth,
                                                      kRowStep);
            if (row.Flag) {
                edit->SetCheck(true);
            } else {
                edit->SetActionCodeConfig(kind);
                edit->SetAcX(partnerRow);
                edit->SetText("0");
            }
            // Stored at the cell's index, not in the order of creation, because CellValues and
            // LoadAutoUctCfgEd work on this array by position.
            Cells[static_cast<std::size_t>(cell)] = edit;
        }
        // A row without a shown cell gets no label and does not advance top, so the next row
        // closes up.
        if (!any)
            continue;
        const std::string name = std::string("l") + stem;
        auto* label = PlaceControl<TLabel>(this, tsZauct, name.c_str(), kLabelLeft, top + 2, 160, 13);
        label->SetCaption(caption);
        RowLabels.push_back(label);
        top += kRowStep;
    }
    // Follows the last row: with a heading the rows start at 37, so three rows end at 88 and put
    // the box at 96 and its note at 116.
    chkIDG703_1->SetTop(top + 8);
    l703->SetTop(top + 28);
}

TPduAutUctEdit* TfrmCfgUct::Cell(const std::string& Name) const {
    // Hidden cells are null here and have to be skipped before the name is read.
    for (TPduAutUctEdit* edit : Cells)
        if (edit && edit->Name() == Name)
            return edit;
    return nullptr;
}

std::vector<std::string> TfrmCfgUct::CellValues() const {
    const std::string_view fixed = Template(FMember);
    std::vector<std::string> values;
    values.reserve(kAutoUctCells);
    // Flag cells come first and number cells from kAutoUctFlagCells on. A hidden number cell gets
    // IVN() without a look at the default; a hidden flag takes the default's flag, whose position
    // counts from 1, hence i + 1. Whatever was stored before for a hidden cell is not kept.
    for (int i = 0; i < kAutoUctCells; ++i) {
        if (const TPduAutUctEdit* edit = Cells[static_cast<std::size_t>(i)])
            values.push_back(edit->GetConfigValue());
        else if (i >= kAutoUctFlagCells)
            values.push_back(IVN());
        else
            values.push_back(AutoUctFlagAt(fixed, i + 1) ? LVA() : LVN());
    }
    return values;
}

void TfrmCfgUct::LoadValues() {
    TfrmCfg19::LoadValues();
    // Uses the same descriptor as StorePostingText, so the grid shows the parameter that it later
    // writes.
    LoadAutoUctCfgEd(Cells, FMember.Descriptor);
}

void TfrmCfgUct::StorePostingText() { SaveAutoUctCfg(CellValues(), FMember.Descriptor); }
