#pragma once
// The Qt side of controls: which control a widget belongs to, the widget of
// controls that paint themselves, and the native step of input messages.
// For the layer's own sources only.

#include "Controls.h"
#include "VclInternal.h"
#include "WinWindow.h"

#include <QCursor>
#include <QEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>

class QEvent;

// Records that widget (and the widgets inside it) belong to control.
void RegisterWidget(QWidget* widget, TControl* control);
void UnregisterWidget(QWidget* widget);
// The control of the widget or of the nearest widget around it; null when none.
TControl* ControlOfWidget(const QObject* widget);

// A widget whose painting is the control's WM_PAINT. It keeps the update
// region as the window functions see it: what was invalidated and not yet
// painted, less what was validated since; a paint draws only that.
class TVclPaintWidget : public QWidget {
public:
    explicit TVclPaintWidget(TControl* control);

    // Rectangles in widget coordinates.
    void InvalidateArea(const QRect& r, bool erase);
    void ValidateArea(const QRect& r);
    // Moves the pixels of r by dx, dy; the uncovered part, and the update
    // region inside r moved along, form the new update region there.
    // Returns the uncovered part.
    QRegion ScrollArea(int dx, int dy, const QRect& r, bool erase);
    const QRegion& UpdateRegion() const { return FInvalid; }
    // Paints the update region now.
    void PaintUpdateRegion();
    // True while a paint that has to erase the background first runs.
    bool ErasePending() const { return FErasing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    TControl* FControl;

private:
    QRegion FInvalid;
    QRegion FValidated;
    bool FErase = false;
    bool FErasing = false;
};

// A standard scroll bar of a windowed control, in its frame: its moves
// become WM_HSCROLL and WM_VSCROLL, and it shows the position the control
// sets, as Info holds it.
class TVclScrollBar final : public QScrollBar {
public:
    TVclScrollBar(TWinControl* control, int bar, QWidget* parent);
    ~TVclScrollBar() override;
    int Bar() const { return FBar; }
    // Shows Info and Disabled.
    void Sync();
    SCROLLINFO Info;
    bool Disabled = false;
    // The window's style has the bar.
    bool Shown = false;
    // While the thumb is dragged, and while its last position is handed over.
    bool Tracking = false;
    int TrackPos = 0;

private:
    void Send(int code, int pos);
    void RestorePosition();
    bool eventFilter(QObject* watched, QEvent* event) override;
    TWinControl* FControl;
    int FBar;
    bool FActed = false;
};

// Delivers a Qt event the usual Qt way, without the layer looking at it.
bool DeliverNative(QObject* receiver, QEvent* event);

// While the layer turns a Qt input event into a message, the message's
// default handling is the widget's native behaviour for that event.
struct NativeInput {
    TControl* Control = nullptr;
    UINT Msg = 0;
    QObject* Receiver = nullptr;
    QEvent* Event = nullptr;
    bool DeliverNow = false;  // mouse: native handling runs inside DefaultHandler
    bool Passed = false;      // DefaultHandler was reached
    WPARAM WParam = 0;        // the message's WParam as DefaultHandler saw it
};
// The input being dispatched for this control and message, or null.
NativeInput* CurrentNativeInput(const TControl* control, UINT msg);

class NativeInputScope {
public:
    explicit NativeInputScope(NativeInput& input);
    ~NativeInputScope();
    NativeInputScope(const NativeInputScope&) = delete;
    NativeInputScope& operator=(const NativeInputScope&) = delete;
};

// Qt's key and character for a message made by code rather than by the keyboard.
void SynthesizeKeyInput(TWinControl* control, const TMessage& message);
int VirtualKeyOf(int qtKey, bool keypad);
QCursor VclQtCursor(TCursor cursor);
// The drag loop's share of mouse moves and the release; true when it took them.
bool VclDragMouse(QEvent::Type type, QPoint globalPos);
// The input dispatch tells where each mouse event happened.
void VclMouseAt(QPoint globalPos);
// A control going away leaves the drag it took part in.
void VclForgetDrag(const TControl* control);
int QtKeyOfVirtualKey(int vk);
