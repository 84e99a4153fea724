// The sort-order dialog: its form, the offered columns, the stored order and
// the keys.

#include "fSort.h"

#include "ActionCode.h"
#include "BtnActionCode.h"
#include "CzText.h"
#include "Dialogs.h"
#include "KelErrors.h"
#include "KelFiles.h"
#include "KeyState.h"
#include "PlaceControl.h"
#include "SysStrings.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "uCfgDef_params.h"
#include "uSqlClause.h"

#include <algorithm>

namespace {

#include "fSortArrows.inc"

// Separates the order from its display text within one stored long text. "KDSK DESC~SORTINFO~Kód"
// splits into the order "KDSK DESC" and the display text "Kód".
constexpr const char* kSortInfoMark = "~SORTINFO~";

// Binds a member function of the form as the click handler, so that the keys in FormKeyDown and
// the form's OK and Cancel actions can call Click() on the button and take the same path as the
// mouse.
TKelSpeedButton* MakeButton(TfrmSort* form, TWinControl* parent, const char* name, TBtnActionCode kind,
                            const std::string& hint, TRect bounds, void (TfrmSort::*click)(TObject*)) {
    auto* button = PlaceControl<TKelSpeedButton>(form, parent, name, bounds);
    button->SetActionCode(kind);
    // The dialog's own hint takes the place of the kind's.
    button->SetHint(hint);
    button->SetShowHint(true);
    button->OnClick = Handler(form, click);
    return button;
}

// Both lists draw their own rows, allow several selected rows and start a drag by themselves. They
// differ in sorting: the left list keeps its captions in order, while on the right the row order
// is the sort order and must stay as the user made it.
TListBox* MakeList(TfrmSort* form, TWinControl* parent, const char* name, bool sorted) {
    auto* list = new TListBox(form);
    list->SetName(name);
    list->SetParent(parent);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(13);
    list->SetMultiSelect(true);
    list->SetSorted(sorted);
    list->SetDragMode(dmAutomatic);
    return list;
}

TLabel* MakeLabel(TfrmSort* form, TWinControl* parent, const char* name, const std::string& caption, int left,
                  int top) {
    auto* label = new TLabel(form);
    label->SetName(name);
    label->SetParent(parent);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetCaption(caption);
    return label;
}

// The configuration value of a parameter under the dialog's qualifiers,
// as one call that the dialog's errors can wrap.
template <class F>
void Guarded(int code, F work) {
    // Whatever standard exception the work throws comes out as an EKel with the given number and
    // the cause attached, so the number tells which step failed. An exception of another type
    // passes through unchanged.
    try {
        work();
    } catch (const std::exception& e) {
        throw EKel(code, e);
    }
}

// The order of calls matters: Setup stores the qualifiers, the caller's texts and the key columns
// that LoadSortOrder then works with. OrderBy and SortInfo are kept by address, so they must
// outlive the dialog's use. On return they already hold the stored order, before the dialog is
// shown.
TForm* CreateSortDialogFor(TComponent* Owner, TGuptaQuery* Query, const std::vector<std::string>& Columns,
                           std::string& OrderBy, std::string& SortInfo, int Idm, const std::string& DE, int RR,
                           const std::string& RD, const std::string& OP) {
    // A failure below leaves the dialog to its owner, which frees it; one
    // without an owner goes at once.
    TfrmSort* dialog = Create<TfrmSort>(Owner);
    try {
        dialog->Setup(Query, Columns, OrderBy, SortInfo, Idm, DE, RR, RD, OP);
        dialog->LoadSortOrder();
    } catch (...) {
        if (!Owner)
            dialog->Free();
        throw;
    }
    return dialog;
}

void SetSortOrderHookFor(TForm* Dialog, TAdjustOrderByEvent Hook) {
    // A form of another class, or a null one, is left alone without an error.
    if (auto* sort = dynamic_cast<TfrmSort*>(Dialog))
        sort->OnAdjustOrderBy = std::move(Hook);
}

}  // namespace

