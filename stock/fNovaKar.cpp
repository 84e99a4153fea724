/*
 * Edits one stock card, or a set of values for many cards, in a form whose value edits are
 * generated from the field table. The same table drives LoadCard, so screen and loaded columns
 * stay in step. FormShow reads the mode, the card number and the text of edRS, which therefore
 * have to be set before the form is shown, and prepares the fields accordingly. OkAction validates
 * first and then takes the save path of the mode; the form closes with mrOk when that save reports
 * success.
 */
#include "fNovaKar.h"

#include "BtnActionCode.h"
#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Graphics.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "KelSpeedButton.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"
#include "cQueryG.h"
#include "fCfgSc34.h"
#include "fDuplKa.h"
#include "fGlobKar.h"
#include "fNovaKar_fields.h"
#include "fOPrepKf.h"
#include "vKodIdka.h"
#include "uQueryDf.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

// A row creates a label and an edit, stores the edit in the form field named by Member and adds it
// to ValueEdits. A non-empty Column also has to be among the columns selected by kLoadSql, because
// LoadCard reads it by name; a row with an empty Column is not loaded.
constexpr TKartaField kFields[] = {
#include "fNovaKar_fields.inc"
};

constexpr int kCaptionHeight = 14;
constexpr int kEditHeight = 21;
constexpr int kClientWidth = 478;
constexpr int kClientHeight = 464;
constexpr int kBarHeight = 36;

// The columns read with a card.
constexpr const char* kLoadSql =
    " SELECT CK,CNSK,SKREPO,DMAKKA,DMNH,FLAKHI, FLSPKA, FLMUKA,FLMUKAPV, IDKA,KDMJ, KDSK,KZFH,KZMJ,MISAMJ,MXSAMJ,"
    "NAKA1,NAKA2,NAKA3,NZKA,PNKA,FLSPPV, ST,ZA,AK, KDZE,HMBR,HMOB,RODE,ROSI,ROVY,INOD,INPN, KDKONO,STZN,KDKR, "
    "KFMJIS, ROWID , RS,SAKA,SZDP,TIKA0,TIKA1,FLKASL,UC,FLOR,ATPPT  FROM ";

template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    return PlaceControl<T>(Owner, Parent, Name, Left, Top, Width, Height);
}

TLabel* AddLabel(TComponent* Owner, TWinControl* Parent, const std::string& Name, const char* Text, int Left,
                int Top, int Width) {
    auto* label = PlaceControl<TLabel>(Owner, Parent, Name.c_str(), Left, Top, Width, kCaptionHeight);
    label->SetCaption(Text);
    return label;
}

TKelSpeedButton* Button(TComponent* Owner, TWinControl* Parent, const char* Name, TBtnActionCode Kind,
                        const char* Hint, int Left, int Width) {
    auto* button = PlaceControl<TKelSpeedButton>(Owner, Parent, Name, Left, 5, Width, 25);
    button->SetActionCode(Kind);
    // With an empty Hint the button keeps whatever hint it has after SetActionCode, as edKopiruj
    // does.
    if (Hint[0] != '\0')
        button->SetHint(Hint);
    return button;
}

}  // namespace

std::span<const TKartaField> KartaFields() { return kFields; }

// Compares exactly, including case, and returns the first match or nullptr, so callers have to
// test the result. The pointer leads into the static table and stays valid.
const TKartaField* KartaFieldOf(const std::string& Column) {
    for (const TKartaField& field : kFields)
        if (Column == field.Column)
            return &field;
    return nullptr;
}

// The name is put into the SQL text by its callers, since a table name cannot be bound as a
// parameter.
std::string CardTableName() {
    std::string table;
    Config()->PhysicalTableName("SKLKARS", -1, table);
    return table;
}

TKartaForm::TKartaForm(TComponent* AOwner) : TSklBase(AOwner, kIdm) {
    SetName("KartaForm");
    SetCaption("Skladová karta");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu});
    SetPosition(poScreenCenter);
    SetClientWidth(kClientWidth);
    SetClientHeight(kClientHeight);
    // The control pointers have no initial values, so nothing may touch them before CreateControls
    // has run; WireRules therefore comes second.
    CreateControls();
    WireRules();
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

