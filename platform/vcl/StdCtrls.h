#pragma once
// Labels, edits, memos, buttons, check boxes, radio buttons, group boxes,
// list boxes and combo boxes.

#include "Controls.h"

#include <memory>
#include <string>

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout l);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool on);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool on);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);

protected:
    void Paint() override;
    void AdjustSize() override;
    void TextChanged() override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DoDrawText(TRect& r, UINT flags);

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    std::string GetText() const override;
    void SetText(const std::string& text) override;
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase c);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool on);
    char PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char c);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool on) { FAutoSelect = on; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Modified() const { return FModified; }
    void SetModified(bool on) { FModified = on; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool on) { FHideSelection = on; }

    // Character positions from 0.
    virtual int SelStart() const;
    virtual void SetSelStart(int start);
    virtual int SelLength() const;
    virtual void SetSelLength(int length);
    virtual std::string SelText() const;
    virtual void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    QWidget* CreateWidget() override;
    void InitWidget() override;
    LRESULT DialogCode() const override;
    void DefaultHandler(TMessage& message) override;
    void WndProc(TMessage& message) override;
    void DoEnter() override;
    // The text after the case rule.
    std::string Cased(const std::string& text) const;
    // The widget changed its text: keep it, tell OnChange.
    void WidgetTextChanged(const std::string& text);
    bool FSettingText = false;
    std::string FEditText;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FReadOnly = false;
    char FPasswordChar = 0;
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FModified = false;
    bool FHideSelection = true;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TMemoStrings;

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const;
    void SetLines(const TStrings* lines);
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle s);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool on);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool on) { FWantReturns = on; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool on);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment a);
    // X: characters before the caret on its line; Y: the line, both from 0.
    TPoint CaretPos() const;
    void SetCaretPos(TPoint p);

    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    std::string SelText() const override;
    void SetSelText(const std::string& text) override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    LRESULT DialogCode() const override;

private:
    friend class TMemoStrings;
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
    TAlignment FAlignment = taLeftJustify;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool on);

protected:
    // Programmatic changes of the checked state fire OnClick unless disabled.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool on) { FClicksDisabled = on; }

private:
    bool FClicksDisabled = false;
    bool FWordWrap = false;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* AOwner);
    bool Default() const { return FDefault; }
    void SetDefault(bool on);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool on) { FCancel = on; }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result) { FModalResult = result; }
    // The form takes the button's modal result, then OnClick runs.
    void Click() override;

protected:
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void TextChanged() override;
    void WndProc(TMessage& message) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    bool FActive = false;
    int FModalResult = 0;
};

// Check box and radio button: the text's place, the box's side, the push-like
// look and wrapping follow the BS_ styles of the creation parameters.
class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    TCheckBoxState State() const { return FState; }
    void SetState(TCheckBoxState state);
    bool Checked() const { return FState == cbChecked; }
    virtual void SetChecked(bool on);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool on) { FAllowGrayed = on; }
    // Side of the text: taRightJustify puts the text right of the box.
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight a);
    // The style bits the widget paints with.
    DWORD ButtonStyle() const { return CurrentParams().Style; }

    // Layer internals: a click on the widget.
    virtual void Toggle();

protected:
    void CreateParams(TCreateParams& params) override;
    void ApplyCreateParams(const TCreateParams& params) override;
    QWidget* CreateWidget() override;
    void InitWidget() override;
    void TextChanged() override;
    void ApplyPalette() override;
    bool IsRadio() const { return FRadio; }
    bool FRadio = false;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TCustomCheckBox {
public:
    explicit TRadioButton(TComponent* AOwner);
    // Checking a radio button unchecks the others of its parent.
    void SetChecked(bool on) override;
    void Toggle() override;

protected:
    void CreateParams(TCreateParams& params) override;
};

class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& r) const override;
    void TextChanged() override;
    void FontChanged() override;
};

class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
};
