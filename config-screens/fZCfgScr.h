#pragma once
// TfrmCfgBase, the base of every configuration screen: a modal dialog that
// edits the configuration values of one module window under the address its
// opener hands over (the group id and the scope qualifiers), with OK and
// Cancel, the load hook LoadValues and the operations for two-character
// "A"/"N" flag texts.
//
// A screen reads its values when it is shown and stores them in its
// OkAction before the inherited one, each with one selection (ScreenParam
// or the store's Param/ParamEx) and one typed accessor.

#include "FFrmBase.h"
#include "cConfigScreen.h"

#include <string>

class TCheckBox;
class TConfigOvl;
class TKelSpeedButton;
class TPanel;

// The window number of every configuration screen.
inline constexpr Word ConfigScreenIdm = 18;

class TfrmCfgBase : public TFrmBase {
public:
    // CreateScreen. Openers pass DE before RR; the registry passes no owner,
    // a screen opened by another screen has that screen as owner.
    TfrmCfgBase(TComponent* AOwner, int AScreenNo, int AIDM, const std::string& ADE, int ARR, const std::string& ARD,
                const std::string& AOP, const std::string& ARA, const std::string& ARS, const std::string& ATPDK,
                const std::string& AUN, TConfigScreenChanged AOnValueStored);

    TPanel* pnBottom;
    TPanel* pnBottomRight;
    TKelSpeedButton* btnOk;
    TKelSpeedButton* btnCancel;
    TPanel* pnBase;

    // The screen's address, kept to hand back to the store and to the
    // screens it opens.
    int ScreenNo;
    int IDM;
    int RR;  // -1: no year
    std::string DE;
    std::string RD;
    std::string OP;
    std::string RA;
    std::string RS;
    std::string TPDK;
    std::string UN;
    TConfigScreenChanged OnValueStored;  // may be empty

    // Fills the controls from the store; empty in the base.
    virtual void LoadValues();
    // Modal result OK; screens store first, then call it.
    void OkAction() override;
    // Modal result Cancel; nothing is stored.
    void CancelAction() override;

    // Whether the character at Position (from 1) of the flag text is "A";
    // the run time's general error "Bad value" past the text's end.
    bool ReadFlag(PIDG Descriptor, int Position);
    // Stores "A"/"N" for First, then for Second (nothing when unchanged);
    // calls no change callback.
    void WriteFlags(PIDG Descriptor, bool First, bool Second);
    // One row of a flag screen under its own guard: the two boxes from the
    // stored flags, or, when the row cannot be read (a text shorter than two
    // characters), from the descriptor's compiled default; the application's
    // error display tells the first such row of an opening, and the rows
    // after it load as usual.
    void LoadFlagRow(PIDG Descriptor, TCheckBox* First, TCheckBox* Second);
    // The same three under another module number than the screen's IDM.
    bool ReadFlagOf(int Module, PIDG Descriptor, int Position);
    void WriteFlagsOf(int Module, PIDG Descriptor, bool First, bool Second);
    void LoadFlagRowOf(int Module, PIDG Descriptor, TCheckBox* First, TCheckBox* Second);
    // A flag box entered shows the highlight colours, one left the face's.
    void FlagBoxEnter(TObject* Sender);
    void FlagBoxExit(TObject* Sender);

    // The published handlers. The form's events call the screen's own
    // handler, so a member's FormCreate or FormShow takes the base's place
    // and calls it where its description says.
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);

protected:
    // The parameter selected under the screen's IDM, DE, RR, RD and OP.
    TConfigOvl& ScreenParam(PIDG Descriptor);
    // The parameter selected under Module, DE, RD and OP and the screen's RR.
    TConfigOvl& ParamOf(PIDG Descriptor, int Module, const std::string& ADE, const std::string& ARD,
                        const std::string& AOP);
    // Stores Value under the screen's address when it differs from the
    // stored one, then tells the opener; true when it stored.
    bool StoreChangedBoolean(PIDG Descriptor, bool Value);

private:
    void BuildControls();

    bool FFlagRowReported = false;
};
