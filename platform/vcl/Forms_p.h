#pragma once
// What the form units share: the client area of an MDI form (the forms and
// the menus), and raising a window where the platform stacks them.

#include <QMdiArea>
#include <QPointer>

#include <vector>

class QWidget;
class TCustomForm;

void RaiseWindow(QWidget* w);

struct TMdiClient {
    QPointer<QMdiArea> Area;  // a child of the form's widget
    std::vector<TCustomForm*> Children;  // in the order they joined
    std::vector<TCustomForm*> ZOrder;    // the one activated last first
    bool Activating = false;
};
