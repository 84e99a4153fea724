// Alignment of a windowed control's children, their anchors and the limits
// of their sizes.

#include "Controls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <algorithm>
#include <vector>

// Lays out a windowed control's children inside its client rectangle: aligned ones dock to an edge
// or fill what is left, and anchored ones move or grow with the parent. Realign is the gate: it
// does nothing while FAlignLevel is above zero, while a pass is running or while the control
// loads, and otherwise AlignAll docks the children first and applies the anchors second. Anchoring
// starts from the bounds and parent size that UpdateAnchorRules recorded together. DisableAlign
// calls nest, so each needs its own EnableAlign.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    // Only the call that takes the count from 1 to 0 realigns; a surplus call leaves it at 0 and
    // does nothing.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign() {
    // FAligning is set while AlignAll runs, so a Realign caused by moving the children ends here
    // instead of recursing.
    if (FAlignLevel > 0 || FAligning)
        return;
    // While its creation sets the designed bounds, a control aligns nothing;
    // Loaded aligns once with the bounds as designed.
    if (ComponentState().Contains(csLoading))
        return;
    AlignAll();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

void TWinControl::AlignAll() {
    TVclFlagScope aligning(FAligning);
    TRect r = ClientRect();
    // The border narrows only the room for aligned children; AnchorControls measures the full
    // client rectangle.
    AdjustClientRect(r);
    AlignControls(nullptr, r);
    AnchorControls();
}

void TWinControl::AnchorControls() {
    const TRect client = ClientRect();
    // A negative X means that no baseline was recorded. Children anchored just left and top are
    // skipped because a new parent size changes nothing for them.
    for (TControl* c : FControls)
        if (c->Align() == alNone && c->FAnchorParentSize.X >= 0 && c->FAnchors != TAnchors{akLeft, akTop})
            c->AnchorTo(client.Width(), client.Height());
}

void TControl::Loaded() {
    TComponent::Loaded();
    UpdateAnchorRules();
}

void TControl::SetAnchors(TAnchors anchors) {
    FAnchors = anchors;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    if (!FParent || ComponentState().Contains(csLoading)) {
        // Without a parent, or while loading, there is no settled size to measure against; -1
        // makes AnchorControls pass this control over.
        FAnchorParentSize = {-1, -1};
        return;
    }
    const TRect client = FParent->ClientRect();
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = {client.Width(), client.Height()};
}

namespace {

// One axis: a control anchored to both sides grows with its parent, to the
// far side only moves with it, to neither keeps its place to the centre.
void AnchorAxis(bool nearSide, bool farSide, int delta, int& pos, int& size) {
    // With a delta of 20, both sides turn a size of 100 into 120, the far side alone moves 50 to
    // 70, and neither side moves 50 to 60. The near side alone changes nothing. A size of 30 with
    // a delta of -50 stops at 0.
    if (farSide && nearSide)
        size = std::max(0, size + delta);
    else if (farSide)
        pos += delta;
    else if (!nearSide)
        pos += delta / 2;
}

}  // namespace

void TControl::AnchorTo(int parentWidth, int parentHeight) {
    int left = FAnchorBounds.Left, width = FAnchorBounds.Width();
    int top = FAnchorBounds.Top, height = FAnchorBounds.Height();
    // The delta is taken from the recorded parent size: recorded at 200 and now 230, it is 30.
    AnchorAxis(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), parentWidth - FAnchorParentSize.X, left, width);
    AnchorAxis(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), parentHeight - FAnchorParentSize.Y, top, height);
    SetBounds(left, top, width, height);
}

void TSizeConstraints::Apply(int& width, int& height) const {
    // A maximum of 0 means no limit. The minimums are applied last and win a conflict: with a
    // maximum of 50 and a minimum of 80, a width of 60 becomes 80.
    if (FMaxWidth > 0)
        width = std::min(width, FMaxWidth);
    if (FMaxHeight > 0)
        height = std::min(height, FMaxHeight);
    width = std::max(width, FMinWidth);
    height = std::max(height, FMinHeight);
}

void TSizeConstraints::Change(int& field, int value) {
    if (value == field)
        return;
    // A negative limit is stored as 0, which for a maximum means unlimited.
    field = std::max(0, value);
    // The control takes the new limits at once.
    FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
}

void TWinControl::AdjustClientRect(TRect& r) const { InflateRect(r, -FBorderWidth, -FBorderWidth); }

void TWinControl::AlignControls(TControl*, TRect& r) {
    // The order decides who gets the corners: top and bottom take the full width, left and right
    // the height between them, and alClient the rest.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Visible() && c->Align() == align)
                list.push_back(c);
        // The child nearest its edge is placed first, so bottom and right compare far edges. The
        // stable sort keeps ties in FControls order.
        auto before = [align](TControl* a, TControl* b) {
            switch (align) {
            case alTop: return a->Top() < b->Top();
            case alBottom: return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft: return a->Left() < b->Left();
            case alRight: return a->Left() + a->Width() > b->Left() + b->Width();
            default: return false;
            }
        };
        std::stable_sort(list.begin(), list.end(), before);
        for (TControl* c : list) {
            switch (align) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                // The height is read again after SetBounds, so the next child starts below the
                // height this one really took.
                r.Top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                r.Bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                r.Right -= c->Width();
                break;
            // The rectangle is not reduced here, so several alClient children all get the same
            // area.
            default: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
            }
        }
    }
}
