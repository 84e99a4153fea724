#pragma once
// TFrmMainCiselnik, the base form of the code-list entry editors: a modal
// dialog that makes, changes (and renames) or shows one entry of a code
// list. It holds what every editor shares: the rename edit, the read-only
// key, the key-prefix warning in the status bar, the OK, Storno, rename and
// help buttons, the editing mode and the results the dispatcher reads;
// and the steps the editors take alike, once: the key shown, the show by
// mode, the rename, the write by mode and the close. An editor states only
// where it differs: its controls, the values it hands these steps, and the
// handlers it overrides.
//
// Modes: 0 and 4 new with the code handed in proposed, 6 new with the code
// edit open, 7 new (addresses), 1 and 8 change with rename, 3 detail,
// 2 delete (the dispatcher's alone), 5, 9 to 12 the later editors' own.

#include "ActionCode.h"
#include "FFrmBase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCiselnik;
class TGuptaEdit;
class TGuptaQuery;
class TKelSpeedButton;
class TLabel;
class TPanel;
class TStatusBar;

// A label standing over its edit on the editor's Panel1: the label 13
// high, as wide as the edit unless LabelWidth says, the edit 19 high and
// without the update-data flag.
struct TLabelledEdit {
    const char* LabelName;
    const char* Caption;
    const char* EditName;
    TActionCode Kind = TActionCode::acUnknown;
    int Left = 0;
    int Top = 0;  // the label's
    int Width = 0;
    int TabOrder = -1;    // -1: as placed
    int EditLeft = -1;    // -1: Left
    int EditTop = -1;     // -1: 16 below the label
    int LabelWidth = -1;  // -1: the edit's
};

// The row of a family's member table whose ClassName is Name; nullptr for
// another name.
template <class TRow, std::size_t N>
const TRow* FindMember(const TRow (&Rows)[N], const std::string& Name) {
    for (const TRow& row : Rows)
        if (Name == row.ClassName)
            return &row;
    return nullptr;
}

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

    // The published handlers, bound to the form's events here once; an
    // editor overrides those whose steps differ and runs the inherited
    // one first.
    virtual void FormShow(TObject* Sender);
    // Puts back the table code UseTableCode replaced, drops the
    // descriptor's list when DropListOnClose holds and frees the form when
    // FreeOnClose does.
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void bOkClick(TObject* Sender);
    // Ends the dialog with modal result 2, as every editor's Storno does.
    virtual void bStornoClick(TObject* Sender);
    // BeginRename with the kind of the code edit that TakeKey named; nothing
    // without one.
    virtual void bPrejmenovaniClick(TObject* Sender);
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

    // ---- the steps every editor of the family takes the same way ----
    // Construction: the descriptor's table code becomes Code while the
    // editor is open; the close puts SavedTableCode back and drops the
    // descriptor's list.
    void UseTableCode(const std::string& Code);
    // Construction: the code edit shows CodeText (Key, in Czech upper case
    // where the editor keeps it so), geKodText the key as handed in, and
    // geKodNEW takes the code edit's kind. The show by mode and the rename
    // work on this edit.
    void TakeKey(TGuptaEdit* ACodeEdit, const std::string& CodeText);
    // Construction: an empty edit gets the installation code of the
    // configuration.
    static void ProposeInstallation(TGuptaEdit* Edit);
    // The button row from the rename button's left: OK, Storno and help
    // each one button's step further.
    void PlaceButtonRowFrom(int RenameLeft);
    // An edit of Kind on Panel1, 19 high, without the update-data flag;
    // TabOrder -1 leaves it as placed.
    TGuptaEdit* AddEntryEdit(const char* Name, TActionCode Kind, int Left, int Top, int Width, int TabOrder = -1);
    // A label over its edit on Panel1; Label gets the label when given.
    TGuptaEdit* AddLabelledEdit(const TLabelledEdit& Field, TLabel** Label = nullptr);

    // The frame of LoadEntry: Query bound to the environment's database
    // and closed, Read given the physical table of the descriptor's table
    // code, the query closed again. A failure becomes EKel LoadError
    // chained with its cause (0: it goes on as it is).
    void LoadEntryWith(TGuptaQuery& Query, int LoadError, const std::function<void(const std::string& Table)>& Read);

    // The show by mode on the code edit of TakeKey: 0 and 4 focus
    // NewFocus (none when null); 6 makes the code edit editable and
    // focuses OpenFocus (the code edit when null); 1 and 8 hide the code
    // edit read-only, show geKodText and focus ChangeFocus (NewFocus when
    // null); any other mode raises EKel ShowError.
    void ShowByMode(TWinControl* NewFocus, int ShowError, TWinControl* OpenFocus = nullptr,
                    TWinControl* ChangeFocus = nullptr);
    // The change modes' step of the show: the code edit of TakeKey hidden
    // read-only, geKodText showing the code in its place.
    void ShowKeyInPlaceOfCode();

    // The rename at OK: the code a change writes under, the text of
    // geKodNEW (in Czech upper case unless Upper is false) when it holds
    // one, else Key; and whether it renames, geKodNEW holding a code other
    // than Key.
    std::string RenamedKey(bool Upper = true) const;
    bool Renames() const;
    // The write at OK by mode: 0, 4 and 6 insert the row; 1 and 8 repaint
    // and update it under RenamedKey (Values[0] takes it), renaming when
    // Renames; any other mode ends the dialog with 2 and raises EKel
    // OkError. ModalResult becomes 1 when the engine answers true; the
    // answer is whether it did.
    bool WriteByMode(const std::vector<std::string>& Columns, std::vector<std::string>& Values, int OkError);
    // The same where the editor decides the change's code and rename: the
    // change writes Values as given, renaming when Rename holds.
    bool WriteByMode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values, int OkError,
                     bool Rename);
    // The notice operation of the mode: 0 a new entry, 1 a change.
    std::uint8_t NoticeOperation() const { return NewMode(Mode) ? 0 : 1; }

    // An information box with one OK button.
    static void Inform(const std::string& Text);

    TPanel* Panel1;
    TGuptaEdit* geKodNEW;
    TGuptaEdit* geKodText;
    TStatusBar* sbStatusMessage;
    TPanel* pButton;
    TKelSpeedButton* bPrejmenovani;
    TKelSpeedButton* bOk;
    TKelSpeedButton* bStorno;
    TKelSpeedButton* KelSpeedButton1;

    // The descriptor's table code before UseTableCode replaced it.
    std::string SavedTableCode;
    // Whether the close drops the descriptor's cached list and tells the
    // engine of the write (set by UseTableCode).
    bool DropListOnClose = false;
    // Whether the close frees the form.
    bool FreeOnClose = false;

private:
    TGuptaEdit* FCodeEdit = nullptr;
    bool FTableCodeUsed = false;
};
