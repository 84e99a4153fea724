// The code-list edit's list: the context it asks of its form, the browser
// dialog and its pick, the look-ups while typing and on leaving, the offer
// of a new code, and the checks of a finished value.
#include "cisedit.h"

#include "CodeListFormContext.h"
#include "DataEntryMessages.h"
#include "DateTime.h"
#include "Dialogs.h"
#include "FlagScope.h"
#include "Forms.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "KelMessages.h"
#include "KelTexts.h"
#include "cConfig.h"
#include "cHint.h"
#include "cVariantFilter.h"
#include "uTCiseln.h"
#include "uTypeCheck.h"


namespace {

const std::string LineBreak = "\n\r";

}  // namespace

// ---- the context of a lookup ----

void TCisEdit::PassFormContext() {
    if (!CodeListOn())
        return;
    TCustomForm* form = GetParentForm(this);
    if (!form)
        return;
    const TCodeListFormContext context = AskCodeListFormContext(form, FCiselnik->TableCode());
    CiselnikMain->SetYear(context.Year);
    CiselnikMain->SetCompany(context.Company);
    // A series the form did not supply is not passed on, so the lookup's present setting is not
    // overwritten.
    if (context.AddressSeries)
        CiselnikMain->SetAddressSeries(*context.AddressSeries);
    if (context.StockSeries)
        CiselnikMain->SetStockSeries(*context.StockSeries);
}

void TCisEdit::ApplyCodeListConfig() {
    if (!CodeListOn())
        return;
    // The owner is asked anew at every call, so its answers can change between two uses of the
    // list. That is why this runs again before each step that depends on them.
    const TCodeListConfig C = AskCodeListConfig(OnGetCfgParams, this);
    CiselnikMain->ApplyConfiguredOptions(C.IDG, C.IDM, FCiselnik.get(), C.KOP, C.RADA, C.ROK, C.DRE);
    CiselnikMain->SetConfigContext(C.IDG, C.IDM, C.KOP, C.RADA, C.ROK, C.DRE);
}

bool TCisEdit::BeforeCodeList(bool IsValidating) {
    if (!CodeListOn())
        return false;
    // The order matters: form context, configured options and the extra condition are in place
    // before the owner's handler runs, so the handler has the last word. Without a handler the
    // list is never broken off.
    PassFormContext();
    ApplyCodeListConfig();
    if (FCiselnik->TableCode() == "KDZKDP")
        FCiselnik->SetWhere(WithCompanyVariantCondition(FCiselnik->Where(), 24408));
    bool breakList = false;
    if (OnSetBeforeCiselnik)
        OnSetBeforeCiselnik(this, breakList, IsValidating);
    return breakList;
}

// ---- list operations ----

bool TCisEdit::IsCodeListActive() { return CodeListOn() && CiselnikMain->IsBrowserShown(); }

void TCisEdit::OpenCodeList() {
    if (CodeListOn() && !CiselnikMain->IsBrowserShown())
        ShowCodeList();
}

void TCisEdit::PrepareCodeList() {
    if (CodeListOn())
        CiselnikMain->InvalidateList(FCiselnik.get());
}

std::string TCisEdit::LookupValue(const std::string& Key, const std::string& Column, bool UseOwnText, bool Flag) {
    if (!CodeListOn()) {
        ShowMessage("Není připojen číselník");
        return {};
    }
    // Called for its preparation only; a handler's wish to break off does not stop the look-up.
    BeforeCodeList(false);
    return CiselnikMain->LookupValue(FCiselnik.get(), UseOwnText ? GetText() : Key, Column, Flag);
}

void TCisEdit::GetCodeListCondition(std::string& Condition) {
    if (!CodeListOn())
        return;
    BeforeCodeList(false);
    Condition = CiselnikMain->GetListCondition(FCiselnik.get());
}

// ---- the browser dialog ----

