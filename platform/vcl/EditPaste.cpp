/*
 * Turns mouse-driven paste, cut and delete on a Qt text widget into messages to its control, so
 * that they pass through the control's own handling. RouteEditPastes installs a filter that
 * replaces the context menu and the middle-button paste and lets other events through. The widget
 * owns the filter, which keeps a plain pointer to the control.
 */
#include "EditPaste.h"

#include "StdCtrls.h"
#include "VclInternal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>

namespace {

class TEditPasteFilter final : public QObject {
public:
    TEditPasteFilter(QWidget* edit, TCustomEdit* control) : QObject(edit), FEdit(edit), FControl(control) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu) {
            ShowMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // Where the clipboard has no selection, the release goes on to the widget as usual.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            Send(WM_PASTE, PASTE_SELECTION);
            return true;
        }
        return false;
    }

private:
    void Send(UINT msg, WPARAM wParam = 0) {
        TCustomEdit* control = FControl;
        VclGuarded([&] { control->Perform(msg, wParam, 0); });
    }

    void ShowMenu(const QPoint& at) {
        std::unique_ptr<QMenu> menu;
        if (auto* line = qobject_cast<QLineEdit*>(FEdit))
            menu.reset(line->createStandardContextMenu());
        else if (auto* text = qobject_cast<QPlainTextEdit*>(FEdit))
            menu.reset(text->createStandardContextMenu());
        if (!menu)
            return;
        // The toolkit's menu names its entries by text; the shortcut each
        // shows after a tab tells Paste and Cut in any language, and Delete
        // follows Paste.
        auto shows = [](const QAction* action, QKeySequence::StandardKey key) {
            return action->text().endsWith(u'\t' + QKeySequence(key).toString(QKeySequence::NativeText));
        };
        // True just for the entry after Paste: in Cut, Copy, Paste, Delete, the last gets
        // WM_CLEAR. A separator there ends the match.
        bool afterPaste = false;
        for (QAction* action : menu->actions()) {
            UINT msg = 0;
            if (shows(action, QKeySequence::Paste))
                msg = WM_PASTE;
            else if (shows(action, QKeySequence::Cut))
                msg = WM_CUT;
            else if (afterPaste && !action->isSeparator())
                msg = WM_CLEAR;
            afterPaste = msg == WM_PASTE;
            if (msg == 0)
                continue;
            // Drops the toolkit's own connections, or the edit would happen twice.
            action->disconnect();
            QObject::connect(action, &QAction::triggered, this, [this, msg] { Send(msg); });
        }
        QPointer<TEditPasteFilter> guard(this);
        menu->exec(at);
    }

    QWidget* FEdit;
    TCustomEdit* FControl;
};

}  // namespace

void RouteEditPastes(QWidget* widget, TCustomEdit* control) {
    auto* filter = new TEditPasteFilter(widget, control);
    // A QPlainTextEdit receives mouse and context menu events at its viewport, so the filter must
    // sit there too.
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        text->viewport()->installEventFilter(filter);
    widget->installEventFilter(filter);
}
