// The row marking: binding to the table and the grid, the current mark and
// its owner, the glyphs and the menu. The marking statements are in
// cOzn_mark.cpp.

#include "cOzn.h"

#include "CGDbGrid.h"
#include "Graphics.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "ImgList.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "Menus.h"
#include "Forms.h"
#include "cConfig.h"
#include "cQueryG.h"
#include "cKelDb.h"
#include "uCfgDef_params.h"
#include "uPrimKey.h"
#include "fOznList.h"
#include "fOznType.h"
#include "Conversions.h"
#include "SysStrings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

#include "cOznGlyphs.inc"

// The position is the item's Tag, which MenuClick switches on and FAvailable is indexed by, so the
// order here, the cases there and the list in UpdateMenuAvailability must change together.
const char* const kMenuCaptions[7] = {
    "Označit všechny",
    "Označit omezené",
    "Zruš označení všech",
    "Zruš označení omezených",
    "Zjisti počet označených",
    "Změna typu označení",
    "Přehled ozn. označujících řádek",
};

// The glyphs are registered as bitmap resources "O_0" .. "O_15" when the
// first component is made.
void RegisterMarkGlyphs() {
    // The initializer of a local static runs once per process, so later components skip the
    // registration; if it throws, the next call tries again.
    static const bool Registered = [] {
        for (int n = 0; n < TOzn::kMarkCount; ++n)
            RegisterBitmapResource("O_" + std::to_string(n), kMarkGlyphs[n], kGlyphLines, 4);
        return true;
    }();
    (void)Registered;
}

}  // namespace

TOzn::TOzn(TComponent* AOwner) : TComponent(AOwner) {
    RegisterMarkGlyphs();
    FImages.reset(Create<TImageList>(nullptr));
    try {
        TBitmap First;
        First.LoadFromResourceName(HInstance, "O_0");
        // "O_0" sets the size for all glyphs before the first is added, because changing the size
        // of a TImageList empties it.
        FImages->SetWidth(First.Width());
        FImages->SetHeight(First.Height());
        for (int n = 0; n < kMarkCount; ++n) {
            TBitmap Glyph;
            Glyph.LoadFromResourceName(HInstance, "O_" + std::to_string(n));
            // Added in the order of the mark numbers, so that GetRowMark can pass the mark number
            // as the image index. White pixels become transparent.
            FImages->AddMasked(&Glyph, clWhite);
        }
    } catch (const std::exception& e) {
        throw EKel(20064, e);
    }
    FPopupMenu = Create<TPopupMenu>(this);
    for (int Tag = 0; Tag < 7; ++Tag) {
        auto* Item = Create<TMenuItem>(this);
        Item->SetTag(Tag);
        Item->SetCaption(kMenuCaptions[Tag]);
        Item->OnClick = [this](TObject* Sender) { MenuClick(Sender); };
        FPopupMenu->Items()->Add(Item);
    }
}

TOzn::~TOzn() {
    // The grid keeps no hook into a freed component.
    try {
        SetGrid(nullptr);
    } catch (...) {
        // Unbinding only clears fields; nothing is left to report.
    }
}

void TOzn::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && FGrid && AComponent == FGrid) {
        // The grid is being destroyed, so only the pointer is dropped; SetGrid(nullptr) would
        // still write into it. The cached number goes too, which makes the next GetMarkNumber look
        // up the owner and hook the next grid.
        FGrid = nullptr;
        CachedMarkNumber = -1;
    }
}

void TOzn::SetTableName(const std::string& Value) {
    if (Value == FTableName)
        return;
    FKeyColumns.clear();
    const std::string Upper = UpperCase(Value);
    TPrimaryKey Keys;
    Keys.GetKeyColumns(FKeyColumns, Upper);
    FTableName = Upper;
}

void TOzn::SetGrid(TGDbGrid* Grid) {
    if (Grid) {
        // Only the drawing hook is set here. OnSetMark follows in IsBlockedByOwner, when
        // GetMarkNumber meets a new mark number.
        Grid->OnGetMark = [this](TObject* Sender, int ARow, bool& Marked, int& ImageIndex) {
            GetRowMark(Sender, ARow, Marked, ImageIndex);
        };
        Grid->SetMarkImages(FImages.get());
        if (FGrid && FGrid != Grid)
            FGrid->RemoveFreeNotification(this);
        Grid->FreeNotification(this);
    } else if (FGrid) {
        FGrid->OnGetMark = nullptr;
        FGrid->OnSetMark = nullptr;
        if (FGrid->MarkImages() == FImages.get())
            FGrid->SetMarkImages(nullptr);
        FGrid->RemoveFreeNotification(this);
        CachedMarkNumber = -1;
    }
    FGrid = Grid;
}

