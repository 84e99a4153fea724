#pragma once
// Check box and radio button whose text place, button side, push-like look
// and wrapping are set by properties and become the button's window styles.

#include "StdCtrls.h"

enum TVAlignment { vaTop, vaBottom, vaCenter };

// The button style bits of the five properties over style, whose bits of
// alignment, text side, push-like look and wrapping ($F20) are replaced.
DWORD ButtonStyle95(DWORD style, TAlignment alignment, TLeftRight alignmentBtn, bool likePushButton,
                    TVAlignment verticalAlignment, bool wordWrap);

// The five properties over a check box or radio button. A changed value has
// the window made again; a window not made yet takes it when it is made.
template <class TBase>
class TAlignedButton95 : public TBase {
public:
    explicit TAlignedButton95(TComponent* AOwner) : TBase(AOwner) {}

    // Horizontal place of the text; it replaces the base's own Alignment.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value) { Store(FAlignment, value); }
    // Side of the button: taRightJustify puts it right of the text.
    TLeftRight AlignmentBtn() const { return FAlignmentBtn; }
    void SetAlignmentBtn(TLeftRight value) { Store(FAlignmentBtn, value); }
    bool LikePushButton() const { return FLikePushButton; }
    void SetLikePushButton(bool value) { Store(FLikePushButton, value); }
    TVAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVAlignment value) { Store(FVerticalAlignment, value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value) { Store(FWordWrap, value); }

protected:
    void CreateParams(TCreateParams& params) override {
        TBase::CreateParams(params);
        params.Style =
            ButtonStyle95(params.Style, FAlignment, FAlignmentBtn, FLikePushButton, FVerticalAlignment, FWordWrap);
    }

private:
    template <class T>
    void Store(T& field, T value) {
        if (field == value)
            return;
        field = value;
        this->RecreateWnd();
    }

    TAlignment FAlignment = taLeftJustify;
    TLeftRight FAlignmentBtn = taLeftJustify;
    bool FLikePushButton = false;
    TVAlignment FVerticalAlignment = vaTop;
    bool FWordWrap = false;
};

class TCheckBox95 : public TAlignedButton95<TCheckBox> {
public:
    explicit TCheckBox95(TComponent* AOwner) : TAlignedButton95(AOwner) {}
};

class TRadioButton95 : public TAlignedButton95<TRadioButton> {
public:
    explicit TRadioButton95(TComponent* AOwner) : TAlignedButton95(AOwner) {}
};
