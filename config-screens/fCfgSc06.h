#pragma once
// TfrmCfg06, the configuration screen of the bank statements: the payment
// date copied from the previous row, per document type the text pairing
// writes into a row (with an example of the result), whether pairing
// overwrites a text it filled in, and the payment split. It keeps none of
// the base's texts per document type.

#include "fCfgScDm.h"

class TfrmCfg06 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg06(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg06", std::forward<TArgs>(Args)...) {
        Bind();
    }

    TLabel* lblIDG275_1 = nullptr;
    TGuptaEdit* edIDG275_1 = nullptr;
    TLabel* lblIDG275_1_ = nullptr;
    TLabel* lblIDG275_1_pr = nullptr;

    void FormShow(TObject* Sender) override;
    void SaveDocTypeTexts() override {}
    void FillTextGrid(TColumnsGrid*, int, const std::string&) override {}
    // The example: "( Př: " + text + " " + the sample key shown + " )".
    void edIDG275_1Change(TObject* Sender);

private:
    void Bind();
};
