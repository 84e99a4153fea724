#pragma once
// Controls: position, size, parent, visibility, fonts, colours, hints,
// messages, keys, mouse, focus, tab order, alignment and dragging.
//
// Each control owns a Qt widget, made when its window is first needed, and
// receives Qt's input as the system's messages through its WndProc.

#include "Graphics.h"
#include "Messages.h"
#include "VclKey.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QWidget;
class TControl;
class TVclScrollBar;
class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The sides of its parent a control keeps its distance to when the parent
// is resized; left and top by default.
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
    csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Limits of a control's size; 0 is no limit.
class TSizeConstraints {
public:
    explicit TSizeConstraints(TControl* control) : FControl(control) {}
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int v) { Change(FMinWidth, v); }
    void SetMinHeight(int v) { Change(FMinHeight, v); }
    void SetMaxWidth(int v) { Change(FMaxWidth, v); }
    void SetMaxHeight(int v) { Change(FMaxHeight, v); }
    // The size within the limits; a maximum below the minimum gives way.
    void Apply(int& width, int& height) const;

private:
    void Change(int& field, int value);
    TControl* FControl;
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

// The shift state of a key message's key data, asking the key tracker.
TShiftState KeyDataToShiftState(LPARAM keyData);
TShiftState KeyboardStateToShiftState();

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int v);
    void SetClientHeight(int v);
    void SetClientSize(int w, int h);
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors);
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool on);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to a visible form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are the same text of the control.
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& text) { SetText(text); }
    virtual std::string GetText() const;
    std::string Text() const { return GetText(); }
    virtual void SetText(const std::string& text);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool on);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font) { FFont->Assign(font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool on);

    // The hint before "|" is shown as the tool tip.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool on);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool on);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode mode) { FDragMode = mode; }
    TCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor c) { FDragCursor = c; }

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle style) { FControlStyle = style; }
    TControlState ControlState() const { return FControlState; }
    void SetControlState(TControlState state) { FControlState = state; }

    // The message goes to WindowProc now and its result comes back.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Replaceable, as the system subclasses controls by it; WndProc by default.
    TWndMethod WindowProc;
    virtual void WndProc(TMessage& message);
    // What a message no handler takes gets: the native behaviour of the widget.
    virtual void DefaultHandler(TMessage& message);

    void Invalidate();
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();
    bool MouseCapture() const;
    void SetMouseCapture(bool on);
    virtual void Click();
    virtual void DblClick();
    // Scales position, size and font by m / d.
    void ScaleBy(int m, int d);

    void BeginDrag(bool immediate, int threshold = -1);
    void EndDrag(bool drop);
    bool Dragging() const;

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TNotifyEvent OnResize;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TContextPopupEvent OnContextPopup;

    // The layer's widget plumbing, opened by its key.
    QWidget* Widget(const TVclKey&) const { return FWidget; }
    void WidgetNeeded(const TVclKey&);
    // Offset of the client area inside the widget.
    virtual TPoint WidgetClientOffset(const TVclKey&) const { return {}; }
    virtual void UpdateWidgetGeometry(const TVclKey&);
    // Called by the drag loop.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);
    virtual void DoEndDrag(TObject* target, int x, int y);
    virtual void DoStartDrag();

protected:
    virtual QWidget* CreateWidget(const TVclKey&);
    // Sets every stored property on a new widget.
    virtual void InitWidget(const TVclKey&);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint pos);
    virtual void Resize();
    virtual void ChangeScale(int m, int d);
    // Text, colour, font and visibility changes, as the messages tell them.
    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    // Size the control to its content (labels and the like).
    virtual void AdjustSize() {}
    void RequestAlign();
    void Loaded() override;
    // The bounds the parent's anchoring starts from: the control's now, at
    // the parent's client size now.
    void UpdateAnchorRules();
    // Paint step of controls that draw themselves: WM_PAINT carries the painter in WParam.
    virtual void PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip);
    virtual void ApplyPalette(const TVclKey&);
    // The hint as the control would show it.
    bool EffectiveShowHint() const;

    std::string FText;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FAutoSize = false;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    bool FVisible = true;

private:
    friend class TWinControl;
    friend class TSizeConstraints;
    void DestroyWidget();
    void ApplyHint();
    void ApplyCursor();
    void ApplyFont();
    void MouseMessage(TMessage& m, TMouseButton button, bool down, bool dbl);
    // Moves or sizes the control as its anchors keep it in a parent of that
    // client size.
    void AnchorTo(int parentWidth, int parentHeight);
    TWinControl* FParent = nullptr;
    QWidget* FWidget = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TRect FAnchorBounds;
    TPoint FAnchorParentSize{-1, -1};  // no rules while negative
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TDragMode FDragMode = dmManual;
    TCursor FDragCursor = crDrag;
    bool FScaling = false;
};

struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Window styles the layer honours.
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_CHECKBOX = 0x0002;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
inline constexpr DWORD BS_RADIOBUTTON = 0x0004;
inline constexpr DWORD BS_3STATE = 0x0005;
inline constexpr DWORD BS_AUTO3STATE = 0x0006;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD BS_LEFTTEXT = 0x0020;
inline constexpr DWORD BS_LEFT = 0x0100;
inline constexpr DWORD BS_RIGHT = 0x0200;
inline constexpr DWORD BS_CENTER = 0x0300;
inline constexpr DWORD BS_TOP = 0x0400;
inline constexpr DWORD BS_BOTTOM = 0x0800;
inline constexpr DWORD BS_VCENTER = 0x0C00;
inline constexpr DWORD BS_PUSHLIKE = 0x1000;
inline constexpr DWORD BS_MULTILINE = 0x2000;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
    bool ContainsControl(const TControl* control) const;
    TControl* ControlAtPos(TPoint pos, bool allowDisabled) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Sends the message to every child control; results are dropped.
    void Broadcast(TMessage& message);

    // The window handle, made on first use.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    // A new handle with the creation parameters asked again.
    void RecreateWnd();

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool on);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool on);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int width);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool on) { FDoubleBuffered = on; }

    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // The windowed children in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();

    void DisableAlign();
    void EnableAlign();
    void Realign();
    TRect ClientRect() const override;
    TPoint WidgetClientOffset(const TVclKey&) const override;
    void SetBounds(int left, int top, int width, int height) override;
    void UpdateWidgetGeometry(const TVclKey&) override;

    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    // Key handling steps run by the input dispatch; the layer's key opens them.
    bool DoKeyDown(const TVclKey&, TMessage& message);
    bool DoKeyPress(const TVclKey&, TMessage& message);
    bool DoKeyUp(const TVclKey&, TMessage& message);
    // Width of the frame around the client area (borders, a form's menu).
    virtual TRect NonClientInsets() const;

protected:
    virtual void CreateParams(TCreateParams& params);
    // Makes the handle (and the widget), then the children's. A new handle
    // (RecreateWnd's too) gets WM_CREATE; one that goes gets WM_DESTROY first.
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Applies creation parameters to the widget.
    virtual void ApplyCreateParams(const TVclKey&, const TCreateParams& params);
    const TCreateParams& CurrentParams() const { return FParams; }
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void AlignControls(TControl* control, TRect& rect);
    virtual void AdjustClientRect(TRect& rect) const;
    // What the control wants of the dialog keys (DLGC_ flags).
    virtual LRESULT DialogCode() const { return 0; }
    // True when a click gives the control the focus by itself, as the native
    // windows (edits, buttons, lists) take it. Containers and the controls
    // that paint themselves take it only when their code sets it; a tab stop
    // takes it on a click always.
    virtual bool FocusOnClick() const { return false; }
    // Asked when a parent's font or colour reaches the children.
    void NotifyChildren(UINT msg);
    void InitWidget(const TVclKey&) override;
    void ChangeScale(int m, int d) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

private:
    friend class TControl;
    friend struct TVclWindowAccess;
    void CNKeyDown(TMessage& message);
    void AlignAll();
    void AnchorControls();
    // Makes or drops the standard scroll bars as the window style asks.
    void ApplyScrollStyle();
    void LayoutScrollBars();
    void ApplyFocusPolicy();
    TVclScrollBar* FScrollBars[2] = {};
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    HWND FHandle = nullptr;
    TCreateParams FParams;
    bool FTabStop = false;
    bool FCtl3D = true;
    int FBorderWidth = 0;
    bool FDoubleBuffered = false;
    int FAlignLevel = 0;
    bool FAligning = false;
};

// A windowed control that paints itself on its Canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    QWidget* CreateWidget(const TVclKey&) override;
    void PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) override;
    // Frame drawn around the client area (borders); nothing by default.
    virtual void PaintNonClient(TCanvas* /*canvas*/) {}

private:
    void PaintScrollBarCorner(QPainter* painter);
    std::unique_ptr<TCanvas> FCanvas;
};

// A control without a window of its own, drawn on its parent's surface.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    QWidget* CreateWidget(const TVclKey&) override;
    void PaintHandler(const TVclKey&, QPainter* painter, const TRect& clip) override;

private:
    std::unique_ptr<TCanvas> FCanvas;
};

// The form a control stands on, or null.
TCustomForm* GetParentForm(const TControl* control);
// The control whose window has the focus, or null.
TWinControl* FindControl(HWND wnd);
HWND GetFocus();
// Draws the three-dimensional frame of panels and bevels and shrinks r by it.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width);
