/*
 * Binds the members this screen adds to its document base and keeps the percentage in edIDG767_1
 * within its limits.
 */
#include "fCfgSc03.h"

#include "CGuptaEd.h"
#include "StdCtrls.h"

void TfrmCfg03::Bind() {
    lblAdDo = Own<TLabel>("lblAdDo");
    edAdDo = Own<TGuptaEdit>("edAdDo");
    lblDnySl = Own<TLabel>("lblDnySl");
    edDnySl = Own<TGuptaEdit>("edDnySl");
    edIDG767_1->OnValidate = [this](TObject* Sender, const std::string& sTest, bool Validating, bool& Res) {
        edIDG767_1Validate(Sender, sTest, Validating, Res);
    };
}

void TfrmCfg03::FormShow(TObject* Sender) {
    TfrmCfgDocMember::FormShow(Sender);
    edIDG767_1->SetMaxLength(2);
}

// Works on the edit's own number and corrects it in place, so 0 becomes 1; Res stays as the caller
// set it.
void TfrmCfg03::edIDG767_1Validate(TObject*, const std::string&, bool, bool&) {
    const int percent = edIDG767_1->AsInteger();
    if (percent < 1)
        edIDG767_1->SetAsInteger(1);
    else if (percent > 99)
        edIDG767_1->SetAsInteger(99);
}