void InitializeSortDialog() {
    // The pictures and glyphs are registered on the first call, while the two function pointers
    // below are set again on each call. Setup loads the arrows by name, so this must have run
    // before a dialog is made.
    static const bool registered = [] {
        for (const TArrowPicture& arrow : Arrows)
            RegisterBitmapResource(arrow.Name, arrow.Xpm, arrow.Lines, 4);
        RegisterBtnGlyphs();
        return true;
    }();
    (void)registered;
    CreateSortDialog = &CreateSortDialogFor;
    SetSortOrderHook = &SetSortOrderHookFor;
}

TfrmSort::TfrmSort(TComponent* AOwner) : TFrmBase(AOwner, 318) {
    SetName("frmSort");
    SetCaption("Nastavení třídění");
    SetBorderStyle(bsDialog);
    SetClientSize(357, 251);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    // The base form's handler runs first, then the dialog's own. OnShow is chained the same way,
    // but FormKeyDown is bound directly because it calls the base form itself.
    OnCreate = [this](TObject* Sender) {
        TFrmBase::FormCreate(Sender);
        FormCreate(Sender);
    };
    OnShow = [this](TObject* Sender) {
        TFrmBase::FormShow(Sender);
        FormShow(Sender);
    };
    OnKeyDown = Handler(this, &TfrmSort::FormKeyDown);

    Panel2 = new TPanel(this);
    Panel2->SetName("Panel2");
    Panel2->SetParent(this);
    Panel2->SetHeight(33);
    // The button row keeps its 33 pixels at the bottom and Panel1 fills what is left of the client
    // area.
    Panel2->SetAlign(alBottom);
    Panel2->SetCaption("");
    btnHelp = MakeButton(this, Panel2, "btnHelp", TBtnActionCode::bacHelp, "Nápověda <F1>", Bounds(8, 4, 25, 25),
                         &TfrmSort::btnHelpClick);
    OKBtn = MakeButton(this, Panel2, "OKBtn", TBtnActionCode::bacOK_bmp, "<Ctrl>+<Enter>", Bounds(192, 4, 75, 25),
                       &TfrmSort::OKBtnClick);
    CancelBtn = MakeButton(this, Panel2, "CancelBtn", TBtnActionCode::bacStornoBmp, "<Esc>",
                           Bounds(273, 4, 75, 25), &TfrmSort::CancelBtnClick);

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(alClient);
    Panel1->SetCaption("");
    Label1 = MakeLabel(this, Panel1, "Label1", "Nezařazené sloupce", 8, 6);
    lbLeft = MakeList(this, Panel1, "lbLeft", true);
    lbLeft->SetBounds(8, 22, 137, 164);
    Label2 = MakeLabel(this, Panel1, "Label2", "Třídit dle", 182, 6);
    Panel3 = new TPanel(this);
    Panel3->SetName("Panel3");
    Panel3->SetParent(Panel1);
    Panel3->SetBounds(182, 22, 137, 164);
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetCaption("");
    lbRight = MakeList(this, Panel3, "lbRight", false);
    lbRight->SetAlign(alClient);
    lbJMCF = MakeLabel(this, Panel1, "lbJMCF", "", 8, 196);
    // The label keeps a fixed width because SetInfoText shortens the list of captions to fit it.
    // With automatic sizing there would be no stable width to measure against.
    lbJMCF->SetAutoSize(false);
    lbJMCF->SetWidth(241);

    const std::string spaceLine = "\n\r<Mezerník>";
    VpravoAll = MakeButton(this, Panel1, "VpravoAll", TBtnActionCode::bacPVse, "Vše vpravo", Bounds(151, 40, 25, 25),
                           &TfrmSort::VpravoAllClick);
    Vpravo = MakeButton(this, Panel1, "Vpravo", TBtnActionCode::bacP, "Vpravo <Alt>+<Pravá šipka>",
                        Bounds(151, 67, 25, 25), &TfrmSort::VpravoClick);
    Vlevo = MakeButton(this, Panel1, "Vlevo", TBtnActionCode::bacL, "Vlevo <Alt>+<Levá šipka>",
                       Bounds(151, 112, 25, 25), &TfrmSort::VlevoClick);
    VlevoAll = MakeButton(this, Panel1, "VlevoAll", TBtnActionCode::bacLVse, "Vše vlevo", Bounds(151, 139, 25, 25),
                          &TfrmSort::VlevoAllClick);
    Nahoru = MakeButton(this, Panel1, "Nahoru", TBtnActionCode::bacNahoru, "Nahoru <Alt>+<Šipka nahoru>",
                        Bounds(325, 40, 25, 25), &TfrmSort::NahoruClick);
    Dolu = MakeButton(this, Panel1, "Dolu", TBtnActionCode::bacDolu, "Dolů <Alt>+<Šipka dolů>",
                      Bounds(325, 67, 25, 25), &TfrmSort::DoluClick);
    Asc = MakeButton(this, Panel1, "Asc", TBtnActionCode::bacAsc, "Třídit vzestupně." + spaceLine,
                     Bounds(325, 112, 25, 25), &TfrmSort::AscClick);
    Desc = MakeButton(this, Panel1, "Desc", TBtnActionCode::bacDesc, "Třídit sestupně." + spaceLine,
                      Bounds(325, 139, 25, 25), &TfrmSort::DescClick);

    // Both lists get the same set of events, each bound to its own handler. Double click is added
    // for the right list alone, since it toggles directions, which count for the chosen columns.
    for (TListBox* list : {lbLeft, lbRight}) {
        const bool left = list == lbLeft;
        list->OnClick = Handler(this, left ? &TfrmSort::lbLeftClick : &TfrmSort::lbRightClick);
        list->OnEnter = Handler(this, left ? &TfrmSort::lbLeftEnter : &TfrmSort::lbRightEnter);
        list->OnDragOver = Handler(this, left ? &TfrmSort::lbLeftDragOver : &TfrmSort::lbRightDragOver);
        list->OnDragDrop = Handler(this, left ? &TfrmSort::lbLeftDragDrop : &TfrmSort::lbRightDragDrop);
        list->OnDrawItem = Handler(this, left ? &TfrmSort::lbLeftDrawItem : &TfrmSort::lbRightDrawItem);
    }
    lbRight->OnDblClick = Handler(this, &TfrmSort::lbRightDblClick);
}

