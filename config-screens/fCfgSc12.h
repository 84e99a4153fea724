#pragma once
// TfrmCfg12, the configuration screen of the collection and payment orders:
// the warning when a document has no due date, per document type the
// series with the payer address, and on "Pojem" the number check with the
// number-edit options, where the fourth option needs the length check.
// It keeps none of the base's texts per document type.

#include "fCfgScDm.h"

class TfrmCfg12 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg12(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg12", std::forward<TArgs>(Args)...) {
        Bind();
    }

    TLabel* lblAdPk = nullptr;
    TGuptaEdit* edAdPk = nullptr;

    void FormShow(TObject* Sender) override;
    void SaveDocTypeTexts() override {}
    void FillTextGrid(TColumnsGrid*, int, const std::string&) override {}
    void NumberCheckChanged(TObject* Sender) override;
    // The change event of the number-edit options.
    void EditOptionsChanged(TObject* Sender);
    // With the fourth option chosen, the length check is switched on, told
    // by texts 2109 and 2110.
    void RequireLengthCheck();

private:
    void Bind();
};
