// The grid column's code list: its set-up by column kind, the context the
// list needs from the form, the browser over the cell, the lookups while
// typing and when the cell is left, and the offer of a new entry.
#include "Grids_p.h"

#include "CodeListFormContext.h"
#include "Dialogs.h"
#include "FillCiselnik.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "cVariantFilter.h"
#include "uTCiseln.h"

#include <cstring>

namespace {

// The grid column as one of the two kinds of code-list owner: its lookup
// is made by the maker the program's start installs for both, the
// code-list edits and the grid columns.
class TColumnCodeListOwner : public TCodeListOwner {
public:
    explicit TColumnCodeListOwner(TGridGColumn* Column) : FColumn(Column) {}
    // Dereferenced without a test, so it must not be called after FreeCodeList, which drops the
    // list.
    TCiselnik& Ciselnik() override { return *FColumn->Ciselnik(); }
    bool IsDesigning() const override { return FColumn->ComponentState().Contains(csDesigning); }
    bool HasLookup() const override { return FColumn->Engine() != nullptr; }
    // Does nothing when a lookup exists or no maker is installed, so a call does not guarantee a
    // lookup; HasLookup tells.
    void CreateLookup(bool Secondary) override {
        if (FColumn->Engine())
            return;
        if (const TCodeListLookupMaker& Maker = CodeListLookupMaker())
            FColumn->SetCodeListEngine(Maker(FColumn, Secondary));
    }

private:
    TGridGColumn* FColumn;
};

}  // namespace

std::unique_ptr<TCodeListOwner> MakeColumnCodeListOwner(TGridGColumn* Column) {
    return std::make_unique<TColumnCodeListOwner>(Column);
}

void TGridGColumn::SetupCodeList(TActionCode Kind) {
    if (FCiselnik && !FillCiselnikForActionCode(*FCodeListOwner, Kind))
        TellUnknownKind(CodeListSetupSourceFiles());
    // Kept even when there is no list to fill. OpenCodeList hands it to the list as its action
    // code before each opening.
    CodeListKind = static_cast<Word>(Kind);
}

void TGridGColumn::SetCodeListEngine(TCodeListLookup* Value) {
    if (Value == FEngine)
        return;
    // The former engine is only let go, not freed. The free notification lets the column clear
    // FEngine when the engine is destroyed elsewhere.
    if (FEngine)
        RemoveFreeNotification(FEngine);
    FEngine = Value;
    if (Value)
        FreeNotification(Value);
}

void TGridGColumn::FreeCodeList() {
    CloseCodeListBrowser();
    FCiselnik.reset();
    if (TCodeListLookup* Engine = FEngine) {
        // Cleared before Free, so that code running while the engine is destroyed already finds
        // FEngine null.
        SetCodeListEngine(nullptr);
        Engine->Free();
    }
}

void TGridGColumn::CloseCodeListBrowser() {
    if (FEngine)
        FEngine->CloseBrowser();
}

bool TGridGColumn::IsBrowserShown() const { return FEngine && FEngine->IsBrowserShown(); }

void TGridGColumn::SetCodeListButtonEnabled(bool Enable) {
    // A read-only column may have its button disabled but not enabled.
    if (Enable && ReadOnly)
        return;
    if (FCiselnik)
        if (TControl* Button = FCiselnik->LinkedControl())
            Button->SetEnabled(Enable);
}

void TGridGColumn::OpenCodeListByKey() {
    if (FEngine && !FEngine->IsBrowserShown() && CodeListEnabled)
        OpenCodeList();
}

void TGridGColumn::OpenCodeListRequest() {
    if (FEngine && !FEngine->IsBrowserShown())
        OpenCodeList();
}

void TGridGColumn::GetCodeListContext() {
    TCustomForm* Form = FStringGrid_ ? GetParentForm(FStringGrid_) : nullptr;
    if (!Form || !FEngine || !CodeListEnabled)
        return;
    const TCodeListFormContext Context = AskCodeListFormContext(Form, FCiselnik->TableCode());
    FEngine->SetYear(Context.Year);
    FEngine->SetCompany(Context.Company);
    // The series are optional in the form's answer; where one is missing, the engine keeps the
    // value it had.
    if (Context.AddressSeries)
        FEngine->SetAddressSeries(*Context.AddressSeries);
    if (Context.StockSeries)
        FEngine->SetStockSeries(*Context.StockSeries);
}