// Defined here because the header only forward-declares TqrWrk, and destroying the unique_ptr
// members needs the complete type.
TKartaForm::~TKartaForm() = default;

void TKartaForm::CreateControls() {
    pnButtons = Place<TPanel>(this, this, "pnButtons", 0, kClientHeight - kBarHeight, kClientWidth, kBarHeight);
    pnButtons->SetAlign(alBottom);
    pnButtons->SetCaption("");
    pgBase = Place<TPageControl>(this, this, "pgBase", 0, 0, kClientWidth, kClientHeight - kBarHeight);
    pgBase->SetAlign(alClient);
    const auto sheet = [this](const char* name, const char* caption) {
        auto* page = Create<TTabSheet>(this);
        page->SetName(name);
        page->SetPageControl(pgBase);
        page->SetCaption(caption);
        return page;
    };
    tsZakl = sheet("tsZakl", "Základní údaje");
    tsDalsi = sheet("tsDalsi", "Další údaje");
    tsINOD = sheet("tsINOD", "Informace pro odběratele");
    tsINPN = sheet("tsINPN", "Interní poznámky");

    pnTop = Place<TPanel>(this, tsZakl, "pnTop", 0, 0, 470, 248);
    pnTop->SetAlign(alTop);
    pnTop->SetCaption("");
    pnErr = Place<TPanel>(this, tsZakl, "pnErr", 0, 380, 470, 22);
    pnErr->SetAlign(alBottom);
    pnErr->SetCaption("");
    pnErr->SetAlignment(taLeftJustify);
    pnErr->Font()->SetColor(clRed);
    pnErr->Font()->SetStyle({fsBold});
    pnLow = Place<TPanel>(this, tsZakl, "pnLow", 0, 248, 470, 132);
    pnLow->SetAlign(alClient);
    pnLow->SetCaption("");

    gbKoef = Place<TGroupBox>(this, tsDalsi, "gbKoef", 8, 96, 452, 124);
    gbKoef->SetCaption("Koeficient MJ INTRASTAT");

    AddLabel(this, pnTop, "lblRS", "RS", 8, 4, 30);
    edRS = Place<TGuptaEdit>(this, pnTop, "edRS", 8, 4 + kCaptionHeight, 30, kEditHeight);
    edRS->SetActionCode(TActionCode::acRS);
    edRS->SetWidth(30);

    // Indexed by the Place of a table row without a range check: 0 is pnTop, 1 pnLow, 2 tsDalsi
    // and 3 gbKoef. Reordering this array moves fields to other parents.
    TWinControl* const places[] = {pnTop, pnLow, tsDalsi, gbKoef};
    for (const TKartaField& field : kFields) {
        TWinControl* parent = places[field.Place];
        const std::string name = field.Name;
        // The label's name drops the two-letter prefix of the edit, so edKDMJ gets lblKDMJ. A
        // narrow edit still gets a label 40 wide, so that its caption has room.
        TLabel* label = AddLabel(this, parent, "lbl" + name.substr(2), field.Label, field.Left, field.Top,
                                std::max(field.Width, 40));
        auto* edit = Place<TGuptaEditDavOpr>(this, parent, field.Name, field.Left, field.Top + kCaptionHeight,
                                             field.Width, kEditHeight);
        edit->SetActionCode(field.Kind);
        // Repeats the bounds after SetActionCode, so the size from the table holds whatever the
        // action code does to the edit.
        edit->SetBounds(field.Left, field.Top + kCaptionHeight, field.Width, kEditHeight);
        this->*field.Member = edit;
        ValueEdits.push_back(edit);
        if (name == "edKDMJ")
            lblKDMJ = label;
        else if (name == "edKDSK")
            lblKDSK = label;
        else if (name == "edCNSK")
            lblCNSK = label;
    }
    AddLabel(this, pnTop, "lbSpec", "specifikace", 8, 194, 120)->Font()->SetStyle({fsBold});
    AddLabel(this, pnTop, "lbMU", "místo uložení", 150, 194, 120)->Font()->SetStyle({fsBold});
    // Stands level with an edit whose caption starts at 118: 14 skips the caption and 3 roughly
    // centres a 14 high text on a 21 high edit, which gives 135.
    lbNZZEPU = AddLabel(this, pnTop, "lbNZZEPU", "", 62, 118 + kCaptionHeight + 3, 124);
    edFlor = AddLabel(this, pnTop, "edFlor", "", 290, 156 + kCaptionHeight + 3, 170);
    edFlor->Font()->SetStyle({fsBold});
    btnPrepKoef = PlaceControl<TKelSpeedButton>(this, pnTop, "btnPrepKoef", 334, 80 + kCaptionHeight, 24,
                                                kEditHeight);
    btnPrepKoef->SetActionCode(TBtnActionCode::bacPRKFMJ);
    btnPrepKoef->SetHint("Přepočítací koeficient MJ");

    // The order of the items fixes their index: 0 marked, 1 unmarked, 2 restricted cards. FormShow
    // preselects 0 in mode 2.
    rdgRozsah = Place<TRadioGroup>(this, pnLow, "rdgRozsah", 296, 42, 170, 80);
    rdgRozsah->SetCaption("Zadané hodnoty zapsat do všech");
    rdgRozsah->Items()->Add("označených karet");
    rdgRozsah->Items()->Add("neoznačených karet");
    rdgRozsah->Items()->Add("omezených karet");

    AddLabel(this, gbKoef, "lbPrevzit", "Převzít ", 130, 18, 60);
    rbKoef = Place<TRadioButton>(this, gbKoef, "rbKoef", 190, 16, 200, 17);
    rbKoef->SetCaption("zadaný koeficient");
    rbKoef->SetChecked(true);
    rbNetto = Place<TRadioButton>(this, gbKoef, "rbNetto", 190, 36, 200, 17);
    rbNetto->SetCaption("váhu netto");
    rbBrutto = Place<TRadioButton>(this, gbKoef, "rbBrutto", 190, 56, 200, 17);
    rbBrutto->SetCaption("váhu brutto");
    chkPrepsat = Place<TCheckBox>(this, gbKoef, "chkPrepsat", 8, 90, 300, 17);
    chkPrepsat->SetCaption("Přepsat již nastavený koeficient");
    chkPrepsat->SetVisible(false);

    meINOD = Place<TGuptaMemoDavOpr>(this, tsINOD, "meINOD", 0, 0, 470, 380);
    meINOD->SetAlign(alClient);
    meINPN = Place<TGuptaMemoDavOpr>(this, tsINPN, "meINPN", 0, 0, 470, 380);
    meINPN->SetAlign(alClient);

    btnHelp = Button(this, pnButtons, "btnHelp", TBtnActionCode::bacHelp, "Nápověda <F1>", 4, 25);
    btnCfg = Button(this, pnButtons, "btnCfg", TBtnActionCode::bacKonf, "Konfigurace <F9>", 31, 25);
    shZmeny = Place<TShape>(this, pnButtons, "shZmeny", 62, 5, 12, 10);
    shZmeny->Brush()->SetColor(DavOprWrittenColor);
    lbZmeny = AddLabel(this, pnButtons, "lbZmeny", "Označení změn", 78, 3, 170);
    shSmazat = Place<TShape>(this, pnButtons, "shSmazat", 62, 20, 12, 10);
    shSmazat->Brush()->SetColor(DavOprClearedColor);
    lbSmazat = AddLabel(this, pnButtons, "lbSmazat", "Pole pro smazání = aktivuje kl. DEL", 78, 18, 170);
    // The buttons right of the legend, the last as wide as its caption.
    btnOk = Button(this, pnButtons, "btnOk", TBtnActionCode::bacOK, "<Ctrl>+<Enter>", 250, 45);
    btnStorno = Button(this, pnButtons, "btnStorno", TBtnActionCode::bacStorno, "<Esc>", 297, 45);
    edKopiruj = Button(this, pnButtons, "edKopiruj", TBtnActionCode::bacKopie, "", 344, 45);
    btnDuplKa = Button(this, pnButtons, "btnDuplKa", TBtnActionCode::bacDuplKa, "Duplicitní karty", 391, 80);

    btnOk->OnClick = [this](TObject*) { OkAction(); };
    btnStorno->OnClick = [this](TObject*) { CancelAction(); };
    btnCfg->OnClick = [this](TObject* Sender) { btnCfgClick(Sender); };
    btnHelp->OnClick = [this](TObject*) { ShowHelp(); };
    btnPrepKoef->OnClick = [this](TObject* Sender) { btnPrepKoefClick(Sender); };
    edKopiruj->OnClick = [this](TObject* Sender) { edKopirujClick(Sender); };
    btnDuplKa->OnClick = [this](TObject* Sender) { btnDuplKaClick(Sender); };
    pgBase->SetActivePage(tsZakl);
}

