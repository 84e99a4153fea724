#pragma once
// The entry editor of one document series of a module (RDPD): code, name,
// owners and the cash-book processing code; a PKL series keeps its PKP and
// PKV rows in step, new PKL and BVY series join the company's group series,
// all in the transaction of the row. Mode 10 changes only the processing
// code, for EditSeriesProcessing.

#include "fMainCis.h"

class TGuptaQuery;

class TFrmModifyRDPD : public TFrmMainCiselnik {
public:
    TFrmModifyRDPD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmModifyRDPD() override;

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void edDEValidateOk(const std::string& Text, bool Validating);
    void edDESetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    TGuptaEdit* edDE;
    TGuptaEdit* edRD;
    TGuptaEdit* edNZRD;
    TGuptaEdit* eATZPPD;
    TGuptaEdit* edII;
    TGuptaEdit* edIIJDU;
    TGuptaQuery* qModifyTyp;
    std::string SavedTableCode;

private:
    // The processing code is edited for the bank and cash-desk modules only.
    bool ProcessingEditable() const;
    void ApplyProcessingRule();
};

// The processing code of one series changed in mode 10, after the modify
// right of the series; true when saved, the new code in Processing.
bool EditSeriesProcessing(int Year, const std::string& ModuleCode, const std::string& SeriesCode,
                          std::string& Processing);
