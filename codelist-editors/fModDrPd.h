#pragma once
// The entry editor of a document kind of the double-entry register (PDU): a
// new kind gets a new series of the register under the first free series
// code, then the kind row pointing to it; a change writes the series' name
// and installation. Both in one transaction on the editor's query.

#include "fModDocKind.h"

class TEdit;

class TFrmModifyDRDKPDU : public TFrmDocKind {
public:
    TFrmModifyDRDKPDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    void edIISetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    void LoadEntry() override;

    TEdit* Edit1;
    TGuptaEdit* edNazev;
    TGuptaQuery* qDRDKPDU;
    TGuptaQuery* qRD;
    std::string Imdr;
    std::string SeriesCode;
    std::string RegisterKind;

private:
    // The kinds, series or installations table: of the explicit table's
    // company and year when the descriptor names one.
    std::string TableOf(const std::string& Name);
    bool InsertKind();
    bool UpdateKind();
    void SetResults();
};