void TGridGColumn::ApplyCodeListConfig() {
    if (!FEngine)
        return;
    const TCodeListConfig C = AskCodeListConfig(OnGetCfgParams, this);
    FEngine->ApplyConfiguredOptions(C.IDG, C.IDM, FCiselnik.get(), C.KOP, C.RADA, C.ROK, C.DRE);
    FEngine->SetConfigContext(C.IDG, C.IDM, C.KOP, C.RADA, C.ROK, C.DRE);
}

std::string TGridGColumn::GetInitialADorIDKA() {
    ApplyCodeListConfig();
    std::string Value;
    if (OnInitADorIDKA)
        OnInitADorIDKA(this, Value);
    return Value;
}

bool TGridGColumn::BeforeCodeList(bool IsValidating) {
    GetCodeListContext();
    if (FCiselnik && FCiselnik->TableCode() == "KDZKDP")
        FCiselnik->SetWhere(WithCompanyVariantCondition(FCiselnik->Where(), 24410));
    bool Break = false;
    if (OnSetBeforeCiselnik)
        OnSetBeforeCiselnik(this, Break, IsValidating);
    // True means that the handler called the lookup off. OpenCodeList then gives up, while
    // LocateValue and IncrementalLocate report the value as found, so that it is not refused.
    return Break;
}

void TGridGColumn::OpenCodeList() {
    HideGridHintBubble();
    if (!FEngine || !CodeListEnabled || ReadOnly || !FStringGrid_)
        return;
    TColumnsGrid* Grid = FStringGrid_;
    TInplaceEdit_* Edit = Editor();
    const int Row = Grid->Row();
    // Set before the handlers run, so that a list called off or closed without a choice reads as
    // an escape.
    CodeListResult = crESC;
    FCiselnik->SetActionCode(static_cast<TActionCode>(CodeListKind));
    if (BeforeCodeList(false))
        return;
    // Ends a mouse action the grid may still be in.
    SendMessage(Grid->Handle(), WM_LBUTTONUP, 0, 0);
    // The flag and the text are saved before the browser can touch the cell; the branch without a
    // pick puts both back.
    SavedModified = Edit && Edit->Modified();
    TextBeforeCodeList = GetCellText(Row);
    FEngine->CreateBrowser(FCiselnik.get());
    std::string Caption = CodeListCaption;
    if (OnBeforeShowCiselnik)
        OnBeforeShowCiselnik(this, Caption);
    InitialADorIDKA.clear();
    if (OnInitADorIDKA)
        InitialADorIDKA = GetInitialADorIDKA();
    FEngine->SetInitialValue(InitialADorIDKA);
    FEngine->SetCaption(Caption);
    if (Edit) {
        Edit->SetCharCase(CharCase);
        // Shrinks the editor by 2 pixels on each side: one of 100 by 20 becomes 96 by 16.
        Edit->SetBounds(Edit->Left() + 2, Edit->Top() + 2, Edit->Width() - 4, Edit->Height() - 4);
    }
    std::string Code;
    // Execute works on a byte, so the flag goes in through a local one and is copied back
    // afterwards.
    Byte Pending = ListCheckPending ? 1 : 0;
    FEngine->Execute(Edit, Pending, CodeListResult, Code);
    ListCheckPending = Pending != 0;
    const bool Picked = CodeListResult != crESC;
    if (Picked) {
        // Read at once, since the close handler that follows may lead to the engine being freed.
        SelectedCardId = FEngine->GetSelectedCardId();
        SelectedKey = FEngine->GetSelectedKey();
    }
    if (OnCloseCiselnik)
        OnCloseCiselnik(this, CodeListResult);
    // The engine may have been freed meanwhile (its owner closed).
    if (FEngine)
        FEngine->CloseBrowser();
    if (Edit)
        Edit->SetCharCase(ecNormal);
    if (Picked) {
        // Row was taken when the list opened, so the code goes there even if the current row
        // changed meanwhile.
        SetCellText(Row, Code);
        Grid->EditTextChanged(Grid->Col(), Row, GetCellText(Row));
        if (Edit)
            Edit->SetModified(true);
        Grid->MoveToNextCell();
    } else {
        SetCellText(Row, TextBeforeCodeList);
        if (Edit)
            Edit->SetModified(SavedModified);
        // The old text is back, so the failed check of what was typed since no longer applies.
        ListCheckPending = false;
    }
    if (OnCloseCiselnikAfter)
        OnCloseCiselnikAfter(this, CodeListResult);
    // Reset after the last handler; the outcome can be read only while the handlers run.
    CodeListResult = crESC;
}

