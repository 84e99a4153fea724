/*
 * Gives labels, edits, buttons, check boxes, radio buttons and group boxes their VCL behaviour on
 * top of Qt. Labels and group boxes paint themselves on their canvas; the others make a Qt widget
 * in CreateWidget and fill it from their fields in InitWidget, so a property can be set before the
 * widget exists. What the user does comes back through Qt signals or overridden widget events and
 * is run inside VclGuarded. Messages reach WndProc first, and an edit's DefaultHandler carries out
 * the clipboard ones, which its keys and public methods send as well.
 */
#include "StdCtrls.h"

#include "Buttons.h"
#include "EditPaste.h"
#include "Forms.h"
#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <optional>

namespace {


}  // namespace

// ---- TCustomLabel ----

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csReplicatable, csDoubleClicks};
    FWidth = 65;
    FHeight = 17;
    FAutoSize = true;
}

// Draws the caption or, with DT_CALCRECT, only measures it into r. Paint and AdjustSize both come
// through here, so measuring and drawing follow the same font and accelerator rules.
void TCustomLabel::DoDrawText(TRect& r, UINT flags) {
    std::string text = GetLabelText();
    // With no caption, or a lone & that would be taken as a mark, there is nothing to measure; a
    // space stands in so that the label keeps the height of a line.
    if ((flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&")))
        text += ' ';
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    Canvas()->Font()->Assign(Font());
    // A disabled caption is drawn twice for an engraved look: a light copy one pixel right and
    // down, then the shadow colour at the true place. The rectangle is moved back in between, and
    // measuring skips all this.
    if (!Enabled() && !(flags & DT_CALCRECT)) {
        OffsetRect(r, 1, 1);
        Canvas()->Font()->SetColor(clBtnHighlight);
        DrawText(Canvas(), text, r, flags);
        OffsetRect(r, -1, -1);
        Canvas()->Font()->SetColor(clBtnShadow);
    }
    DrawText(Canvas(), text, r, flags);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    if (!FTransparent) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    UINT align = FAlignment == taRightJustify ? DT_RIGHT : FAlignment == taCenter ? DT_CENTER : DT_LEFT;
    UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | align;
    // The text is measured in a copy, since DT_CALCRECT overwrites the rectangle. In a label 50
    // high with text 17 high, the top moves down 33 for tlBottom and 16 for the centred layout.
    if (FLayout != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        int offset = FLayout == tlBottom ? r.Height() - calc.Height() : (r.Height() - calc.Height()) / 2;
        r.Top += offset;
    }
    DoDrawText(r, flags);
}

// Fits the label to its caption. Nothing happens while the form is loading, when properties may
// still be incomplete; Loaded calls it again at the end.
void TCustomLabel::AdjustSize() {
    if (!FAutoSize || ComponentState().Contains(csLoading))
        return;
    TRect r = ClientRect();
    // Without word wrap the width must not limit the measuring, so the rectangle is made far wider
    // than a usual caption and DT_CALCRECT brings it back to the text.
    if (!FWordWrap)
        r.Right = r.Left + 32767;
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    int x = Left();
    // Right-aligned text keeps its right edge. A label at 100 that shrinks from 80 to 50 wide
    // moves to 130, and its edge stays at 180.
    if (FAlignment == taRightJustify)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::WndProc(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        // The marked character focuses the control the label names.
        if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<Word>(m.WParam), GetText()) &&
            FFocusControl->CanFocus()) {
            FFocusControl->SetFocus();
            m.Result = 1;
        }
        return;
    }
    TGraphicControl::WndProc(m);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustSize();
}

void TCustomLabel::TextChanged() {
    Invalidate();
    AdjustSize();
}

