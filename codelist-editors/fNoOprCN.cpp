/*
 * Runs a dialog that creates or edits one price list row, with a tax flag, a foreign-currency flag
 * and a currency for each price column. The caller fills in the series, the mode and, for editing,
 * the number before showing it; a new list also needs the cursor name. Showing the form proposes a
 * number or loads the row, and confirming checks the input, writes it in its own query and
 * commits. Only after the commit is the change announced. A row identifier read with the data ties
 * a later update to the row that was loaded.
 */
#include "fNoOprCN.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ExtCtrls.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelFlags.h"
#include "KelMessages.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "SqlLiterals.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cConfig.h"
#include "cPduEdit.h"
#include "cQueryG.h"
#include "uDbKind.h"
#include "uQueryHelpers.h"
#include "uSqlClause.h"

#include <charconv>

namespace {

// Left edges in pixels, one entry for each price column, so a change of kColumns needs new entries
// in all three tables. Each number stands 9 pixels right of its flag edit, for example 91 over 82,
// which roughly centres it over the width of 27.
constexpr int kFlagLefts[TNoOprCN::kColumns] = {82, 115, 148, 181, 214, 246, 279, 312, 345};
constexpr int kNumberLefts[TNoOprCN::kColumns] = {91, 124, 157, 190, 223, 255, 288, 321, 354};
constexpr int kCurrencyLefts[TNoOprCN::kColumns] = {82, 114, 147, 180, 213, 246, 279, 312, 345};

TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, const std::string& Name, const std::string& Caption,
                 int Left, int Top, TColor Color) {
    // The width is estimated at 8 pixels for each char of the caption, so "RS" gets 16. size()
    // counts char units and not letters, so an accented caption may come out wider.
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name.c_str(), Left, Top, 8 * static_cast<int>(Caption.size()), 13);
    label->SetCaption(Caption);
    label->Font()->SetColor(Color);
    return label;
}

TGuptaEdit* AddEdit(TComponent* Owner, TWinControl* Parent, const char* Name, TActionCode Kind, int Left, int Top,
                    int Width, int Height) {
    auto* edit = PlaceControl<TGuptaEdit>(Owner, Parent, Name, Left, Top, Width, Height);
    edit->SetActionCode(Kind);
    return edit;
}

TKelSpeedButton* AddButton(TComponent* Owner, TWinControl* Parent, const char* Name, TBtnActionCode Kind, int Left,
                           int Top, int Width, const std::string& Hint) {
    auto* button = PlaceControl<TKelSpeedButton>(Owner, Parent, Name, Left, Top, Width, 20);
    button->SetActionCode(Kind);
    button->SetHint(Hint);
    button->SetShowHint(true);
    return button;
}

// Size serves as both width and height, because the alignment decides which one counts: a panel at
// the bottom keeps its height of 25, one at the right its width of 119.
TPanel* AddPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size) {
    auto* panel = PlaceControl<TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetAlign(Align);
    panel->SetCaption("");
    return panel;
}

void Flags(const std::array<TPduAutUctEdit*, TNoOprCN::kColumns>& Edits, const std::string& Stored) {
    std::string flags;
    // The loop below reads kColumns characters, so a shorter stored string has to be padded first.
    PadFlagString(Stored, flags);
    // Only a capital A checks an edit; any other character leaves it unchecked.
    for (int i = 0; i < TNoOprCN::kColumns; ++i)
        Edits[static_cast<std::size_t>(i)]->SetChecked(flags[static_cast<std::size_t>(i)] == 'A');
}

// Joins the values in column order, so the position in the string is the column index.
// LoadPriceList relies on this when it reads the flag of a column by index.
std::string Flags(const std::array<TPduAutUctEdit*, TNoOprCN::kColumns>& Edits) {
    std::string flags;
    for (const TPduAutUctEdit* edit : Edits)
        flags += edit->GetConfigValue();
    return flags;
}

}  // namespace

TNoOprCN::TNoOprCN(TComponent* AOwner) : TFrmBase(AOwner, kIdm) {
    SetName("NoOprCN");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetClientWidth(488);
    SetClientHeight(301);
    SetKeyPreview(true);
    SetPosition(poScreenCenter);
    // Has to run before the handlers are attached, because it creates the buttons they are set on.
    CreateControls();
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    btnOk->OnClick = [this](TObject* Sender) { btnOkClick(Sender); };
    btnStorno->OnClick = [this](TObject* Sender) { btnStornoClick(Sender); };
    btnHelp->OnClick = [this](TObject* Sender) { btnHelpClick(Sender); };
}