TfrmSort::~TfrmSort() {
    // The rows refer to the fields, which go with the dialog.
    lbLeft->Items()->Clear();
    lbRight->Items()->Clear();
}

// The cast relies on both lists holding nothing but TSortField objects: Setup adds them, and the
// moves hand the same pointers on. Row must be an existing row.
TSortField& TfrmSort::FieldOf(TListBox* List, int Row) { return *static_cast<TSortField*>(List->Items()->Objects(Row)); }

void TfrmSort::FormCreate(TObject*) {
    // The row height of these owner-drawn lists is set explicitly, so the design height of 13 is
    // scaled here once more for the screen in use.
    lbLeft->SetItemHeight(ScalePixels(13));
    lbRight->SetItemHeight(ScalePixels(13));
}

void TfrmSort::Setup(TGuptaQuery* Query, const std::vector<std::string>& Columns, std::string& OrderBy,
                     std::string& SortInfo, int AIdm, const std::string& ADE, int ARR, const std::string& ARD,
                     const std::string& AOP) {
    // These five values pick out the stored order in the configuration. Loading and saving use the
    // same ones, so a saved order is found again under the qualifiers it was loaded with.
    FIdm = AIdm;
    FDE = ADE;
    FRR = ARR;
    FRD = ARD;
    FOP = AOP;
    FDescriptor = &IDG71;
    // The caller's strings are held by pointer, not copied. LoadSortOrder and OKBtnClick write
    // straight into them, and SaveSortOrder reads the display text back from there.
    FOrderBy = &OrderBy;
    FSortInfo = &SortInfo;
    FAscBitmap = std::make_unique<TBitmap>();
    FAscBitmap->LoadFromResourceName(HInstance, "ASC");
    FDescBitmap = std::make_unique<TBitmap>();
    FDescBitmap->LoadFromResourceName(HInstance, "DESC");
    for (TBitmap* arrow : {FAscBitmap.get(), FDescBitmap.get()}) {
        arrow->SetTransparentColor(clRed);
        arrow->SetTransparent(true);
    }

    // A table of 256 kinds ends at the first acNONE.
    const std::size_t count = std::min<std::size_t>(Columns.size(), 256);
    for (std::size_t i = 0; i < count; ++i) {
        // A column "KDSK" is looked up as the kind "acKDSK". "NONE" gives acNONE and ends the
        // list, so later columns are not read, while an unknown kind shows a message and is
        // skipped.
        const int value = ActionCodeValue("ac" + Columns[i]);
        if (value == static_cast<int>(TActionCode::acNONE))
            break;
        TActionCodeInfo info;
        if (value < 0 || !GetActionCodeInfo(static_cast<TActionCode>(value), info)) {
            ShowMessage("ActionCode není definován");
            continue;
        }
        // FFields owns the field and the list row carries a plain pointer to it. The separate
        // allocation keeps that pointer valid while the vector grows and while the row moves
        // between the lists.
        FFields.push_back(std::make_unique<TSortField>());
        TSortField* field = FFields.back().get();
        field->Name = info.FieldName.substr(0, 31);
        // The row shows the title, and the field keeps the column name that goes into the order
        // text. The left list is sorted, so the rows stand by title and not in the order of
        // Columns.
        lbLeft->Items()->AddObject(info.Title, field);
        if (info.FieldName.empty())
            throw EKel(20154);
    }

    // The key columns complete the order in CompleteWithKeyColumns, so a missing query or an empty
    // key list is refused here, before anything is loaded.
    if (!Query || Query->sKeyColumns.empty())
        throw EKel(20164);
    const int keys = ListItemCount(',', Query->sKeyColumns);
    for (int i = 0; i < keys; ++i) {
        std::string key;
        GetListItem(i, ',', Query->sKeyColumns, key);
        KeyColumns.push_back(key);
    }
}

