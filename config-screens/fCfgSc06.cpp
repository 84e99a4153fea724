/*
 * Binds the text edit this screen adds and rebuilds the example beside it whenever the text
 * changes.
 */
#include "fCfgSc06.h"

#include "CGuptaEd.h"
#include "KelFiles.h"
#include "StdCtrls.h"
#include "Conversions.h"
#include "uPeriods.h"

void TfrmCfg06::Bind() {
    lblIDG275_1 = Own<TLabel>("lblIDG275_1");
    edIDG275_1 = Own<TGuptaEdit>("edIDG275_1");
    lblIDG275_1_ = Own<TLabel>("lblIDG275_1_");
    lblIDG275_1_pr = Own<TLabel>("lblIDG275_1_pr");
    edIDG275_1->OnChange = [this](TObject* Sender) { edIDG275_1Change(Sender); };
}

void TfrmCfg06::FormShow(TObject* Sender) {
    TfrmCfgDocMember::FormShow(Sender);
    chkIDG662_1->SetTop(ScalePixels(38));
}

void TfrmCfg06::edIDG275_1Change(TObject*) {
    const std::string text = edIDG275_1->GetText();
    if (text.empty()) {
        lblIDG275_1_pr->SetCaption("( Př: )");
        return;
    }
    // The sample document has the number 1: RR 5 and RD "1" give the key "PFA051000001", which
    // DocKeyToDisplay turns into the form shown.
    const std::string key = "PFA" + FormatFloat("00", RR) + RD + FormatFloat("000000", 1);
    lblIDG275_1_pr->SetCaption("( Př: " + text + " " + DocKeyToDisplay(key) + " )");
}
