#pragma once
// The system's standard message dialog, shown through the dialog service.

#include "Dialogs.h"

#include <string>
#include <vector>

// A dialog of the kind with the buttons (shown in their standard order),
// staying on top of all windows. DefaultButton n (from 1) makes the n-th of
// those buttons the default; 0 leaves the standard choice (OK, else Yes,
// else the first). An empty caption leaves the standard one. Returns the
// modal result.
int ShowMessageDlg(const std::string& text, const std::string& caption, TMsgDlgType kind, int defaultButton,
                   const std::vector<TMsgDlgBtn>& buttons);
int ShowInfoMessage(const std::string& text, const std::string& caption);
void ShowErrorMessage(const std::string& text, const std::string& caption);
