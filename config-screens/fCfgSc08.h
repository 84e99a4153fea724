#pragma once
// TfrmCfg08, the configuration screen of the issued orders and, for group
// 869, of the inquiries: per document type the series with the recipient
// and the customer address, the stock-card offer on a new row. The
// document types offered are those of the inquiries (SKTPDK "PPT") or all
// others.

#include "fCfgScDm.h"

class TfrmCfg08 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg08(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg08", std::forward<TArgs>(Args)...) {
        Bind();
    }

    TLabel* lblAdPr = nullptr;
    TLabel* lblAdOd = nullptr;
    TGuptaEdit* edAdPr = nullptr;
    TGuptaEdit* edAdOd = nullptr;

    void edTpDkSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating) override;
    // An empty customer takes the invoice address (ADFA) of the recipient.
    void edAdOdEnter(TObject* Sender);

private:
    void Bind();
};
