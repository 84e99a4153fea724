#pragma once
// The code-list flag screens: for the code lists of one module's entry
// fields, whether each list is offered on entering its field (flag 1) and
// shown on Enter in an empty field (flag 2), kept as one two-character
// "A"/"N" text per list. One pattern, told by each member's row of the
// member table.

#include "fZCfgScr.h"

#include <array>
#include <string>
#include <vector>

class TCheckBox;
class TGroupBox;
class TLabel;

struct TCfgFlagRow {
    const char* FirstBox;
    const char* SecondBox;
    PIDG Descriptor;  // nullptr after the last row
    const char* Default;
};

struct TCfgFlagScreenKind {
    const char* ClassName;
    const char* Unit;
    std::array<int, 4> GroupIds;  // 0 after the last
    int LegendTop;
    std::array<TCfgFlagRow, 5> Rows;
};

// Every member, in the order of the table.
const std::vector<TCfgFlagScreenKind>& CfgFlagScreenKinds();
// The member of a class name; nullptr for another name.
const TCfgFlagScreenKind* CfgFlagScreenKind(const std::string& ClassName);
int CfgFlagRowCount(const TCfgFlagScreenKind& Kind);

class TfrmCfgFlags : public TfrmCfgBase {
public:
    TfrmCfgFlags(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR,
                 const std::string& ARD, const std::string& AOP, const std::string& ARA, const std::string& ARS,
                 const std::string& ATPDK, const std::string& AUN, TConfigScreenChanged AOnValueStored,
                 const TCfgFlagScreenKind& AKind);

    const TCfgFlagScreenKind& Kind() const { return FKind; }

    TGroupBox* GroupBox1;
    TLabel* Label16;
    TLabel* Label14;
    TLabel* Label23;
    TLabel* Label24;
    // The two boxes of each row, in the table's order.
    std::vector<std::array<TCheckBox*, 2>> Boxes;

    // Each row's boxes from its stored flags, the second box captioned with
    // the parameter's name; a short stored text is told and loads the
    // parameter's default, and the rows after it load as usual.
    void LoadValues() override;
    // Writes every row (the store skips unchanged ones), then closes.
    void OkAction() override;

private:
    const TCfgFlagScreenKind& FKind;
};
