// TfrmCfgDocMember: the values kept per document type on "Dle typu
// dokladu": the series with one or two address codes (221, as series ";"
// address [";" address]), the due days (222) and the pairing text (275).
// The edits belong to the document type they were filled for; nothing is
// stored under any other.
#include "fCfgScDm.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "KelConvert.h"
#include "KelMessages.h"
#include "KelTexts.h"
#include "cConfig.h"

namespace {

// The text before the first ";", taken off Text with the ";"; without one,
// nothing is taken.
std::string TakePart(std::string& Text) {
    const std::size_t end = Text.find(';');
    if (end == std::string::npos)
        return {};
    std::string part = Text.substr(0, end);
    Text.erase(0, end + 1);
    return part;
}

}  // namespace

void TfrmCfgDocMember::edTpDkValidateOk(const std::string& Text, bool Validating) {
    if (FRow.TypeSwitch == dtsBase) {
        TfrmCfg02::edTpDkValidateOk(Text, Validating);
        return;
    }
    SaveOwnValues();
    if (FRow.TypeSwitch == dtsAfterOwnValues)
        TfrmCfg02::edTpDkValidateOk(Text, Validating);
    else
        TPDK = edTpDk->GetText();
    if (Validating && !TPDK.empty())
        LoadTypeValues();
}

void TfrmCfgDocMember::LoadTypeValues() {
    if (FRow.TypeValues & dtvAddresses) {
        std::string value = ScreenParamEx(&IDG221).GetAsString();
        // The series first: its change clears the addresses.
        edRA->SetText(TakePart(value));
        for (std::size_t i = 0; i + 1 < AddressEdits.size(); ++i)
            AddressEdits[i]->SetText(TakePart(value));
        AddressEdits.back()->SetText(value);
    }
    if (FRow.TypeValues & dtvDueDays)
        Own<TGuptaEdit>("edDnySl")->SetText(IntToText(ScreenParamEx(&IDG222).GetAsInteger()));
    if (FRow.TypeValues & dtvPairingText)
        Own<TGuptaEdit>("edIDG275_1")->SetText(ScreenParamEx(&IDG275).GetAsString());
    FTypeValuesDocType = TPDK;
}

void TfrmCfgDocMember::SaveTypeValues() {
    if (TPDK.empty() || FTypeValuesDocType != TPDK)
        return;
    if (FRow.TypeValues & dtvAddresses) {
        bool anyAddress = false;
        std::string value = edRA->GetText();
        for (TGuptaEdit* edit : AddressEdits) {
            value += ';' + edit->GetText();
            anyAddress = anyAddress || !edit->GetText().empty();
        }
        // One address must be there, of two at least one.
        const bool complete = AddressEdits.size() == 1 ? !AddressEdits[0]->GetText().empty() : anyAddress;
        StoreChangedText(ScreenParamEx(&IDG221), &IDG221, !edRA->GetText().empty() && complete ? value : std::string());
    }
    if (FRow.TypeValues & dtvDueDays) {
        const int days = StrToIntSafe(Own<TGuptaEdit>("edDnySl")->GetText());
        if (ScreenParamEx(&IDG222).GetAsInteger() != days)
            ScreenParamEx(&IDG222).SetAsInteger(days);
    }
    if (FRow.TypeValues & dtvPairingText)
        StoreChangedText(ScreenParamEx(&IDG275), &IDG275, Own<TGuptaEdit>("edIDG275_1")->GetText());
}

void TfrmCfgDocMember::ClearAddresses() {
    for (TGuptaEdit* edit : AddressEdits)
        edit->SetText("");
}

void TfrmCfgDocMember::edRAChange(TObject*) { ClearAddresses(); }

void TfrmCfgDocMember::AddressSetBeforeCiselnik(TObject*, bool& BreakCiselnik, bool) {
    if (!edRA->GetText().empty())
        return;
    ShowMessageDlg(::GetText(689), "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
    ClearAddresses();
    BreakCiselnik = true;
    edRA->SetFocus();
}

void TfrmCfgDocMember::GetRA(std::string& S) {
    if (edRA && pcBase->ActivePage() == ts2 && !edRA->GetText().empty()) {
        S = edRA->GetText();
        return;
    }
    TfrmCfg02::GetRA(S);
}
