#pragma once
// Check box and radio button whose text place, button side, push-like look
// and wrapping are set by properties and become the button's window styles.

#include "StdCtrls.h"

enum TVAlignment { vaTop, vaBottom, vaCenter };

class TCheckBox95 : public TCheckBox {
public:
    explicit TCheckBox95(TComponent* AOwner);

    // Horizontal place of the text; it replaces the check box's own Alignment.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    // Side of the button: taRightJustify puts it right of the text.
    TLeftRight AlignmentBtn() const { return FAlignmentBtn; }
    void SetAlignmentBtn(TLeftRight value);
    bool LikePushButton() const { return FLikePushButton; }
    void SetLikePushButton(bool value);
    TVAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVAlignment value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    TAlignment FAlignment = taLeftJustify;
    TLeftRight FAlignmentBtn = taLeftJustify;
    bool FLikePushButton = false;
    TVAlignment FVerticalAlignment = vaTop;
    bool FWordWrap = false;
};

class TRadioButton95 : public TRadioButton {
public:
    explicit TRadioButton95(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TLeftRight AlignmentBtn() const { return FAlignmentBtn; }
    void SetAlignmentBtn(TLeftRight value);
    bool LikePushButton() const { return FLikePushButton; }
    void SetLikePushButton(bool value);
    TVAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVAlignment value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    TAlignment FAlignment = taLeftJustify;
    TLeftRight FAlignmentBtn = taLeftJustify;
    bool FLikePushButton = false;
    TVAlignment FVerticalAlignment = vaTop;
    bool FWordWrap = false;
};

// The button style bits of the five properties over style, whose bits of
// alignment, text side, push-like look and wrapping ($F20) are replaced.
DWORD ButtonStyle95(DWORD style, TAlignment alignment, TLeftRight alignmentBtn, bool likePushButton,
                    TVAlignment verticalAlignment, bool wordWrap);
