#pragma once
// The automatic-posting screens: one TfrmCfg19 per kind of accounting
// document posted automatically, each with a grid of posting cells bound to
// its own posting parameter. One pattern, told by each member's row of the
// member table; cells a member does not show are written as its
// parameter's default has them.

#include "ActionCode.h"
#include "fCfgSc19.h"

#include <array>
#include <string>
#include <vector>

// A screen's row; it names the fields it sets, the others keep the defaults
// below.
struct TCfgUctMember {
    const char* ClassName;
    const char* Unit;
    int GroupId;
    PIDG Descriptor;
    const char* PartnerCaption = nullptr;  // nullptr: no partner row
    const char* PartnerStem = "";
    TActionCode PartnerKind = TActionCode::acUnknown;
    std::array<const char*, 4> Columns;  // nullptr: not shown
    const char* Heading = "";             // above the columns; "": none
    const char* KindRowCaption;           // flag row 5
    const char* KindRowStem;
    // The shown cells, "F8.1" a flag cell, "N1.4" a number cell (row.column),
    // separated by blanks.
    const char* Cells;
};

// A token of a member's Cells that names no cell of the grid, or a cell
// named twice.
inline constexpr int errCfgUctCell = 29103;

const std::vector<TCfgUctMember>& CfgUctMembers();
// The member of a class name; nullptr for another name.
const TCfgUctMember* CfgUctMember(const std::string& ClassName);
// The cells the member shows (indexes of the 76) in the order of its Cells;
// EKel 29103 for a token that is not a cell of the grid or names one twice.
std::vector<int> CfgUctCells(const TCfgUctMember& Member);
// Whether the member shows the cell (an index of the 76).
bool CfgUctShowsCell(const TCfgUctMember& Member, int Cell);
// Every member's cells, at the start: EKel 29103 for the first bad token.
void CheckCfgUctMembers();

class TfrmCfgUct : public TfrmCfg19 {
public:
    TfrmCfgUct(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
               const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
               const std::string& AUN, TConfigScreenChanged AOnValueStored, const TCfgUctMember& AMember);

    const TCfgUctMember& Member() const { return FMember; }

    // The edit of each shown cell at the cell's index, nullptr elsewhere.
    std::array<TPduAutUctEdit*, kAutoUctCells> Cells{};
    std::vector<TLabel*> RowLabels;
    std::vector<TLabel*> ColumnLabels;
    TLabel* lHeading = nullptr;

    // The edit of the name, nullptr when the member has none.
    TPduAutUctEdit* Cell(const std::string& Name) const;
    // The 76 values OK stores: the shown cells' values, the others as the
    // parameter's default has them.
    std::vector<std::string> CellValues() const;

    void LoadValues() override;

protected:
    void StorePostingText() override;

private:
    void BuildGrid();

    const TCfgUctMember& FMember;
};
