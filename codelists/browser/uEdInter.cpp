/*
 * Turns typing in the search edit into moves of the browser's grid, and its ending keys into the
 * result the browser closes with. A typed character changes the text, and Change looks that text
 * up and moves the grid; navigation keys go the other way, moving the grid first and writing its
 * key back here. KeyHandled keeps the two directions apart, so that a text written by the code
 * starts no search. All edits reach the browser through one handle shared by the whole file, so
 * the last Bind decides which browser is served.
 */
#include "uEdInter.h"

#include "CGDbGrid.h"
#include "FlagScope.h"
#include "Forms.h"
#include "KelInputKinds.h"
#include "WinSound.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uTCiseln.h"
#include "SysStrings.h"
#include "SysUtils.h"
#include "Conversions.h"

namespace {

// Mend: a handle, not a pointer, so that a freed browser reads null.
TComponentRef<TfZobrazeniCiselnikuA> BoundBrowser;

}  // namespace

TfZobrazeniCiselnikuA* CurrentBrowser() { return BoundBrowser.Get(); }

TEditInternalCiselnik::TEditInternalCiselnik(TComponent* AOwner) : TMaskEdit(AOwner) { KeyHandled = 0; }

void TEditInternalCiselnik::SetName(const std::string& NewName) {
    // The text is cleared after the base call, so nothing the base writes there stays. An existing
    // text is lost too, so the name must be set before Bind.
    TMaskEdit::SetName(NewName);
    SetText("");
}

void TEditInternalCiselnik::Bind(TfZobrazeniCiselnikuA* Browser) {
    // Bound before the text is set, so that a Change raised by SetText already finds this browser.
    BoundBrowser = Browser;
    if (Browser && Browser->CallerEdit())
        SetText(Browser->CallerEdit()->GetText());
}

void TEditInternalCiselnik::ShowKey(const std::string& Key) {
    SetText(Key);
    // With the whole key selected, the next typed character replaces it and begins a new search.
    SendMessage(Handle(), EM_SETSEL, 0, 65535);
}

void TEditInternalCiselnik::KeyDown(Word& Key, TShiftState Shift) {
    // A handled key whose text did not differ may have raised no Change and left the flag up; the
    // next typed character would then go unsearched.
    KeyHandled = 0;
    TfZobrazeniCiselnikuA* browser = CurrentBrowser();
    if (!browser) {
        TMaskEdit::KeyDown(Key, Shift);
        return;
    }
    const std::string code = browser->ListCode();
    const bool cardList = IsCardListCode(code);
    std::string key;
    if (Shift == TShiftState{ssCtrl}) {
        switch (Key) {
        case VK_HOME:
        case VK_END:
            KeyHandled = 1;
            browser->JumpSelection(Key == VK_HOME ? 2 : 3, key);
            ShowKey(key);
            Key = 0;
            return;
        case VK_RETURN:
            KeyHandled = 1;
            if (cardList)
                browser->RememberCurrentRecord();
            browser->GetCurrentKey(key);
            SetText(key);
            browser->FResultKind = 2;
            Key = 0;
            // Posted, not sent, so that this key handler is finished before the browser acts on
            // the close.
            PostMessage(browser->Handle(), WM_CODELISTCLOSE, 0, 0);
            return;
        default:
            break;
        }
    } else if (Shift.Empty()) {
        switch (Key) {
        // Card lists and the two codes named below take the grid's current key without looking at
        // the typed text. Other lists look the text up first: a hit gives kind 1 and the grid's
        // key, a miss gives kind 3 and leaves the text as typed.
        case VK_RETURN:
            KeyHandled = 1;
            if (cardList) {
                browser->RememberCurrentRecord();
                browser->GetCurrentKey(key);
                SetText(key);
                browser->FResultKind = 1;
            } else if (code == "OPJDU_PSPD" || code == "SKOP_CISPSPD") {
                browser->GetCurrentKey(key);
                SetText(key);
                browser->FResultKind = 1;
            } else if (LocateText()) {
                browser->GetCurrentKey(key);
                SetText(key);
                browser->FResultKind = 1;
            } else {
                browser->FResultKind = 3;
            }
            browser->SetPresetCode(GetText());
            Key = 0;
            PostMessage(browser->Handle(), WM_CODELISTCLOSE, 0, 0);
            return;
        case VK_ESCAPE:
            KeyHandled = 1;
            browser->FResultKind = 0;
            Key = 0;
            PostMessage(browser->Handle(), WM_CODELISTCLOSE, 0, 0);
            return;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN: {
            KeyHandled = 1;
            // Codes 2 and 3 are missing here because Ctrl+Home and Ctrl+End pass them to
            // JumpSelection.
            const Byte direction = Key == VK_PRIOR ? 4 : Key == VK_NEXT ? 5 : Key == VK_UP ? 0 : 1;
            browser->MoveSelection(direction, key);
            ShowKey(key);
            browser->SetPresetCode(GetText());
            Key = 0;
            return;
        }
        default:
            break;
        }
    }
    TMaskEdit::KeyDown(Key, Shift);
}