TNoOprCN::~TNoOprCN() = default;

// Parents are created before the controls placed on them. The form is the owner of all of them,
// while the parent only decides where they appear.
void TNoOprCN::CreateControls() {
    Panel1 = AddPanel(this, this, "Panel1", alBottom, 25);
    Panel1->SetBevelInner(bvLowered);
    btnHelp = AddButton(this, Panel1, "btnHelp", TBtnActionCode::bacHelp, 6, 2, 20, "Nápověda <F1>");
    KelSpeedButton1 = AddButton(this, Panel1, "KelSpeedButton1", TBtnActionCode::bacCis, 27, 2, 20, "Číselník <F5>");
    Panel3 = AddPanel(this, Panel1, "Panel3", alRight, 119);
    Panel3->SetBevelOuter(bvNone);
    btnOk = AddButton(this, Panel3, "btnOk", TBtnActionCode::bacOK, 2, 1, 48, "<Ctrl>+<Enter>");
    btnStorno = AddButton(this, Panel3, "btnStorno", TBtnActionCode::bacStorno, 52, 1, 48, "<Esc>");
    Panel11 = AddPanel(this, this, "Panel11", alClient, 276);

    lblRS = AddLabel(this, Panel11, "lblRS", "RS", 30, 32, clNavy);
    edRS = AddEdit(this, Panel11, "edRS", TActionCode::acRS, 51, 28, 25, 19);
    lblRS->SetFocusControl(edRS);
    lblIDCN = AddLabel(this, Panel11, "lblIDCN", "Ceník", 17, 54, clNavy);
    edIDCN = AddEdit(this, Panel11, "edIDCN", TActionCode::acIDCN, 51, 51, 45, 20);
    edNZCN = AddEdit(this, Panel11, "edNZCN", TActionCode::acNZCN, 100, 51, 303, 20);

    GroupBox1 = PlaceControl<TGroupBox>(this, Panel11, "GroupBox1", 16, 110, 388, 128);
    GroupBox1->SetCaption("Cena 1 až 9 v ceníku je uvedena:");
    GroupBox1->Font()->SetColor(clNavy);
    Label10 = AddLabel(this, GroupBox1, "Label10", "s DPH", 42, 37, clNavy);
    Label11 = AddLabel(this, GroupBox1, "Label11", "ve valutách", 18, 60, clNavy);
    Label13 = AddLabel(this, GroupBox1, "Label13", "Měnu nastavte pouze u sloupců ve valutách Ano.", 82, 83, clWindowText);
    Label12 = AddLabel(this, GroupBox1, "Label12", "Měna", 47, 99, clNavy);
    // Index 0 holds the controls named with 1, so edKDME[0] is edKDME1 and belongs to the database
    // column KDME1. The captions Label1 to Label9 are made here too, which is why the fixed labels
    // start at Label10.
    for (int i = 0; i < kColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::string n = IntToStr(i + 1);
        ColumnLabels[at] = AddLabel(this, GroupBox1, "Label" + n, n, kNumberLefts[at], 21, clNavy);
        edDPH[at] = PlaceControl<TPduAutUctEdit>(this, GroupBox1, ("edDPH" + n).c_str(), kFlagLefts[at], 37, 27, 19);
        edDPH[at]->SetCheck(true);
        edVa[at] = PlaceControl<TPduAutUctEdit>(this, GroupBox1, ("edVa" + n).c_str(), kFlagLefts[at], 59, 27, 19);
        edVa[at]->SetCheck(true);
        edKDME[at] = AddEdit(this, GroupBox1, ("edKDME" + n).c_str(), TActionCode::acKDME, kCurrencyLefts[at], 98, 35, 19);
    }

    Panel2 = AddPanel(this, Panel11, "Panel2", alBottom, 21);
    Panel2->SetBevelOuter(bvLowered);
    lblErr = PlaceControl<TLabel>(this, Panel2, "lblErr", 0, 0, 488, 21);
    lblErr->SetAlign(alClient);
    lblErr->SetAutoSize(false);
    lblErr->SetCaption("");
    lblErr->Font()->SetColor(clRed);
    lblErr->Font()->SetStyle({fsBold});

    pnAdDo = PlaceControl<TPanel>(this, Panel11, "pnAdDo", 16, 76, 388, 30);
    pnAdDo->SetCaption("");
    // This panel and pnInfo start hidden; nothing in this class shows them.
    pnAdDo->SetVisible(false);
    Label14 = AddLabel(this, pnAdDo, "Label14", "RA", 4, 8, clNavy);
    edRA = AddEdit(this, pnAdDo, "edRA", TActionCode::acRA, 24, 4, 25, 19);
    lbADDO = AddLabel(this, pnAdDo, "lbADDO", "Od dodavatele", 60, 8, clNavy);
    edAD = AddEdit(this, pnAdDo, "edAD", TActionCode::acAD, 150, 4, 120, 19);
    pnInfo = AddPanel(this, Panel11, "pnInfo", alTop, 22);
    pnInfo->SetColor(static_cast<TColor>(0xCFCFCF));
    pnInfo->SetVisible(false);
    lbInfo = AddLabel(this, pnInfo, "lbInfo", "Ceny dodavatelů", 8, 4, clGray);
    lbInfo->Font()->SetStyle({fsBold});
    Panel14 = AddPanel(this, pnInfo, "Panel14", alRight, 22);
}

