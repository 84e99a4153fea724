/*
 * Builds the dialog shared by the editors of one code-list entry and runs the steps they have in
 * common, from showing to writing and closing. The constructor wires the buttons and stores key,
 * descriptor, mode and year; an editor's constructor then names its code edit with TakeKey and may
 * swap the descriptor's table code with UseTableCode. FormShow hides the key edits and loads the
 * entry where the mode asks for it, ShowByMode opens the right edit, and WriteByMode inserts or
 * updates and sets ModalResult. FormClose undoes the table code swap and drops the cached list.
 */
#include "fMainCis.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelInputKinds.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "CzText.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <utility>

namespace {

// The button is parented to pButton, so that panel must exist before the first call. An empty hint
// leaves the button's hint settings untouched.
TKelSpeedButton* AddButton(TFrmMainCiselnik* Form, TBtnActionCode Kind, int Left, int Width, const char* Name,
                           const std::string& Hint) {
    auto* Button = new TKelSpeedButton(Form);
    Button->SetParent(Form->pButton);
    Button->SetName(Name);
    Button->SetActionCode(Kind);
    Button->SetBounds(Left, 1, Width, 25);
    if (!Hint.empty()) {
        Button->SetHint(Hint);
        Button->SetShowHint(true);
    }
    return Button;
}

// Parents the edit to Panel1, which must already exist. The action code is only a placeholder
// here: TakeKey or BeginRename later gives geKodNEW the kind of the real code edit.
TGuptaEdit* AddCodeEdit(TFrmMainCiselnik* Form, const char* Name, int Top, int TabOrder) {
    auto* Edit = new TGuptaEdit(Form);
    Edit->SetParent(Form->Panel1);
    Edit->SetName(Name);
    Edit->SetBounds(16, Top, 121, 19);
    Edit->SetTabOrder(TabOrder);
    Edit->SetActionCode(TActionCode::acUnknown);
    Edit->AlwayAddUpdateData = false;
    return Edit;
}

}  // namespace

TFrmMainCiselnik::TFrmMainCiselnik(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear)
    : TFrmBase(AOwner, kIdm) {
    SetCaption("FrmMainCiselnik");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poScreenCenter);
    SetClientWidth(444);
    SetClientHeight(139);

    Panel1 = new TPanel(this);
    Panel1->SetParent(this);
    Panel1->SetName("Panel1");
    Panel1->SetCaption("");
    Panel1->SetAlign(alTop);
    Panel1->SetHeight(89);
    geKodNEW = AddCodeEdit(this, "geKodNEW", 64, 0);
    geKodText = AddCodeEdit(this, "geKodText", 8, 1);

    sbStatusMessage = new TStatusBar(this);
    sbStatusMessage->SetParent(this);
    sbStatusMessage->SetName("sbStatusMessage");
    sbStatusMessage->SetSimplePanel(true);
    sbStatusMessage->SetHeight(23);

    pButton = new TPanel(this);
    pButton->SetParent(this);
    pButton->SetName("pButton");
    pButton->SetCaption("");
    pButton->SetAlign(alClient);
    KelSpeedButton1 = AddButton(this, TBtnActionCode::bacHelp, 8, 25, "KelSpeedButton1", "Nápověda <F1>");
    bPrejmenovani = AddButton(this, TBtnActionCode::bacPrejmenovani, 40, 89, "bPrejmenovani", "");
    bOk = AddButton(this, TBtnActionCode::bacOK, 252, 89, "bOk", "<Ctrl>+<Enter>");
    bStorno = AddButton(this, TBtnActionCode::bacStorno, 348, 89, "bStorno", "<Esc>");

    // The handlers are lambdas that call virtual methods, so an editor's override runs without
    // binding the event again.
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    bOk->OnClick = [this](TObject* Sender) { bOkClick(Sender); };
    bStorno->OnClick = [this](TObject* Sender) { bStornoClick(Sender); };
    bPrejmenovani->OnClick = [this](TObject* Sender) { bPrejmenovaniClick(Sender); };
    KelSpeedButton1->OnClick = [this](TObject* Sender) { KelSpeedButton1Click(Sender); };

    Ciselnik = ACiselnik;
    Key = AKey;
    Mode = AMode;
    Year = AYear;
    ResultValues.clear();
    ResultColumns.clear();
    // Given to the environment already here, so that lookups made while the editor is open use
    // this year; bOkClick gives it again before a write.
    RequireCiselnikEnvironment().SetYear(Year);
}

