// Tracking sizes: the limits a window keeps to, asked of the form by
// WM_GETMINMAXINFO whenever it is placed.

#include "Forms.h"

#include "VclQt.h"
#include "VclWidgets.h"

#include <QWidget>

#include <algorithm>

bool TCustomForm::Sizeable() const {
    return FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
}

// The window system holds every frame but a dialog's to the tracking sizes;
// only the sizeable frames also let the user size the window within them.
bool TCustomForm::KeepsTrackingSizes() const { return FBorderStyle != bsDialog; }

TMinMaxInfo TCustomForm::TrackingSizes() {
    TMinMaxInfo info{};
    info.ptMaxSize = {Screen->Width(), Screen->Height()};
    info.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    if (!ComponentState().Contains(csDestroying))
        Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    if (KeepsTrackingSizes()) {
        const TMinMaxInfo info = TrackingSizes();
        width = std::clamp(width, info.ptMinTrackSize.X, std::max(info.ptMinTrackSize.X, info.ptMaxTrackSize.X));
        height = std::clamp(height, info.ptMinTrackSize.Y, std::max(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y));
    }
    TWinControl::SetBounds(left, top, width, height);
}

// The widget is the client area: the tracking sizes less the frame.
void TCustomForm::ApplyTrackingSizes(QWidget* widget) {
    const TMinMaxInfo info = TrackingSizes();
    const TRect nc = NonClientInsets();
    const int menu = WidgetClientOffset(VclKey).Y;
    auto client = [](int outer, int frame) { return std::clamp(outer - frame, 0, QWIDGETSIZE_MAX); };
    widget->setMinimumSize(client(info.ptMinTrackSize.X, nc.Left + nc.Right),
                           client(info.ptMinTrackSize.Y, nc.Top + nc.Bottom - menu));
    widget->setMaximumSize(client(info.ptMaxTrackSize.X, nc.Left + nc.Right),
                           client(info.ptMaxTrackSize.Y, nc.Top + nc.Bottom - menu));
}
