// Alignment of a windowed control's children.

#include "Controls.h"

#include "VclInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <algorithm>
#include <vector>

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::Realign() {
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
    AdjustClientRect(r);
    AlignControls(nullptr, r);
}

void TWinControl::AdjustClientRect(TRect& r) const { InflateRect(r, -FBorderWidth, -FBorderWidth); }

void TWinControl::AlignControls(TControl*, TRect& r) {
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Visible() && c->Align() == align)
                list.push_back(c);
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
            default: c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); break;
            }
        }
    }
}
