#include "addbtn95.h"

namespace {

inline constexpr DWORD StyleMask = 0xF20;

// Stores a changed value and has the window made again, so that the new
// styles take effect; a window not made yet takes them when it is made.
template <class T>
void Store(TWinControl* control, T& field, T value) {
    if (field == value)
        return;
    field = value;
    control->RecreateWnd();
}

}  // namespace

DWORD ButtonStyle95(DWORD style, TAlignment alignment, TLeftRight alignmentBtn, bool likePushButton,
                    TVAlignment verticalAlignment, bool wordWrap) {
    style &= ~StyleMask;
    switch (verticalAlignment) {
    case vaTop: style |= BS_TOP; break;
    case vaBottom: style |= BS_BOTTOM; break;
    default: style |= BS_VCENTER; break;
    }
    if (alignmentBtn == taRightJustify)
        style |= BS_LEFTTEXT;
    switch (alignment) {
    case taLeftJustify: style |= BS_LEFT; break;
    case taRightJustify: style |= BS_RIGHT; break;
    default: style |= BS_CENTER; break;
    }
    if (likePushButton)
        style |= BS_PUSHLIKE;
    if (wordWrap)
        style |= BS_MULTILINE;
    return style;
}

// ---- TCheckBox95 ----

TCheckBox95::TCheckBox95(TComponent* AOwner) : TCheckBox(AOwner) {}

void TCheckBox95::SetAlignment(TAlignment value) { Store(this, FAlignment, value); }
void TCheckBox95::SetAlignmentBtn(TLeftRight value) { Store(this, FAlignmentBtn, value); }
void TCheckBox95::SetLikePushButton(bool value) { Store(this, FLikePushButton, value); }
void TCheckBox95::SetVerticalAlignment(TVAlignment value) { Store(this, FVerticalAlignment, value); }
void TCheckBox95::SetWordWrap(bool value) { Store(this, FWordWrap, value); }

void TCheckBox95::CreateParams(TCreateParams& params) {
    TCheckBox::CreateParams(params);
    params.Style =
        ButtonStyle95(params.Style, FAlignment, FAlignmentBtn, FLikePushButton, FVerticalAlignment, FWordWrap);
}

// ---- TRadioButton95 ----

TRadioButton95::TRadioButton95(TComponent* AOwner) : TRadioButton(AOwner) {}

void TRadioButton95::SetAlignment(TAlignment value) { Store(this, FAlignment, value); }
void TRadioButton95::SetAlignmentBtn(TLeftRight value) { Store(this, FAlignmentBtn, value); }
void TRadioButton95::SetLikePushButton(bool value) { Store(this, FLikePushButton, value); }
void TRadioButton95::SetVerticalAlignment(TVAlignment value) { Store(this, FVerticalAlignment, value); }
void TRadioButton95::SetWordWrap(bool value) { Store(this, FWordWrap, value); }

void TRadioButton95::CreateParams(TCreateParams& params) {
    TRadioButton::CreateParams(params);
    params.Style =
        ButtonStyle95(params.Style, FAlignment, FAlignmentBtn, FLikePushButton, FVerticalAlignment, FWordWrap);
}
