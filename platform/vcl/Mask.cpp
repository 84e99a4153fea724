/*
 * Edits a text through a mask, keeping the text as shown, literals included, in FEditText. Typing,
 * deleting and pasting work on a copy of it with FMask, then pass the result to TypedEditText,
 * which stores and shows it through SetEditText and puts the caret back. Text goes in and out by
 * way of the mask's conversions, and without a mask the calls fall through to the plain edit. The
 * caret is shown as a selection of one character, so a SelLength of 1 means no real selection.
 */
#include "Mask.h"

#include "Forms.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

// The first line of a pasted text: a masked edit has one.
std::string FirstLine(const QString& text) {
    std::string line = FromQ(text);
    // Either break character ends the line, so "12\r\n34" gives 12 with no CR left on it.
    const std::size_t end = line.find_first_of("\r\n");
    return end == std::string::npos ? line : line.substr(0, end);
}

}  // namespace

void TCustomMaskEdit::SetEditMask(const std::string& mask) {
    // Read before the mask is replaced, because GetText interprets the shown text by the current
    // mask.
    const std::string text = GetText();
    FEditMask = mask;
    FMask = TEditMask(mask);
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    // A QLineEdit cuts text at its maximum length, so a longer mask needs the limit raised before
    // its text is set.
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)); w && w->maxLength() < FMask.Length())
        w->setMaxLength(FMask.Length());
    SetText(text);
}

std::string TCustomMaskEdit::EditText() const { return FEditText; }

void TCustomMaskEdit::SetEditText(const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    std::string shown = FMask.EditTextOf(FMask.TextOf(text));
    // A text exactly as long as the mask is taken as already shown; any other length is read as
    // plain text and laid out by the mask.
    if (static_cast<int>(text.size()) == FMask.Length()) {
        // Already shown through the mask: kept as it is, its literals in place.
        shown = text;
        for (int i = 0; i < FMask.Length(); ++i)
            if (FMask.Position(i).IsLiteral())
                shown[i] = FMask.Position(i).Literal;
    }
    // An unchanged text ends here, with no Change call.
    if (shown == FEditText)
        return;
    FEditText = shown;
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey))) {
        FSettingText = true;
        w->setText(ToQ(shown));
        FSettingText = false;
    }
    Change();
}

std::string TCustomMaskEdit::GetText() const {
    return IsMasked() ? FMask.TextOf(FEditText) : TCustomEdit::GetText();
}

void TCustomMaskEdit::SetText(const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::SetText(text);
        return;
    }
    SetEditText(FMask.EditTextOf(Cased(text)));
}

bool TCustomMaskEdit::EditComplete() const { return !IsMasked() || FMask.Complete(FEditText); }

int TCustomMaskEdit::Caret() const { return SelStart(); }

void TCustomMaskEdit::PlaceCaret(int caret) {
    auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey));
    if (!w)
        return;
    // Past the last position there is no character to select, so a plain cursor is placed.
    if (caret < FMask.Length())
        w->setSelection(caret, 1);
    else
        w->setCursorPosition(caret);
}

void TCustomMaskEdit::TypedEditText(const std::string& text, int caret) {
    // A key that alters nothing leaves the modified flag alone but still places the caret.
    if (text != FEditText) {
        SetEditText(text);
        FModified = true;
    }
    PlaceCaret(caret);
}

void TCustomMaskEdit::ClearSelected() {
    std::string text = FEditText;
    const int start = SelStart();
    FMask.Clear(text, start, start + SelLength());
    TypedEditText(text, start);
}

void TCustomMaskEdit::Replace(const std::string& typed) {
    std::string text = FEditText;
    int caret = SelStart();
    // A selection of 1 is just the caret, whose character Type deals with; a longer one is cleared
    // first.
    if (SelLength() > 1)
        FMask.Clear(text, caret, caret + SelLength());
    bool refused = false;
    // A refused character leaves the caret where it was: if the a in a pasted 1a2 does not fit,
    // the 2 is tried at the same position. However many are refused, there is one beep.
    for (char c : typed) {
        const int next = FMask.Type(text, caret, c);
        if (next < 0)
            refused = true;
        else
            caret = next;
    }
    if (refused)
        MessageBeep(0);
    TypedEditText(text, caret);
}

void TCustomMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    // Keys with modifiers, and keys a handler has set to 0, are left alone.
    if (!IsMasked() || Key == 0 || !Shift.Empty())
        return;
    const int caret = Caret();
    switch (Key) {
    case VK_DELETE:
        if (EditCanModify()) {
            if (SelLength() > 1) {
                ClearSelected();
            } else {
                std::string text = FEditText;
                // With the caret on a literal, Delete clears the next input position after it,
                // while the caret stays.
                FMask.Clear(text, FMask.NextInput(caret), FMask.NextInput(caret) + 1);
                TypedEditText(text, caret);
            }
        }
        Key = 0;
        return;
    case VK_LEFT: {
        // A negative result means there is no input position further left, so the caret stays.
        const int previous = FMask.PreviousInput(caret);
        PlaceCaret(previous < 0 ? caret : previous);
        Key = 0;
        return;
    }
    case VK_RIGHT:
        PlaceCaret(FMask.NextInput(caret + 1));
        Key = 0;
        return;
    case VK_HOME:
        PlaceCaret(FMask.NextInput(0));
        Key = 0;
        return;
    case VK_END:
        PlaceCaret(FMask.Length());
        Key = 0;
        return;
    }
}

void TCustomMaskEdit::KeyPress(char& Key) {
    TCustomEdit::KeyPress(Key);
    if (!IsMasked() || Key == 0)
        return;
    if (Key == '\b') {
        if (EditCanModify()) {
            if (SelLength() > 1) {
                ClearSelected();
            } else if (const int previous = FMask.PreviousInput(Caret()); previous >= 0) {
                // Backspace clears the nearest input position before the caret, stepping over
                // literals, and moves the caret onto it.
                std::string text = FEditText;
                FMask.Clear(text, previous, previous + 1);
                TypedEditText(text, previous);
            }
        }
        Key = 0;
        return;
    }
    // The cast keeps bytes from 128 up from counting as negative where char is signed.
    if (static_cast<unsigned char>(Key) < 32)
        return;  // the edit's own control characters: clipboard, undo
    if (EditCanModify())
        Replace(std::string(1, Key));
    // Replace has already put the character in, so the key is used up; on a read-only edit it is
    // dropped too.
    Key = 0;
}

void TCustomMaskEdit::DefaultHandler(TMessage& m) {
    if (IsMasked() && EditCanModify()) {
        switch (m.Msg) {
        case WM_PASTE:
            Replace(FirstLine(QGuiApplication::clipboard()->text(
                m.WParam == PASTE_SELECTION ? QClipboard::Selection : QClipboard::Clipboard)));
            return;
        case WM_CUT:
            // Copied before clearing, while the selected characters are still there.
            if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
                w->copy();
            ClearSelected();
            return;
        case WM_CLEAR: ClearSelected(); return;
        }
    }
    TCustomEdit::DefaultHandler(m);
}

void TCustomMaskEdit::WidgetTextChanged(const TVclKey&, const std::string& text) {
    if (!IsMasked()) {
        TCustomEdit::WidgetTextChanged(VclKey, text);
        return;
    }
    // The widget changed the text by itself (its undo): shown through the mask again.
    const int caret = Caret();
    FEditText = text;
    std::string shown = FEditText;
    // Emptied so that SetEditText sees a difference; otherwise it would return before restoring
    // the literals in the widget and calling Change.
    FEditText.clear();
    SetEditText(shown);
    FModified = true;
    PlaceCaret(caret);
}

void TCustomMaskEdit::DoEnter() {
    TCustomEdit::DoEnter();
    // With AutoSelect on, the caret is not moved here, which would replace the selection of the
    // whole text.
    if (IsMasked() && !AutoSelect())
        PlaceCaret(FMask.NextInput(0));
}
