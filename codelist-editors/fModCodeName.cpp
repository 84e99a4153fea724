/*
 * Builds a two-field editor, a code beside its name, from one row of a member table and writes the
 * entry through the code-list environment. The constructor places the controls and takes the key,
 * LoadEntry fetches the name for that key, and FormShow sets labels, rename button and focus.
 * bOkClick drives the save: BuildRow collects columns and values, the acceptance hooks may stop
 * it, and the mode decides between insert and update. The virtual hooks let a member change a step
 * while this order stays fixed.
 */
#include "fModCodeName.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "PlaceControl.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

#include <algorithm>

namespace {

// A form keeps a reference to its row, not a copy, so the table has to outlive the forms; its
// static storage sees to that.
const TCodeNameKind kMembers[] = {
#include "fModCodeName_members.inc"
};

constexpr int kLabelTop = 8;
constexpr int kEditTop = 24;

}  // namespace

const TCodeNameKind* CodeNameKind(const std::string& ClassName) { return FindMember(kMembers, ClassName); }

TFrmModifyCodeName::TFrmModifyCodeName(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                       int AYear, const TCodeNameKind& AKind)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FKind(AKind) {
    SetCaption(FKind.Caption);
    SetClientWidth(FKind.ClientWidth);
    SetClientHeight(FKind.ClientHeight);
    // The buttons' row keeps 28 pixels, the status bar what is left of 23
    // under the fields.
    const int status = FKind.StatusBarHidden ? 0 : std::min(23, FKind.ClientHeight - 50 - 28);
    // A client height of 120 gives min(23, 42) = 23 and a panel of 69; a height of 90 gives 12 and
    // 50. A low form thus shortens the status bar before it takes the panel under 50.
    sbStatusMessage->SetHeight(status);
    Panel1->SetHeight(FKind.ClientHeight - 28 - status);
    edKod = AddField(FKind.CodeLabelName, FKind.CodeLabel, FKind.CodeEditName, FKind.CodeKind, 8, FKind.CodeWidth,
                     &Label1);
    edKod->SetTabOrder(0);
    edNazev = AddField(FKind.NameLabelName, FKind.NameLabel, FKind.NameEditName, FKind.NameKind, FKind.NameLeft,
                       FKind.NameWidth, &Label2);
    edNazev->SetTabOrder(1);
    // Both rename edits cover the code edit exactly, so visibility and stacking order decide which
    // one the user sees.
    geKodText->SetBounds(edKod->Left(), kEditTop, FKind.CodeWidth, 19);
    geKodNEW->SetBounds(edKod->Left(), kEditTop, FKind.CodeWidth, 19);
    geKodText->SetTabOrder(3);
    geKodNEW->SetTabOrder(4);
    qModify = Create<TGuptaQuery>(this);
    qModify->SetName("qModify");
    if (FKind.StatusBarHidden)
        sbStatusMessage->SetVisible(false);
    // The buttons go from right to left because each left edge is reckoned from the button placed
    // before it. With a client width of 400 and a bStorno 75 wide, bStorno starts at 317 and bOk
    // ends at 309.
    const int right = FKind.ClientWidth - 8;
    bStorno->SetLeft(right - bStorno->Width());
    bOk->SetLeft(bStorno->Left() - 8 - bOk->Width());
    bPrejmenovani->SetLeft(bOk->Left() - 8 - bPrejmenovani->Width());

    if (*FKind.OwnTableCode)
        UseTableCode(FKind.OwnTableCode);
    TakeKey(edKod, TypedKey(Key));
    RightsModule = FKind.RightsModule;
    CheckInitialKey(edKod);
}

TFrmModifyCodeName::~TFrmModifyCodeName() = default;

TGuptaEdit* TFrmModifyCodeName::AddField(const char* LabelName, const char* LabelText, const char* EditName,
                                         TActionCode Kind, int Left, int Width, TLabel** Label) {
    // Kept for the next field a member adds: left 8 and width 60 give 76.
    FNextLeft = Left + Width + 8;
    return AddLabelledEdit({.LabelName = LabelName, .Caption = LabelText, .EditName = EditName, .Kind = Kind,
                            .Left = Left, .Top = kLabelTop, .Width = Width, .EditTop = kEditTop},
                           Label);
}

std::string TFrmModifyCodeName::TypedKey(const std::string& Text) const {
    return FKind.Upper ? CzUpperCase(Text) : Text;
}

