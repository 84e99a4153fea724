#pragma once
// TfrmCfgDocMember, what the document modules' screens have in common on top
// of TfrmCfg02, driven by each screen's rows in the member tables: the
// caption by module, the form's height, its own controls and the base's
// controls moved, the tabs and controls it hides, a help number per tab, its
// own parameters loaded and stored in its order, the panels it hosts, the
// stock-card button, and, on "Dle typu dokladu", the values kept per
// document type (series and addresses, due days, the pairing text).

#include "ActionCode.h"
#include "fCfgSc02.h"

#include <array>
#include <span>
#include <string>
#include <vector>

class TCfgAddressedHost;
class TCfgTSTPO2;
class TCfgZpRoUh;
class TCheckBox;
class TGuptaEdit;
class TLabel;
class TViewCfgBLTi;
class TViewCfgD253;
template <class TPanelForm>
class TViewCfgPRE;
class TfrmCfgPRE1;
class TfrmCfgPRE2;

// The values a screen keeps per document type.
enum TDocTypeValue : unsigned {
    dtvAddresses = 1,    // 221: series and one or two address codes
    dtvDueDays = 2,      // 222
    dtvPairingText = 4,  // 275
};

// The rounding-correction panel: none, or at 1, 1 as designed or scaled.
enum TD253Place { d253None, d253Designed, d253Scaled };

// The document-type switch: the base's, the base's after the screen's own
// values, or the screen's own only.
enum TDocTypeSwitch { dtsBase, dtsAfterOwnValues, dtsOwnOnly };

// A screen's row; it names the fields it sets, the others keep the defaults
// below.
struct TDocMemberRow {
    const char* Class;
    int ScreenNo;
    int ClientHeight;
    TD253Place D253 = d253None;
    int BlockingPanels = 0;
    bool PaymentSplit = false;      // TCfgZpRoUh on ts7, made on show
    bool NumberOptions = false;     // TCfgTSTPO2 on ts3, made on show
    bool Transfers = false;         // TViewCfgPRE1 on ts4, TViewCfgPRE2 on ts5
    bool MovesNumberCheck = false;  // GroupBoxPO hidden, TCfgTSTPO1 at Top 15
    int CopyDependent = 0;          // 661 or 662: enabled while 637 and 660 are on
    TDocTypeSwitch TypeSwitch = dtsBase;
    unsigned TypeValues = 0;  // TDocTypeValue bits
    std::array<const char*, 2> AddressEdits = {};
    // Own parameters of the module qualifiers, 0 ends.
    std::array<int, 4> LoadOrder;
    std::array<int, 4> SaveOrder;
};

struct TDocTabText {
    int Tab;  // 1 to 8 for ts1 to ts8; 0 none
    int Text;
};

// What differs by the group id a screen was opened for; Idm 0 stands for
// any other.
struct TDocVariantRow {
    const char* Class;
    int Idm;
    const char* Suffix;
    std::array<int, 7> Help;  // ts1 to ts7; 0 leaves the base's answer
    const char* HiddenTabs;   // the tab digits
    std::array<TDocTabText, 2> TabTexts;
    // Names separated by blanks; a number stands for the code-list pair.
    const char* HiddenControls;
};

enum TDocControlKind { dckCheck, dckEdit, dckLabel, dckNavyLabel, dckFixedLabel, dckPanel, dckStockButton };

// A screen's own control as designed; Classes names one or more screens.
struct TDocControlRow {
    const char* Classes;
    const char* Parent;
    const char* Name;
    TDocControlKind Kind;
    int Left, Top, Width, Height;
    TActionCode Column;
    const char* Caption;
};

// A base control moved by the screens named; -1 keeps a bound.
struct TDocLayoutRow {
    const char* Classes;
    const char* Name;
    int Left, Top, Width, Height;
};

// A label captioned at load with a parameter's name, Word replacing the
// first "dodavatele" when given.
struct TDocLoadLabelRow {
    const char* Class;
    const char* Label;
    int Idg;
    const char* Word;
};

