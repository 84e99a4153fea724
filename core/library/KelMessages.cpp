/*
 * Builds one request for the dialog service from the text, caption, kind and buttons, and returns
 * the service's result. The information and error forms go through the same function with a single
 * OK button.
 */
#include "KelMessages.h"

#include "KelFiles.h"

#include <algorithm>

int ShowMessageDlg(const std::string& text, const std::string& caption, TMsgDlgType kind, int defaultButton,
                   const std::vector<TMsgDlgBtn>& buttons) {
    TMessageBoxRequest request;
    request.Text = text;
    request.Caption = caption;
    request.Kind = kind;
    request.StayOnTop = true;
    request.DesignPixelsPerInch = DesignPixelsPerInch;
    // The buttons are a set: the dialog places them in their standard order.
    std::vector<TMsgDlgBtn> ordered = buttons;
    // Sorting brings equal buttons together, which std::unique needs to drop the repeats.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    request.Buttons = ordered;
    auto has = [&](TMsgDlgBtn b) { return std::find(ordered.begin(), ordered.end(), b) != ordered.end(); };
    // The number counts in the sorted list without repeats, not in the caller's order. A number
    // out of range, such as 3 with two buttons, falls to the standard choice; with no buttons the
    // request keeps its own default.
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(ordered.size()))
        request.DefaultButton = ordered[defaultButton - 1];
    else if (has(TMsgDlgBtn::mbOK))
        request.DefaultButton = TMsgDlgBtn::mbOK;
    else if (has(TMsgDlgBtn::mbYes))
        request.DefaultButton = TMsgDlgBtn::mbYes;
    else if (!ordered.empty())
        request.DefaultButton = ordered.front();
    return DialogService().ShowMessageBox(request);
}

int ShowInfoMessage(const std::string& text, const std::string& caption) {
    return ShowMessageDlg(text, caption, TMsgDlgType::mtInformation, 0, {TMsgDlgBtn::mbOK});
}

void ShowErrorMessage(const std::string& text, const std::string& caption) {
    ShowMessageDlg(text, caption, TMsgDlgType::mtError, 0, {TMsgDlgBtn::mbOK});
}