std::string TFrmModifyCodeName::Table() const {
    std::string table;
    RequireCiselnikEnvironment().GetTableName(UpperCase(Ciselnik->TableCode()), Ciselnik, table);
    return table;
}

void TFrmModifyCodeName::LoadEntry() {
    LoadEntryWith(*qModify, FKind.LoadError, [this](const std::string& Table) { LoadRow(Table); });
}

void TFrmModifyCodeName::LoadRow(const std::string& Table) {
    const std::string key = FKind.KeyColumn;
    // Table and column names cannot be bound, so they are joined into the text; the key value is
    // bound. A key column KOD ends the statement in WHERE KOD = :bKOD.
    qModify->SetSQL("SELECT " + std::string(FKind.NameColumn) + " FROM " + Table + " WHERE " + key + " = :b" + key);
    qModify->Prepare();
    qModify->ParamByName("b" + key).SetAsString(Key);
    // When no row is found, the name edit stays as it was.
    if (qModify->Execute() == fsRow)
        edNazev->SetText(qModify->FieldByName(FKind.NameColumn).GetAsString());
}

int TFrmModifyCodeName::GetHelpNumber() { return FKind.HelpNumber; }

void TFrmModifyCodeName::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    if (FKind.LabelsFromTitles) {
        Label1->SetCaption(edKod->Title);
        Label2->SetCaption(edNazev->Title);
    }
    if (FKind.Rename != TCodeNameRename::Kept)
        bPrejmenovani->SetVisible(false);
    if (FKind.Rename == TCodeNameRename::HiddenDisabled)
        bPrejmenovani->SetEnabled(false);
    ShowByMode(NewModeFocus(), FKind.ShowError, nullptr, ChangeModeFocus());
}

TWinControl* TFrmModifyCodeName::NewModeFocus() { return edNazev; }

TWinControl* TFrmModifyCodeName::ChangeModeFocus() { return edNazev; }

void TFrmModifyCodeName::bPrejmenovaniClick(TObject* Sender) {
    // Returns before the base handler, so a member without renaming does not start it even if the
    // click comes from code.
    if (FKind.Rename != TCodeNameRename::Kept)
        return;
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    // Over the shown code, where the new code is typed.
    geKodNEW->BringToFront();
}

void TFrmModifyCodeName::BuildRow(std::vector<std::string>& Columns, std::vector<std::string>& Values) {
    Columns = {FKind.KeyColumn, FKind.NameColumn};
    Values = {TypedKey(edKod->Text()), edNazev->Text()};
}

bool TFrmModifyCodeName::InputAccepted() { return true; }

bool TFrmModifyCodeName::InsertEntry(const std::vector<std::string>& Columns,
                                     const std::vector<std::string>& Values) {
    return RequireCiselnikEnvironment().InsertRow(Ciselnik, Columns, Values, true);
}

bool TFrmModifyCodeName::InsertAccepted() { return true; }

void TFrmModifyCodeName::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    std::vector<std::string> columns;
    std::vector<std::string> values;
    BuildRow(columns, values);
    // The row is already built at this point, so what an override changes in the edits during its
    // check no longer reaches the write.
    if (!InputAccepted())
        return;
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // The modal result is set first because the throw leaves the method.
    if (!NewMode(Mode) && !ChangeMode(Mode)) {
        SetModalResult(mrCancel);
        throw EKel(FKind.OkError);
    }
    TCiselnikEnvironment& environment = RequireCiselnikEnvironment();
    bool written = false;
    std::uint8_t operation = 0;
    if (NewMode(Mode)) {
        if (!InsertAccepted())
            return;
        written = InsertEntry(columns, values);
    } else {
        operation = 1;
        Repaint();
        // Where the column order puts another column first, the code is the
        // value of the key column.
        std::size_t at = 0;
        // For the columns NAZEV, KOD the search stops at 1. An overriding BuildRow must name the
        // key column and give one value per column, since the index found is used directly.
        while (at < columns.size() && columns[at] != FKind.KeyColumn)
            ++at;
        values[at] = RenamedKey(FKind.Upper);
        written = environment.UpdateRow(this, Ciselnik, columns, values, Renames(), Key, true, true);
    }
    // A refused write sets no modal result here and sends no notice.
    if (!written)
        return;
    SetModalResult(mrOk);
    Announce(operation);
}

// The change notice goes out only for a write the engine answered true, with
// the code as it was written.
void TFrmModifyCodeName::Announce(std::uint8_t Operation) {
    if (FKind.Notice)
        NotifyCodeListChange(FKind.NoticeKind, Operation, TypedKey(edKod->Text()));
}
