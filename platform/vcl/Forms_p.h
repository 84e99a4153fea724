#pragma once
// The client area of an MDI form, shared by the forms and the menus.

#include <QMdiArea>
#include <QPointer>

#include <vector>

class TCustomForm;

struct TMdiClient {
    QPointer<QMdiArea> Area;  // a child of the form's widget
    std::vector<TCustomForm*> Children;  // in the order they joined
    std::vector<TCustomForm*> ZOrder;    // the one activated last first
    bool Activating = false;
};
