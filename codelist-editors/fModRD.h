#pragma once
// The entry editor of one document series (RD, TGRD) of the descriptor's
// document kind: series code, name and owning installation. After its own
// write it keeps the cash-desk rows (PKL with PKP and PKV) and the group
// series of cash desks and bank statements in step, in the same transaction.
// Mode 10 only shows a series.

#include "fMainCis.h"
#include "uRdSeries.h"

class TGuptaQuery;

class TFrmModifyRD : public TFrmMainCiselnik {
public:
    TFrmModifyRD(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmModifyRD() override;

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void bPrejmenovaniClick(TObject* Sender);

    TGuptaEdit* edDE;
    TGuptaEdit* edRD;
    TGuptaEdit* edNZRD;
    TGuptaEdit* edII;
    TGuptaQuery* qModifyTyp;
    std::string SavedTableCode;
};

// The follow-ups of a written series row of the environment's company and
// year: PKL rows of PKP and PKV made ("I") or updated ("U"), a new PKL or
// BVY series entered in its group series table. Without commit.
void SyncSeriesFollowUps(const std::string& Kind, const std::string& Series, bool NewSeries);
