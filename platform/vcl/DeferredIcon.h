#pragma once
// An icon that is made when it is first drawn or measured. Loading some of
// the style's icons pulls in Qt's image format plugins; a widget that may
// never show its icon (the menu bar's extension button shows only when the
// items do not fit) need not pay that before its window appears.

#include <QIcon>

#include <functional>

// The icon make() gives, asked for at the first use of any of its parts:
// its pixmaps, sizes, painting or whether it is null.
QIcon DeferredIcon(std::function<QIcon()> make);
