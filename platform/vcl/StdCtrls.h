#pragma once
// Labels, edits, memos, buttons, check boxes, radio buttons, group boxes,
// list boxes and combo boxes.

#include "Controls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TTextLayout { tlTop, tlCenter, tlBottom };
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
    void WndProc(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void DoDrawText(TRect& r, UINT flags);
    // The text the label draws: its caption.
    virtual std::string GetLabelText() { return GetText(); }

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

// WParam of WM_PASTE for a paste of the text selected elsewhere (the
// middle button on X11), not of the clipboard.
inline constexpr WPARAM PASTE_SELECTION = 1;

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

    // True when the edit draws itself (PaintUnfocused) while it does not
    // have the focus; the widget draws it otherwise.
    virtual bool PaintsUnfocused() const { return false; }

protected:
    bool FocusOnClick() const override { return true; }
    virtual void Change();
    // Draws the whole edit, frame included, in client coordinates.
    virtual void PaintUnfocused(TCanvas* /*canvas*/) {}
    void PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) override;
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    LRESULT DialogCode() const override;
    // Pixels between the edit's border and its text, either side.
    int TextMargin() const;
    void DefaultHandler(TMessage& message) override;
    void WndProc(TMessage& message) override;
    void DoEnter() override;
    // The text after the case rule.
    std::string Cased(const std::string& text) const;
    // The widget changed its text: keep it, tell OnChange.
    virtual void WidgetTextChanged(const TVclKey&, const std::string& text);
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

private:
    std::unique_ptr<TCanvas> FUnfocusedCanvas;
};

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class QString;
class TMemoStrings;
class TMemoWidget;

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
    // A character that was typed or pasted but that Windows-1250 lacks: it
    // reads as "?" in Lines and Text. Line and column (from 0) as in Lines.
    struct TForeignChar {
        int Line;
        int Column;
        char32_t CodePoint;
    };
    std::vector<TForeignChar> ForeignChars() const;

    int SelStart() const override;
    void SetSelStart(int start) override;
    int SelLength() const override;
    void SetSelLength(int length) override;
    std::string SelText() const override;
    void SetSelText(const std::string& text) override;

protected:
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    LRESULT DialogCode() const override;

private:
    friend class TMemoStrings;
    friend class TMemoWidget;
    // Word wrap holds for lines of ordinary length: a line too long to wrap
    // cheaply (a statement of a megabyte pasted on one line) turns it off
    // while the memo holds such a line.
    void LongLinesMayCome(const QString& text);
    void LongLinesChanged();
    void ApplyLineWrap();
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FLongLines = false;
    bool FLongLinesCheckDue = false;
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

protected:
    bool FocusOnClick() const override { return true; }
    // Programmatic changes of the checked state fire OnClick unless disabled.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool on) { FClicksDisabled = on; }

private:
    bool FClicksDisabled = false;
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
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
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
    void ApplyCreateParams(const TVclKey&, const TCreateParams& params) override;
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    void TextChanged() override;
    void ApplyPalette(const TVclKey&) override;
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

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault };
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TListItems;

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const;
    void SetItems(const TStrings* items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool on);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle style);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    bool Sorted() const;
    void SetSorted(bool on);
    int TopIndex() const;
    void SetTopIndex(int index);
    int Count() const;
    // The item under pos (client coordinates); with existing false, the
    // count when pos lies below the last item, else -1.
    int ItemAtPos(TPoint pos, bool existing) const;
    TRect ItemRect(int index) const;
    void Clear();
    TCanvas* Canvas() const { return FCanvas.get(); }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TRect NonClientInsets() const override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    // Layer internals: the rows and their drawing.
    void ItemsChanged();
    void DrawItemFor(const TVclKey&, QPainter* painter, int index, const TRect& rect, TOwnerDrawState state);
    int MeasureItemFor(int index);
    void UserSelectionChanged();
    void WidgetDoubleClicked(const TVclKey&);

protected:
    bool FocusOnClick() const override { return true; }
    virtual void DrawItem(int index, TRect rect, TOwnerDrawState state);
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

private:
    friend class TListItems;
    void SyncWidget();
    void ApplySelectionMode();
    std::unique_ptr<TListItems> FItems;
    std::unique_ptr<TCanvas> FCanvas;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    TBorderStyle FBorderStyle = bsSingle;
    int FItemIndex = -1;
    std::vector<bool> FSelected;
    bool FSyncing = false;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboItems;

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const;
    void SetItems(const TStrings* items);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int n);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int n);
    bool Sorted() const;
    void SetSorted(bool on);
    bool DroppedDown() const;
    void SetDroppedDown(bool on);
    void Clear();
    void SelectAll();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    // Layer internals.
    void ItemsChanged();
    void WidgetSelected(const TVclKey&, int index);
    void WidgetTextEdited(const TVclKey&, const std::string& text);
    void WidgetDropDown(const TVclKey&);
    void WidgetCloseUp(const TVclKey&);

protected:
    bool FocusOnClick() const override { return true; }
    virtual void Change();
    virtual void Select();
    QWidget* CreateWidget(const TVclKey&) override;
    void InitWidget(const TVclKey&) override;
    LRESULT DialogCode() const override;

private:
    friend class TComboItems;
    void SyncWidget();
    std::unique_ptr<TComboItems> FItems;
    int FItemIndex = -1;
    std::string FText;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    int FMaxLength = 0;
    bool FSyncing = false;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};
