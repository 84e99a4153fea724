// The code-list edit's life, keys, typing, pastes, focus and the window
// messages it answers. Its code-list work and its checks are in
// cisedit_codelist.cpp.
#include "cisedit.h"

#include "Clipbrd.h"
#include "CodeListSetup.h"
#include "DataEntryMessages.h"
#include "Dialogs.h"
#include "Forms.h"
#include "KelDates.h"
#include "KelInputKinds.h"
#include "SysStrings.h"
#include "cHint.h"
#include "uTCiseln.h"

TCisEdit::TCisEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), FCiselnik(std::make_unique<TCiselnik>()) {
    SetAutoSize(false);
}

TCisEdit::~TCisEdit() {
    if (TCodeListLookup* lookup = CiselnikMain) {
        // Cleared before the free, so that code running during it finds no list.
        CiselnikMain = nullptr;
        lookup->Free();
    }
}

bool TCisEdit::IsDesigning() const { return ComponentState().Contains(csDesigning); }

void TCisEdit::CreateLookup(bool Secondary) {
    if (CiselnikMain)
        return;
    // Without a registered maker the pointer stays null, CodeListOn stays false and the edit works
    // as a plain masked edit.
    if (const TCodeListLookupMaker& maker = CodeListLookupMaker())
        CiselnikMain = maker(this, Secondary);
}

void TCisEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == CiselnikMain)
        CiselnikMain = nullptr;
}

std::string TCisEdit::NormalizeText(const std::string& Text) { return Trim(Text); }

void TCisEdit::SetDataKind(TDataType Kind) {
    FDataKind = Kind;
    // The separator is fitted only here; a format set after the kind is kept as given.
    if (Kind == dtDate && !FDisplayFormat.empty())
        FixDateSeparator(FDisplayFormat);
}

void TCisEdit::SetDisplayFormat(const std::string& Format) {
    FDisplayFormat = Format;
    // A length already set wins; otherwise the format gives it, so "dd.mm.yyyy" allows 10
    // characters.
    if (MaxLength() == 0 && !Format.empty())
        SetMaxLength(static_cast<int>(Format.size()));
    Invalidate();
}

void TCisEdit::ShowBubble(Byte Kind) {
    if (BubbleHints)
        ShowHintBubble(this, Kind);
}

void TCisEdit::SetCodeListEnabled(bool Value) { CodeListEnabled = Value; }

void TCisEdit::SetReadOnlyLock(bool Value) {
    if (Value == FReadOnlyLock)
        return;
    FReadOnlyLock = Value;
    // Only taking the lock changes ReadOnly. Releasing it leaves the edit read-only until someone
    // calls SetReadOnly.
    if (Value)
        SetReadOnly(true);
}

void TCisEdit::SetupCodeList(TActionCode Kind) {
    if (FillCiselnikForActionCode(*this, Kind)) {
        // Remembered only on success; ShowCodeList hands it to the descriptor at every opening.
        CodeListKind = static_cast<Word>(Kind);
        return;
    }
    TellKindNotFound(Name(), CodeListSetupSourceFiles());
}

// ---- keys and typing ----

void TCisEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (ReadOnly())
        return;
    // Delete never arrives in KeyPress, where the other editing keys hide the bubble.
    if (Key == VK_DELETE)
        HideHintBubble();
    ApplyCodeListConfig();
    const bool noShift = Shift.Empty();
    if (CodeListOn() && CiselnikMain->IsBrowserShown() && noShift && Key == VK_RETURN) {
        // Enter belongs to the open browser, so even when neither flag is set the base receives a
        // zeroed key.
        Key = 0;
        if (EnterPressed || OpenedByCheck) {
            // The Enter that closes the browser the check or Enter opened
            // stays out of the edit and the form.
            EnterPressed = false;
            OpenedByCheck = false;
            return;
        }
    }
    if (Key == VK_F5 && noShift && CodeListOn()) {
        OpenCodeList();
        Key = 0;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TCisEdit::KeyPress(char& Key) {
    // Where char is signed, letters above 127 would be negative and slip past the comparison with
    // 32.
    const auto code = static_cast<unsigned char>(Key);
    if (Key == '\b' || code >= 32)
        HideHintBubble();
    // Control characters such as Backspace (8) and Enter (13) skip the filter; for the rest its
    // result becomes the key.
    if (code >= 32)
        Key = CharAllowedForKind(Key, InputKind);
    TCustomMaskEdit::KeyPress(Key);
}

void TCisEdit::DblClick() {
    TCustomMaskEdit::DblClick();
    OpenCodeList();
}

void TCisEdit::Change() {
    TCustomMaskEdit::Change();
    if (IsDesigning())
        return;
    // A changed text makes an Enter noted for the empty edit void.
    EnterPressed = false;
    // Text set while the edit lacks the focus is not looked up. The look-up records its outcome in
    // NotFound, which IsValid reads when the user leaves. SkipTypingCheck spares a single change
    // and is then cleared.
    if (CodeListOn() && Focused() && !ReadOnly()) {
        if (!SkipTypingCheck && !FCiselnik->NoExitCheck())
            CheckTypedText();
        SkipTypingCheck = false;
        CiselnikMain->SetCurrentCode(GetText());
    }
}

// ---- focus ----

void TCisEdit::SetCompanionEnabled(bool Enabled) {
    if (TControl* companion = FCiselnik->LinkedControl())
        companion->SetEnabled(Enabled);
}

void TCisEdit::CodeListEnter() {
    if (CodeListOn()) {
        if (!ReadOnly())
            SetCompanionEnabled(true);
        ApplyCodeListConfig();
        if (FCiselnik->AutoOpen() && GetText().empty() && !Entered && !CiselnikMain->IsBrowserShown()) {
            // Recorded before the browser opens, because ShowCodeList compares the pick with it
            // and sets Entered itself.
            EnteredText = GetText();
            ShowCodeList();
        }
    }
    // Taken once per visit, so TextChanged_ keeps comparing with the value found on entry until
    // CodeListExit or a passed check clears Entered.
    if (!Entered) {
        EnteredText = GetText();
        Entered = true;
    }
}

void TCisEdit::CodeListExit() {
    if (CodeListOn())
        SetCompanionEnabled(false);
    Entered = false;
}

// ---- the keep-key question ----

void TCisEdit::KeepKey(TMessage& Message) {
    // Answers 0 when the edit may be left and 1 when it keeps the key. LParam 1 asks for the light
    // check, which opens no browser and shows no bubble; otherwise the full IsValid decides.
    const std::string text = GetText();
    if (Message.LParam == 1) {
        if (ReadOnly()) {
            Message.Result = 0;
            return;
        }
        bool valid = IsValidValue(text);
        // The handler may turn a valid value down, and OnValidateOk then is not called.
        if (valid && OnValidate)
            OnValidate(this, text, TextChanged_(), valid);
        if (valid && OnValidateOk)
            OnValidateOk(text, TextChanged_());
        Message.Result = valid ? 0 : 1;
        return;
    }
    // Tab must not move the focus away under an open browser.
    if (Message.WParam == VK_TAB && IsCodeListActive()) {
        Message.Result = 1;
        return;
    }
    if (!IsValid(text)) {
        Message.Result = 1;
        return;
    }
    // The text is read anew, because IsValid may have trimmed it in the edit.
    if (!ReadOnly() && OnValidateOk)
        OnValidateOk(GetText(), TextChanged_());
    // IsValid clears Entered only at its very end, not when it passes a read-only edit or a
    // pressed list button early.
    Entered = false;
    CodeListButtonDown = false;
    Message.Result = 0;
}

// ---- messages ----

void TCisEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CODELISTOPEN:
        if (!ReadOnly())
            SendMessage(Handle(), WM_SHOWCODELIST, 0, 0);
        return;
    case WM_CODELISTFLAGON: CodeListButtonDown = true; return;
    case WM_DEFERREDENTER:
        // Posted by ShowCodeList after an accepted pick, so the focus moves on once the dialog's
        // work is done.
        if (TCustomForm* form = GetParentForm(this))
            FocusNextControl(form, this, true);
        return;
    case WM_CODELISTRESET:
        EnteredText.clear();
        CodeListButtonDown = false;
        return;
    case WM_VALIDATEVALUE: Message.Result = IsValid(GetText()) ? 0 : 1; return;
    case WM_SHOWCODELIST:
        if (CodeListOn() && !CiselnikMain->IsBrowserShown())
            ShowCodeList();
        return;
    case WM_FORMKEY:
        ApplyCodeListConfig();
        // Only notes the Enter; IsValid opens the browser later if the text is still empty.
        if (Message.WParam == VK_RETURN && CodeListOn() && !CiselnikMain->IsBrowserShown() &&
            FCiselnik->OpenOnEnter())
            EnterPressed = true;
        return;
    case WM_KEEPKEY: KeepKey(Message); return;
    case WM_CODELISTFLAGOFF: CodeListButtonDown = false; return;
    case WM_ISCODELISTACTIVE: Message.Result = IsCodeListActive() ? 1 : 0; return;
    case WM_RELEASEREADONLY: SetReadOnlyLock(false); return;
    case WM_UNLOCKTEXT: TextLock = false; return;
    case WM_PASTE: {
        const std::string pasted =
            Message.WParam == PASTE_SELECTION ? Clipboard()->SelectionText() : Clipboard()->AsText();
        // A paste that does not suit the input kind is dropped whole, not filtered character by
        // character.
        if (!pasted.empty() && !TextAllowedForKind(pasted, InputKind)) {
            MessageBeep(0);
            return;
        }
        break;
    }
    case WM_SETTEXT:
        // Both flags are needed to refuse a new text, so WM_UNLOCKTEXT or WM_RELEASEREADONLY alone
        // is enough to let it in again.
        if (FReadOnlyLock && TextLock) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_SETFOCUS:
        TCustomMaskEdit::WndProc(Message);
        // ShowCodeList puts this text back when the browser is left without a pick.
        if (CodeListOn())
            FocusText = GetText();
        return;
    case CM_ENTER:
        // The base runs the OnEnter handler first, so a text set there counts as the value on
        // entry.
        TCustomMaskEdit::WndProc(Message);
        CodeListEnter();
        return;
    case CM_EXIT:
        // Before the base, so an OnExit handler finds the companion control disabled and the visit
        // ended.
        CodeListExit();
        TCustomMaskEdit::WndProc(Message);
        return;
    }
    TCustomMaskEdit::WndProc(Message);
}
