/*
 * Runs a family of small code-and-name dialogs from one class, each described by a row of
 * kMembers. SimpleEditorKind finds the row, the constructor builds the controls from it, and the
 * other methods branch on its flags. A row with an empty NameEditName gives a code-only list:
 * NameEdit and NameLabel stay null, nothing is loaded, and a rename is typed into the code edit
 * instead of geKodNEW. An OK that passes the checks goes on to Write, which builds the row, has it
 * written by mode and announces it.
 */
#include "fModSimple.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "CzText.h"
#include "ExtCtrls.h"
#include "KelErrors.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uCisNotify.h"
#include "uTCiseln.h"

#include <cstring>

namespace {

// SimpleEditorKind hands out pointers into this array and a form keeps a reference to its row, so
// the rows must outlive the forms; static storage sees to that.
const TSimpleEditorKind kMembers[] = {
#include "fModSimple_members.inc"
};

TLabel* AddLabel(TFrmModifySimple* form, const char* name, const char* caption, int top) {
    auto* label = new TLabel(form);
    label->SetParent(form->Panel1);
    label->SetName(name);
    label->SetCaption(caption);
    // The 3 pixels centre a label 13 high on an edit 19 high. The width leaves a gap of 8 before
    // the edits: with EditLeft 120 the label runs from 16 to 112. Kind() is usable here because
    // the constructor binds FKind before its body runs.
    label->SetBounds(16, top + 3, form->Kind().EditLeft - 24, 13);
    return label;
}

TGuptaEdit* AddEdit(TFrmModifySimple* form, const char* name, TActionCode kind, int left, int top, int width) {
    auto* edit = new TGuptaEdit(form);
    edit->SetParent(form->Panel1);
    edit->SetName(name);
    edit->SetActionCode(kind);
    edit->SetBounds(left, top, width, 19);
    return edit;
}

}  // namespace

const TSimpleEditorKind* SimpleEditorKind(const std::string& ClassName) { return FindMember(kMembers, ClassName); }

TFrmModifySimple::TFrmModifySimple(TComponent* AOwner, const std::string& AKey, TCiselnik* ACiselnik, int AMode,
                                   int AYear, const TSimpleEditorKind& AKind)
    : TFrmMainCiselnik(AOwner, AKey, ACiselnik, AMode, AYear), FKind(AKind) {
    SetCaption(FKind.Caption);
    SetClientWidth(FKind.ClientWidth);
    SetClientHeight(FKind.ClientHeight);
    Panel1->SetHeight(FKind.ClientHeight - 50);
    const int left = FKind.EditLeft;
    const int codeWidth = 100;
    CodeLabel = AddLabel(this, FKind.CodeLabelName, FKind.CodeLabel, 8);
    CodeEdit = AddEdit(this, FKind.CodeEditName, FKind.CodeKind, left, 8, codeWidth);
    CodeEdit->SetTabOrder(0);
    if (*FKind.NameEditName) {
        NameLabel = AddLabel(this, FKind.NameLabelName, FKind.NameLabel, 34);
        NameEdit = AddEdit(this, FKind.NameEditName, FKind.NameKind, left, 34, FKind.ClientWidth - left - 16);
        NameEdit->SetTabOrder(1);
    }
    // geKodText takes exactly the rectangle of the code edit, and geKodNEW stands 8 pixels to its
    // right: with EditLeft 120 they span 120 to 220 and 228 to 328.
    geKodText->SetBounds(left, 8, codeWidth, 19);
    geKodNEW->SetBounds(left + codeWidth + 8, 8, codeWidth, 19);
    geKodNEW->SetTabOrder(2);
    if (FKind.CodeKindOnKeyEdits != TKeyEditKinds::None)
        geKodText->SetActionCode(FKind.CodeKind);
    if (FKind.CodeKindOnKeyEdits == TKeyEditKinds::TextAndNew)
        geKodNEW->SetActionCode(FKind.CodeKind);
    qModify = new TGuptaQuery(this);
    qModify->SetName("qModify");
    const int right = FKind.ClientWidth - 8;
    bStorno->SetLeft(right - bStorno->Width());
    bOk->SetLeft(bStorno->Left() - 8 - bOk->Width());

    if (*FKind.OwnTableCode)
        UseTableCode(FKind.OwnTableCode);
    DropListOnClose = !FKind.NoCloseHandler;
    FreeOnClose = FKind.FreeOnClose;
    // A member that writes its code as typed takes it in the case it is
    // typed; the code kinds are upper case.
    const bool typedCase = !FKind.UpperAtCreation && !FKind.UpperAtOk;
    if (typedCase)
        CodeEdit->SetCharCase(ecNormal);
    const std::string codeText = FKind.UpperAtCreation ? CzUpperCase(Key) : Key;
    // Read once, so that the load, the write and GetRS agree on one series for the life of the
    // form.
    if (FKind.SeriesScoped)
        EditorRS = RequireCiselnikEnvironment().StockSeries;
    RightsModule = FKind.RightsModule;
    if (NameEdit) {
        TakeKey(CodeEdit, codeText);
        if (typedCase)
            geKodNEW->SetCharCase(ecNormal);
    } else {
        CodeEdit->SetText(codeText);
        sbStatusMessage->SetVisible(false);
    }
    CheckInitialKey(CodeEdit);
}

TFrmModifySimple::~TFrmModifySimple() = default;

