#pragma once
// Making a form's window the active one, as Windows does it: the window
// asked for last is the one that ends up active. On X11 a window can take
// the keyboard focus only once the server has mapped it, and Qt keeps a
// request for an unmapped window until the map arrives; two windows shown
// together (a modal form and the overlay it lays over its calling edit)
// would then be activated in the order the server maps them, and the form
// asked for first would win. So a request for a window not yet shown on the
// screen waits here, the next request replaces it, and it is carried out
// when its window is exposed. Layer-internal.

#include <vector>

class QObject;
class QWidget;

// Makes the top-level widget the active window now, or as soon as it is
// exposed, unless another window is asked for before.
void RequestActivation(QWidget* window);
// Before a form's window shows: the window of a form shown above another
// (the overlay of a modal form) is transient for that form's window, and a
// window shown while a modal form runs is transient for the modal form, as
// Windows lets a window made during a modal run take keys. Without it Qt's
// modality counts the window as blocked and hands its keyboard focus to the
// modal form (on X11 whenever the server gives the window the focus). Only
// on X11: the offscreen platform activates in the order asked.
void KeepAboveModal(QWidget* window);
// After the active window was hidden: without a window manager nothing on
// X11 gives the focus to another window (Windows activates the next one),
// so the first visible window of candidates (the forms, the one active
// last first) is made active. Only on X11.
void ActivateAfterHiding(const std::vector<QWidget*>& candidates);
// Told of every window that the window system has exposed.
void WindowExposed(QObject* window);
// Whether the window asked for last (if it is still shown) is the active
// one, and no request waits for a window's showing.
bool ActivationSettled();
// Whether the window is active or is about to be: asked for last and not
// yet active, or waiting for its showing.
bool ActiveOrAsked(QWidget* window);
