// The search dialog: its window, the rows built from the target grid, the
// remembered values, the keys and the closing.

#include "fHledani.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "cCfgGrd.h"
#include "cConfig.h"
#include "ExtCtrls.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "SysStrings.h"
#include "uCfgDef_params.h"
#include "uTCiseln.h"

#include <memory>

namespace {

// Builds the search dialog, fills it with one row for each requested column of the target grid,
// and keeps the values typed there from one opening to the next. ShowGridSearch creates the form,
// sets its public fields and shows it modally; FormShow then lets BuildRows make the rows and
// RestoreValues fill them. Each row's hidden SLP cell holds a pointer to its target column,
// through which the other methods find what the row stands for. The list returned by Memory() is
// shared by the dialogs of the running program: FormCreate makes it when it is missing, and
// FormClose updates it.
std::unique_ptr<TStringList>& Memory() {
    static std::unique_ptr<TStringList> List;
    return List;
}

// The place of the caller's entry in the memory, -1 when it has none.
int MemoryEntryOf(int SearchId) {
    // Before the first dialog, or after FreeSearchValueMemory, the list is null; the loop is then
    // skipped and the result is -1.
    TStringList* list = Memory().get();
    const std::string id = std::to_string(SearchId);
    for (int i = 0; list && i < list->Count(); ++i) {
        const std::string entry = list->Strings(i);
        // The whole text before the first ";" is compared, so 94 does not match an entry that
        // begins "949;". An entry without values has no ";" and is compared in full.
        if (entry.substr(0, entry.find(';')) == id)
            return i;
    }
    return -1;
}

TKelSpeedButton* AddButton(TWinControl* Parent, TBtnActionCode Kind, int Left, int Width, const std::string& Hint) {
    // The owner is the panel's own owner, the form, which frees the button; the caller keeps a
    // plain pointer.
    auto* button = new TKelSpeedButton(Parent->Owner());
    button->SetParent(Parent);
    button->SetActionCode(Kind);
    button->SetBounds(Left, 3, Width, 25);
    button->SetHint(Hint);
    button->SetShowHint(true);
    return button;
}

TRadioButton* AddRadio(TfrmHledej* Form, TWinControl* Parent, int Top, const std::string& Caption,
                       const std::string& Hint) {
    auto* radio = new TRadioButton(Form);
    radio->SetParent(Parent);
    radio->SetBounds(5, Top, 80, 13);
    radio->SetCaption(Caption);
    radio->SetHint(Hint);
    radio->SetShowHint(true);
    // Turned off so that the purple font set below is not replaced by the panel's font.
    radio->SetParentFont(false);
    radio->Font()->SetColor(clPurple);
    radio->Font()->SetName("MS Sans Serif");
    radio->Font()->SetHeight(-11);
    return radio;
}

// Sets a flag for the time of a change the dialog makes itself.
struct FlagOn {
    bool& Flag;
    explicit FlagOn(bool& F) : Flag(F) { Flag = true; }
    // The flag goes to false, not back to its earlier value, so two guards on the same flag must
    // not be nested.
    ~FlagOn() { Flag = false; }
};

}  // namespace

// The pointer is borrowed and becomes invalid once FreeSearchValueMemory runs.
TStringList* SearchValueMemory() { return Memory().get(); }
void FreeSearchValueMemory() { Memory().reset(); }

