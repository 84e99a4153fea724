#pragma once
// TFrmMainCiselnik, the base form of the code-list entry editors: a modal
// dialog that makes, changes (and renames) or shows one entry of a code
// list. It holds what every editor shares: the rename edit, the read-only
// key, the key-prefix warning in the status bar, the OK, Storno, rename and
// help buttons, the editing mode and the results the dispatcher reads.
//
// Modes: 0 and 4 new with the code handed in proposed, 6 new with the code
// edit open, 7 new (addresses), 1 and 8 change with rename, 3 detail,
// 2 delete (the dispatcher's alone), 5, 9 to 12 the later editors' own.

#include "ActionCode.h"
#include "FFrmBase.h"

#include <string>
#include <vector>

class TCiselnik;
class TGuptaEdit;
class TKelSpeedButton;
class TPanel;
class TStatusBar;

class TFrmMainCiselnik : public TFrmBase {
public:
    // The screen number of every entry editor.
    static constexpr Word kIdm = 83;

    // Keeps the descriptor (not owned), key, mode and year, empties the
    // results and gives the year to the code-list environment.
    TFrmMainCiselnik(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode, int AYear);
    ~TFrmMainCiselnik() override;

    std::string RightsModule;
    std::string Key;
    TCiselnik* Ciselnik = nullptr;
    int Mode = 0;
    int Year = 0;
    std::string ResultValues;
    std::string ResultColumns;
    Byte Created = 1;

    // ---- the operations the editors override ----
    // Reads the entry named by Key into the editor's edits.
    virtual void LoadEntry();
    // The warning, in the status bar, that the typed code and an existing
    // one are left parts of each other; the answer is empty. EKel 21029
    // when the lookup fails.
    virtual std::string CheckKeyPrefix(const std::string& Code);
    virtual bool ReservedQuery();
    virtual int GetHelpNumber();
    // Whether the user holds the rename right of RightsModule.
    virtual bool CheckRight();

    void GetHelpIdm(int& HelpIdm) override;
    void CancelAction() override;
    void OkAction() override;

    // In the new modes a proposed code with a character the code edit's kind
    // refuses is dropped: the edits and Key are emptied, the mode becomes 6.
    void CheckInitialKey(TGuptaEdit* Edit);

    // The published handlers; the editors' own run these first.
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void bOkClick(TObject* Sender);
    void bStornoClick(TObject* Sender);
    void bPrejmenovaniClick(TObject* Sender);
    void KelSpeedButton1Click(TObject* Sender);

    // The base's rename set-up: geKodNEW shown with the code's kind and the
    // old code, editable and focused; the rename button disabled.
    void BeginRename(TActionCode CodeKind);

    // What the editors share: the new and the change modes, an edit made
    // editable or read-only with its colour, and the focus given also while
    // the form is not yet shown.
    static bool NewMode(int AMode) { return AMode == 0 || AMode == 4 || AMode == 6; }
    static bool ChangeMode(int AMode) { return AMode == 1 || AMode == 8; }
    static void MakeEditable(TGuptaEdit* Edit);
    static void MakeReadOnly(TGuptaEdit* Edit);
    static void FocusControl(TWinControl* Control);

    // The values joined by ";" as ResultValues and ResultColumns keep them.
    static std::string JoinValues(const std::vector<std::string>& Values);

    TPanel* Panel1;
    TGuptaEdit* geKodNEW;
    TGuptaEdit* geKodText;
    TStatusBar* sbStatusMessage;
    TPanel* pButton;
    TKelSpeedButton* bPrejmenovani;
    TKelSpeedButton* bOk;
    TKelSpeedButton* bStorno;
    TKelSpeedButton* KelSpeedButton1;
};
