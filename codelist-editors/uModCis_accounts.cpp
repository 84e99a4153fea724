// The dispatcher's chart of accounts: the account window run as the modal
// editor of UR.

#include "uModCis.h"

#include "CGuptaEd.h"
#include "Forms.h"
#include "fPduZur.h"
#include "uCisEnv.h"

bool TModifyCiselnik::ModifyChartOfAccounts(const std::string& Key, int Mode) {
    TUniquePtr<TFrmPduZur> form(Create<TFrmPduZur>(Application, TFrmPduZur::kIdm));
    form->FromCiselnik = 1;
    form->geUcet->SetText(Mode == 0 ? std::string() : Key);
    form->SetFormStyle(fsNormal);
    form->SetVisible(false);
    form->SetBorderIcons(TBorderIcons{biSystemMenu});
    if (form->ShowModal() != mrOk)
        return false;
    ResultValues = form->geUcet->GetText() + ";";
    ResultColumns = "UR;";
    RequireCiselnikEnvironment().InvalidateList(Ciselnik);
    return true;
}