// Creates the controls in code instead of loading them from a form resource. The form events are
// assigned at the end, because their handlers use the controls and columns made above.
TfrmHledej::TfrmHledej(TComponent* AOwner, Word AIdm) : TFrmBase(AOwner, AIdm) {
    SetCaption("Hledání");
    SetBorderStyle(bsSizeToolWin);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetBounds(Left(), Top(), 280, 260);
    SetPixelsPerInch(96);

    pnlBtt = new TPanel(this);
    pnlBtt->SetParent(this);
    pnlBtt->SetAlign(alBottom);
    pnlBtt->SetHeight(33);
    pnlBtt->SetBevelOuter(bvNone);
    pnlBtt->SetCaption("");
    Bevel1 = new TBevel(this);
    Bevel1->SetParent(pnlBtt);
    Bevel1->SetAlign(alTop);
    Bevel1->SetHeight(2);
    Bevel1->SetShape(bsTopLine);
    rbZac = AddRadio(this, pnlBtt, 4, "od &začátku", "Ctrl+PgUp");
    rbPoz = AddRadio(this, pnlBtt, 18, "od &pozice", "Ctrl+PgDn");
    rbZac->SetChecked(true);
    for (TRadioButton* radio : {rbZac, rbPoz})
        radio->OnClick = [this](TObject* Sender) { rbZacClick(Sender); };
    pnlBttRgt = new TPanel(this);
    pnlBttRgt->SetParent(pnlBtt);
    pnlBttRgt->SetAlign(alRight);
    pnlBttRgt->SetWidth(180);
    pnlBttRgt->SetBevelOuter(bvNone);
    pnlBttRgt->SetCaption("");
    btnOK = AddButton(pnlBttRgt, TBtnActionCode::bacOK, 0, 45, "<Ctrl>+<Enter>");
    btnStorno = AddButton(pnlBttRgt, TBtnActionCode::bacStorno, 47, 45, "<Esc>");
    // This button gets no OnClick here; BuildRows links it to the value column's code list
    // instead.
    btnCis = AddButton(pnlBttRgt, TBtnActionCode::bacCis, 96, 25, "Číselník <F5>");
    btnClear = AddButton(pnlBttRgt, TBtnActionCode::bacClear_, 123, 25, "Zrušit nastavení <Ctrl>+<Del>");
    btnHelp = AddButton(pnlBttRgt, TBtnActionCode::bacHelp, 152, 25, "Nápověda <F1>");
    btnOK->OnClick = [this](TObject* Sender) { btnOKClick(Sender); };
    btnStorno->OnClick = [this](TObject* Sender) { btnStornoClick(Sender); };
    btnClear->OnClick = [this](TObject* Sender) { btnClearClick(Sender); };
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };

    pnlCli = new TPanel(this);
    pnlCli->SetParent(this);
    pnlCli->SetAlign(alClient);
    pnlCli->SetBevelOuter(bvNone);
    pnlCli->SetCaption("");
    grHld = new TColumnsGrid(this);
    grHld->SetName("grHld");
    grHld->SetParent(pnlCli);
    grHld->SetAlign(alClient);
    grHld->SetBorderStyle(bsNone);
    grHld->SetCtl3D(false);
    grHld->SetOptions(TGridOptions_{goVertLine, goHorzLine, goColSizing, goEditing, goDrawIndicator});
    grHld->SetFixColWidth(100);
    TStringList fields;
    fields.Add("HDN");
    fields.Add("SLP");
    grHld->SetListColumn(&fields);
    // The columns are looked up after SetListColumn, which creates them from the two names.
    grHldHDN = grHld->ColumnByName("HDN");
    grHldSLP = grHld->ColumnByName("SLP");
    for (TGridGColumn* column : {grHldHDN, grHldSLP}) {
        column->SetLong(false);
        column->AdjustDisplayText = true;
        column->WhiteSpaceZero = false;
    }
    grHldHDN->SetActionCode(TActionCode::acHDN);
    grHldHDN->SetTitleColor(clPurple);
    grHldHDN->SetDisplayWidth(150);
    grHldHDN->Configure = true;
    grHldHDN->OnSetBeforeCiselnik = [this](TObject* Sender, bool& BreakCiselnik, bool IsValidating) {
        grHldHDNSetBeforeCiselnik(Sender, BreakCiselnik, IsValidating);
    };
    grHldSLP->SetActionCode(TActionCode::acSLP);
    grHldSLP->SetTitleColor(clNavy);
    grHldSLP->SetDisplayWidth(46);
    grHldSLP->Configure = false;
    grHld->ApplyFixColWidth();
    grHld->ApplyColumnWidths();
    grHld->WriteTitles();
    grHld->OnDrawCell = [this](TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState_ State) {
        grHldDrawCell(Sender, ACol, ARow, Rect, State);
    };
    grHld->OnEnter = [this](TObject* Sender) { grHldEnter(Sender); };
    grHld->OnBeforeWriteText = [this](TObject* Sender, std::string& DrawText, const TRect& Rect, int ACol, int ARow,
                                      TCanvas* Canvas, TAlignment& Alignment) {
        grHldBeforeWriteText(Sender, DrawText, Rect, ACol, ARow, Canvas, Alignment);
    };
    // One value column serves rows of different kinds, so it has to be set up again for the target
    // column of each row that is selected.
    grHld->OnBeforeSelectCell = [this](TObject* Sender, int ACol, int ARow) {
        grHldBeforeSelectCell(Sender, ACol, ARow);
    };
    SetActiveControl(grHld);

    CfgGrid = new TNewCfgGrid(this);
    CfgGrid->SetGrid(grHld);
    CfgGrid->EditGrid = false;
    CfgGrid->Skip = false;
    // Identifies the stored layout by kHelpIdm, with year -1, the same screen number and year that
    // FormCreate and FormClose use for the start position.
    CfgGrid->OnInit = [](PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada, std::string& KOp,
                         TCfgGridStatus) {
        IDG = &IDG1;
        Idm = kHelpIdm;
        Year = -1;
        Dre.clear();
        Rada.clear();
        KOp.clear();
    };

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) { FormKeyDown(Sender, Key, Shift); };
}

