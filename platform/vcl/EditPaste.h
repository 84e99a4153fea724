#pragma once
// The pastes an edit widget makes by itself (its context menu's Paste, Cut
// and Delete, the middle button's paste of the text selected elsewhere)
// turned into the edit control's WM_PASTE, WM_CUT and WM_CLEAR, so that
// what the control checks for Ctrl+V holds for them too. For the layer's
// own sources only.

class QWidget;
class TCustomEdit;

// Widget is the control's QLineEdit or QPlainTextEdit.
void RouteEditPastes(QWidget* widget, TCustomEdit* control);
