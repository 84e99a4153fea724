#pragma once
// What the editors of a module's document series (RD and RDPD) share: the
// module, series code and name in one row with their labels above and
// "Typ" over the row, the owning installation, the key edits; the row read
// by its code and the descriptor's module, and written with the cash-desk
// and group-series follow-ups in one transaction. A member adds its own
// edits, their columns and its checks at OK.

#include "fMainCis.h"

#include <string>
#include <vector>

class TGuptaQuery;

class TFrmDocSeries : public TFrmMainCiselnik {
public:
    ~TFrmDocSeries() override;

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    TGuptaEdit* edDE;
    TGuptaEdit* edRD;
    TGuptaEdit* edNZRD;
    TGuptaEdit* edII;
    TGuptaQuery* qModifyTyp;

protected:
    // Where the members differ: the client width, the rename button's left
    // (the other buttons follow it), whether mode 10 saves or only shows,
    // and whether the change notice goes out also when nothing was written.
    struct TSeriesMember {
        int Width;
        int RenameLeft;
        bool SavesShown;
        bool NoticeUnwritten;
    };
    // A column of the row beyond RD, DE, NZRD and II, and its edit.
    struct TSeriesColumn {
        const char* Column;
        TGuptaEdit* Edit;
    };

    // The caption, the client area, "Typ", edDE, edRD and edNZRD.
    TFrmDocSeries(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                  const TSeriesMember& Member);
    // The key edits at their places, geKodText at the member's tab order.
    void PlaceKeyEdits(int KeyTextTabOrder);
    // The rest after the member's edits: the hidden status bar, the
    // buttons, the query, the series code and the table code set while the
    // editor lives, the installation proposed.
    void FinishFrame(std::vector<TSeriesColumn> Columns);

    // The member's checks at OK; true when the save stops.
    virtual bool Refused() = 0;
    // The member's part of the show, after the modes' own.
    virtual void ShowMember() {}

private:
    TSeriesMember FMember;
    std::vector<TSeriesColumn> FColumns;
};