TCustomImageList* TOzn::Images() const { return FImages.get(); }

TOzn::TQualifiers TOzn::Qualifiers(int ErrorCode) {
    if (!OnConfigParam)
        throw EKel(ErrorCode);
    TQualifiers Q;
    OnConfigParam(this, Q.Idm, Q.DE, Q.RR, Q.RD, Q.Op);
    if (Q.RD.empty())
        Q.RD = "**";
    return Q;
}

std::string TOzn::PhysicalName(const std::string& Name) {
    if (Name.empty())
        throw EKel(20157);
    const TQualifiers Q = Qualifiers(20066);
    std::string Result;
    Config()->PhysicalTableName(Name, Q.RR, Result);
    return Result;
}

int TOzn::GetMarkNumber() {
    if (!OnConfigParam) {
        if (ComponentState().Contains(csDesigning))
            return 0;
        throw EKel(20066);
    }
    const TQualifiers Q = Qualifiers(20066);
    const int Number = Config()->Param(&IDG104, Q.Idm, Q.DE, Q.RR, Q.RD, Q.Op).GetAsInteger();
    // The number is read from the configuration at each call, but the owner is looked up only when
    // it changes: drawing 40 rows with mark 3 costs at most one owner query, not 40.
    if (Number != CachedMarkNumber) {
        // Comes before the cache is set, so that a failed lookup is tried again at the next call.
        FBlockedByOwner = IsBlockedByOwner(Number, Q.RD);
        CachedMarkNumber = Number;
    }
    return Number;
}

void TOzn::SetMarkNumber(int Value) {
    const TQualifiers Q = Qualifiers(20067);
    // The cached number is left alone; the next GetMarkNumber sees the difference and looks up the
    // new owner.
    Config()->Param(&IDG104, Q.Idm, Q.DE, Q.RR, Q.RD, Q.Op).SetAsInteger(Value);
    if (OnSelectOzn)
        OnSelectOzn(this);
}

bool TOzn::IsBlockedByOwner(int MarkNumber, const std::string& RD) {
    int User = 0;
    std::string UserName;
    Config()->GetUser(User, UserName);
    TqrWrk Work;
    TGuptaQuery& Query = *Work.Query;
    Query.SetSQL("SELECT VLOZ FROM " + PhysicalName("SEOZ") + " WHERE  NZTB=:1 AND RD =:2 AND CSOZ =:3" +
                 " AND @NULLVALUE(VLOZ,-1)<>-1");
    Query.Prepare();
    Query.ParamByNumber(1).SetAsString(PhysicalName(FTableName));
    Query.ParamByNumber(2).SetAsString(RD);
    Query.ParamByNumber(3).SetAsInteger(MarkNumber);
    const std::uint8_t Status = Query.Execute();
    bool Blocked = false;
    if (Status == fsRow || Status == fsRowStatus2) {
        const std::string Owner = Trim(Query.FieldByName("VLOZ").GetAsString());
        // With current user 7, the owner "7" leaves the mark open and "12" blocks it; text that is
        // no number is read as -1. No row means that nobody owns the mark.
        Blocked = !Owner.empty() && Owner != "-1" && StrToIntDef(Owner, -1) != User;
    }
    // This is where the grid's marking starts to reach GridSetMark; SetGrid only takes the hook
    // away.
    if (FGrid)
        FGrid->OnSetMark = [this](TObject* Sender, int Begin, int End) { GridSetMark(Sender, Begin, End); };
    return Blocked;
}

bool TOzn::CheckBlocked() {
    // The owner of the mark in force now, also before the grid drew a row.
    if (OnConfigParam)
        GetMarkNumber();
    if (FBlockedByOwner)
        ShowInfoMessage("Označování je blokováno!", "Označování");
    else if (FRestricted)
        ShowInfoMessage("Označování je blokováno omezením!", "Označování");
    return FBlockedByOwner || FRestricted;
}