void TCustomLabel::SetAlignment(TAlignment a) {
    if (a == FAlignment)
        return;
    FAlignment = a;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout l) {
    if (l == FLayout)
        return;
    FLayout = l;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool on) {
    if (on == FWordWrap)
        return;
    FWordWrap = on;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool on) {
    if (on == FTransparent)
        return;
    FTransparent = on;
    // Paint leaves the background alone when transparent, so the control may no longer claim to
    // cover its whole area.
    if (on)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool on) {
    if (on == FShowAccelChar)
        return;
    FShowAccelChar = on;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    FFocusControl = control;
    // The label does not own the control it names. Asking for its free notification lets
    // Notification clear the pointer before it dangles.
    if (control)
        control->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

// ---- TCustomEdit ----

namespace {

// What the user types or pastes: the case rule, and the maximum length,
// which as on Windows limits typing only (a text set by code is kept whole).
// Of a typed or pasted text that would go past the limit only what fits is
// taken; where the text is already longer, nothing more.
class EditValidator final : public QValidator {
public:
    // Functions rather than values: the validator asks for them at each change, so a new case rule
    // or limit takes effect without a new validator.
    struct TRules {
        std::function<TEditCharCase()> Case;
        std::function<int()> Limit;
        std::function<int()> Before;  // the text's length before this change
    };
    explicit EditValidator(TRules rules) : FRules(std::move(rules)) {}
    State validate(QString& input, int& pos) const override {
        switch (FRules.Case()) {
        case ecUpperCase: input = input.toUpper(); break;
        case ecLowerCase: input = input.toLower(); break;
        default: break;
        }
        const int limit = FRules.Limit();
        // Before is the length from before the edit, so a text already over the limit keeps its
        // length but cannot grow. Limit 10 with 12 characters gives room for 12, and one more
        // typed character is taken out again.
        const int room = std::max(limit, FRules.Before());
        if (limit > 0 && input.size() > room) {
            // The excess is cut just before the caret, where the new characters ended. With limit
            // 10, pasting 5 characters at position 3 of an 8 character text gives 13 with the
            // caret at 8; 3 are removed from position 5, so the first 2 pasted stay and the caret
            // ends at 5.
            const int excess = std::min(static_cast<int>(input.size()) - room, pos);
            input.remove(pos - excess, excess);
            pos -= excess;
        }
        // The input has been corrected in place, so there is nothing to refuse; another answer
        // would make Qt throw away the part that fits.
        return Acceptable;
    }

private:
    TRules FRules;
};

class EditWidget final : public QLineEdit {
public:
    explicit EditWidget(TCustomEdit* control) : FControl(control) {}
    TCustomEdit* FControl;

protected:
    void paintEvent(QPaintEvent* event) override {
        // Qt draws the edit while it has the focus. Otherwise a control that paints itself gets
        // WM_PAINT with the addresses of the painter and the clip rectangle, both locals that are
        // valid only until Perform returns.
        if (hasFocus() || !FControl->PaintsUnfocused()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        TRect clip = FromQRect(event->rect());
        TCustomEdit* control = FControl;
        VclGuarded([&] {
            control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&painter), reinterpret_cast<LPARAM>(&clip));
        });
    }
    // An edit keeps its selection while another window has the focus, so
    // that when its window comes back to the front the first key replaces
    // the selected text. Qt keeps it only when the whole window is left (not
    // when the focus goes to a window it counts as sharing activation with
    // this one, a tool window beneath it), and on X11 may drop it while the
    // window is in the back.
    void focusOutEvent(QFocusEvent* event) override {
        // The selection is read before the inherited handler runs, because that handler may drop
        // it.
        const bool selected = hasSelectedText();
        const int start = selectionStart();
        const int end = selectionEnd();
        const int caret = cursorPosition();
        QLineEdit::focusOutEvent(event);
        QWidget* now = QApplication::focusWidget();
        FKept.reset();
        // Moving to another widget of the same window is an ordinary change of focus, and nothing
        // is kept for it. No focus widget at all counts as leaving the window.
        if (!selected || (now && now->window() == window()))
            return;
        // The selection is noted even if it is still showing, as it can be lost later while the
        // window is in the back; focusInEvent then puts it back.
        FKept = TKept{text(), start, end, caret};
        if (!hasSelectedText())
            RestoreKept();
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        // The kept selection returns only if none is showing and the text is still the same, since
        // the positions belong to that text. A click or Tab sets its own caret or selection and
        // must not be overruled. Whatever the outcome, the note is used up afterwards.
        if (FKept && !hasSelectedText() && text() == FKept->Text && reason != Qt::MouseFocusReason &&
            reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            RestoreKept();
        FKept.reset();
    }

private:
    struct TKept {
        QString Text;
        int Start, End, Caret;
    };
    // Restores the caret's side as well as the range, so that Shift with an arrow goes on from the
    // right end. For 2 to 6 with the caret at 2, it selects from 6 by -4, which leaves the caret
    // at 2. FKept must hold a value here.
    void RestoreKept() {
        if (FKept->Caret == FKept->Start)
            setSelection(FKept->End, FKept->Start - FKept->End);
        else
            setSelection(FKept->Start, FKept->End - FKept->Start);
    }
    std::optional<TKept> FKept;
};

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    FWidth = 121;
    FHeight = 21;
    SetTabStop(true);
    SetColor(clWindow);
}

TCustomEdit::~TCustomEdit() = default;

QWidget* TCustomEdit::CreateWidget(const TVclKey&) {
    auto* w = new EditWidget(this);
    RouteEditPastes(w, this);
    // Only changes made in the widget pass on to WidgetTextChanged. While FSettingText is set the
    // text comes from the control itself, and reporting it would mark it as modified or call
    // Change a second time.
    QObject::connect(w, &QLineEdit::textChanged, [this](const QString& t) {
        if (!FSettingText)
            VclGuarded([&] { WidgetTextChanged(VclKey, FromQ(t)); });
    });
    return w;
}

void TCustomEdit::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    auto* w = static_cast<QLineEdit*>(Widget(VclKey));
    // Filling a new widget with the stored text is no edit by the user, so the flag keeps
    // FModified and OnChange out of it.
    FSettingText = true;
    w->setText(ToQ(FEditText));
    FSettingText = false;
    w->setReadOnly(FReadOnly);
    w->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
    w->setFrame(FBorderStyle != bsNone);
    w->setValidator(new EditValidator({.Case = [this] { return FCharCase; },
                                       .Limit = [this] { return FMaxLength; },
                                       .Before = [this] { return static_cast<int>(FEditText.size()); }}));
}

