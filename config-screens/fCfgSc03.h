#pragma once
// TfrmCfg03, the configuration screen of the issued invoices: per document
// type the series with the supplier address and the days to the due date,
// the stock-card offer on a new row, the rounding-difference warning with
// its limit of 1 to 99 per cent, the rounding correction and three panels of
// blocking before print.

#include "fCfgScDm.h"

class TfrmCfg03 : public TfrmCfgDocMember {
public:
    template <class... TArgs>
    explicit TfrmCfg03(TArgs&&... Args) : TfrmCfgDocMember("TfrmCfg03", std::forward<TArgs>(Args)...) {
        Bind();
    }

    TLabel* lblAdDo = nullptr;
    TGuptaEdit* edAdDo = nullptr;
    TLabel* lblDnySl = nullptr;
    TGuptaEdit* edDnySl = nullptr;

    void FormShow(TObject* Sender) override;
    // The limit kept within 1 to 99.
    void edIDG767_1Validate(TObject* Sender, const std::string& sTest, bool Validating, bool& Res);

private:
    void Bind();
};
