// Memos: lines of text over a plain text widget, positions counting each
// line break as two characters.

#include "StdCtrls.h"

#include "EditPaste.h"
#include "SysStrings.h"
#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

// Gives a memo its text as a list of lines and as one string, both read from and written to a
// QPlainTextEdit document. The list class stores no lines: it works on document blocks and hands
// whole-text calls to the control. Text on its way in is first checked for very long lines,
// because wrapping has to be off before they are laid out; a check after edits can turn it on
// again. Qt counts a line break as one character, so text and selection positions are converted on
// the way in and out.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
    // Even a read through the list makes the widget first. The cast holds because CreateWidget
    // makes nothing but a TMemoWidget.
    QPlainTextEdit* Edit() const {
        FMemo->WidgetNeeded(VclKey);
        return static_cast<QPlainTextEdit*>(FMemo->Widget(VclKey));
    }
    QTextDocument* Doc() const { return Edit()->document(); }
    int Count() const override {
        QTextDocument* d = Doc();
        int n = d->blockCount();
        // An empty last block is only what follows the final line break, so "a\n" has two blocks
        // but counts as one line, and an empty memo counts as none.
        if (n > 0 && d->lastBlock().text().isEmpty())
            --n;
        return n;
    }
    std::string Get(int index) const override {
        if (index < 0 || index >= Count())
            Error("List index out of bounds", index);
        return FromQ(Doc()->findBlockByNumber(index).text());
    }
    void Put(int index, const std::string& s) override {
        if (index < 0 || index >= Count())
            Error("List index out of bounds", index);
        QTextCursor c(Doc()->findBlockByNumber(index));
        // The selection stops before the block's separator, so insertText replaces the line's text
        // and keeps its break.
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const QString text = ToQ(s);
        FMemo->LongLinesMayCome(text);
        c.insertText(text);
    }
    void Insert(int index, const std::string& s) override {
        QTextDocument* d = Doc();
        // A negative index is ignored here, whereas Get, Put and Delete report it through Error.
        if (index < 0)
            return;
        FMemo->LongLinesMayCome(ToQ(s));
        // This compares with the block count, not Count, so a line added after "a\n" at index 1
        // goes in before the empty last block and gives "a\nb\n".
        if (index < d->blockCount()) {
            QTextBlock b = d->findBlockByNumber(index);
            QTextCursor c(b);
            c.insertText(ToQ(s) + u'\n');
        } else {
            QTextBlock last = d->lastBlock();
            // The index lies past the empty last block, so beyond the end of the list, and nothing
            // is inserted. With "a\n" that is index 2 and up.
            if (last.text().isEmpty() && d->blockCount() > 1)
                return;
            QTextCursor c(d);
            c.movePosition(QTextCursor::End);
            // The last line has no break after it, so the break goes in first: "a" and "b" with
            // "c" inserted at 2 become "a\nb\nc".
            c.insertText(u'\n' + ToQ(s));
        }
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count())
            Error("List index out of bounds", index);
        QTextBlock b = Doc()->findBlockByNumber(index);
        QTextCursor c(b);
        QTextBlock next = b.next();
        // Selecting up to the next block's start takes the line break along. The last line has
        // none to take, so its block stays behind empty and Count leaves it out.
        if (next.isValid())
            c.setPosition(next.position(), QTextCursor::KeepAnchor);
        else
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    void Clear() override { FMemo->SetText(""); }
    std::string Text() const override { return FMemo->GetText(); }
    void SetText(const std::string& text) override { FMemo->SetText(text); }

protected:
    void SetUpdateState(bool updating) override {
        QPlainTextEdit* e = Edit();
        e->setUpdatesEnabled(!updating);
    }

private:
    TCustomMemo* FMemo;
};

namespace {

// A line longer than this is not wrapped: the layout of a wrapped line costs
// far more than its length (a megabyte on one line took a minute), that of
// an unwrapped one does not.
constexpr qsizetype kWrapLimit = 10000;

// Works on text not yet in the document. A line of exactly kWrapLimit characters still wraps; the
// last line, with no break after it, is measured to the end of the text.
bool HasLongLine(const QString& text) {
    for (qsizetype start = 0;;) {
        const qsizetype end = text.indexOf(u'\n', start);
        if ((end < 0 ? text.size() : end) - start > kWrapLimit)
            return true;
        if (end < 0)
            return false;
        start = end + 1;
    }
}

bool HasLongLine(QTextDocument* d) {
    // A block's length includes its separator, hence the minus one.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        if (b.length() - 1 > kWrapLimit)
            return true;
    return false;
}

}  // namespace