void TfrmSort::LoadSortOrder() {
    // The text, its number and its name are read as one linked set, 71 to 70 to 69. If the
    // parameter definitions are not chained this way, the load stops before reading.
    if (IDG71.Related != &IDG70 || IDG70.Related != &IDG69)
        throw EKel(20111);
    std::string name;
    Guarded(20108, [&] {
        SortNumber = Config()->Param(&IDG70, FIdm, FDE, FRR, FRD, FOP).GetAsInteger();
        name = Config()->Param(&IDG69, FIdm, FDE, FRR, FRD, FOP).GetAsString();
    });
    // A number without a name does not count as a named order. It falls back to order 0, and the 0
    // is written back so that the next load finds it.
    if (SortNumber > 0 && name.empty()) {
        SortNumber = 0;
        Guarded(20109, [&] { Config()->Param(&IDG70, FIdm, FDE, FRR, FRD, FOP).SetAsInteger(0); });
    }
    lbJMCF->SetCaption(name.empty() ? std::string() : "Třídění: " + name);

    std::string stored;
    // SortNumber selects which of the stored texts is read, so it must be settled by the step
    // above before this line runs.
    Guarded(20107, [&] { stored = Config()->Param(FDescriptor, FIdm, FDE, FRR, FRD, FOP).GetLongText(SortNumber); });
    // A text without the mark is treated as if nothing were stored: "KDSK ASC" alone leaves both
    // texts empty, and the key columns then make up the whole order.
    const std::size_t mark = stored.find(kSortInfoMark);
    if (mark != std::string::npos) {
        // The stored text goes after ORDER BY: anything but columns and
        // directions would change what the query's statement does.
        const std::string order = stored.substr(0, mark);
        if (!IsPlainOrderByList(order)) {
            // Both texts are emptied before the throw, so the caller is not left with an older
            // order after the refusal.
            FOrderBy->clear();
            FSortInfo->clear();
            throw EKel(20107, "Uložené třídění není seznamem sloupců: " + order);
        }
        *FOrderBy = order;
        *FSortInfo = stored.substr(mark + std::char_traits<char>::length(kSortInfoMark));
    } else {
        FOrderBy->clear();
        FSortInfo->clear();
    }
    // Kept before the hook and the key columns change the text, because FormShow turns these items
    // into rows on the right. Taken later, key columns would show up there as if the user had
    // chosen them.
    LoadedOrderBy = *FOrderBy;
    CallHook(*FOrderBy);
    CompleteWithKeyColumns(*FOrderBy);
}