// Paints the unfocused edit through PaintUnfocused. The canvas is made on the first such paint and
// kept for later ones; the painter belongs to this call only, so the scope object joins the two
// until the method returns.
void TCustomEdit::PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) {
    if (!FUnfocusedCanvas)
        FUnfocusedCanvas = std::make_unique<TCanvas>();
    TVclPaintScope scope(FUnfocusedCanvas.get(), painter, clip);
    FUnfocusedCanvas->Font()->Assign(Font());
    FUnfocusedCanvas->Brush()->SetColor(Color());
    PaintUnfocused(FUnfocusedCanvas.get());
}

void TCustomEdit::WidgetTextChanged(const TVclKey&, const std::string& text) {
    // A key the length refused leaves the text as it was: no change.
    if (text == FEditText)
        return;
    // The stored text is updated before Change, so a handler that reads it sees the new one, and
    // one that sets the same text again ends at once in SetText.
    FEditText = text;
    FModified = true;
    Change();
}

void TCustomEdit::Change() {
    if (OnChange)
        OnChange(this);
}

std::string TCustomEdit::GetText() const { return FEditText; }

std::string TCustomEdit::Cased(const std::string& text) const {
    switch (FCharCase) {
    case ecUpperCase: return AnsiUpperCase(text);
    case ecLowerCase: return AnsiLowerCase(text);
    default: return text;
    }
}

void TCustomEdit::SetText(const std::string& text) {
    // The maximum length limits typing only, as on Windows: a text set by
    // code is shown whole.
    std::string t = Cased(text);
    // The comparison comes after the case rule: setting "abc" on an upper case edit that holds
    // "ABC" changes nothing and raises no OnChange.
    if (t == FEditText)
        return;
    // This must come before the widget's setText, because the validator takes the length of
    // FEditText as room. With a limit of 10, a text of 12 finds room for 12 and stays whole; with
    // the old length it would be cut.
    FEditText = t;
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey))) {
        FSettingText = true;
        w->setText(ToQ(t));
        FSettingText = false;
    }
    Change();
}

// The validator reads the length at each change; the text stays as it is.
void TCustomEdit::SetMaxLength(int length) { FMaxLength = length; }

void TCustomEdit::SetCharCase(TEditCharCase c) {
    if (c == FCharCase)
        return;
    FCharCase = c;
    // The present text goes through the new rule, and OnChange follows only if that alters it.
    // Going back to the normal case does not bring back the letters' earlier case.
    SetText(FEditText);
}