TGuptaQuery& TOzn::GridQuery() {
    TGuptaQuery* Query = FGrid ? dynamic_cast<TGuptaQuery*>(FGrid->Query()) : nullptr;
    if (!Query)
        throw EKel(20065);
    return *Query;
}

TGuptaQuery* TOzn::ActiveGridQuery() {
    // Unlike GridQuery, this answers null instead of throwing, also for a closed query, so
    // GetRowMark can simply draw no mark.
    TGuptaQuery* Query = FGrid ? dynamic_cast<TGuptaQuery*>(FGrid->Query()) : nullptr;
    return Query && Query->Active ? Query : nullptr;
}

TGuptaQuery& TOzn::OwnQuery() {
    if (!FOwnQuery) {
        TGuptaQuery& Source = GridQuery();
        FOwnQuery = std::make_unique<TGuptaQuery>(nullptr);
        FOwnQuery->SetDatabase(&Source.GetDatabase());
        // ApplyMark and SetRecordsMarked end their work with their own commit or rollback, so an
        // error halfway undoes the records already changed.
        FOwnQuery->AutoCommit = false;
        FOwnQuery->SetResultSetMode(false);
    }
    return *FOwnQuery;
}

// ---- the row state and the glyphs ----

std::string TOzn::OzCellText(int ARow) {
    TGridGColumn* Column = FGrid ? FGrid->FindColumn("OZ") : nullptr;
    if (!Column)
        throw EKel(20166);
    return Column->GetCellText(ARow);
}

bool TOzn::IsMarkSet(const std::string& OZ, int Number) {
    // The number is an offset from 0, the same one the SQL uses in @SUBSTRING: in "0100" mark 1 is
    // set. Text too short for the number, such as the empty text of a row never marked, counts as
    // unmarked.
    return Number >= 0 && static_cast<int>(OZ.size()) > Number && OZ[static_cast<std::size_t>(Number)] == '1';
}

bool TOzn::IsGridRowMarked(int ARow) {
    const std::string Text = OzCellText(ARow);
    if (!ActiveGridQuery())
        return false;
    return IsMarkSet(Text, GetMarkNumber());
}

bool TOzn::IsRowMarked() {
    const std::string Text = OzCellText(FGrid ? FGrid->Row() : 0);
    return IsMarkSet(Text, GetMarkNumber());
}

TGuptaColumn& TOzn::MarkColumn(TGuptaQueryZakl& Query) {
    TGuptaColumn* Column = Query.FindField("OZ");
    if (!Column)
        throw EKel(20166);
    return *Column;
}

void TOzn::SetRowMarked(bool Value) {
    // The query stands on the row whose state was read, also before the
    // grid's feedback caught up with a move.
    if (FGrid)
        FGrid->RefreshCurrentRow();
    // ToggleRange flips the mark, so it may run only when the state differs from Value.
    if (IsRowMarked() == Value)
        return;
    // RowNo counts from 1, the records from 0: row 5 is record 4.
    const int Current = GridQuery().RowNo - 1;
    ToggleRange(Current, Current);
}

void TOzn::GetRowMark(TObject*, int ARow, bool& Marked, int& ImageIndex) {
    // On this return Marked and ImageIndex keep what the grid passed in; title rows and a closed
    // query get no mark from here.
    if (!Enabled || !FGrid || !ActiveGridQuery() || ARow < FGrid->FixedRows())
        return;
    Marked = IsGridRowMarked(ARow);
    ImageIndex = GetMarkNumber();
}

void TOzn::ToggleRange(int A, int B) {
    if (CheckBlocked())
        return;
    // A range given backwards is sorted: A=7 and B=3 give the records 3 to 7.
    RowBegin = std::min(A, B);
    RowEnd = std::max(A, B);
    // ApplyMark takes the range from RowBegin and RowEnd; A only tells it to toggle, and the true
    // has no effect in that mode.
    ApplyMark(true, A, B, [this] { return KeyWhere(); });
}

void TOzn::GridSetMark(TObject*, int Begin, int End) {
    // GridMarkEx replaces the built-in toggle altogether and is called even when Enabled is false;
    // GridMark comes in addition, after the toggle.
    if (GridMarkEx) {
        FGrid->RefreshCurrentRow();
        GridMarkEx(this, Begin, End);
        return;
    }
    if (!Enabled)
        return;
    FGrid->RefreshCurrentRow();
    ToggleRange(FGrid->GridRowToRecNo(Begin), FGrid->GridRowToRecNo(End));
    if (GridMark)
        GridMark(this, Begin, End);
}