void TfrmSort::SaveSortOrder() {
    // Stores RawOrderBy, the user's own choice without hook changes or key columns, since loading
    // adds those again. RawOrderBy is filled by OKBtnClick, so saving belongs after an OK.
    Guarded(20106, [&] {
        Config()->Param(FDescriptor, FIdm, FDE, FRR, FRD, FOP)
            .SetLongText(SortNumber, RawOrderBy + kSortInfoMark + *FSortInfo);
    });
}

// The hook edits the text in place. During creation through CreateSortDialogFor none is attached
// yet, so the call in LoadSortOrder does nothing on that path.
void TfrmSort::CallHook(std::string& Order) {
    if (OnAdjustOrderBy)
        OnAdjustOrderBy(this, Order);
}

// Appends the missing key columns in ascending order, in the sequence the query names them. "KDSK
// ASC " with the keys RS and IDKA becomes "KDSK ASC ,RS ASC,IDKA ASC"; an empty text starts with
// the first key and no comma.
void TfrmSort::CompleteWithKeyColumns(std::string& Order) const {
    for (const std::string& key : KeyColumns) {
        if (Order.find(key) != std::string::npos)
            continue;
        Order = Order.empty() ? key + " ASC" : Order + "," + key + " ASC";
    }
}

void TfrmSort::FormShow(TObject*) {
    if (!FOrderBy->empty()) {
        const int items = ListItemCount(',', LoadedOrderBy);
        for (int i = 0; i < items; ++i) {
            std::string item;
            GetListItem(i, ',', LoadedOrderBy, item);
            // Item by item, "mj desc " becomes "MJ DESC ", is cut at DESC to "MJ " and trimmed to
            // "MJ", which must equal a field name. An item without a direction counts as
            // ascending.
            item = CzUpperCase(item);
            TSortDirection direction = sdAscending;
            std::size_t at = item.find("DESC");
            if (at != std::string::npos && at > 0) {
                item.resize(at);
                direction = sdDescending;
            } else if ((at = item.find("ASC")) != std::string::npos && at > 0) {
                item.resize(at);
            }
            item = Trim(item);
            // VpravoClick leaves another row of the left list selected when it sets the focus.
            // Without clearing, that row would move along with the next stored column.
            lbLeft->ClearSelection();
            for (int row = 0; row < lbLeft->Items()->Count(); ++row) {
                TSortField& field = FieldOf(lbLeft, row);
                if (field.Name != item)
                    continue;
                lbLeft->SetSelected(row, true);
                // The direction belongs to the field and not to the row, so it can be set before
                // the move and arrives on the right with it. The loop must end afterwards, as the
                // row numbers have shifted.
                field.Direction = direction;
                VpravoClick(this);
                break;
            }
        }
    }
    // Puts the focus on the left list, or on the right one when every offered column has been
    // chosen. A left list with rows then starts at its first row, whatever the moves above
    // remembered.
    SetFocusLR(true);
    if (lbLeft->Items()->Count() > 0) {
        FLeftRow = 0;
        lbLeft->ClearSelection();
        lbLeft->SetItemIndex(0);
        lbLeft->SetSelected(0, true);
    }
}

