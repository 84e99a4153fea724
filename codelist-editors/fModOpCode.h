#pragma once
// What the two editors of the operation table share: the code, register,
// name, VAT rate, VAT code and direction in one row with their labels
// above; the row found by code, register and direction; the new row
// refused when its key exists; a changed code or register renamed through
// the register tables, anything else updated; the change notice. A member
// adds its columns, its checks and its own way of renaming and updating.

#include "fMainCis.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TGuptaQuery;
class TLabel;
class TQueryMemOnly;

class TFrmOpCode : public TFrmMainCiselnik {
public:
    ~TFrmOpCode() override;

    void LoadEntry() override;
    int GetHelpNumber() override;

    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void bOkClick(TObject* Sender) override;

    // True when the rename was committed.
    virtual bool RenameOperationCode(const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values) = 0;

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label6;
    TLabel* lPV;
    TGuptaEdit* edKod;
    TGuptaEdit* eDE;
    TGuptaEdit* edNazev;
    TGuptaEdit* eSZDP;
    TGuptaEdit* eKDDP;
    TGuptaEdit* edATMD;
    TGuptaQuery* qModify;

    std::string LoadedDE;

protected:
    // The place of a label (its left) and of the edit below it.
    struct TColumnPlace {
        int LabelLeft;
        int Left;
        int Top;
        int Width;
        int Height;
    };
    // A column beyond the six: its label above, its edit at the six's top
    // and height.
    struct TOpColumn {
        const char* Column;
        TLabel** Label;
        const char* LabelName;
        const char* Caption;
        TGuptaEdit** Edit;
        const char* Name;
        TActionCode Kind;
        int Left;
        int Width;
        int TabOrder;
    };
    // Where the members differ: the client width, the heights of the
    // status bar and of the buttons' panel, the buttons' top and the rename
    // button's left (the others follow it), the captions of the code and of
    // the direction, the places of the six columns, the widths of the key
    // edits, the columns read, whether the direction's caption follows its
    // list, whether a new row is committed at once (else as the descriptor
    // says), how many columns the results show, and the list invalidated
    // besides the descriptor's own at closing.
    struct TOpCodeMember {
        int Width;
        int StatusHeight;
        int ButtonsHeight;
        int ButtonsTop;
        int RenameLeft;
        const char* CodeCaption;
        const char* DirectionCaption;
        std::array<TColumnPlace, 6> Places;
        int KeyTextWidth;
        int KeyNewWidth;
        const char* ReadColumns;
        bool CaptionFollowsList;
        bool CommitsNewRow;
        std::size_t ShownColumns;
        const char* AlsoInvalidated;
    };

    // The frame, the six columns, the key edits, the query, the handlers
    // of the direction and VAT lists, the table code OP set while open,
    // the code and the rights.
    TFrmOpCode(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
               const TOpCodeMember& Member);
    // The member's columns beyond the six, read and written in this order.
    void AddColumns(const std::vector<TOpColumn>& Columns);

    // The presets of a new entry from the descriptor (modes 0 and 4).
    virtual void ShowPresets() = 0;
    // The direction of the read row, as the member keeps it.
    virtual void KeepLoaded(const std::string& Atmd) = 0;
    // After the read, also when it failed.
    virtual void AfterLoad() {}
    // The member's checks at OK; true when the save stops.
    virtual bool Refused() { return false; }
    // Before a new row is written; false when the save stops.
    virtual bool BeforeInsert(const std::vector<std::string>& /*Values*/) { return true; }
    // A change without a rename; false when the save stops, else Written
    // tells whether the row was written.
    virtual bool WriteChange(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                             bool& Written) = 0;

    // Read-only and out of the tab order.
    static void Lock(TGuptaEdit* Edit);

private:
    TOpCodeMember FMember;
    // The member's columns and their edits.
    std::vector<std::pair<const char*, TGuptaEdit*>> FColumns;
    // The VAT codes of the register, the VAT edit's list.
    std::unique_ptr<TQueryMemOnly> FKddpList;
};