void TNoOprCN::GetHelpIdm(int& HelpIdm) { HelpIdm = 500; }

void TNoOprCN::GetPosOptions(bool& Enabled, int& Id) {
    Enabled = true;
    // The help number doubles as the identifier of the window position, so changing one changes
    // the other.
    GetHelpIdm(Id);
}

void TNoOprCN::CancelAction() { SetModalResult(mrCancel); }

void TNoOprCN::btnOkClick(TObject*) { OkAction(); }

void TNoOprCN::btnStornoClick(TObject*) { CancelAction(); }

void TNoOprCN::btnHelpClick(TObject*) { ShowHelp(); }

std::string TNoOprCN::GetFLDP() const { return Flags(edDPH); }

std::string TNoOprCN::GetFLVA() const { return Flags(edVa); }

void TNoOprCN::SetFLDP(const std::string& Stored) { Flags(edDPH, Stored); }

void TNoOprCN::SetFLVA(const std::string& Stored) { Flags(edVa, Stored); }

std::string TNoOprCN::Table() const {
    std::string table;
    Config()->PhysicalTableName("SKLCN", -1, table);
    return table;
}

std::string TNoOprCN::Series() const { return edRS->Text(); }

// Accepts only a whole integer, apart from blanks around it: "12" gives 12, while "12a" fails
// because parsing stops before the end. Empty text and a number too large for int fail too. Value
// must not be used after a failure, since "12a" still leaves 12 in it.
bool TNoOprCN::Number(int& Value) const {
    const std::string text = Trim(edIDCN->Text());
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, Value);
    return !text.empty() && error == std::errc() && stop == end;
}

// The series must be set before the form is shown and is locked here, as it is half of the key.
// Mode 0 prepares a new list; any other mode needs a number, locks it and loads the row.
void TNoOprCN::FormShow(TObject* Sender) {
    TFrmBase::FormShow(Sender);
    lblErr->SetCaption("");
    if (edRS->Text().empty())
        throw EKel(36703);
    SetRS(edRS->Text());
    edRS->SetEnabled(false);
    edRS->SetColor(clBtnFace);
    edRS->SetTabStop(false);
    edIDCN->SetCodeListEnabled(false);
    if (Mode == 0) {
        // InsertPriceList may put this name into its statement, so a missing one is refused before
        // any input is made.
        if (CursorName.empty())
            throw EKel(36705);
        SetCaption("Zadejte číslo a název nového ceníku");
        // Proposes the next number within the series, so a highest number of 12 gives 13. A number
        // supplied by the caller is kept.
        if (!KeyGiven)
            edIDCN->SetText(IntToStr(MaxOfColumn(Table(), "IDCN", "RS = " + SqlStringLiteral(Series())) + 1));
        SetActiveControl(edIDCN);
        edIDCN->SelectAll();
        return;
    }
    if (edIDCN->Text().empty())
        throw EKel(36704);
    edIDCN->SetEnabled(false);
    edIDCN->SetColor(clBtnFace);
    LoadPriceList();
    SetCaption("Oprava natavení ceníku číslo " + edIDCN->Text());
    SetActiveControl(edNZCN);
    edNZCN->SelectAll();
}

