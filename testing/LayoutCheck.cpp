/*
 * Walks a window's control tree and reports captions too large for their room, things drawn
 * outside their parent or under a sibling, label texts that meet, and tabs past the end of their
 * bar. CheckLayout joins the known design faults with the caller's and hands both to a Checker,
 * whose CheckChildren tests the visible children of one parent together and then calls itself for
 * those that are window controls. Positions are compared between siblings only, in their parent's
 * coordinates. Findings pass through Add, which files them as design faults or as plain faults.
 * Describe turns either list into text for a failed test.
 */
#include "LayoutCheck.h"

#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"

#include <QStyle>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <sstream>

namespace testkit {

namespace {

// Between the texts of two labels side by side, less than this reads as one word.
constexpr int LabelGap = 2;

// A caption's extent in the control's own font, as the control's painting
// measures it.
TRect TextExtent(const TControl* control, const std::string& text, UINT flags, int width = 0) {
    // The bitmap is made at the first call and shared by later ones, so the font has to be
    // assigned anew before each measurement.
    static TBitmap bitmap;
    bitmap.SetSize(1, 1);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Assign(control->Font());
    TRect r = Rect(0, 0, width, 0);
    // With DT_CALCRECT nothing is drawn; r is set to the extent of the text. Under DT_WORDBREAK
    // the width passed in is where lines wrap, and r grows downwards, or wider when a single word
    // does not fit.
    DrawText(canvas, text, r, flags | DT_CALCRECT);
    return r;
}

std::string PathOf(const TControl* control, const TControl* window) {
    // A control without a name stands as its class in parentheses. The window itself is left out
    // of the path, so a button Ok on Panel1 gives "Panel1.Ok". Asked for the window, the function
    // gives the window's own name, led by those of its parents if it has some.
    std::string path = control->Name().empty() ? "(" + control->ClassName() + ")" : control->Name();
    for (const TControl* p = control->Parent(); p && p != window; p = p->Parent())
        path = (p->Name().empty() ? "(" + p->ClassName() + ")" : p->Name()) + "." + path;
    return path;
}

std::string Measure(int needed, int room) {
    return std::to_string(needed) + " px in " + std::to_string(room);
}

// Left and top, then the size: a rectangle from 8,4 to 68,17 reads "8,4 60x13".
std::string RectText(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

// Right and bottom are exclusive, so rectangles that only share an edge do not meet: one ending at
// 40 and one starting at 40 give false.
bool Intersects(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// One run over one window. The design list is held by reference and has to outlive the checker.
class Checker {
public:
    Checker(TWinControl* window, const std::vector<LayoutDesignFault>& design) : FWindow(window), FDesign(design) {}

    void Run() { CheckChildren(FWindow); }
    // Moves the result out, so it is to be called once, after Run.
    LayoutReport Report() { return std::move(FReport); }

private:
    // A design fault matches on kind, window class and the control's own name, not its path, so an
    // entry applies at whatever depth the control sits. The first match files the fault with its
    // note under DesignFaults, where it does not count against Clean.
    void Add(LayoutFaultKind kind, const TControl* control, std::string detail) {
        LayoutFault fault{kind, FWindow->ClassName(), PathOf(control, FWindow), std::move(detail), {}};
        for (const LayoutDesignFault& d : FDesign) {
            if (d.Kind == kind && fault.Window == d.Window && control->Name() == d.Control) {
                fault.DesignNote = d.Note;
                FReport.DesignFaults.push_back(std::move(fault));
                return;
            }
        }
        FReport.Faults.push_back(std::move(fault));
    }

    // Pages of a page control count as shown: every page is looked at. A
    // notebook shows the page its program chooses; the others are looked at
    // when the program shows them.
    static bool CountsVisible(const TControl* control) {
        // A page stands in for its tab here: one with TabVisible off is dropped together with its
        // children, since CheckChildren descends only into what counts as visible.
        if (dynamic_cast<const TTabSheet*>(control))
            return static_cast<const TTabSheet*>(control)->TabVisible();
        return control->Visible();
    }

    // The part of its parent's client area the control paints its caption
    // in, when the check looks at its caption; nullopt otherwise.
    std::optional<TRect> LabelTextRect(const TCustomLabel* label) const {
        std::string text = label->Caption();
        if (text.empty())
            return std::nullopt;
        // The flags have to follow the label's own properties: with ShowAccelChar an ampersand
        // marks the next letter and takes no room, without it DT_NOPREFIX lets it count as a
        // character.
        UINT flags = DT_EXPANDTABS | (label->WordWrap() ? DT_WORDBREAK : 0) | (label->ShowAccelChar() ? 0 : DT_NOPREFIX);
        TRect r = TextExtent(label, text, flags, label->WordWrap() ? label->Width() : 0);
        // Text beyond the label's box is not counted as drawn. An overlong caption is
        // CheckCaption's matter and must not also seem to run into a neighbour.
        int width = std::min(r.Width(), label->Width());
        int left = label->Left();
        // A label at left 100, 80 wide, with a text of 50 has its text at 130 to 180 when
        // right-justified, at 115 to 165 when centred, and at 100 to 150 otherwise.
        if (label->Alignment() == taRightJustify)
            left += label->Width() - width;
        else if (label->Alignment() == taCenter)
            left += (label->Width() - width) / 2;
        return Bounds(left, label->Top(), width, std::min(r.Height(), label->Height()));
    }

    // The first type that matches decides how the caption is measured, and the other branches are
    // skipped; a control of none of these types passes without a fault. A text exactly as wide as
    // its room fits.
    void CheckCaption(TControl* control) {
        if (auto* label = dynamic_cast<TCustomLabel*>(control)) {
            std::string text = label->Caption();
            if (text.empty() || label->AutoSize())
                return;
            UINT prefix = label->ShowAccelChar() ? 0 : DT_NOPREFIX;
            if (label->WordWrap()) {
                TRect r = TextExtent(label, text, DT_EXPANDTABS | DT_WORDBREAK | prefix, label->Width());
                if (r.Height() > label->Height() || r.Width() > label->Width())
                    Add(LayoutFaultKind::CaptionCut, control,
                        "lines " + Measure(r.Height(), label->Height()) + " high, " + Measure(r.Width(), label->Width()) +
                            " wide");
            } else {
                // Only the width is judged for a label that does not wrap.
                TRect r = TextExtent(label, text, DT_EXPANDTABS | DT_SINGLELINE | prefix);
                if (r.Width() > label->Width())
                    Add(LayoutFaultKind::CaptionCut, control, Measure(r.Width(), label->Width()));
            }
            return;
        }
        if (auto* box = dynamic_cast<TCustomCheckBox*>(control)) {
            std::string text = box->Caption();
            if (text.empty())
                return;
            // The style decides the room: a control 100 wide leaves 94 for the text when
            // push-like, and 83 beside a box.
            DWORD style = box->ButtonStyle();
            // The box and the gap after it, or the push-like frame.
            int room = (style & BS_PUSHLIKE) ? box->Width() - 6 : box->Width() - 13 - 4;
            if (style & BS_MULTILINE) {
                // The text wraps at the room left for it, not at the control's full width, while
                // the height is held against the whole control.
                TRect r = TextExtent(box, text, DT_WORDBREAK, room);
                if (r.Height() > box->Height() || r.Width() > room)
                    Add(LayoutFaultKind::CaptionCut, control,
                        "lines " + Measure(r.Height(), box->Height()) + " high, " + Measure(r.Width(), room) + " wide");
            } else {
                TRect r = TextExtent(box, text, DT_SINGLELINE);
                if (r.Width() > room)
                    Add(LayoutFaultKind::CaptionCut, control, Measure(r.Width(), room));
            }
            return;
        }
        if (auto* button = dynamic_cast<TButton*>(control)) {
            std::string text = button->Caption();
            if (text.empty())
                return;
            // Inside the raised edge and the focus frame.
            int room = button->Width() - 6;
            TRect r = TextExtent(button, text, DT_SINGLELINE);
            if (r.Width() > room)
                Add(LayoutFaultKind::CaptionCut, control, Measure(r.Width(), room));
            return;
        }
        if (auto* group = dynamic_cast<TCustomGroupBox*>(control)) {
            std::string text = group->Caption();
            if (text.empty())
                return;
            // The caption starts 8 pixels in and must end before the frame's far side.
            TRect r = TextExtent(group, text, DT_SINGLELINE);
            int room = group->Width() - 8 - 2;
            if (r.Width() > room)
                Add(LayoutFaultKind::CaptionCut, control, Measure(r.Width(), room));
            return;
        }
        if (auto* speed = dynamic_cast<TSpeedButton*>(control)) {
            std::string text = speed->Caption();
            if (text.empty())
                return;
            // The glyph bitmap holds NumGlyphs pictures side by side, so one picture is the width
            // divided by their number: 32 with two gives 16. The lower bound of 1 keeps a count of
            // zero from dividing by zero.
            int gw = speed->Glyph()->Empty() ? 0 : speed->Glyph()->Width() / std::max(1, speed->NumGlyphs());
            TRect r = TextExtent(speed, text, DT_SINGLELINE);
            // Side by side the widths add up: a glyph of 16, a spacing of 4 and a text of 40 need
            // 60. Without a glyph the spacing falls away too.
            int needed = gw + (gw > 0 ? speed->Spacing() : 0) + r.Width();
            int room = speed->Width() - 4;
            // With the glyph above or below the text the two share the width, so the wider one
            // decides: 40 in the same example.
            if (speed->Layout() == blGlyphTop || speed->Layout() == blGlyphBottom)
                needed = std::max(gw, r.Width());
            if (needed > room)
                Add(LayoutFaultKind::CaptionCut, control, Measure(needed, room));
            return;
        }
        if (auto* kel = dynamic_cast<TKelSpeedButton*>(control)) {
            std::string text = kel->Caption();
            if (text.empty())
                return;
            // This glyph comes as a pointer that may be null, which counts like an empty one.
            const TBitmap* glyph = kel->Glyph();
            int gw = glyph && !glyph->Empty() ? glyph->Width() / std::max(1, kel->NumGlyphs()) : 0;
            // Without DT_SINGLELINE a line break in the caption starts a new line, and the widest
            // line is what has to fit.
            TRect r = TextExtent(kel, text, 0);
            int needed = gw + (gw > 0 ? 4 : 0) + r.Width();
            // The face inside the button's two rings, a pixel kept free either side.
            int room = kel->Width() - 3 - 2;
            if (needed > room)
                Add(LayoutFaultKind::CaptionCut, control, Measure(needed, room));
            return;
        }
    }

    void CheckTabs(TPageControl* pages) {
        // A page control without a widget, or whose widget holds no tab bar, is passed over.
        QWidget* w = WidgetOf(pages);
        auto* bar = w ? w->findChild<QTabBar*>() : nullptr;
        if (!bar)
            return;
        for (int i = 0; i < bar->count(); ++i) {
            QRect tab = bar->tabRect(i);
            // QRect's right is the last pixel inside the rectangle, hence the comparison with "or
            // equal" and the 1 added in the message: a tab at 180, 30 wide, has right 209 and in a
            // bar of 200 "ends at 210 of 200".
            if (tab.right() >= bar->width()) {
                Add(LayoutFaultKind::TabsHidden, pages,
                    "tab \"" + bar->tabText(i).toStdString() + "\" ends at " + std::to_string(tab.right() + 1) +
                        " of " + std::to_string(bar->width()));
                // One such fault stands for the rest of the bar; the tabs after it are not
                // measured for cut captions either.
                break;
            }
            const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
            // The style's horizontal padding is part of the tab's width but not open to the text:
            // a tab of 80 with a padding of 24 leaves 56.
            const int room = tab.width() - bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            if (text > room)
                Add(LayoutFaultKind::CaptionCut, pages,
                    "tab \"" + bar->tabText(i).toStdString() + "\" " + Measure(text, room));
        }
    }

    // Where the control draws what would be hidden if a sibling lay over it.
    std::optional<TRect> PaintedRect(TControl* control) const {
        // A label is judged by its text, buttons and check boxes by their whole box. Other
        // controls give nullopt, so they are never reported as covered, though they can cover
        // others.
        if (auto* label = dynamic_cast<TCustomLabel*>(control))
            return LabelTextRect(label);
        if (dynamic_cast<TButton*>(control) || dynamic_cast<TSpeedButton*>(control) ||
            dynamic_cast<TKelSpeedButton*>(control) || dynamic_cast<TCustomCheckBox*>(control))
            return control->BoundsRect();
        return std::nullopt;
    }

    // What a sibling hides of what is drawn below it.
    static std::optional<TRect> CoveringRect(TControl* sibling) {
        // Bevels and shapes are taken to hide nothing, whatever their size.
        if (dynamic_cast<TBevel*>(sibling) || dynamic_cast<TShape*>(sibling))
            return std::nullopt;
        if (auto* label = dynamic_cast<TCustomLabel*>(sibling)) {
            // A label that does paint its background hides its whole box, also where it has no
            // text.
            if (label->Transparent())
                return std::nullopt;
        }
        return sibling->BoundsRect();
    }

    // True when upper is drawn after lower, both children of one parent.
    static bool DrawnAbove(TControl* upper, TControl* lower, const std::vector<TControl*>& order) {
        // Window controls lie above graphic ones whatever their order in the parent, because
        // graphic controls are painted on the parent's own surface.
        bool upperWin = dynamic_cast<TWinControl*>(upper) != nullptr;
        bool lowerWin = dynamic_cast<TWinControl*>(lower) != nullptr;
        if (upperWin != lowerWin)
            return upperWin;
        if (upperWin) {
            QWidget* u = WidgetOf(upper);
            QWidget* l = WidgetOf(lower);
            // Positions in a child list compare only within one parent widget, where Qt draws
            // later children over earlier ones. When the two widgets have no common parent, the
            // order of the controls decides instead.
            if (u && l && u->parentWidget() == l->parentWidget() && u->parentWidget()) {
                const QObjectList& children = u->parentWidget()->children();
                return children.indexOf(u) > children.indexOf(l);
            }
        }
        // The later control in the list is drawn on top. Both have to be in the list, as the
        // siblings CheckChildren passes are.
        auto at = [&](TControl* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
        return at(upper) > at(lower);
    }

    void CheckChildren(TWinControl* parent) {
        // Keeps the order of Controls, which DrawnAbove reads as the drawing order.
        std::vector<TControl*> shown;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (CountsVisible(parent->Controls(i)))
                shown.push_back(parent->Controls(i));
        TRect client = parent->ClientRect();
        for (TControl* c : shown) {
            CheckCaption(c);
            TRect r = c->BoundsRect();
            // A label that paints no background of its own is seen as its
            // text; its box beyond the text is not seen.
            if (auto* label = dynamic_cast<TCustomLabel*>(c); label && (label->Transparent() || label->ParentColor())) {
                // A label without a text shows nothing here, so it cannot lie outside.
                std::optional<TRect> text = LabelTextRect(label);
                if (!text)
                    continue;
                r = *text;
            }
            // A page is placed by its page control, so its own bounds are not held against the
            // client area; its children are checked when the walk reaches them.
            if (!dynamic_cast<TTabSheet*>(c) &&
                (r.Left < client.Left || r.Top < client.Top || r.Right > client.Right || r.Bottom > client.Bottom))
                Add(LayoutFaultKind::Outside, c, RectText(r) + " in " + RectText(client) + " of " + PathOf(parent, FWindow));
        }
        for (TControl* c : shown) {
            std::optional<TRect> painted = PaintedRect(c);
            // An empty rectangle has to be dropped here, because Intersects would still report one
            // lying inside a sibling.
            if (!painted || painted->Width() <= 0 || painted->Height() <= 0)
                continue;
            for (TControl* s : shown) {
                // Labels over labels run together, told below.
                if (s == c || !DrawnAbove(s, c, shown) ||
                    (dynamic_cast<TCustomLabel*>(s) && dynamic_cast<TCustomLabel*>(c)))
                    continue;
                std::optional<TRect> cover = CoveringRect(s);
                if (cover && Intersects(*painted, *cover)) {
                    Add(LayoutFaultKind::Covered, c, "under " + PathOf(s, FWindow) + " " + RectText(*cover));
                    // One fault for a covered control is enough, even when several siblings lie
                    // over it.
                    break;
                }
            }
        }
        // Labels of one parent whose texts meet read as one.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            auto* a = dynamic_cast<TCustomLabel*>(shown[i]);
            std::optional<TRect> ra = a ? LabelTextRect(a) : std::nullopt;
            if (!ra)
                continue;
            // Starting after i takes each pair once, so a fault names the earlier label and tells
            // of the later one.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                auto* b = dynamic_cast<TCustomLabel*>(shown[j]);
                std::optional<TRect> rb = b ? LabelTextRect(b) : std::nullopt;
                if (!rb)
                    continue;
                // Copies are widened, so the report still gives the real rectangles. Either label
                // may be the left one, hence both grow: a text ending at 50 meets one starting at
                // 51, since 52 is beyond it, but not one starting at 52.
                TRect wa = *ra, wb = *rb;
                wa.Right += LabelGap;
                wb.Right += LabelGap;
                if (Intersects(wa, wb))
                    Add(LayoutFaultKind::RunTogether, a, "with " + PathOf(b, FWindow) + ": " + RectText(*ra) + " and " +
                                                             RectText(*rb));
            }
        }
        // Descends only after the siblings have been compared, so a parent's faults come before
        // those found deeper. A page control is also a window control and gets both steps.
        for (TControl* c : shown) {
            if (auto* pages = dynamic_cast<TPageControl*>(c))
                CheckTabs(pages);
            if (auto* child = dynamic_cast<TWinControl*>(c))
                CheckChildren(child);
        }
    }

    TWinControl* FWindow;
    const std::vector<LayoutDesignFault>& FDesign;
    LayoutReport FReport;
};

}  // namespace

const std::vector<LayoutDesignFault>& KnownDesignFaults() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Window is a class name and Control a control's own name, as Add compares them.
    static const std::vector<LayoutDesignFault> faults = {
        {.Window = "TfrmCfg17",
         .Control = "lSkup",
         .Kind = LayoutFaultKind::Outside,
         .Note = "the group-matching note moves to top 120, below its panel of 108"},
        {.Window = "TFrmModifyAD",
         .Control = "Bevel1",
         .Kind = LayoutFaultKind::Outside,
         .Note = "the address panel's top line is 596 wide in a panel of 545"},
        // Labels that stand on the form itself, behind its panel of edits.
        {.Window = "TFrmModifyTyp",
         .Control = "Label7",
         .Kind = LayoutFaultKind::Covered,
         .Note = "\"Typ\" stands on the form behind Panel1"},
        {.Window = "TFrmModifyRD",
         .Control = "Label7",
         .Kind = LayoutFaultKind::Covered,
         .Note = "\"Typ\" stands on the form behind Panel1"},
        {.Window = "TFrmModifyRDPD",
         .Control = "Label7",
         .Kind = LayoutFaultKind::Covered,
         .Note = "\"Typ\" stands on the form behind Panel1"},
        {.Window = "TFrmModifyOPJDU",
         .Control = "Label7",
         .Kind = LayoutFaultKind::Covered,
         .Note = "\"Sazba DPH\" stands on the form behind Panel1"},
    };
    return faults;
}

LayoutReport CheckLayout(TWinControl* window) { return CheckLayout(window, {}); }

LayoutReport CheckLayout(TWinControl* window, const std::vector<LayoutDesignFault>& designFaults) {
    // Works on a copy, so the caller's entries hold for this call only. The known ones come first
    // and win where both match. The list is declared before the checker that refers to it.
    std::vector<LayoutDesignFault> design = KnownDesignFaults();
    design.insert(design.end(), designFaults.begin(), designFaults.end());
    Checker checker(window, design);
    checker.Run();
    return checker.Report();
}

const char* KindName(LayoutFaultKind kind) {
    switch (kind) {
    case LayoutFaultKind::CaptionCut: return "caption cut";
    case LayoutFaultKind::RunTogether: return "captions run together";
    case LayoutFaultKind::Covered: return "covered";
    case LayoutFaultKind::Outside: return "outside its parent";
    case LayoutFaultKind::TabsHidden: return "tabs beyond the control";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

std::string Describe(const std::vector<LayoutFault>& faults) {
    std::ostringstream out;
    for (const LayoutFault& f : faults) {
        // A line reads "TfrmA Panel1.Label2: caption cut (57 px in 50)", with the design note in
        // brackets after it if there is one. No faults give an empty string.
        out << f.Window << " " << f.Control << ": " << KindName(f.Kind) << " (" << f.Detail << ")";
        if (!f.DesignNote.empty())
            out << " [design: " << f.DesignNote << "]";
        out << "\n";
    }
    return out.str();
}

}  // namespace testkit