std::span<const TDocMemberRow> DocMemberTable();
std::span<const TDocVariantRow> DocVariantTable();
std::span<const TDocControlRow> DocControlTable();
std::span<const TDocLayoutRow> DocLayoutTable();
std::span<const TDocLoadLabelRow> DocLoadLabelTable();
// The row of a class; an unknown class is a fault of the code.
const TDocMemberRow& DocMemberRow(const std::string& Class);
// The row of a class for the group id, else the class's row for any other.
const TDocVariantRow& DocVariantRow(const std::string& Class, int Idm);
// Whether Classes names Class.
bool NamesClass(const char* Classes, const std::string& Class);
// The parameter descriptor of a number.
PIDG DocParam(int Idg);

class TfrmCfgDocMember : public TfrmCfg02 {
public:
    // The screens' own controls; null where a screen has none.
    TCheckBox* chkIDG295_1 = nullptr;
    TCheckBox* chkIDG644_1 = nullptr;
    TCheckBox* chkIDG766_1 = nullptr;
    TGuptaEdit* edIDG767_1 = nullptr;
    TLabel* lblIDG767_1 = nullptr;
    TCheckBox* chkIDG835_1 = nullptr;
    TCheckBox* chkIDG865_1 = nullptr;
    TPanel* pnlVypD253 = nullptr;
    TKelSpeedButton* btnCfgCis = nullptr;
    TGuptaEdit* edRA = nullptr;
    // The address edits of the series, in the order of the stored text.
    std::vector<TGuptaEdit*> AddressEdits;

    // The hosted panels; null where a screen has none.
    TViewCfgD253* D253Panel() const { return FD253; }
    const std::vector<TViewCfgBLTi*>& BlockingPanels() const { return FBlocking; }
    TCfgZpRoUh* PaymentSplitBox() const { return FPaymentSplit; }
    TCfgTSTPO2* NumberOptionsBox() const { return FNumberOptions; }
    TViewCfgPRE<TfrmCfgPRE1>* InternalTransfers() const { return FInternal; }
    TViewCfgPRE<TfrmCfgPRE2>* ExternalTransfers() const { return FExternal; }
    // The document type the per-type edits were filled for; empty while
    // they belong to none.
    const std::string& TypeValuesDocType() const { return FTypeValuesDocType; }
    const TDocMemberRow& MemberRow() const { return FRow; }

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void LoadValues() override;
    void SaveOwnValues() override;
    int GetTabHelpIdm() override;
    void UpdateCopyTextOptions() override;
    void edTpDkValidateOk(const std::string& Text, bool Validating) override;
    void GetRA(std::string& S) override;

    void btnCfgCisClick(TObject* Sender);
    void chkIDG766_1Click(TObject* Sender);
    void edRAChange(TObject* Sender);
    // Before an address list: none without a series (text 689).
    void AddressSetBeforeCiselnik(TObject* Sender, bool& BreakCiselnik, bool IsValidating);

protected:
    TfrmCfgDocMember(const char* AClass, TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE,
                     int ARR, const std::string& ARD, const std::string& AOP, const std::string& ARA,
                     const std::string& ARS, const std::string& ATPDK, const std::string& AUN,
                     TConfigScreenChanged AOnValueStored);

    template <class T>
    T* Own(const char* Name) const {
        return static_cast<T*>(FindComponent(Name));
    }
    TTabSheet* Sheet(int Tab) const;
    void HideControl(TControl* Control);

private:
    void BuildOwnControls();
    void ApplyLayout();
    void BindOwnEvents();
    void HideByName(const std::string& Name);
    void ApplyShowSteps();
    void AddressPanel(TCfgAddressedHost* Panel, const std::string& PanelOP);
    void LoadOwnParam(int Idg);
    void SaveOwnParam(int Idg);
    void LoadTypeValues();
    void SaveTypeValues();
    void ClearAddresses();

    const TDocMemberRow& FRow;
    TViewCfgD253* FD253 = nullptr;
    std::vector<TViewCfgBLTi*> FBlocking;
    TCfgZpRoUh* FPaymentSplit = nullptr;
    TCfgTSTPO2* FNumberOptions = nullptr;
    TViewCfgPRE<TfrmCfgPRE1>* FInternal = nullptr;
    TViewCfgPRE<TfrmCfgPRE2>* FExternal = nullptr;
    std::string FTypeValuesDocType;
};