TFrmMainCiselnik::~TFrmMainCiselnik() = default;

void TFrmMainCiselnik::LoadEntry() {}

std::string TFrmMainCiselnik::CheckKeyPrefix(const std::string& Code) {
    try {
        std::string found;
        RequireCiselnikEnvironment().CheckKeyPrefix(Ciselnik, Code, found);
        // Only a found code of another length is a left part or an extension of the typed one.
        // With Code "12" and found "123" the text warns that 12 is the left part of 123; with Code
        // "123" and found "12" the roles change but the text is the same. No find, or one of equal
        // length, clears an earlier warning.
        if (!found.empty() && found.size() != Code.size()) {
            const bool typedShorter = Code.size() < found.size();
            const std::string& shorter = typedShorter ? Code : found;
            const std::string& longer = typedShorter ? found : Code;
            sbStatusMessage->SetSimpleText("POZOR - zadaný kód " + shorter + " je částí kódu " + longer + " zleva");
        } else {
            sbStatusMessage->SetSimpleText("");
        }
    } catch (const std::exception&) {
        // Replaces whatever the lookup raised; the original cause is not chained, unlike in
        // LoadEntryWith.
        throw EKel(21029);
    }
    return {};
}

bool TFrmMainCiselnik::ReservedQuery() { return false; }

int TFrmMainCiselnik::GetHelpNumber() { return 0; }

bool TFrmMainCiselnik::CheckRight() { return RequireCiselnikEnvironment().CheckRight(RightsModule, 3); }

void TFrmMainCiselnik::GetHelpIdm(int& HelpIdm) { HelpIdm = GetHelpNumber(); }

void TFrmMainCiselnik::CancelAction() {
    TFrmBase::CancelAction();
    SetModalResult(mrCancel);
}

// Goes through the button, so that the handler bound to its OnClick runs, an editor's override of
// bOkClick included.
void TFrmMainCiselnik::OkAction() { bOk->Click(); }

void TFrmMainCiselnik::CheckInitialKey(TGuptaEdit* Edit) {
    // Mode 7 is listed here although NewMode leaves it out: it too starts from a proposed code.
    if (Mode != 0 && Mode != 4 && Mode != 6 && Mode != 7)
        return;
    if (TextAllowedForKind(Edit->Text(), Edit->InputKind))
        return;
    geKodText->SetText("");
    geKodNEW->SetText("");
    Edit->SetText("");
    Key.clear();
    // From here on the form behaves as if no code had been handed in, and the show by mode opens
    // the code edit for typing. The check therefore has to come after TakeKey has filled the edit
    // and before the form is shown.
    Mode = 6;
}

void TFrmMainCiselnik::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    // Both key edits start hidden in every mode. ShowKeyInPlaceOfCode and BeginRename reveal them
    // later, so an editor must run this inherited step before its own show by mode.
    geKodText->SetReadOnly(true);
    geKodText->SetColor(clBtnFace);
    geKodText->SetVisible(false);
    geKodNEW->SetVisible(false);
    switch (Mode) {
    case 1:
    case 8:
    case 10:
        // The rename button depends on the user's right only in the modes that allow a rename; the
        // other accepted modes disable it outright.
        bPrejmenovani->SetEnabled(CheckRight());
        LoadEntry();
        break;
    case 5:
        bPrejmenovani->SetEnabled(false);
        LoadEntry();
        break;
    default:
        // The remaining modes from 0 to 12 load nothing here; a value such as -1 or 13 is refused.
        if (Mode < 0 || Mode > 12)
            throw EKel(21022);
        bPrejmenovani->SetEnabled(false);
        break;
    }
}

void TFrmMainCiselnik::FormClose(TObject* Sender, TCloseAction& Action) {
    TFrmBase::FormClose(Sender, Action);
    ResendActiveModuleWindowSize();
    // Without a preceding UseTableCode, SavedTableCode is still empty and would wipe the
    // descriptor's own code.
    if (FTableCodeUsed)
        Ciselnik->SetTableCode(SavedTableCode);
    // Read only now, so an editor may still change its mind in its own FormClose before it calls
    // this one.
    if (DropListOnClose) {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        environment.InvalidateList(Ciselnik);
        environment.AfterWrite();
    }
    if (FreeOnClose)
        Action = caFree;
}