TfrmHledej::~TfrmHledej() = default;

void TfrmHledej::FormCreate(TObject* Sender) {
    TFrmBase::FormCreate(Sender);
    // The link column is hidden once the grid is loaded, as a resource's
    // hidden column is.
    grHldSLP->SetVisible(false);
    // Made at the first dialog and left alone by later ones, so entries outlive the form.
    if (!Memory())
        Memory() = std::make_unique<TStringList>();
    FColumnNames = std::make_unique<TStringList>();
    grHld->SnapshotColumnOrder();
    CfgGrid->InitLayout();
    // Reads the same parameter that FormClose writes, so the dialog opens with the start position
    // last used.
    SetStartFromBeginning(Config()->Param(&IDG196, kHelpIdm, "", -1, "", "").GetAsBoolean());
}

void TfrmHledej::SetStartFromBeginning(bool Beginning) {
    // Changing Checked in code can raise OnClick; while the flag is set, rbZacClick does not move
    // the focus.
    FlagOn setting(FSettingRadio);
    if (Beginning) {
        rbPoz->SetChecked(false);
        rbZac->SetChecked(true);
    for (TRadioButton* radio : {rbZac, rbPoz})
        radio->OnClick = [this](TObject* Sender) { rbZacClick(Sender); };
    } else {
        rbZac->SetChecked(false);
        rbPoz->SetChecked(true);
    }
}

void TfrmHledej::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    try {
        // Errors raised inside, such as 24304 and 24305, end here. The steps after the failing one
        // are skipped, so after a missing column no values are restored.
        BuildRows();
    } catch (const std::exception& e) {
        // The dialog opens with the rows built so far, as a failed show
        // handler leaves a window.
        Application->ShowException(e);
    }
}

// Makes the rows in the order of the target grid's columns, not of the caller's list: names B, A
// over a grid with columns A, B give the rows A, B. FTargetGrid and FColumnNames must be set
// before the form is shown.
void TfrmHledej::BuildRows() {
    grHld->ClearRows();
    grHld->SetCells(0, 0, grHldSLP->Title());
    // Kept because grHldBeforeSelectCell gives the column another action code for each row and
    // then puts this title back.
    FValueTitle = grHldHDN->Title();
    grHldHDN->NoDisplayFormat = true;
    grHldHDN->AdjustDisplayText = false;
    if (grHldHDN->Ciselnik())
        grHldHDN->Ciselnik()->SetLinkedControl(btnCis);
    // The names are deleted below as they are matched, so the list must be filled again before
    // another show.
    if (FColumnNames->Count() == 0)
        throw EKel(24304);
    for (int i = 0; i < FTargetGrid->ColumnCount(); ++i) {
        TGridGColumn* column = FTargetGrid->GetColumn(i);
        const std::string name = column->GetListColumnName();
        int found = -1;
        // Stops at the first equal name. If the caller passes A twice and the grid has one column
        // A, the second A stays in the list and is reported as missing below.
        for (int n = 0; n < FColumnNames->Count() && found < 0; ++n)
            if (FColumnNames->Strings(n) == name)
                found = n;
        if (found < 0)
            continue;
        grHld->AppendRecord(0, false);
        const int row = grHld->RowCount() - 1;
        grHldSLP->SetCellText(row, column->Name());
        // The row refers to the target column without owning it; TargetColumnOfRow reads this
        // pointer back, so the target grid must outlive the dialog's use of it.
        grHld->SetObjects(grHldSLP->GridCol(), row, column);
        if (grHld->GetObjects(grHldSLP->GridCol(), row) == nullptr)
            throw EKel(24305, "Nenalezen sloupec - " + name);
        FColumnNames->Delete(found);
    }
    // Names still here matched no grid column. The rows already appended stay in the dialog.
    if (FColumnNames->Count() > 0)
        throw EKel(24305, "Nenalezen sloupec - " + FColumnNames->Strings(0));
    grHld->SetRow(grHld->FixedRows());
    // Called directly so that the value column and btnCis fit the first row, whether or not SetRow
    // raises the event.
    grHldBeforeSelectCell(grHld, grHld->Col(), grHld->Row());
    RestoreValues();
    // Puts the cursor on the first row with a restored value; when there is none, it stays on the
    // first row.
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row)
        if (!RowValue(row).empty()) {
            grHld->SetRow(row);
            break;
        }
    grHld->SetEditorMode(true);
}