void TKartaForm::GetHelpIdm(int& HelpIdm) { HelpIdm = kHelpIdm; }

void TKartaForm::CancelAction() { SetModalResult(mrCancel); }

std::string TKartaForm::Series() const { return edRS->GetText(); }

void TKartaForm::ShowError(const std::string& Text) { pnErr->SetCaption(Text); }

void TKartaForm::GetCfgQualifiers(int& IDM, std::string& DE, int& RR, std::string& RD, std::string& OP) {
    IDM = kCfgModule;
    DE.clear();
    RR = -1;
    RD.clear();
    OP.clear();
}

// The steps depend on their order: the series is checked and passed to SetRS, then the mode fills
// or prepares the fields, and only then are the derived measures and edit modes worked out from
// them. A missing precondition throws an EKel with its own number.
void TKartaForm::FormShow(TObject* Sender) {
    TSklBase::FormShow(Sender);
    edFLMUKA->SetEnabled(true);
    edFLMUKAPV->SetEnabled(true);
    edFLMUKAPV->SetTabStop(true);
    pgBase->SetActivePage(tsZakl);
    ShowError("");
    // The series cannot be changed in the editor, because the code list filters set below are
    // built from it once.
    edRS->SetEnabled(false);
    edRS->SetColor(clBtnFace);
    edRS->SetTabStop(false);
    const std::string rs = Series();
    if (rs.empty())
        throw EKel(36537);
    SetRS(rs);
    const std::string condition = "RS=" + SqlStringLiteral(rs);
    edCNSK->Ciselnik().SetWhere(condition);
    edKDSK->Ciselnik().SetWhere(condition);
    rdgRozsah->SetVisible(false);
    switch (Mode) {
    case 0:
        btnCfg->SetVisible(false);
        for (TControl* legend : std::initializer_list<TControl*>{shZmeny, lbZmeny, shSmazat, lbSmazat})
            legend->SetVisible(false);
        // KeepGivenFlags lets the opener supply these two flags itself; otherwise a new card
        // starts with both at N.
        if (!KeepGivenFlags) {
            edFLSPKA->SetText("N");
            edFLMUKA->SetText("N");
        }
        OrigCNSK.clear();
        SetCaption("Zadejte novou kartu pro řadu skladu " + rs);
        // In mode 0 a positive CardId names a card to start from, not one to change. LoadCard then
        // also overwrites the flags set above; with CardId 0 the editor starts without loading a
        // card.
        if (CardId > 0) {
            DecideCopyFromCurrent();
            btnCfg->SetVisible(true);
            if (CopyFromCurrent)
                LoadCard(rs, CardId, true);
        }
        break;
    case 1:
        btnCfg->SetVisible(false);
        shSmazat->SetVisible(false);
        lbSmazat->SetVisible(false);
        shZmeny->SetVisible(true);
        lbZmeny->SetVisible(true);
        if (CardId < 1)
            throw EKel(36539);
        LoadCard(rs, CardId, false);
        // Taken after LoadCard, so it holds the stored value for comparison with what the user
        // enters later.
        OrigCNSK = edCNSK->GetText();
        SetCaption("Oprava skladové karty " + edNZKA->GetText());
        break;
    case 2:
        // Both pointers belong to the opener, which has to keep the list and the marks alive while
        // the editor is open; FormDestroy does not release them.
        if (!BatchList)
            throw EKel(36547);
        if (!BatchMarks)
            throw EKel(36548);
        btnCfg->SetVisible(false);
        for (TControl* legend : std::initializer_list<TControl*>{shZmeny, lbZmeny, shSmazat, lbSmazat})
            legend->SetVisible(true);
        SetCaption("Dávková oprava karet skladu " + rs);
        rdgRozsah->SetVisible(true);
        rdgRozsah->SetItemIndex(0);
        edRS->SetColor(clBtnFace);
        for (TGuptaEditDavOpr* edit : {edCNSK, edKDMJ, edKDSK, edUC})
            edit->Ciselnik().SetNoValidation(1);
        break;
    default:
        throw EKel(36549);
    }
    CheckQuery = std::make_unique<TqrWrk>();
    CoefQuery = std::make_unique<TqrWrk>();
    ShowDerivedMeasures();
    ApplyEditModes();
    // The series is read back through ReadRS, and the duplicate button is enabled only when the
    // card key check is on for it.
    std::string series;
    ReadRS(series);
    btnDuplKa->SetEnabled(IsCardKeyCheckOn(series));
    edKopiruj->SetEnabled(!OpenedFromCodeList);
}