void TFrmMainCiselnik::bOkClick(TObject*) { RequireCiselnikEnvironment().SetYear(Year); }

void TFrmMainCiselnik::bStornoClick(TObject*) { SetModalResult(mrCancel); }

void TFrmMainCiselnik::bPrejmenovaniClick(TObject*) {
    if (FCodeEdit)
        BeginRename(FCodeEdit->ActionCode());
}

void TFrmMainCiselnik::KelSpeedButton1Click(TObject*) { ShowHelp(); }

void TFrmMainCiselnik::BeginRename(TActionCode CodeKind) {
    // Shown before FocusControl is called, because a hidden control cannot take the focus.
    geKodNEW->SetVisible(true);
    geKodNEW->SetActionCode(CodeKind);
    // Starts from the old code, so pressing OK without changing it leaves geKodNEW equal to Key,
    // and Renames answers false.
    geKodNEW->SetText(geKodText->Text());
    MakeEditable(geKodNEW);
    FocusControl(geKodNEW);
    // A second click would put the old code back over the one being typed.
    bPrejmenovani->SetEnabled(false);
}

void TFrmMainCiselnik::MakeEditable(TGuptaEdit* Edit) {
    Edit->SetReadOnly(false);
    Edit->SetColor(clWindow);
}

void TFrmMainCiselnik::MakeReadOnly(TGuptaEdit* Edit) {
    Edit->SetReadOnly(true);
    Edit->SetColor(clBtnFace);
}

void TFrmMainCiselnik::FocusControl(TWinControl* Control) {
    // Before the form is shown CanFocus is false and SetFocus would raise. The control is then
    // made the active control of its owner form, which focuses it on showing. This needs the form
    // to be the control's owner, as it is for the controls created here.
    if (Control->CanFocus())
        Control->SetFocus();
    else if (auto* form = dynamic_cast<TCustomForm*>(Control->Owner()))
        form->SetActiveControl(Control);
}

std::string TFrmMainCiselnik::JoinValues(const std::vector<std::string>& Values) {
    std::string text;
    for (std::size_t i = 0; i < Values.size(); ++i)
        text += (i ? ";" : "") + Values[i];
    return text;
}

void TFrmMainCiselnik::UseTableCode(const std::string& Code) {
    // Call this once per form: a second call would save the replacement code, and the close could
    // no longer put the original back.
    SavedTableCode = Ciselnik->TableCode();
    Ciselnik->SetTableCode(Code);
    FTableCodeUsed = true;
    DropListOnClose = true;
}

void TFrmMainCiselnik::TakeKey(TGuptaEdit* ACodeEdit, const std::string& CodeText) {
    FCodeEdit = ACodeEdit;
    FCodeEdit->SetText(CodeText);
    // Shows Key itself and not CodeText, since Key is what the rename compares with and what an
    // update looks the row up by.
    geKodText->SetText(Key);
    geKodNEW->SetActionCode(FCodeEdit->ActionCode());
}

void TFrmMainCiselnik::ProposeInstallation(TGuptaEdit* Edit) {
    // A code that is already there, handed in or loaded, is never replaced.
    if (!Edit->Text().empty())
        return;
    std::string installation;
    Config()->GetInstallationCode(installation);
    Edit->SetText(installation);
}

void TFrmMainCiselnik::PlaceButtonRowFrom(int RenameLeft) {
    // The buttons built here are 89 wide, so steps of 95, 96 and 96 leave gaps of 6 or 7. With
    // RenameLeft 40 the others stand at 135, 231 and 327.
    bPrejmenovani->SetLeft(RenameLeft);
    bOk->SetLeft(RenameLeft + 95);
    bStorno->SetLeft(RenameLeft + 191);
    KelSpeedButton1->SetLeft(RenameLeft + 287);
}

TGuptaEdit* TFrmMainCiselnik::AddEntryEdit(const char* Name, TActionCode Kind, int Left, int Top, int Width,
                                           int TabOrder) {
    auto* edit = PlaceControl<TGuptaEdit>(this, Panel1, Name, Left, Top, Width, 19);
    edit->SetActionCode(Kind);
    edit->AlwayAddUpdateData = false;
    // Zero is a real tab position, so only a negative value means that none was given.
    if (TabOrder >= 0)
        edit->SetTabOrder(TabOrder);
    return edit;
}