void TfrmHledej::RestoreValues() {
    const int entry = MemoryEntryOf(FSearchId);
    if (entry < 0)
        return;
    std::string rest = Memory()->Strings(entry);
    // Drops the search number: "949;IDKA~0012;NZKA~ŠROUB" becomes "IDKA~0012;NZKA~ŠROUB". An entry
    // without ";" becomes empty and nothing is restored.
    rest.erase(0, rest.find(';') == std::string::npos ? rest.size() : rest.find(';') + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string item = rest.substr(0, end);
        // Cuts off the item just read together with its ";". The last item has no ";" after it, so
        // the rest is emptied and the loop ends.
        rest.erase(0, end == std::string::npos ? rest.size() : end + 1);
        const std::size_t tilde = item.find('~');
        const std::string name = item.substr(0, tilde);
        // Splits at the first "~": "IDKA~0012" gives the name IDKA and the value 0012, with its
        // leading zeros kept because it stays text.
        const std::string value = tilde == std::string::npos ? std::string() : item.substr(tilde + 1);
        for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row) {
            TGridGColumn* target = TargetColumnOfRow(row);
            // Values are matched by column name, not by position, so a changed column order does
            // no harm. A name without a row in this opening is skipped.
            if (target && target->GetListColumnName() == name) {
                grHldHDN->SetCellText(row, value);
                break;
            }
        }
    }
}

TGridGColumn* TfrmHledej::TargetColumnOfRow(int ARow) const {
    // Gives null when the cell holds no column object, so callers test the result before using it.
    return dynamic_cast<TGridGColumn*>(grHld->GetObjects(grHldSLP->GridCol(), ARow));
}

std::string TfrmHledej::RowValue(int ARow) const { return grHldHDN->GetCellText(ARow); }

bool TfrmHledej::AnyValue() const {
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row)
        if (!RowValue(row).empty())
            return true;
    return false;
}

// Writes the form that RestoreValues reads. Rows without a value add nothing, so with only the
// second of two rows filled the entry has one item.
std::string TfrmHledej::SearchEntryText() const {
    std::string text = std::to_string(FSearchId);
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row) {
        const std::string value = RowValue(row);
        TGridGColumn* target = TargetColumnOfRow(row);
        if (!value.empty() && target)
            text += ";" + target->GetListColumnName() + "~" + value;
    }
    return text;
}

void TfrmHledej::FormClose(TObject* Sender, TCloseAction& Action) {
    const int entry = MemoryEntryOf(FSearchId);
    // The two search methods set mrOk after a hit, so only values that found something are stored.
    // With any other result the caller's entry is removed.
    if (ModalResult() == mrOk) {
        if (entry >= 0)
            Memory()->Put(entry, SearchEntryText());
        else
            Memory()->Add(SearchEntryText());
    } else if (entry >= 0) {
        Memory()->Delete(entry);
    }
    try {
        // Saved however the dialog is closed, also after a cancel.
        Config()->Param(&IDG196, kHelpIdm, "", -1, "", "").SetAsBoolean(rbZac->Checked());
    } catch (const std::exception& e) {
        // The dialog closes all the same; the user learns the setting was not kept.
        Application->ShowException(e);
    }
    TFrmBase::FormClose(Sender, Action);
}

void TfrmHledej::FormDestroy(TObject* Sender) {
    FColumnNames.reset();
    // The layout is saved before the base class handles the destruction, while the grid can still
    // be read.
    CfgGrid->SaveLayout();
    TFrmBase::FormDestroy(Sender);
}