void TKartaForm::FormDestroy(TObject* Sender) {
    CheckQuery.reset();
    CoefQuery.reset();
    TSklBase::FormDestroy(Sender);
}

void TKartaForm::LoadMemo(TGuptaMemoDavOpr* Memo, const std::string& Stored) {
    Memo->SetValue(Stored);
    // Shown is read back from the memo because the control may alter the text. If it turned a
    // stored line feed into CR LF, comparing with Stored would report a change the user never
    // made.
    LoadedMemos.push_back({.Memo = Memo, .Stored = Stored, .Shown = Memo->GetValue()});
}

std::string TKartaForm::MemoText(const TGuptaMemoDavOpr* Memo) const {
    const std::string shown = Memo->GetValue();
    // Matching against Shown returns the stored bytes even if the user edited the text and then
    // restored it. A memo with no loaded entry, as on a blank new card, gives its current text.
    for (const TLoadedMemo& loaded : LoadedMemos)
        if (loaded.Memo == Memo && loaded.Shown == shown)
            return loaded.Stored;
    return shown;
}

// Fills the edits and memos from one stored card. In copy mode the source may lie in another
// series; edRS is not a table field, so the card being edited keeps its own series.
void TKartaForm::LoadCard(const std::string& RS, int IDKA, bool CopyMode) {
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetResultSetMode(true);
    query.SetSQL(kLoadSql + CardTableName() + " WHERE RS=:bRS AND IDKA=:bIDKA");
    query.Prepare();
    query.ParamByName("bRS").SetAsString(RS);
    query.ParamByName("bIDKA").SetAsInteger(IDKA);
    const std::uint8_t status = query.Execute();
    // Two status values count as a found row. With any other, the fields stay as they were and the
    // method returns normally, so the caller carries on after it.
    if (status != fsRow && status != fsRowStatus2) {
        ShowError("Karta NEexistuje.");
        CancelAction();
        return;
    }
    if (!CopyMode && query.FieldByName("RS").GetAsString() != Series())
        throw EKel(36541);
    for (const TKartaField& field : kFields) {
        if (field.Column[0] == '\0')
            continue;
        std::string text = query.FieldByName(field.Column).GetAsString();
        const std::string column = field.Column;
        // An empty stored flag is shown as N, but only for these three columns; other columns
        // appear as stored.
        if (text.empty() && (column == "FLMUKA" || column == "FLSPPV" || column == "FLMUKAPV"))
            text = "N";
        (this->*field.Member)->SetText(text);
    }
    // The editor can load more than once, as edKopirujClick does. Entries left from an earlier
    // card could match in MemoText and bring back that card's text.
    LoadedMemos.clear();
    LoadMemo(meINOD, query.FieldByName("INOD").GetAsString());
    LoadMemo(meINPN, query.FieldByName("INPN").GetAsString());
    // Only the value A means archived; anything else, including empty, is shown as active.
    const bool archived = query.FieldByName("FLOR").GetAsString() == "A";
    edFlor->SetCaption(archived ? "Archivní karta" : "Aktivní karta");
    edFlor->Font()->SetColor(archived ? clRed : clNavy);
    // RowId identifies the row being edited, so copying must not replace it with that of the
    // source card.
    if (!CopyMode)
        RowId = query.FieldByName("ROWID").GetAsString();
    query.SetOpen(false);
}

