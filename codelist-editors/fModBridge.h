#pragma once
// What the two editors of the transfer bridge share: a row pairs an
// operation of a register in a period and direction with a code of the
// cash book (JDU); the editor of the register-to-cash-book rows has the
// register as its source, the reverse one the cash book. Both write the
// table of PRMUOP, read no row themselves and, in mode 9, propose the
// source operation's name and VAT settings for a new target code.

#include "fMainCis.h"

#include <string>
#include <vector>

class TBevel;
class TGuptaQuery;
class TLabel;
class TPanel;

class TFrmTransferBridge : public TFrmMainCiselnik {
public:
    // Where the two editors differ: the class, the client area, the left of the
    // target half's edits, the tab order of the source year, whether the
    // register's half is the source (else the cash book's), the kinds of
    // the two operation edits, the message of a missing register, the
    // inversion flag, and the lines above: of a transfer (its way from or
    // to the cash book, what it did not find) and of a plain entry.
    struct TBridgeMember {
        const char* ClassName;
        int Width;
        int Height;
        int TargetLeft;
        int SourceYearTabOrder;
        bool RegisterAtSource;
        TActionCode SourceKind;
        TActionCode TargetKind;
        const char* NoRegister;
        bool Inversion;
        const char* TransferWay;
        const char* TransferNotFound;
        const char* Hint1;
        const char* Hint2;
    };

    // Empty: the editor reads no row.
    void LoadEntry() override;
    int GetHelpNumber() override;
    // The source period's year while the source register or operation has
    // the focus, the target's while the target's have it.
    int GetShortYear() override;

    void FormShow(TObject* Sender) override;
    void bOkClick(TObject* Sender) override;

    TPanel* pText;
    TLabel* lText1;
    TLabel* lText2;
    TBevel* Bevel1;
    TLabel* lSource;
    TLabel* lTarget;
    TLabel* lRRRRSC;
    TLabel* lDESR;
    TLabel* lATMDSC;
    TLabel* lOPSC;
    TLabel* lRRRRTG;
    TLabel* lDETG;
    TLabel* lATMDTG;
    TLabel* lOPTG;
    TLabel* lINRK = nullptr;
    TLabel* lNZOPSC;
    TLabel* lNZOPTG;
    TGuptaEdit* eRRRRSC;
    TGuptaEdit* eDESR;
    TGuptaEdit* eATMDSC;
    TGuptaEdit* eOPSC;
    TGuptaEdit* eRRRRTG;
    TGuptaEdit* eDETG;
    TGuptaEdit* eATMDTG;
    TGuptaEdit* eOPTG;
    TGuptaEdit* eINRK = nullptr;
    TGuptaQuery* qModify;
    TGuptaQuery* qSelect;

    std::string PresetNZOP;
    std::string PresetSZDP;
    std::string PresetKDDP;
    std::string DocumentText;

protected:
    // The member of a class name ("TFrmModifyPRMUOP").
    static const TBridgeMember& BridgeMember(const std::string& ClassName);

    // The frame, both halves' edits with their labels, the handlers they
    // share, the table code PRMUOP set while open.
    TFrmTransferBridge(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear,
                       const TBridgeMember& Member);

    // The member's part of a new entry with the code edit open (mode 6),
    // and of a transfer's (mode 9) after its lines are shown.
    virtual void ShowOpenCode() {}
    virtual void ShowTransfer() {}

    // The message of a missing register.
    const char* NoRegister() const { return FMember.NoRegister; }
    // The two-digit year of a period edit; the form's own when empty.
    int YearOf(TGuptaEdit* Period);
    // Mode 9: the source operation's name and VAT settings, from its row
    // of that direction, else from its row without one; then offered to the
    // target code's list for a new entry. EKel 21398 chained on a failure.
    void ProposeTargetCode();
    // The operation names under both halves.
    void ShowSourceName();
    void ShowTargetName();
    // The list of the cash-book codes of the register and direction edits.
    void CashBookCodes(TGuptaEdit* Codes, TGuptaEdit* Register, TGuptaEdit* Direction);
    // The list of a register's operations; false (after the message) while
    // the register is empty.
    bool RegisterOperations(TGuptaEdit* Operations, TGuptaEdit* Register, TGuptaEdit* Direction,
                            const char* NoRegister);
    // The direction list of the edit by the register: D/C or V/P.
    void DirectionList(TGuptaEdit* Direction, TGuptaEdit* Register, TLabel* Caption);
    // The registers whose operations carry no direction.
    static bool WithoutDirection(const std::string& Register);
    static void Lock(TGuptaEdit* Edit);
    static void Open(TGuptaEdit* Edit);

private:
    // A required edit and the message of its absence, in the order asked.
    struct TRequired {
        TGuptaEdit* Edit;
        const char* Message;
    };
    std::vector<TRequired> RequiredEdits();

    TBridgeMember FMember;
};
