#pragma once
// The entry editor of one document series of a module (RDPD): code, name,
// owners and the cash-book processing code; a PKL series keeps its PKP and
// PKV rows in step, new PKL and BVY series join the company's group series,
// all in the transaction of the row. Mode 10 changes only the processing
// code, for EditSeriesProcessing.

#include "fModDocSeries.h"

class TFrmModifyRDPD : public TFrmDocSeries {
public:
    TFrmModifyRDPD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void edDEValidateOk(const std::string& Text, bool Validating);
    void edDESetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    TGuptaEdit* eATZPPD;
    TGuptaEdit* edIIJDU;

protected:
    // A code of two characters, and a processing code where one can be typed.
    bool Refused() override;
    // The processing code focused in mode 10; the owner of a JDU series
    // alone editable; the processing rule.
    void ShowMember() override;

private:
    // The processing code is edited for the bank and cash-desk modules only.
    bool ProcessingEditable() const;
    void ApplyProcessingRule();
};

// The processing code of one series changed in mode 10, after the modify
// right of the series; true when saved, the new code in Processing.
bool EditSeriesProcessing(int Year, const std::string& ModuleCode, const std::string& SeriesCode,
                          std::string& Processing);