bool TGridGColumn::LocateValue(const std::string& Text) {
    // False covers both a code that was not found and a column without an active lookup.
    if (!FEngine || !CodeListEnabled)
        return false;
    if (BeforeCodeList(true))
        return true;
    return FEngine->LocateCode(Text, false, false, FCiselnik.get(), false);
}

bool TGridGColumn::IncrementalLocate() {
    if (!FEngine)
        return false;
    if (BeforeCodeList(false))
        return true;
    const std::string Typed = FStringGrid_ ? GetCellText(FStringGrid_->Row()) : std::string();
    if (FEngine->LocateCode(Typed, true, true, FCiselnik.get(), false)) {
        ListCheckPending = false;
        return true;
    }
    if (Typed.empty()) {
        ListCheckPending = false;
        return true;
    }
    // The flag limits the beep to the first failure: if "12x" is not found it beeps, and "12xy"
    // after it stays silent. It also tells ValidateValue to look the value up again when the cell
    // is left.
    if (!ListCheckPending)
        MessageBeep(MB_ICONEXCLAMATION);
    ListCheckPending = true;
    return false;
}

bool TGridGColumn::InsertNewCode(const std::string& Text) {
    HideGridHintBubble();
    TInplaceEdit_* Edit = Editor();
    // The dialogs and handlers below may disturb the editor's modified mark, so it is saved before
    // each of them and restored on the way out.
    auto KeepModified = [&] { SavedModified = Edit && Edit->Modified(); };
    auto RestoreModified = [&] {
        if (Edit)
            Edit->SetModified(SavedModified);
    };
    if (FEngine && CodeListEnabled && FCiselnik) {
        ApplyCodeListConfig();
        // An empty list is first offered to the main form for filling. Answer 1 reloads the list
        // and returns false, so the typed value is not accepted yet and has to be checked again.
        // Any other answer, or no main form, continues with creating one entry.
        if (FEngine->GetRecordCount(FCiselnik.get()) < 1) {
            KeepModified();
            LRESULT Answer = 0;
            if (Application && Application->MainForm()) {
                // The request lives on the stack, which works because SendMessage returns only
                // after the receiver has handled it. Posting it would leave a dangling pointer.
                UdrzbaCiselnikuParam Request{FCiselnik->TableCode(), FEngine->GetYear(), FEngine->GetAddressSeries(),
                                             FEngine->GetStockSeries()};
                Answer = SendMessage(Application->MainForm()->Handle(), WM_CODELISTREQUEST, 0,
                                     reinterpret_cast<LPARAM>(&Request));
            }
            if (Answer == 1) {
                FEngine->InvalidateList(FCiselnik.get());
                FEngine->OpenList(FCiselnik.get());
                RestoreModified();
                return false;
            }
            RestoreModified();
        }
    }
    ApplyCodeListConfig();
    if (!FEngine || !CodeListEnabled)
        return false;
    if (OnInsertNewValueCiselnik) {
        KeepModified();
        // The handler works on a copy, and false is returned whatever it does, so the typed value
        // is not accepted in this pass.
        std::string Value = Text;
        OnInsertNewValueCiselnik(this, Value);
        RestoreModified();
        return false;
    }
    KeepModified();
    // A value other than 0 skips the question. Answering No leaves Result false and creates
    // nothing.
    bool Create = FCiselnik->CreateWithoutAsking() != 0;
    if (!Create)
        Create = ShowMessageDlg("Položka v číselníku nenalezena. Mohu založit?", "", TMsgDlgType::mtInformation, 0,
                                {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
    bool Result = false;
    if (Create) {
        // The entry editor's failure is kept as the cause.
        try {
            Result = FEngine->ModifyEntry(Text, 4, FCiselnik.get(), FEngine->GetYear(), 1);
        } catch (const std::exception& E) {
            // The throw skips the restore at the end, so it is done here too.
            RestoreModified();
            throw EKel(21020, E);
        }
    }
    RestoreModified();
    return Result;
}
