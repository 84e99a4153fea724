#pragma once
// A window of its own that stays above another form and takes input while
// that form runs modally, as a window shown after the modal one did in the
// original; it is placed on the screen as any window. Set before the form's
// handle is made.

class TCustomForm;

void SetPopupParent(TCustomForm* Form, TCustomForm* Parent);
TCustomForm* PopupParent(const TCustomForm* Form);