// Fills the form from the table, both on showing and again after UpdatePriceList has met a
// conflict.
void TNoOprCN::LoadPriceList() {
    int number = 0;
    const bool numbered = Number(number);
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    std::string columns = "NZCN, RS, FLVA, FLDP, ROWID";
    for (int i = 1; i <= kColumns; ++i)
        columns += ", KDME" + IntToStr(i);
    query.SetSQL("SELECT " + columns + " FROM " + Table() + " WHERE IDCN = :bIDCN AND RS = :bRS");
    query.Prepare();
    query.ParamByName("bIDCN").SetAsInteger(number);
    query.ParamByName("bRS").SetAsString(Series());
    // Text that is not a number skips the query and counts as not found, so the value bound above
    // is never used for a search.
    const bool found = numbered && query.Execute() == fsRow;
    if (!found) {
        // Gone meanwhile: told, and the window closes as it comes up; no
        // insert happened, so nothing is announced.
        lblErr->SetCaption("Ceník číslo " + edIDCN->Text() + " již neexistuje.");
        SetModalResult(mrCancel);
    }
    // Without a row each field reads as empty, so the code below can run through without touching
    // a query that has no row.
    const auto field = [&](const std::string& name) {
        return found ? query.FieldByName(name).GetAsString() : std::string();
    };
    // Kept from the same read as the data: UpdatePriceList finds the row by this value alone.
    RowId = field("ROWID");
    edNZCN->SetText(field("NZCN"));
    SetFLVA(field("FLVA"));
    SetFLDP(field("FLDP"));
    for (int i = 0; i < kColumns; ++i)
        LoadedCurrency[static_cast<std::size_t>(i)] = field("KDME" + IntToStr(i + 1));
    // Currencies are shown only in columns flagged as foreign, because CurrenciesValid refuses a
    // currency elsewhere. One stored in an unflagged column stays in LoadedCurrency only.
    const std::string foreign = GetFLVA();
    for (int i = 0; i < kColumns; ++i)
        if (foreign[static_cast<std::size_t>(i)] == 'A')
            edKDME[static_cast<std::size_t>(i)]->SetText(LoadedCurrency[static_cast<std::size_t>(i)]);
}

// Flag and currency must agree in each column: a checked flag with an empty currency fails, and so
// does a currency beside an unchecked flag. Only emptiness is tested here, not whether the
// currency code exists.
bool TNoOprCN::CurrenciesValid() const {
    for (int i = 0; i < kColumns; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool foreign = edVa[at]->Checked();
        const bool currency = !edKDME[at]->Text().empty();
        if (foreign != currency)
            return false;
    }
    return true;
}

// Stops at the first problem, shows it in lblErr and moves the focus to the edit concerned. The
// insert and update rely on this check, as they convert the number again without testing the
// result.
bool TNoOprCN::FieldsValid() {
    lblErr->SetCaption("");
    int number = 0;
    if (edIDCN->Text().empty() || !Number(number)) {
        lblErr->SetCaption("Číslo ceníku je povinný údaj");
        SetActiveControl(edIDCN);
        return false;
    }
    if (edNZCN->Text().empty()) {
        lblErr->SetCaption("Název ceníku je povinný údaj");
        SetActiveControl(edNZCN);
        return false;
    }
    // Only a new list can collide, since the number is locked when editing. Another user may still
    // insert the same number after this test, which InsertPriceList catches as ESql805.
    if (Mode == 0 && RowExists(Table(), "IDCN = " + IntToStr(number) + " AND RS = " + SqlStringLiteral(Series()))) {
        lblErr->SetCaption("Ceník číslo " + edIDCN->Text() + " již existuje !");
        SetActiveControl(edIDCN);
        return false;
    }
    return true;
}

// Currencies are checked first and reported in a message box, the other fields in the error line.
// The dialog closes with mrOk only after a successful write; a failed check or a handled conflict
// returns before that.
void TNoOprCN::OkAction() {
    if (!CurrenciesValid()) {
        ShowErrorMessage("Měna chybně nastavena!\n\rMěna musí být nastavena u sloupců ve valutách Ano.\n\r"
                         "Měna nesmí být nastavena u sloupců ve valutách Ne.",
                         "");
        return;
    }
    if (!FieldsValid())
        return;
    if (!(Mode == 0 ? InsertPriceList() : UpdatePriceList()))
        return;
    SetModalResult(mrOk);
}