void TCisEdit::ShowCodeList() {
    HideHintBubble();
    if (!CodeListOn() || ReadOnly())
        return;
    {
        TFlagScope preparing(InCodeList);
        CodeListResult = crESC;
        // Renews the descriptor's kind from the one SetupCodeList stored, before the context is
        // applied to it.
        FCiselnik->SetActionCode(static_cast<TActionCode>(CodeListKind));
        if (BeforeCodeList(false))
            return;
        // Keeps CodeListEnter from opening the list a second time or replacing EnteredText if the
        // edit is entered again meanwhile.
        Entered = true;
        if (!CiselnikMain->CreateBrowser(FCiselnik.get()))
            return;
        // A copy, so a handler that changes the caption does so for this opening only.
        std::string caption = CodeListTitle;
        if (OnBeforeShowCiselnik)
            OnBeforeShowCiselnik(this, caption);
        // Emptied first, so that without a handler no value from an earlier opening is used.
        InitValue.clear();
        if (OnInitADorIDKA) {
            ApplyCodeListConfig();
            std::string value;
            OnInitADorIDKA(this, value);
            InitValue = value;
        }
        CiselnikMain->SetInitialValue(InitValue);
        CiselnikMain->SetCaption(caption);
        ApplyCodeListConfig();
        Byte notFound = 0;
        std::string code;
        CiselnikMain->Execute(this, notFound, CodeListResult, code);
        NotFound = notFound != 0;
        // Cleared before the pick is taken over, so handlers run by SetText and the check find the
        // dialog finished.
        InCodeList = false;
        if (CodeListResult == crENTER || CodeListResult == crCTRLENTER || CodeListResult == crENTERNEWCODE) {
            // Read now, while the browser still exists; CloseBrowser follows below.
            SelectedCardId = CiselnikMain->GetSelectedCardId();
            SelectedKey = CiselnikMain->GetSelectedKey();
            SetText(code);
            // Picking the code the edit was entered with does not mark it as modified.
            if (GetText() != EnteredText)
                SetModified(true);
            ApplyCodeListConfig();
            if (!FCiselnik->StayAfterPick()) {
                // The pick goes through the same full check as a value being left. A handler that
                // sets PickGuard during it keeps the focus here even when the check passes. The
                // move itself is posted, so it happens after this method has closed the browser.
                PickGuard = false;
                if (SendMessage(Handle(), WM_KEEPKEY, 0, 0) == 0 && !PickGuard)
                    PostMessage(Handle(), WM_DEFERREDENTER, 0, 0);
            }
            NotFound = false;
        } else {
            // Leaving without a pick also drops what was typed since the edit got the focus.
            SetText(FocusText);
        }
    }
    // Tested again, because handlers called above may have freed the lookup, and Notification then
    // cleared the pointer.
    if (CiselnikMain)
        CiselnikMain->CloseBrowser();
    SelectAll();
    if (OnCloseCiselnik)
        OnCloseCiselnik(this, CodeListResult);
    // Reset after the handler, so the result holds only for the closing it belongs to.
    CodeListResult = crESC;
}

// ---- look-ups ----

bool TCisEdit::CheckTypedText() {
    if (!CodeListOn())
        return false;
    const std::string text = GetText();
    // An empty text or a break by the handler counts as no miss and leaves NotFound as it was.
    if (text.empty() || BeforeCodeList(false))
        return true;
    if (CiselnikMain->LocateCode(text, true, false, FCiselnik.get(), false)) {
        NotFound = false;
        return true;
    }
    // One beep for a run of misses.
    if (!NotFound)
        MessageBeep(MB_ICONEXCLAMATION);
    NotFound = true;
    return false;
}

bool TCisEdit::IsInList(const std::string& Text, bool SkipBreak) {
    // Without a list the answer is false, so a caller that wants to accept any text then has to
    // test CodeListOn itself, as IsValidValue does.
    if (!CodeListOn())
        return false;
    if (Text.empty())
        return true;
    // A break by the handler counts as found, so no objection is raised. SkipBreak leaves out the
    // whole preparation, and the look-up then uses the context of the last one.
    if (!SkipBreak && BeforeCodeList(true))
        return true;
    return CiselnikMain->LocateCode(Text, false, false, FCiselnik.get(), FCiselnik->SearchByKeyColumn() != 0);
}

bool TCisEdit::IsValidValue(const std::string& Text) {
    if (Text.empty())
        return !Required;
    if (!CodeListOn())
        return true;
    PassFormContext();
    return IsInList(Text, false);
}

// ---- the new-code offer ----