// ---- the menu ----

TMenuItem* TOzn::MenuItem(int Tag) const { return FPopupMenu->Items()->Items(Tag); }

void TOzn::SetCommandAvailable(int Tag, bool Value) {
    FAvailable[Tag] = Value;
    MenuItem(Tag)->SetEnabled(Value);
}

void TOzn::UpdateMenuAvailability() {
    // Commands 4 and 6 only read, so a restriction leaves them usable. An item switched off
    // through SetCommandAvailable stays off when the restriction ends.
    for (int Tag : {0, 1, 2, 3, 5})
        if (FAvailable[Tag])
            MenuItem(Tag)->SetEnabled(!FRestricted);
}

std::string TOzn::CountText(int Count) {
    if (Count == 1)
        return "Je označena: 1 věta.";
    if (Count >= 2 && Count <= 4)
        return "Jsou označeny: " + std::to_string(Count) + " věty.";
    // Czech uses three forms, for 1, for 2 to 4 and for the rest, so 0 and 5 both end up here: "Je
    // označeno: 5 vět."
    return "Je označeno: " + std::to_string(Count) + " vět.";
}

void TOzn::MenuClick(TObject* Sender) {
    auto* Item = dynamic_cast<TMenuItem*>(Sender);
    if (!Item)
        return;
    switch (Item->Tag()) {
    case 0:
        MarkAll(true);
        break;
    case 1:
        MarkRestricted(true);
        break;
    case 2:
        MarkAll(false);
        break;
    case 3:
        MarkRestricted(false);
        break;
    case 4:
        ShowMessageDlg(CountText(CountMarked()), "Ozn", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
        break;
    case 5:
        ChangeMarkType();
        break;
    case 6:
        ShowRowMarks();
        break;
    default:
        break;
    }
    if (OnAfterPopupMenu)
        OnAfterPopupMenu(this);
}

void TOzn::ShowMenu() {
    const int X = static_cast<int>(std::lround(Screen->Width() / 2.0));
    const int Y = static_cast<int>(std::lround(Screen->Height() / 2.0));
    FPopupMenu->Popup(X, Y);
}

// With Prefix "T." and mark 3, mode 1 gives "@SUBSTRING(T.OZ,3,1) = '1'"; mode 0 compares with '0'
// and also takes rows whose OZ is NULL, which were never marked.
void TOzn::GetMarkFilter(int Mode, const std::string& Prefix, std::string& Filter) {
    const std::string Number = std::to_string(Mode == -1 ? 0 : GetMarkNumber());
    if (Mode == -1)
        Filter.clear();
    // The character is compared with a text: a text never equals the number 1 on SQLite.
    else if (Mode == 0)
        Filter = "(@SUBSTRING(" + Prefix + "OZ," + Number + ",1) = '0' OR " + Prefix + "OZ IS NULL)";
    else if (Mode == 1)
        Filter = "@SUBSTRING(" + Prefix + "OZ," + Number + ",1) = '1'";
    // From here on CheckBlocked refuses marking until the filter is taken off with mode -1.
    FRestricted = Mode != -1;
    UpdateMenuAvailability();
}

// ---- the two screens ----

void TOzn::ChangeMarkType() {
    // Only the restriction stops the change: a mark owned by another user can still be left for a
    // free one.
    if (FRestricted) {
        CheckBlocked();
        return;
    }
    const TQualifiers Q = Qualifiers(20066);
    int Number = GetMarkNumber();
    const int Before = Number;
    if (ShowOznType(PhysicalName(FTableName), Q.RD, Q.RR, Number, FImages.get(), kMarkCount) == mrOk &&
        Number != Before) {
        SetMarkNumber(Number);
        // The rows do not change, only the mark number GetRowMark reads, so a repaint is enough.
        if (FGrid)
            FGrid->Invalidate();
    }
}

void TOzn::ShowRowMarks() {
    const TQualifiers Q = Qualifiers(20066);
    int Number = GetMarkNumber();
    const std::string RowMarks = ActiveGridQuery() ? OzCellText(FGrid->Row()) : std::string();
    ShowOznList(PhysicalName(FTableName), Q.RD, RowMarks, Q.RR, kMarkCount, FImages.get(), Number);
}
