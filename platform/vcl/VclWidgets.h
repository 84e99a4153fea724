#pragma once
// The Qt side of controls: which control a widget belongs to, the widget of
// controls that paint themselves, and the native step of input messages.
// For the layer's own sources only.

#include "Controls.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

class QEvent;

// Records that widget (and the widgets inside it) belong to control.
void RegisterWidget(QWidget* widget, TControl* control);
void UnregisterWidget(QWidget* widget);
// The control of the widget or of the nearest widget around it; null when none.
TControl* ControlOfWidget(const QObject* widget);

// A widget whose painting is the control's WM_PAINT.
class TVclPaintWidget : public QWidget {
public:
    explicit TVclPaintWidget(TControl* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    TControl* FControl;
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
int QtKeyOfVirtualKey(int vk);