void TFrmModifySimple::LoadEntry() {
    if (!NameEdit)
        return;
    LoadEntryWith(*qModify, FKind.LoadError, [this](const std::string& Table) {
        const std::string keyColumn = FKind.KeyColumn;
        // The RS term and the binding of bRS below depend on the same flag and must stay together,
        // as the parameter exists only for series-scoped members.
        qModify->SetSQL("SELECT " + std::string(FKind.NameColumn) + " FROM " + Table + " WHERE " +
                        (FKind.SeriesScoped ? "RS = :bRS AND " : "") + keyColumn + " = :b" + keyColumn);
        qModify->Prepare();
        if (FKind.SeriesScoped)
            qModify->ParamByName("bRS").SetAsString(EditorRS);
        qModify->ParamByName("b" + keyColumn).SetAsString(Key);
        if (qModify->Execute() == fsRow)
            NameEdit->SetText(qModify->FieldByName(FKind.NameColumn).GetAsString());
    });
}

int TFrmModifySimple::GetHelpNumber() { return FKind.HelpNumber; }

void TFrmModifySimple::GetRS(std::string& S) {
    if (FKind.SeriesScoped)
        S = EditorRS;
    else
        TFrmMainCiselnik::GetRS(S);
}

void TFrmModifySimple::FormShow(TObject* Sender) {
    TFrmMainCiselnik::FormShow(Sender);
    // Both edits and both labels are used without a null check, so this flag fits only rows that
    // have a name edit.
    if (FKind.LabelsFromTitles) {
        CodeLabel->SetCaption(CodeEdit->Title);
        NameLabel->SetCaption(NameEdit->Title);
    }
    // ShowByMode is given the name edit, which a code-only list lacks, so the modes are told apart
    // here, with the same error number for an unexpected mode.
    if (!NameEdit) {
        if (NewMode(Mode))
            FocusControl(CodeEdit);
        else if (ChangeMode(Mode))
            MakeReadOnly(CodeEdit);
        else
            throw EKel(FKind.ShowError);
        return;
    }
    ShowByMode(NameEdit, FKind.ShowError);
}

// The code-only list renames in its own code edit.
void TFrmModifySimple::bPrejmenovaniClick(TObject* Sender) {
    TFrmMainCiselnik::bPrejmenovaniClick(Sender);
    // FormShow made the code edit read-only in the change modes; it is opened again so that the
    // new code can be typed over the old one.
    if (!NameEdit) {
        MakeEditable(CodeEdit);
        FocusControl(CodeEdit);
    }
}

void TFrmModifySimple::bOkClick(TObject* Sender) {
    TFrmMainCiselnik::bOkClick(Sender);
    // Checked first, so that Write is reached only in a new or change mode. The modal result has
    // to be set before the throw, which leaves the method.
    if (!NewMode(Mode) && !ChangeMode(Mode)) {
        SetModalResult(mrCancel);
        throw EKel(FKind.OkError);
    }
    // A new code "AB" is refused here and "ABC" goes on. The results are filled in place because
    // Write, which otherwise sets them, is not reached. NameEdit is used unchecked, so the flag
    // needs a row with a name edit.
    if (FKind.ThreeCharacters && NewMode(Mode) && CodeEdit->Text().size() < 3) {
        ResultValues = CzUpperCase(CodeEdit->Text()) + ";" + NameEdit->Text();
        ResultColumns = std::string(FKind.KeyColumn) + ";" + FKind.NameColumn;
        Inform("Kód číselníku musí mít 3 znaky");
        FocusControl(CodeEdit);
        return;
    }
    if (!NameEdit && ChangeMode(Mode)) {
        Repaint();
        ResultValues = CodeEdit->Text();
        ResultColumns = FKind.KeyColumn;
        // An unchanged code leaves a code-only list nothing to write: OK succeeds without a write
        // or a notice.
        if (CodeEdit->Text() == Key) {
            SetModalResult(mrOk);
            return;
        }
    }
    Write();
}

void TFrmModifySimple::Write() {
    // The code must stay first in both vectors, since a rename replaces values[0] below.
    std::vector<std::string> columns{FKind.KeyColumn};
    std::vector<std::string> values{FKind.UpperAtOk ? CzUpperCase(CodeEdit->Text()) : CodeEdit->Text()};
    // The series is the second key column of these lists.
    if (FKind.SeriesScoped) {
        columns.emplace_back("RS");
        values.push_back(EditorRS);
    }
    if (NameEdit) {
        columns.emplace_back(FKind.NameColumn);
        values.push_back(NameEdit->Text());
    }
    ResultValues = JoinValues(values);
    ResultColumns = JoinValues(columns);
    // The code-only list renames by its own code edit.
    bool rename = true;
    // A code-only change keeps rename true: bOkClick has already let an unchanged code out, and
    // values[0] holds the newly typed one. With a name edit the target comes from RenamedKey
    // instead, in upper case if the row asks for it.
    if (ChangeMode(Mode) && NameEdit) {
        rename = Renames();
        values[0] = RenamedKey(FKind.UpperAtOk);
    }
    if (WriteByMode(columns, values, FKind.OkError, rename))
        Announce(NoticeOperation());
}

// The change notice goes out only for a write the engine answered true, with
// the code as the code edit holds it (the old one after a rename).
void TFrmModifySimple::Announce(std::uint8_t Operation) {
    // NoticeKind has a default even in rows that announce nothing, so the flag decides, not the
    // kind.
    if (FKind.Notice)
        NotifyCodeListChange(FKind.NoticeKind, Operation, CodeEdit->Text());
}
