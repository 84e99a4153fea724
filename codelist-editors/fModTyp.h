#pragma once
// The entry editor of one document type (TPDK) of a document kind: code,
// group, breakdown, type and document names, the account flag from the
// group. The types of the groups REZ, PPT and PRS are stored under the
// kinds OBD, OBV and PRE; a cash-desk type is written for PKL, PKV and PKP.

#include "fMainCis.h"

class TGuptaQuery;

class TFrmModifyTyp : public TFrmMainCiselnik {
public:
    TFrmModifyTyp(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    int GetShortYear() override;
    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void bPrejmenovaniClick(TObject* Sender) override;
    void edDEChange(TObject* Sender);
    void geSKTPDKChange(TObject* Sender);
    void geSKTPDKSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);
    void edKodEnter(TObject* Sender);
    void edKodKeyPress(TObject* Sender, char& Key);

    // The descriptor's document kind: the group REZ, PPT or PRS, else the kind.
    std::string DocumentKind() const;

    TGuptaEdit* edDE;
    TGuptaEdit* edKod;
    TGuptaEdit* geSKTPDK;
    TGuptaEdit* edCleneni;
    TGuptaEdit* edNazev;
    TGuptaEdit* edPopis;
    TGuptaEdit* edUctovat;
    TGuptaQuery* qModifyTyp;

private:
    void ApplyKindGroup(const std::string& Kind);
    void FillFromGroup();
};