TGuptaEdit* TFrmMainCiselnik::AddLabelledEdit(const TLabelledEdit& Field, TLabel** Label) {
    const int labelWidth = Field.LabelWidth < 0 ? Field.Width : Field.LabelWidth;
    auto* label = PlaceControl<TLabel>(this, Panel1, Field.LabelName, Field.Left, Field.Top, labelWidth, 13);
    label->SetCaption(Field.Caption);
    if (Label)
        *Label = label;
    const int left = Field.EditLeft < 0 ? Field.Left : Field.EditLeft;
    // A field with Left 16, Top 40, Width 121 and the other places left at -1 gets its label at
    // 16, 40 and its edit at 16, 56, which leaves 3 between the 13 high label and the edit.
    const int top = Field.EditTop < 0 ? Field.Top + 16 : Field.EditTop;
    return AddEntryEdit(Field.EditName, Field.Kind, left, top, Field.Width, Field.TabOrder);
}

void TFrmMainCiselnik::LoadEntryWith(TGuptaQuery& Query, int LoadError,
                                     const std::function<void(const std::string& Table)>& Read) {
    try {
        TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
        Query.SetDatabase(environment.Database.get());
        Query.SetOpen(false);
        std::string table;
        environment.GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
        // Read has to copy what it needs out of the query, which is closed right after it returns.
        // Its exceptions, like those of the table lookup above, end in the handler below.
        Read(table);
        Query.SetOpen(false);
    } catch (const std::exception& cause) {
        // A bare throw keeps the exception's type; otherwise the editor's own number is raised
        // with the cause attached.
        if (LoadError == 0)
            throw;
        throw EKel(LoadError, &cause);
    }
}

void TFrmMainCiselnik::ShowByMode(TWinControl* NewFocus, int ShowError, TWinControl* OpenFocus,
                                  TWinControl* ChangeFocus) {
    if (Mode == 0 || Mode == 4) {
        if (NewFocus)
            FocusControl(NewFocus);
    } else if (Mode == 6) {
        // Works on the edit of TakeKey without testing it, so TakeKey must have run before the
        // show.
        MakeEditable(FCodeEdit);
        FocusControl(OpenFocus ? OpenFocus : FCodeEdit);
    } else if (ChangeMode(Mode)) {
        ShowKeyInPlaceOfCode();
        if (TWinControl* focus = ChangeFocus ? ChangeFocus : NewFocus)
            FocusControl(focus);
    } else {
        // Mode 7 ends here as well, so an editor that supports it has to handle it before calling
        // this method.
        throw EKel(ShowError);
    }
}

void TFrmMainCiselnik::ShowKeyInPlaceOfCode() {
    MakeReadOnly(FCodeEdit);
    FCodeEdit->SetVisible(false);
    geKodText->SetVisible(true);
}

std::string TFrmMainCiselnik::RenamedKey(bool Upper) const {
    const std::string newCode = geKodNEW->Text();
    if (newCode.empty())
        return Key;
    // A typed "ab1" gives "AB1", while an empty geKodNEW means that no rename was begun and the
    // row keeps Key.
    return Upper ? CzUpperCase(newCode) : newCode;
}

bool TFrmMainCiselnik::Renames() const {
    const std::string newCode = geKodNEW->Text();
    return !newCode.empty() && newCode != Key;
}

bool TFrmMainCiselnik::WriteByMode(const std::vector<std::string>& Columns, std::vector<std::string>& Values,
                                   int OkError) {
    if (ChangeMode(Mode))
        Values[0] = RenamedKey();
    return WriteByMode(Columns, std::as_const(Values), OkError, Renames());
}

bool TFrmMainCiselnik::WriteByMode(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                                   int OkError, bool Rename) {
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    if (NewMode(Mode)) {
        written = environment.InsertRow(Ciselnik, Columns, Values, true);
    } else if (ChangeMode(Mode)) {
        Repaint();
        written = environment.UpdateRow(this, Ciselnik, Columns, Values, Rename, Key, true, true);
    } else {
        // Set before the throw, so that the dialog closes although the handler is left by an
        // exception.
        SetModalResult(mrCancel);
        throw EKel(OkError);
    }
    // After a refused write ModalResult stays as it was, so the dialog remains open with what the
    // user typed.
    if (written)
        SetModalResult(mrOk);
    return written;
}

void TFrmMainCiselnik::Inform(const std::string& Text) {
    ShowMessageDlg(Text, "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
}