bool TCisEdit::OfferNewCode() {
    HideHintBubble();
    if (!CodeListOn())
        return false;
    ApplyCodeListConfig();
    TCiselnik* descriptor = FCiselnik.get();
    // With an empty list the main form is asked first. The request is a local whose address
    // travels in the message, so it must be sent, not posted. On the answer 1 the list is read
    // again and the result is still false: no code was created, and the user stays in the edit.
    if (CiselnikMain->GetRecordCount(descriptor) < 1) {
        if (TCustomForm* main = Application->MainForm()) {
            UdrzbaCiselnikuParam request{descriptor->TableCode(), CiselnikMain->GetYear(),
                                         CiselnikMain->GetAddressSeries(), CiselnikMain->GetStockSeries()};
            if (SendMessage(main->Handle(), WM_CODELISTREQUEST, 0, reinterpret_cast<LPARAM>(&request)) == 1) {
                CiselnikMain->InvalidateList(descriptor);
                CiselnikMain->OpenList(descriptor);
                return false;
            }
        }
    }
    ApplyCodeListConfig();
    const std::string text = GetText();
    bool created = false;
    const bool create =
        descriptor->CreateWithoutAsking() ||
        ShowMessageDlg("Kod \"" + text + "\" v číselníku " + CodeListTitle + " nenalezen." + LineBreak + "Mohu založit?",
                       "", TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes;
    if (create) {
        try {
            created = CiselnikMain->ModifyEntry(text, 4, descriptor, CiselnikMain->GetYear(), 1);
        } catch (const std::exception& e) {
            // Leaves IsValid as well, before it resets NotFound, so the next attempt to leave
            // makes the offer again.
            throw EKel(21020, e);
        }
    }
    // Opened again so that the look-up that follows in IsValid can find the new entry.
    if (created)
        CiselnikMain->OpenList(descriptor);
    return created;
}

// ---- the full check ----

bool TCisEdit::IsValid(const std::string& Value) {
    // The checks run in a fixed order and the first failure ends them, so each can rely on those
    // before it. False keeps the user in the edit.
    if (IsDesigning())
        return true;
    std::string text = Value;
    // Kinds 0, 11 and 19 keep their blanks; for others " 12 " becomes "12". It is written back
    // only when it differs, because a new text can set off Change and its look-up.
    if (InputKind != 0 && InputKind != 11 && InputKind != 19) {
        text = NormalizeText(text);
        if (text != Value)
            SetText(text);
    }
    BeforeCodeList(false);
    if (OnBeforeValidate)
        OnBeforeValidate(this, text);
    ApplyCodeListConfig();
    // Going to the list button is no attempt to finish the value, so an incomplete text passes.
    if (CodeListButtonDown)
        return true;
    // A locked edit has its own handler, which can still refuse. Other read-only edits pass
    // unchecked, even when empty and required.
    if (ReadOnly() && FReadOnlyLock && OnValidateLocked) {
        bool res = true;
        OnValidateLocked(this, text, TextChanged_(), res);
        if (!res)
            return false;
    }
    if (ReadOnly())
        return true;
    // Stands before the required check, so Enter in an empty required edit opens the list instead
    // of showing the bubble.
    if (FCiselnik->OpenOnEnter() && text.empty() && EnterPressed) {
        ShowCodeList();
        return false;
    }
    if (Required && text.empty()) {
        ShowBubble(hbRequired);
        return false;
    }
    const bool freeText = FCiselnik->NoValidation() != 0;
    // The miss noted while typing is confirmed by a fresh look-up before a new code is offered.
    if (NotFound && !FCiselnik->NewDisabled() && !freeText && !IsInList(text, false)) {
        const bool offered = OfferNewCode();
        NotFound = false;
        if (!offered) {
            // Set again, so that the next attempt to leave repeats the offer.
            NotFound = true;
            return false;
        }
    }
    // Only a changed text is looked up, so a stored code that has since left the list does not
    // trap the user. False is returned even after a pick, because ShowCodeList has already checked
    // it and posted the move onward.
    if (CodeListOn() && !freeText && TextChanged_() && !text.empty() && !IsInList(text, false)) {
        ShowCodeList();
        OpenedByCheck = true;
        return false;
    }
    if (!text.empty() && !CheckValueByType(text, FDataKind, LenientDates)) {
        // Depends on the number types standing together in TDataType, from dtSmallint to
        // dtDecimal. A type outside these branches is refused without a bubble.
        if (FDataKind >= dtSmallint && FDataKind <= dtDecimal)
            ShowBubble(hbNumber);
        else if (FDataKind == dtDate || FDataKind == dtDateTime)
            ShowBubble(hbDate);
        else if (FDataKind == dtTime)
            ShowBubble(hbTime);
        return false;
    }
    if (InputKind == 18 && !text.empty() && !IsYearInRange(text)) {
        MessageBeep(0);
        return false;
    }
    if (InputKind == 24 && !text.empty() && !IsCompactDateText(text)) {
        ShowBubble(hbCompactDate);
        return false;
    }
    if (OnValidate) {
        // Starts as true, so a handler that leaves it alone accepts the value.
        bool res = true;
        OnValidate(this, text, TextChanged_(), res);
        if (!res)
            return false;
    }
    // Only warns; the value is accepted all the same. It comes after the type check, so the text
    // converted here has already passed as a date, and an unchanged date brings no second warning.
    if (CheckFutureDate && FDataKind == dtDate && !text.empty() && TextChanged_()) {
        const TDateTime workDate = Config()->GetWorkDate();
        if (TextToDate(text) > workDate)
            ShowMessageDlg(GetTextFmt(801, {FormatDateTime(DateMask(), workDate)}), "", TMsgDlgType::mtWarning, 0,
                           {TMsgDlgBtn::mbOK});
    }
    // Ends the visit, so the next entry records a new text to compare with.
    EnterPressed = false;
    Entered = false;
    return true;
}