void TfrmSort::OKBtnClick(TObject*) {
    FOrderBy->clear();
    FSortInfo->clear();
    std::string order, info;
    // Builds two parallel lists from the right rows: the captions for display and the column names
    // with directions for the statement. Sklad ascending and Skupina descending give
    // "Sklad,Skupina" and "KDSK ASC ,CNSK DESC ", the blank after the direction included.
    for (int row = 0; row < lbRight->Items()->Count(); ++row) {
        const TSortField& field = FieldOf(lbRight, row);
        if (row > 0) {
            order += ",";
            info += ",";
        }
        info += lbRight->Items()->Strings(row);
        order += field.Name + (field.Direction == sdAscending ? " ASC " : " DESC ");
    }
    *FSortInfo = info;
    // Set before the hook and the key columns touch the text, because this is the form
    // SaveSortOrder stores.
    RawOrderBy = order;
    // The hook sees the order twice: here as chosen, so that its changes count when the key
    // columns are looked for, and again below with the keys added. Its second call therefore works
    // on the result of its first.
    if (OnAdjustOrderBy) {
        *FOrderBy = order;
        CallHook(*FOrderBy);
        order = *FOrderBy;
    }
    CompleteWithKeyColumns(order);
    *FOrderBy = order;
    CallHook(*FOrderBy);
    SetModalResult(mrOk);
}

void TfrmSort::CancelBtnClick(TObject*) { SetModalResult(mrCancel); }

void TfrmSort::btnHelpClick(TObject*) { ShowHelp(); }

void TfrmSort::CancelAction() { CancelBtn->Click(); }

void TfrmSort::OkAction() { OKBtn->Click(); }

void TfrmSort::GetHelpIdm(int& AIdm) { AIdm = HelpIdm; }

void TfrmSort::WndProc(TMessage& Message) {
    // Lets the owner of the dialog ask for the save by message after the modal loop has ended. The
    // message is fully handled here and does not reach the base form.
    if (Message.Msg == WM_SAVESORT) {
        SaveSortOrder();
        return;
    }
    TFrmBase::WndProc(Message);
}

void TfrmSort::FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    // The base form's keys first: Esc, Ctrl+Enter, F1 from start level 7.
    TFrmBase::FormKeyDown(Sender, Key, Shift);
    // A key the base form has used comes back as 0 and must not act a second time.
    if (Key == 0)
        return;
    // The shift state is compared as a whole, so Alt alone or Ctrl alone qualifies, but Alt+Shift
    // does not. Up and Down accept Alt alone.
    const bool altOrCtrl = Shift == TShiftState{ssAlt} || Shift == TShiftState{ssCtrl};
    const bool rightFocused = lbRight->Focused();
    const bool leftFocused = lbLeft->Focused();
    switch (Key) {
    case VK_SPACE:
        if (!rightFocused)
            return;
        ToggleDirections();
        break;
    case VK_LEFT:
        if (!altOrCtrl)
            return;
        if (rightFocused)
            Vlevo->Click();
        break;
    case VK_RIGHT:
        if (!altOrCtrl)
            return;
        if (leftFocused)
            Vpravo->Click();
        break;
    case VK_UP:
        if (!rightFocused || Shift != TShiftState{ssAlt})
            return;
        Nahoru->Click();
        break;
    case VK_DOWN:
        if (!rightFocused || Shift != TShiftState{ssAlt})
            return;
        Dolu->Click();
        break;
    default: return;
    }
    // Reached after a break, when the key belongs to the dialog; zero keeps it from the focused
    // list. The cases that return leave the key to the list. Alt+Left with the left list focused
    // moves nothing but still takes the key.
    Key = 0;
}