void TEditInternalCiselnik::KeyPress(char& Key) {
    // Without the cast, characters above 127 would be negative where char is signed and would slip
    // past the filter.
    if (static_cast<unsigned char>(Key) > 31)
        Key = CharAllowedForKind(Key, 0);
    if (Key == '\'' || Key == ';' || Key == '~')
        Key = 0;
    TMaskEdit::KeyPress(Key);
    if (Key == 10 || Key == 13 || Key == 27)
        Key = 0;
}

void TEditInternalCiselnik::Change() {
    TMaskEdit::Change();
    TfZobrazeniCiselnikuA* browser = CurrentBrowser();
    if (!browser)
        return;
    if (!KeyHandled)
        SearchAsTyped();
    KeyHandled = 0;
    browser->SetPresetCode(GetText());
}

bool TEditInternalCiselnik::LocateText() {
    TfZobrazeniCiselnikuA* browser = CurrentBrowser();
    TCiselnikEnvironment* environment = CiselnikEnvironment();
    if (!browser || !environment)
        return false;
    TCiselnik* descriptor = browser->Ciselnik();
    // The first true asks for a prefix match, so "k" can find "kg". A miss is also stored in
    // LastFoundRow, as -1, and leaves the grid where it was.
    const int row = environment->LocateCode(descriptor, GetText(), true, descriptor->SearchByKeyColumn() != 0);
    environment->LastFoundRow = row;
    if (row == -1)
        return false;
    browser->SetTargetRecord(row);
    browser->GoToTargetRecord();
    return true;
}

bool TEditInternalCiselnik::SearchAsTyped() {
    TfZobrazeniCiselnikuA* browser = CurrentBrowser();
    if (!browser)
        return false;
    // An empty text counts as found and ends a run of misses without moving the grid.
    if (GetText().empty() || LocateText()) {
        browser->FNotFound = 0;
        return true;
    }
    // If "k" is found, "kx" beeps and "kxy" stays silent; going back to "k" arms the beep again.
    if (browser->FNotFound == 0)
        MessageBeep(MB_ICONEXCLAMATION);
    browser->FNotFound = 1;
    return false;
}

void TEditInternalCiselnik::WndProc(TMessage& Message) {
    TfZobrazeniCiselnikuA* browser = CurrentBrowser();
    if (browser) {
        switch (Message.Msg) {
        case WM_CODELISTSYNCEDIT: {
            std::string key;
            browser->GetCurrentKey(key);
            // The key comes from the grid, so Change must not search for it. The flag is lowered
            // by hand below, since an unchanged text may raise no Change.
            KeyHandled = 1;
            SetText(key);
            KeyHandled = 0;
            browser->SetPresetCode(key);
            return;
        }
        case WM_CODELISTPICK:
            browser->FResultKind = 1;
            SendMessage(browser->Handle(), WM_CODELISTCLOSE, 0, 0);
            return;
        case WM_MOUSEWHEEL: {
            // Mend: the lock goes also when the grid fails, or the focus
            // would never return to the search edit again.
            TFlagScope lock(browser->FFocusLock);
            // Windows sends the wheel to the focused control, which is this edit, so it is passed
            // on to the grid.
            SendMessage(browser->grCiselnik->Handle(), WM_MOUSEWHEEL, Message.WParam, Message.LParam);
            return;
        }
        default:
            break;
        }
    }
    TMaskEdit::WndProc(Message);
}
