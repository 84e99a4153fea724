#pragma once
// The entry editor of a document kind of a register's series (DRDKEVID):
// the list holds one row per series, keyed by its register and series code
// written together (OPO01). The editor gives a series its kind, or changes
// the kind, the series' name and account flag and the installation, and
// renames the kind; one transaction for all of it.

#include "fModDocKind.h"

class TFrmModifyDRDKEvid : public TFrmDocKind {
public:
    TFrmModifyDRDKEvid(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);

    void LoadEntry() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;
    // The rename is the kind's, not the series code's.
    void bPrejmenovaniClick(TObject* Sender) override;

    TGuptaEdit* edDRDK;
    TGuptaEdit* edNZRD;
    TGuptaQuery* qDRDKEvid;
    std::string SeriesKind;
    std::string SeriesCode;
    std::string KindSeriesCode;
    std::string KindRegister;

private:
    // NZRD and FLUC of the series into the edits.
    void LoadSeriesName();
    bool Refused(TGuptaEdit* Edit, const char* Text);
    // The writes of an OK with commit off; false when the engine refused.
    bool Write(bool NewKind, std::vector<std::string>& Values, const std::vector<std::string>& Columns);
};
