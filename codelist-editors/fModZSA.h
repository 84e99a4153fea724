#pragma once
// TFrmModifyZakStrAkce, one editor for the code-and-name lists of cost
// centres (ST), jobs (ZA), actions (AK) and KDKZ: the dispatcher hands the
// column kinds of the code and of the name, which give the columns, the
// captions and the input rules.

#include "fMainCis.h"

class TGuptaQuery;
class TLabel;

class TFrmModifyZakStrAkce : public TFrmMainCiselnik {
public:
    TFrmModifyZakStrAkce(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                         TActionCode ACodeKind, TActionCode ANameKind, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void bPrejmenovaniClick(TObject* Sender) override;

    TLabel* lbKod;
    TLabel* lbNazev;
    TGuptaEdit* edKod;
    TGuptaEdit* edNazev;
    TGuptaQuery* qModify;
    std::string KeyColumn;
    std::string NameColumn;

private:
    bool KindCodeList() const;
};