void TKartaForm::OkAction() {
    // A second OK (the second click of a double click, Ctrl+Enter) that comes
    // while the first one asks or saves, or after it closed the editor, does
    // nothing: it would save the card once more.
    if (OkRunning || ModalResult() != 0)
        return;
    OkRunning = true;
    try {
        RunOkAction();
    } catch (...) {
        // Cleared on the exception path too, otherwise OK would stay dead after a failed save.
        // After a rejected validation the flag is reset below and the user can try again.
        OkRunning = false;
        throw;
    }
    OkRunning = false;
}

void TKartaForm::RunOkAction() {
    if (!ValidateCard())
        return;
    switch (Mode) {
    case 0: {
        int answer = 0;
        // Possible duplicates are shown before a new card is saved. Answer 2 gives up the save and
        // leaves the editor open; any other answer, including 0 for no duplicate found, goes on to
        // SaveNewCard.
        ShowDuplicateCards(Series(), edTIKA0->GetText(), edTIKA1->GetText(), edNZKA->GetText(), edCK->GetText(),
                           true, true, answer);
        if (answer != 2 && SaveNewCard())
            SetModalResult(mrOk);
        break;
    }
    case 1:
        if (SaveCardChanges())
            SetModalResult(mrOk);
        break;
    case 2:
        if (SaveBatch())
            SetModalResult(mrOk);
        break;
    default:
        SetModalResult(mrOk);
    }
}

