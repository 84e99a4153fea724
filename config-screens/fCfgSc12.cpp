/*
 * Turns the length check on, after a message, when the last number-edit option is selected without
 * it; the change events of the check and of the options both lead to that one test.
 */
#include "fCfgSc12.h"

#include "CGuptaEd.h"
#include "KelMessages.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "cCfgTstPo.h"

void TfrmCfg12::Bind() {
    lblAdPk = Own<TLabel>("lblAdPk");
    edAdPk = Own<TGuptaEdit>("edAdPk");
}

void TfrmCfg12::FormShow(TObject* Sender) {
    TfrmCfgDocMember::FormShow(Sender);
    NumberOptionsBox()->OnChange = [this](TObject* Box) { EditOptionsChanged(Box); };
}

void TfrmCfg12::NumberCheckChanged(TObject*) { RequireLengthCheck(); }

void TfrmCfg12::EditOptionsChanged(TObject*) { RequireLengthCheck(); }

void TfrmCfg12::RequireLengthCheck() {
    TCfgTSTPO1* check = NumberCheckBox();
    if (!check || check->GetLengthCheck() || !NumberOptionsBox()->IsLastOptionSelected())
        return;
    TComboBox* options = NumberOptionsBox()->ComboBox;
    const std::string option = options->Items()->Strings(options->ItemIndex());
    ShowMessageDlg(::GetTextFmt(2109, {option, check->cbTstPO1_len->Caption()}) + "\r\n" + ::GetText(2110), "",
                   TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
    // Once this is set, the test above returns early, so a repeated change event brings no second
    // message.
    check->SetLengthCheck(true);
}