class TMemoWidget final : public QPlainTextEdit {
public:
    explicit TMemoWidget(TCustomMemo* control) : FControl(control) {}
    TCustomMemo* FControl;

protected:
    // A paste or a drop: a long line turns the wrap off before it is laid out.
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText())
            FControl->LongLinesMayCome(source->text());
        QPlainTextEdit::insertFromMimeData(source);
    }
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    FWidth = 185;
    FHeight = 89;
    FAutoSelect = false;
    FControlStyle.Exclude(csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines() const { return FLines.get(); }

void TCustomMemo::SetLines(const TStrings* lines) { FLines->Assign(lines); }

QWidget* TCustomMemo::CreateWidget(const TVclKey&) {
    auto* w = new TMemoWidget(this);
    RouteEditPastes(w, this);
    // A line typed past the limit, or the last long line gone: the wrap is
    // settled once the edit is done. A long line also keeps its layout
    // between edits and paints: dropped after each layout, as Qt does, it is
    // shaped again for each paint and caret move, which makes a paste or a
    // key typed after it three times as slow.
    QObject::connect(w->document(), &QTextDocument::contentsChange, w, [this, w](int from, int removed, int added) {
        // Removing text can take away the last long line, but only matters while the wrap is off
        // for one.
        bool check = FLongLines && removed > 0;
        // Visits just the blocks the change touched, so typing does not scan the whole document.
        for (QTextBlock b = w->document()->findBlock(from); b.isValid() && b.position() <= from + added;
             b = b.next()) {
            const bool longLine = b.length() - 1 > kWrapLimit;
            if (b.layout()->cacheEnabled() != longLine)
                b.layout()->setCacheEnabled(longLine);
            check = check || (longLine && !FLongLines);
        }
        if (check && !FLongLinesCheckDue) {
            // One check is queued at a time, however many edits come before it runs;
            // LongLinesChanged clears the flag.
            FLongLinesCheckDue = true;
            // With w as the context, the call is dropped if the widget is destroyed first.
            QTimer::singleShot(0, w, [this] { LongLinesChanged(); });
        }
    });
    QObject::connect(w, &QPlainTextEdit::textChanged, [this] {
        // Text set by code is not a user's edit: SetText calls Change itself and leaves FModified
        // alone.
        if (!FSettingText)
            VclGuarded([&] {
                FModified = true;
                Change();
            });
    });
    return w;
}

void TCustomMemo::InitWidget(const TVclKey&) {
    TWinControl::InitWidget(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    const QString text = ToQ(FEditText);
    LongLinesMayCome(text);
    // LongLinesMayCome applies the wrap only when it finds a first long line, so this call covers
    // the other cases, still before the text is laid out.
    ApplyLineWrap();
    FSettingText = true;
    w->setPlainText(text);
    FSettingText = false;
    FEditText.clear();
    w->setReadOnly(FReadOnly);
    // setReadOnly sets the interaction flags itself, so this must follow it; it adds selection by
    // keyboard.
    if (FReadOnly)
        w->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    bool v = FScrollBars == ssVertical || FScrollBars == ssBoth;
    w->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    w->setTabChangesFocus(!FWantTabs);
    w->setFrameShape(FBorderStyle == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

// Without a widget the stored text is returned as it stands. Otherwise each break becomes two
// characters, so "a\nb" comes back as "a\r\nb", matching the positions SelStart reports.
std::string TCustomMemo::GetText() const {
    auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey));
    if (!w)
        return FEditText;
    std::string t = FromQ(w->toPlainText());
    std::string result;
    result.reserve(t.size() + t.size() / 16);
    for (char c : t) {
        if (c == '\n')
            result += "\r\n";
        else
            result += c;
    }
    return result;
}

void TCustomMemo::SetText(const std::string& text) {
    WidgetNeeded(VclKey);
    std::string t;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb\rc" makes three lines.
        if (c == '\r') {
            t += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            t += c;
        }
    }
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    const QString shown = ToQ(t);
    LongLinesMayCome(shown);
    FSettingText = true;
    w->setPlainText(shown);
    FSettingText = false;
    // The textChanged handler was silenced above, so the change is announced here, once.
    Change();
}

// Call this before the text enters the document. It only ever turns the wrap off; turning it on
// again is left to LongLinesChanged.
void TCustomMemo::LongLinesMayCome(const QString& text) {
    if (!FLongLines && HasLongLine(text)) {
        FLongLines = true;
        ApplyLineWrap();
    }
}

void TCustomMemo::LongLinesChanged() {
    // Cleared before anything else, so that a later edit can queue a new check.
    FLongLinesCheckDue = false;
    auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey));
    if (!w)
        return;
    const bool longLines = HasLongLine(w->document());
    if (longLines != FLongLines) {
        FLongLines = longLines;
        ApplyLineWrap();
    }
}

void TCustomMemo::ApplyLineWrap() {
    auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey));
    if (!w)
        return;
    const bool h = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
    // Wrapping needs all three: word wrap asked for, no horizontal scroll bar, and no long line in
    // the text.
    const QPlainTextEdit::LineWrapMode mode =
        FWordWrap && !h && !FLongLines ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    if (w->lineWrapMode() != mode)
        w->setLineWrapMode(mode);
    // An unwrapped long line can be scrolled to even where the memo shows no
    // scroll bar of its own.
    w->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn
                                      : FLongLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
    FScrollBars = s;
    if (Widget(VclKey))
        InitWidget(VclKey);
}