void TKartaForm::btnCfgClick(TObject*) {
    int idm = 0, rr = -1;
    std::string de, rd, op, ra, rs;
    GetCfgQualifiers(idm, de, rr, rd, op);
    ReadRA(ra);
    ReadRS(rs);
    // The form is both owner and parent context here, but the TUniquePtr frees the screen as soon
    // as the click handler ends.
    TUniquePtr<TfrmCfgSc34> screen(
        Create<TfrmCfgSc34>(this, kCfgScreen, idm, de, rr, rd, op, ra, rs, "", "", TConfigScreenChanged()));
    screen->ShowModal();
}

void TKartaForm::btnPrepKoefClick(TObject*) { ShowCardCoefficients(Series(), CardId); }

void TKartaForm::edKopirujClick(TObject*) {
    std::string rs, sourceRS;
    ReadRS(rs);
    // A local copy, because PickSourceCard overwrites it with the chosen number, or with -1 on
    // cancel. CardId has to keep naming the editor's own card.
    int idka = CardId;
    if (PickSourceCard(rs, sourceRS, idka))
        LoadCard(sourceRS, idka, true);
}

void TKartaForm::btnDuplKaClick(TObject*) {
    std::string rs;
    ReadRS(rs);
    int answer = 0;
    // Unlike the check in RunOkAction, this one only informs: the answer is used just to tell the
    // user when nothing was found, and no save follows.
    ShowDuplicateCards(rs, edTIKA0->GetText(), edTIKA1->GetText(), edNZKA->GetText(), edCK->GetText(), false,
                       Mode == 0, answer);
    if (answer == 0)
        ShowInfoMessage("Duplicitní karta nenalezena.", "");
}