bool TNoOprCN::InsertPriceList() {
    int number = 0;
    Number(number);
    std::string columns = "IDCN, NZCN, RS, FLDP, FLVA";
    std::string values = ":bIDCN, :bNZCN, :bRS, :bFLDP, :bFLVA";
    // Columns and placeholders grow in the same loop, so each KDME column keeps its own parameter
    // at the same position.
    for (int i = 1; i <= kColumns; ++i) {
        columns += ", KDME" + IntToStr(i);
        values += ", :bKDME" + IntToStr(i);
    }
    std::string sql = "INSERT INTO " + Table() + " (" + columns + ") VALUES (" + values + ")";
    // Firebird knows no ADJUSTING clause: there the browser reads its list again.
    if (GetDbKind() != dbkFirebird)
        sql += " ADJUSTING " + CursorName;
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        query.SetSQL(sql);
        query.Prepare();
        query.ParamByName("bIDCN").SetAsInteger(number);
        query.ParamByName("bNZCN").SetAsString(edNZCN->Text());
        query.ParamByName("bRS").SetAsString(Series());
        query.ParamByName("bFLDP").SetAsString(GetFLDP());
        query.ParamByName("bFLVA").SetAsString(GetFLVA());
        for (int i = 0; i < kColumns; ++i)
            query.ParamByName("bKDME" + IntToStr(i + 1)).SetAsString(edKDME[static_cast<std::size_t>(i)]->Text());
        query.Execute();
        query.Commit();
    } catch (const ESql805&) {
        RollbackQuietly(query);
        lblErr->SetCaption("Ceník číslo " + edIDCN->Text() + " již existuje!");
        return false;
    } catch (...) {
        // The transaction is ended before the error goes on, so no half-done insert stays pending.
        RollbackQuietly(query);
        throw;
    }
    // Sent after the commit, so whoever reads the list on this notice finds the new row.
    NotifyPriceListChange(0, number);
    return true;
}

// Number and series are not among the columns set, so an edit never moves a price list to another
// key. The number is converted only for the notice.
bool TNoOprCN::UpdatePriceList() {
    int number = 0;
    Number(number);
    std::string sets = "NZCN = :bNZCN, FLVA = :bFLVA, FLDP = :bFLDP";
    for (int i = 1; i <= kColumns; ++i)
        sets += ", KDME" + IntToStr(i) + " = :bKDME" + IntToStr(i);
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    try {
        query.SetSQL("UPDATE " + Table() + " SET " + sets + " WHERE ROWID = :bROWID");
        query.Prepare();
        query.ParamByName("bNZCN").SetAsString(edNZCN->Text());
        query.ParamByName("bFLVA").SetAsString(GetFLVA());
        query.ParamByName("bFLDP").SetAsString(GetFLDP());
        for (int i = 0; i < kColumns; ++i)
            query.ParamByName("bKDME" + IntToStr(i + 1)).SetAsString(edKDME[static_cast<std::size_t>(i)]->Text());
        query.ParamByName("bROWID").SetAsString(RowId);
        query.Execute();
        query.Commit();
    } catch (const ESql806&) {
        // The message is set before the reload, so if the row is gone LoadPriceList replaces it
        // with its own and closes the dialog. Otherwise the reload brings the current values and a
        // new RowId, and the name has to be typed again.
        RollbackQuietly(query);
        lblErr->SetCaption("Název ceníku " + edIDCN->Text() + " změnil jiný uživatel.\n\rZadejte název znovu.");
        LoadPriceList();
        return false;
    } catch (...) {
        RollbackQuietly(query);
        throw;
    }
    NotifyPriceListChange(1, number);
    return true;
}

// Operation is 0 for an insert and 1 for an update. The series is cut to two characters and the
// cursor name to six; shorter texts pass whole. The details are recorded before the general notice
// for price lists goes out.
void TNoOprCN::NotifyPriceListChange(std::uint8_t Operation, int PriceList) {
    WritePchPriceList(Operation, CompanyId(), WorkstationId(), Series().substr(0, 2), PriceList,
                      CursorName.substr(0, 6));
    Config()->NotifyChange(pchCN);
}
