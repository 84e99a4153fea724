#pragma once
// TCfgZpRoUh, the group box of how a payment from another (previous)
// period is split (parameter 805) and whether the split warns (806), built
// in code.

#include "StdCtrls.h"

#include <string>

class TBevel;
class TPanel;
class TRadioButton95;

class TCfgZpRoUh : public TGroupBox {
public:
    TCfgZpRoUh(TComponent* AOwner, TWinControl* AParent, int ALeft, int ATop, int AIDM, const std::string& ADE,
               int ARR, const std::string& ARD);

    // The first way for 0, the second for any other value.
    void Load();
    // 0 for the first way, else 1; each value written only when changed.
    void Save();

    int IDM;
    std::string DE;
    int RR;
    std::string RD;
    TPanel* pnlTop = nullptr;
    TPanel* pnlBottom = nullptr;
    TBevel* Bevel = nullptr;
    TRadioButton95* rbFirst = nullptr;
    TRadioButton95* rbSecond = nullptr;
    TCheckBox* chkWarn = nullptr;

private:
    void BuildControls();
};
