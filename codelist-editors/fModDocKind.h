#pragma once
// What the two editors of document kinds share: the kind's code, the
// owning installation and the account flag with their labels above, the
// key edits, the buttons, the table code DRDK set while open, and the save
// in one transaction on the member's query followed by the kind's change
// notice. A member adds its edits, its read and its writes.

#include "fMainCis.h"

#include <functional>
#include <string>
#include <vector>

class TGuptaQuery;

class TFrmDocKind : public TFrmMainCiselnik {
public:
    int GetHelpNumber() override;

    void FormCreate(TObject* Sender);

    TGuptaEdit* edKod;
    TGuptaEdit* edII;
    TGuptaEdit* edFLUC;
    TGuptaQuery* qCiselnik;

protected:
    // A control's left, top, width and height.
    struct TPlace {
        int Left;
        int Top;
        int Width;
        int Height;
    };
    // Where the members differ: the class, the client area, the height of
    // the edits' panel, the places of the rename edit and of the read-only
    // key, the rename button's left (the other buttons follow it) and the
    // help topic.
    struct TKindMember {
        const char* ClassName;
        int Width;
        int Height;
        int PanelHeight;
        TPlace KeyNew;
        TPlace KeyText;
        int RenameLeft;
        int HelpNumber;
    };
    // A query of the member's writes and its name.
    struct TKindQuery {
        TGuptaQuery** Query;
        const char* Name;
    };

    // The member of a class name ("TFrmModifyDRDKPDU").
    static const TKindMember& KindMember(const std::string& ClassName);

    // The caption, the client area and the edits' panel.
    TFrmDocKind(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                const TKindMember& Member);
    // After the member's edits: the key edits, the buttons, the member's
    // queries and qCiselnik, the code, the rights and the table code; the
    // rename edit takes the column kind of the kind's code.
    void FinishFrame(TGuptaEdit* KindCode, const std::vector<TKindQuery>& Queries);
    // After the member's own set-up: a proposed code the code edit refuses
    // dropped, the installation proposed, the queries on the database.
    void ProposeEntry();
    // The writes with commit off on the query: committed when they
    // answered true, else rolled back. An error rolls back and comes as
    // EKel ErrorCode, the modal result Cancel first where asked. A save
    // announces the kind (operation 0 new, 1 changed) and ends with OK.
    bool SaveKind(TGuptaQuery& Query, bool NewKind, int ErrorCode, bool CancelOnError,
                  const std::function<bool()>& Writes);

private:
    TKindMember FMember;
    std::vector<TGuptaQuery*> FQueries;
};
