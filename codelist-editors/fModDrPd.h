#pragma once
// The entry editor of a document kind of the double-entry register (PDU): a
// new kind gets a new series of the register under the first free series
// code, then the kind row pointing to it; a change writes the series' name
// and installation. Both in one transaction on the editor's query.

#include "fMainCis.h"

class TEdit;
class TGuptaQuery;

class TFrmModifyDRDKPDU : public TFrmMainCiselnik {
public:
    TFrmModifyDRDKPDU(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void edIISetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

    TGuptaEdit* edKod;
    TEdit* Edit1;
    TGuptaEdit* edNazev;
    TGuptaEdit* edII;
    TGuptaEdit* edFLUC;
    TGuptaQuery* qDRDKPDU;
    TGuptaQuery* qRD;
    TGuptaQuery* qCiselnik;
    std::string Imdr;
    std::string SeriesCode;
    std::string RegisterKind;
    std::string SavedTableCode;

private:
    // The kinds, series or installations table: of the explicit table's
    // company and year when the descriptor names one.
    std::string TableOf(const std::string& Name);
    bool InsertKind();
    bool UpdateKind();
    void SetResults();
};