// The widget is a line edit or a plain text edit, so at most one of the casts succeeds. With no
// widget yet only the field changes, and InitWidget hands it to a line edit later.
void TCustomEdit::SetReadOnly(bool on) {
    FReadOnly = on;
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        w->setReadOnly(on);
    if (auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        w->setReadOnly(on);
}

void TCustomEdit::SetPasswordChar(char c) {
    FPasswordChar = c;
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        w->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
    FBorderStyle = style;
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        w->setFrame(style != bsNone);
    if (auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        w->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Without a selection the start is the caret's position, as with a Windows edit; without a widget
// it is 0.
int TCustomEdit::SelStart() const {
    auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey));
    if (!w)
        return 0;
    return w->hasSelectedText() ? w->selectionStart() : w->cursorPosition();
}

// Moves the caret and drops any selection, so a caller that wants a range sets the start first and
// the length second. The widget is created if needed, and it must be a line edit.
void TCustomEdit::SetSelStart(int start) {
    const_cast<TCustomEdit*>(this)->WidgetNeeded(VclKey);
    auto* w = static_cast<QLineEdit*>(Widget(VclKey));
    w->deselect();
    w->setCursorPosition(start);
}

int TCustomEdit::SelLength() const {
    auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey));
    return w ? static_cast<int>(w->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int length) {
    WidgetNeeded(VclKey);
    auto* w = static_cast<QLineEdit*>(Widget(VclKey));
    int start = SelStart();
    w->setSelection(start, length);
}

std::string TCustomEdit::SelText() const {
    auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey));
    return w ? FromQ(w->selectedText()) : std::string();
}

void TCustomEdit::SetSelText(const std::string& text) {
    WidgetNeeded(VclKey);
    static_cast<QLineEdit*>(Widget(VclKey))->insert(ToQ(text));
}