void TCustomMemo::SetWordWrap(bool on) {
    FWordWrap = on;
    ApplyLineWrap();
}

void TCustomMemo::SetWantTabs(bool on) {
    FWantTabs = on;
    if (auto* w = dynamic_cast<QPlainTextEdit*>(Widget(VclKey)))
        w->setTabChangesFocus(!on);
}

void TCustomMemo::SetAlignment(TAlignment a) { FAlignment = a; }

LRESULT TCustomMemo::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Claiming all keys lets Enter reach the memo instead of the dialog's default button.
    if (FWantReturns)
        code |= DLGC_WANTALLKEYS;
    if (FWantTabs)
        code |= DLGC_WANTTAB;
    return code;
}

TPoint TCustomMemo::CaretPos() const {
    const_cast<TCustomMemo*>(this)->WidgetNeeded(VclKey);
    QTextCursor c = static_cast<QPlainTextEdit*>(Widget(VclKey))->textCursor();
    return {c.positionInBlock(), c.blockNumber()};
}

// Out of range values are clamped: a line past the end means the last one, and column 10 in "abc"
// becomes 3, the end of the line. Any selection is dropped.
void TCustomMemo::SetCaretPos(TPoint p) {
    WidgetNeeded(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    QTextBlock b = w->document()->findBlockByNumber(std::max(0, p.Y));
    if (!b.isValid())
        b = w->document()->lastBlock();
    QTextCursor c(b);
    c.setPosition(b.position() + std::clamp(p.X, 0, b.length() - 1));
    w->setTextCursor(c);
}

namespace {

// Positions in the system's text count a line break as two characters.
int ToSystemPos(QTextDocument* d, int qtPos) {
    QTextBlock b = d->findBlock(qtPos);
    return qtPos + (b.isValid() ? b.blockNumber() : 0);
}

int FromSystemPos(QTextDocument* d, int pos) {
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        int sysStart = b.position() + b.blockNumber();
        int len = b.length() - 1;
        // In "ab\ncd", 4 is past the first line's end at 2, and the second starts at 4, so the
        // result is 3. Position 3, between the two characters of the break, also gives 3, and a
        // negative one gives 0.
        if (pos <= sysStart + len)
            return b.position() + std::max(0, pos - sysStart);
    }
    // Past the end means the end of the text; characterCount includes the last block's separator.
    return d->characterCount() - 1;
}

}  // namespace

int TCustomMemo::SelStart() const {
    const_cast<TCustomMemo*>(this)->WidgetNeeded(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    return ToSystemPos(w->document(), w->textCursor().selectionStart());
}

void TCustomMemo::SetSelStart(int start) {
    WidgetNeeded(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    QTextCursor c = w->textCursor();
    // Moving without KeepAnchor drops the selection, so a caller sets the start first and the
    // length after it.
    c.setPosition(FromSystemPos(w->document(), start));
    w->setTextCursor(c);
}

int TCustomMemo::SelLength() const {
    const_cast<TCustomMemo*>(this)->WidgetNeeded(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    QTextCursor c = w->textCursor();
    // Both ends are converted before subtracting, so breaks inside the selection count as two: all
    // of "ab\ncd" is 6 long.
    return ToSystemPos(w->document(), c.selectionEnd()) - ToSystemPos(w->document(), c.selectionStart());
}

void TCustomMemo::SetSelLength(int length) {
    WidgetNeeded(VclKey);
    auto* w = static_cast<QPlainTextEdit*>(Widget(VclKey));
    QTextCursor c = w->textCursor();
    int start = SelStart();
    // The anchor goes to the selection's start and the caret to its end, wherever the caret was
    // before.
    c.setPosition(FromSystemPos(w->document(), start));
    c.setPosition(FromSystemPos(w->document(), start + length), QTextCursor::KeepAnchor);
    w->setTextCursor(c);
}

std::string TCustomMemo::SelText() const {
    const_cast<TCustomMemo*>(this)->WidgetNeeded(VclKey);
    QString s = static_cast<QPlainTextEdit*>(Widget(VclKey))->textCursor().selectedText();
    // Qt separates the lines of a selected text with U+2029, not "\n".
    s.replace(QChar(0x2029), u"\r\n"_qs);
    return FromQ(s);
}

void TCustomMemo::SetSelText(const std::string& text) {
    WidgetNeeded(VclKey);
    const QString t = ToQ(StringReplace(text, "\r\n", "\n"));
    LongLinesMayCome(t);
    // Replaces the selection, or inserts at the caret when there is none. FSettingText is not set,
    // so this counts as a modification and calls Change through the textChanged handler.
    static_cast<QPlainTextEdit*>(Widget(VclKey))->textCursor().insertText(t);
}