void TfrmHledej::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // The comparison is exact: Ctrl together with Shift or Alt does not count and goes to the base
    // handler unchanged.
    if (Shift == TShiftState{ssCtrl}) {
        switch (Key) {
        case VK_DELETE:
            Key = 0;
            Shift = {};
            btnClear->Click();
            break;
        case VK_NEXT:
            // Key and Shift are cleared so that the base handler called at the end does not act on
            // the same key again.
            Key = 0;
            Shift = {};
            // Page Down with Ctrl both chooses the current position as the start and runs the
            // search at once; Page Up does the same from the beginning.
            SetStartFromBeginning(false);
            btnOK->Click();
            break;
        case VK_PRIOR:
            Key = 0;
            Shift = {};
            SetStartFromBeginning(true);
            btnOK->Click();
            break;
        default: break;
        }
    }
    TFrmBase::FormKeyDown(Sender, Key, Shift);
}

void TfrmHledej::btnStornoClick(TObject*) { SetModalResult(mrCancel); }

void TfrmHledej::btnClearClick(TObject*) {
    // Blanks the value cells and leaves the column pointers, so the rows stay usable. The
    // remembered entry is not touched until the dialog closes.
    for (int row = grHld->FixedRows(); row < grHld->RowCount(); ++row)
        grHldHDN->SetCellText(row, "");
}

void TfrmHledej::btnHelpClick(TObject*) { ShowHelp(); }

void TfrmHledej::rbZacClick(TObject*) {
    // After the user's own click the focus returns to the grid, so typing can go on.
    if (!FSettingRadio && grHld->CanFocus())
        grHld->SetFocus();
}

// The message is posted, not sent, so the editor opens after the current focus change has
// finished.
void TfrmHledej::grHldEnter(TObject*) { PostMessage(Handle(), WM_DEFERREDENTER, 0, 0); }

void TfrmHledej::WndProc(TMessage& Message) {
    if (Message.Msg == WM_DEFERREDENTER) {
        grHld->SetEditorMode(true);
        return;
    }
    TFrmBase::WndProc(Message);
}

void TfrmHledej::SetDefaultBounds() {
    SetHeight(257);
    SetWidth(280);
    // Width is set first because the centring uses it: on a screen 1920 wide, 960 - 140 puts the
    // left edge at 820.
    SetLeft(Screen->Width() / 2 - Width() / 2);
    SetTop(Screen->Height() / 2 - Height() / 2);
}

int TfrmHledej::GetShortYear() { return FShortYear; }
void TfrmHledej::GetRA(std::string& S) { S = FRA; }

void TfrmHledej::BarcodeRead(const std::string& Code) {
    // Replaces the value of the current row; an empty code leaves it as it was.
    if (!Code.empty())
        grHldHDN->SetCellText(grHld->Row(), Code);
}

void TfrmHledej::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TfrmHledej::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    Id = kHelpIdm;
}

void TfrmHledej::CancelAction() { btnStorno->Click(); }
// Goes through the button, so the key and the mouse take the same path.
void TfrmHledej::OkAction() { btnOK->Click(); }

void ShowGridSearch(int SearchId, TColumnsGrid* Grid, const std::vector<std::string>& Columns, bool SearchRows,
                    int ShortYear, const std::string& Module, const std::string& RA) {
    const TCustomForm* active = Screen->ActiveForm();
    TWinControl* control = active ? active->ActiveControl() : nullptr;
    // A non-zero answer means that the focused control wants to keep its input, and the call ends
    // without a dialog.
    if (control && control->Perform(WM_KEEPKEY, 0, 0) != 0)
        return;
    TUniquePtr<TfrmHledej> dialog(Create<TfrmHledej>(Application));
    dialog->FSearchId = SearchId;
    dialog->FTargetGrid = Grid;
    dialog->FSearchRows = SearchRows;
    dialog->FShortYear = ShortYear;
    dialog->FModule = Module;
    dialog->FRA = RA;
    // The list already exists here because FormCreate has made it during Create.
    dialog->FColumnNames->Clear();
    for (const std::string& name : Columns)
        if (!Trim(name).empty())
            dialog->FColumnNames->Add(name);
    dialog->ShowModal();
}