void TCustomEdit::SelectAll() {
    WidgetNeeded(VclKey);
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        w->selectAll();
    if (auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        w->selectAll();
}

void TCustomEdit::ClearSelection() { Perform(WM_CLEAR); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }

void TCustomEdit::Undo() {
    if (auto* w = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        w->undo();
    if (auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        w->undo();
}

// Arrow keys and characters belong to the edit. Tab is not asked for, so it goes on moving the
// focus.
LRESULT TCustomEdit::DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomEdit::DoEnter() {
    // A press of the left button is about to place the caret, so entering by mouse does not select
    // the text.
    if (FAutoSelect && !FControlState.Contains(csLButtonDown) && dynamic_cast<QLineEdit*>(Widget(VclKey)))
        SelectAll();
    TWinControl::DoEnter();
}

int TCustomEdit::TextMargin() const {
    if (auto* line = dynamic_cast<QLineEdit*>(Widget(VclKey)))
        return line->textMargins().left() + 2;  // the line edit's own margin
    if (auto* text = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        return static_cast<int>(text->document()->documentMargin());
    return 2;
}

// The edit messages count positions in characters, one a byte.
void TCustomEdit::WndProc(TMessage& m) {
    switch (m.Msg) {
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(SelStart());
        const auto end = start + static_cast<DWORD>(SelLength());
        if (m.WParam)
            *reinterpret_cast<DWORD*>(m.WParam) = start;
        if (m.LParam)
            *reinterpret_cast<DWORD*>(m.LParam) = end;
        // The result packs the start in the low word and the end in the high word: 4 characters
        // selected from position 3 give 0x00070003. Each half stops at 0xFFFF, while the optional
        // pointers above receive the full values.
        m.Result = static_cast<LRESULT>(std::min<DWORD>(start, 0xFFFF) | (std::min<DWORD>(end, 0xFFFF) << 16));
        return;
    }
    case EM_SETSEL: {
        // A start of -1 leaves the caret without a selection; an end of -1 or
        // past the text is the text's end.
        const int length = static_cast<int>(GetText().size());
        // The cast through 32 bits brings back the sign, so that a -1 sent as 0xFFFFFFFF is still
        // negative where WParam is wider.
        const int start = static_cast<int>(static_cast<std::int32_t>(m.WParam));
        int end = static_cast<int>(static_cast<std::int32_t>(m.LParam));
        if (start < 0) {
            SetSelLength(0);
            return;
        }
        if (end < 0 || end > length)
            end = length;
        // Ends given in reverse are swapped and both are held within the text. In a text of 10, 8
        // to 3 selects from 3 to 8, and 20 to -1 puts the caret at 10 with nothing selected.
        const int from = std::min(std::min(start, length), end), to = std::max(std::min(start, length), end);
        SetSelStart(from);
        SetSelLength(to - from);
        return;
    }
    case EM_SETREADONLY:
        SetReadOnly(m.WParam != 0);
        m.Result = 1;
        return;
    case EM_GETMARGINS: {
        const int margin = TextMargin();
        m.Result = static_cast<LRESULT>(static_cast<DWORD>(margin) | (static_cast<DWORD>(margin) << 16));
        return;
    }
    }
    TWinControl::WndProc(m);
}

// Does the edit's clipboard work. The keys are turned into the same messages that CopyToClipboard
// and its companions send, so a descendant that handles WM_PASTE in WndProc sees pastes from both.
// Read-only stops pasting, cutting and clearing here, but not copying.
void TCustomEdit::DefaultHandler(TMessage& m) {
    QWidget* widget = Widget(VclKey);
    auto* line = dynamic_cast<QLineEdit*>(widget);
    auto* text = dynamic_cast<QPlainTextEdit*>(widget);
    switch (m.Msg) {
    case WM_CHAR:
        // The edit turns these characters into its clipboard messages.
        switch (m.WParam) {
        // The control characters for Ctrl+C, Ctrl+V and Ctrl+X. Returning keeps them from being
        // handled further as typed text.
        case 3: Perform(WM_COPY); return;
        case 22: Perform(WM_PASTE); return;
        case 24: Perform(WM_CUT); return;
        }
        break;
    case WM_KEYDOWN: {
        bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        // The older clipboard keys: Shift+Insert pastes, Ctrl+Insert copies and Shift+Delete cuts.
        // With both modifiers down none of them applies.
        if (m.WParam == VK_INSERT && shift && !ctrl) {
            Perform(WM_PASTE);
            return;
        }
        if (m.WParam == VK_INSERT && ctrl && !shift) {
            Perform(WM_COPY);
            return;
        }
        if (m.WParam == VK_DELETE && shift && !ctrl) {
            Perform(WM_CUT);
            return;
        }
        break;
    }
    case WM_PASTE:
        // This WParam asks for the X11 selection, the text last marked with the mouse, instead of
        // the ordinary clipboard.
        if (m.WParam == PASTE_SELECTION) {
            const QString selected = QGuiApplication::clipboard()->text(QClipboard::Selection);
            if (line && !FReadOnly)
                line->insert(selected);
            if (text && !FReadOnly)
                text->insertPlainText(selected);
            return;
        }
        if (line && !FReadOnly)
            line->paste();
        if (text && !FReadOnly)
            text->paste();
        return;
    case WM_COPY:
        if (line)
            line->copy();
        if (text)
            text->copy();
        return;
    case WM_CUT:
        if (line && !FReadOnly)
            line->cut();
        if (text && !FReadOnly)
            text->cut();
        return;
    case WM_CLEAR:
        if (line && !FReadOnly)
            line->del();
        if (text && !FReadOnly)
            text->textCursor().removeSelectedText();
        return;
    }
    TWinControl::DefaultHandler(m);
}

// ---- buttons ----

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

namespace {

class PushWidget final : public QPushButton {
public:
    explicit PushWidget(TButton* control) : FControl(control) {}
    TButton* FControl;
};

}  // namespace

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FWidth = 75;
    FHeight = 25;
    SetTabStop(true);
}

QWidget* TButton::CreateWidget(const TVclKey&) {
    auto* w = new PushWidget(this);
    // In a dialog Qt would make a focused push button the default by itself. Here FActive, kept up
    // to date in WndProc, decides which button answers Return.
    w->setAutoDefault(false);
    QObject::connect(w, &QPushButton::clicked, [this] { VclGuarded([&] { Click(); }); });
    return w;
}

void TButton::InitWidget(const TVclKey&) {
    TButtonControl::InitWidget(VclKey);
    auto* w = static_cast<QPushButton*>(Widget(VclKey));
    w->setText(ToQ(GetText()));
    w->setDefault(FDefault);
}

void TButton::TextChanged() {
    if (auto* w = dynamic_cast<QPushButton*>(Widget(VclKey)))
        w->setText(ToQ(GetText()));
}

void TButton::SetDefault(bool on) {
    FDefault = on;
    FActive = on;
    if (auto* w = dynamic_cast<QPushButton*>(Widget(VclKey)))
        w->setDefault(on);
}

void TButton::Click() {
    // The form's modal result is set before the inherited Click, so whatever that call runs can
    // still replace it.
    if (TCustomForm* form = GetParentForm(this))
        form->SetModalResult(FModalResult);
    TButtonControl::Click();
}

void TButton::WndProc(TMessage& m) {
    switch (m.Msg) {
    case CM_DIALOGKEY: {
        Word key = static_cast<Word>(m.WParam);
        // Return presses the active button and Escape the cancel button, but only without modifier
        // keys and while the button could take the focus. A result of 1 marks the key as used;
        // otherwise it stays unclaimed.
        if (((key == VK_RETURN && FActive) || (key == VK_ESCAPE && FCancel)) &&
            KeyDataToShiftState(m.LParam).Empty() && CanFocus()) {
            Click();
            m.Result = 1;
        }
        return;
    }
    case CM_FOCUSCHANGED: {
        auto* sender = reinterpret_cast<TWinControl*>(m.LParam);
        // A focused button answers Return itself, and the default one gets it back when the focus
        // goes to something that is not a TButton. With OK as default, focusing Cancel makes
        // Cancel active and OK not; moving on to an edit reverses that.
        FActive = sender == this || (FDefault && !dynamic_cast<TButton*>(sender));
        return;
    }
    default: TButtonControl::WndProc(m);
    }
}

// ---- check box and radio button ----

namespace {

class CheckWidget final : public QAbstractButton {
public:
    explicit CheckWidget(TCustomCheckBox* control) : FControl(control) { setCheckable(true); }
    TCustomCheckBox* FControl;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // The control, not Qt, decides what a click leads to, since Qt's two states cannot tell grayed
    // from checked. The widget then follows the control's state, so clicking a checked radio
    // button leaves it checked.
    void nextCheckState() override {
        VclGuarded([&] { FControl->Toggle(); });
        setChecked(FControl->State() != cbUnchecked);
    }
    void checkStateSet() override {}
    QSize sizeHint() const override { return QSize(97, 17); }
    void paintEvent(QPaintEvent*) override;
};

// Paints the button from its BS_ style bits and the control's state, read afresh each time. A
// push-like button is a bevel with a caption; the others get an indicator beside the text and,
// when focused, a rectangle around it.
void CheckWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DWORD style = FControl->ButtonStyle();
    // The low four bits are one number, the button's type, and not separate flags, so they are
    // compared as a whole.
    bool radio = (style & 0x0F) == BS_RADIOBUTTON || (style & 0x0F) == BS_AUTORADIOBUTTON;
    QStyleOptionButton opt;
    opt.initFrom(this);
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    TCheckBoxState st = FControl->State();
    opt.state |= st == cbChecked ? QStyle::State_On : st == cbGrayed ? QStyle::State_NoChange : QStyle::State_Off;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    QRect r = rect();
    int flags = Qt::TextShowMnemonic;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask and as one of the
    // values. BS_VCENTER does the same for top and bottom. With no bits set the text is
    // left-aligned and centred vertically.
    switch (style & BS_CENTER) {
    case BS_RIGHT: flags |= Qt::AlignRight; break;
    case BS_CENTER: flags |= Qt::AlignHCenter; break;
    default: flags |= Qt::AlignLeft; break;
    }
    switch (style & BS_VCENTER) {
    case BS_TOP: flags |= Qt::AlignTop; break;
    case BS_BOTTOM: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignVCenter; break;
    }
    if (style & BS_MULTILINE)
        flags |= Qt::TextWordWrap;
    QString text = ToQ(FControl->Caption());
    if (style & BS_PUSHLIKE) {
        opt.rect = r;
        // A push-like button has no indicator to show a third state, so grayed looks pressed in
        // just as checked does.
        if (st != cbUnchecked)
            opt.state |= QStyle::State_Sunken | QStyle::State_On;
        if (st == cbUnchecked)
            opt.state |= QStyle::State_Raised;
        this->style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
        if ((style & BS_CENTER) == 0)
            flags = (flags & ~Qt::AlignLeft) | Qt::AlignHCenter;
        if ((style & BS_VCENTER) == 0)
            flags |= Qt::AlignVCenter;
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(r.adjusted(3, 3, -3, -3), flags, text);
        return;
    }
    const int box = 13, gap = 4;
    bool boxRight = style & BS_LEFTTEXT;
    // The text gets what the box and the gap leave: in a control 97 wide that is 80 pixels, from
    // 17 with the box on the left or from 0 with it on the right.
    QRect textRect = boxRight ? QRect(r.left(), r.top(), r.width() - box - gap, r.height())
                              : QRect(r.left() + box + gap, r.top(), r.width() - box - gap, r.height());
    int line = fontMetrics().height();
    int boxY;
    // The box goes beside the first line of top-aligned text or the last line of bottom-aligned
    // text. QRect's bottom is the last pixel inside, hence the added 1: with height 40 and lines
    // of 16, the last line starts at 24 and the box at 25.
    if (flags & Qt::AlignTop)
        boxY = r.top() + std::max(0, (line - box) / 2);
    else if (flags & Qt::AlignBottom)
        boxY = r.bottom() + 1 - line + std::max(0, (line - box) / 2);
    else
        boxY = r.top() + (r.height() - box) / 2;
    opt.rect = QRect(boxRight ? r.right() + 1 - box : r.left(), boxY, box, box);
    this->style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p,
                                 this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, flags, text);
    if (hasFocus()) {
        // The focus rectangle hugs the text and not the whole control; it is cut to the text area,
        // then widened by a pixel on each side.
        QRect bound = p.boundingRect(textRect, flags, text).intersected(textRect).adjusted(-1, 0, 1, 0);
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = bound;
        this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FWidth = 97;
    FHeight = 17;
    SetTabStop(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
    TButtonControl::CreateParams(params);
    params.Style |= BS_3STATE;
    if (FAlignment == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::ApplyCreateParams(const TVclKey&, const TCreateParams&) {
    // The paint event reads the style each time, so new parameters need a repaint and no new
    // widget.
    if (Widget(VclKey))
        Widget(VclKey)->update();
}

QWidget* TCustomCheckBox::CreateWidget(const TVclKey&) { return new CheckWidget(this); }

void TCustomCheckBox::InitWidget(const TVclKey&) {
    TButtonControl::InitWidget(VclKey);
    auto* w = static_cast<QAbstractButton*>(Widget(VclKey));
    w->setText(ToQ(GetText()));
    w->setChecked(FState != cbUnchecked);
}

void TCustomCheckBox::ApplyPalette(const TVclKey&) {
    TButtonControl::ApplyPalette(VclKey);
    if (Widget(VclKey)) {
        // The box keeps the window colour whatever the control's colour.
        QPalette pal = Widget(VclKey)->palette();
        pal.setColor(QPalette::Base, ToQColor(clWindow));
        Widget(VclKey)->setPalette(pal);
        Widget(VclKey)->setAutoFillBackground(true);
    }
}

void TCustomCheckBox::TextChanged() {
    if (auto* w = dynamic_cast<QAbstractButton*>(Widget(VclKey)))
        w->setText(ToQ(GetText()));
}

void TCustomCheckBox::SetState(TCheckBoxState state) {
    if (state == FState)
        return;
    // The field is stored before the widget is touched and before Click, since painting and
    // handlers read it; setting the same state again from there returns at once.
    FState = state;
    if (auto* w = dynamic_cast<QAbstractButton*>(Widget(VclKey))) {
        w->setChecked(state != cbUnchecked);
        // Going between checked and grayed leaves Qt's checked flag true, so setChecked alone
        // would not repaint.
        w->update();
    }
    if (!ClicksDisabled())
        Click();
}

void TCustomCheckBox::SetChecked(bool on) { SetState(on ? cbChecked : cbUnchecked); }

void TCustomCheckBox::SetAlignment(TLeftRight a) {
    if (a == FAlignment)
        return;
    FAlignment = a;
    RecreateWnd();
}

// With grayed allowed a click goes from unchecked to grayed to checked and back; without it the
// grayed step is left out. A box that code has set to grayed still goes on to checked.
void TCustomCheckBox::Toggle() {
    switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TCustomCheckBox(AOwner) {
    FRadio = true;
    FWidth = 113;
}

void TRadioButton::CreateParams(TCreateParams& params) {
    // Passes over TCustomCheckBox on purpose: its BS_3STATE is 5 and BS_RADIOBUTTON is 4, and 5
    // with 4 added by "or" is still 5, so the type would not read as a radio button.
    TButtonControl::CreateParams(params);
    params.Style |= BS_RADIOBUTTON;
    if (Alignment() == taLeftJustify)
        params.Style |= BS_LEFTTEXT;
}

void TRadioButton::SetChecked(bool on) {
    if (on == Checked())
        return;
    // The group is the radio buttons with the same parent. The others are switched off first, so
    // when this button's Click runs no other is still on. Their calls pass false, which skips this
    // loop and so ends the recursion.
    if (on && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
                other->SetChecked(false);
    TCustomCheckBox::SetChecked(on);
}

void TRadioButton::Toggle() {
    if (!Checked())
        SetChecked(true);
}

namespace {

// The buttons of the radio button's group that can take the focus, in tab order.
std::vector<TRadioButton*> RadioGroupOf(const TRadioButton* button) {
    std::vector<TRadioButton*> group;
    const TWinControl* parent = button->Parent();
    if (!parent)
        return group;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other->CanFocus())
            group.push_back(other);
    // A stable sort keeps buttons with equal tab orders in the order their parent holds them.
    std::stable_sort(group.begin(), group.end(),
                     [](const TRadioButton* a, const TRadioButton* b) { return a->TabOrder() < b->TabOrder(); });
    return group;
}

}  // namespace

// Makes a radio group a single stop for Tab: the checked button or, if none is checked, the first
// in tab order. Of three buttons with the second checked, only the second answers true. Other
// controls answer by their TabStop alone.
bool VclIsTabStop(const TWinControl* control) {
    if (!control->TabStop())
        return false;
    const auto* button = dynamic_cast<const TRadioButton*>(control);
    if (!button)
        return true;
    std::vector<TRadioButton*> group = RadioGroupOf(button);
    std::erase_if(group, [](const TRadioButton* b) { return !b->TabStop(); });
    // No button of the group can take the focus now, this one included, so its own TabStop
    // decides.
    if (group.empty())
        return true;
    for (const TRadioButton* b : group)
        if (b->Checked())
            return b == button;
    return group.front() == button;
}

// Moves the focus and the check mark to the next or previous radio button of the group. False
// means nothing was done: the control is no radio button, cannot take the focus or has no other to
// go to.
bool VclSelectInGroup(TWinControl* control, bool goForward) {
    auto* button = dynamic_cast<TRadioButton*>(control);
    if (!button)
        return false;
    const std::vector<TRadioButton*> group = RadioGroupOf(button);
    auto it = std::find(group.begin(), group.end(), button);
    if (it == group.end() || group.size() < 2)
        return false;
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t at = it - group.begin();
    // Wraps around at both ends. Adding n - 1 instead of subtracting 1 keeps the sum from going
    // negative: in a group of 3, going back from 0 gives 2 % 3, the last one.
    TRadioButton* next = group[static_cast<std::size_t>((at + (goForward ? 1 : n - 1)) % n)];
    next->SetFocus();
    next->SetChecked(true);
    return true;
}

// ---- group box ----

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 185;
    FHeight = 105;
}

// Keeps the children below the caption and inside the frame. With text 13 high and Ctl3D, the top
// moves in by 15 pixels and the other sides by 2, beyond what the inherited method takes.
void TCustomGroupBox::AdjustClientRect(TRect& r) const {
    TCustomControl::AdjustClientRect(r);
    Canvas()->Font()->Assign(Font());
    r.Top += Canvas()->TextHeight("0");
    InflateRect(r, -1, -1);
    if (Ctl3D())
        InflateRect(r, -1, -1);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    int h = c->TextHeight("0");
    // The frame's top line runs through the middle of the caption: with text 13 high it starts at
    // 5.
    TRect r = Rect(0, h / 2 - 1, Width(), Height());
    // The 3D frame is two outlines one pixel apart, the light one drawn first and the shadow over
    // it up and to the left, which looks like a groove.
    if (Ctl3D()) {
        ++r.Left;
        ++r.Top;
        c->Brush()->SetColor(clBtnHighlight);
        c->FrameRect(r);
        OffsetRect(r, -1, -1);
        c->Brush()->SetColor(clBtnShadow);
    } else {
        c->Brush()->SetColor(clWindowFrame);
    }
    c->FrameRect(r);
    std::string text = GetText();
    if (!text.empty()) {
        r = Rect(8, 0, 0, h);
        // Measuring first gives the caption's exact rectangle. Filling that with the control's
        // colour breaks the frame line, so the text does not stand on it.
        DrawText(c, text, r, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
        DrawText(c, text, r, DT_LEFT | DT_SINGLELINE);
    }
}

void TCustomGroupBox::TextChanged() { Invalidate(); }

void TCustomGroupBox::FontChanged() {
    TCustomControl::FontChanged();
    // The caption's height sets the top of the client area, so a new font means the aligned
    // children must be placed again.
    Realign();
}
