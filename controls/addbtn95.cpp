/*
 * Translates the layout properties into button style bits and instantiates the two button
 * templates that use them.
 */
#include "addbtn95.h"

namespace {

inline constexpr DWORD StyleMask = 0xF20;

}  // namespace

DWORD ButtonStyle95(DWORD style, TAlignment alignment, TLeftRight alignmentBtn, bool likePushButton,
                    TVAlignment verticalAlignment, bool wordWrap) {
    // Old alignment bits must go first: centre is the left and right bits together, so BS_RIGHT
    // over a leftover BS_LEFT would mean BS_CENTER.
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

template class TAlignedButton95<TCheckBox>;
template class TAlignedButton95<TRadioButton>;
