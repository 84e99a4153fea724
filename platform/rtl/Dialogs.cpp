/*
 * Sends message boxes through one replaceable service. ShowMessage and MessageDlg fill a request
 * and hand it to whatever current points at, which is the stderr service until SetDialogService
 * installs another. The stderr service never waits for input.
 */
#include "Dialogs.h"

#include "Cp1250.h"

#include <cstdio>

namespace {

class StderrDialogService final : public IDialogService {
public:
    int ShowMessageBox(const TMessageBoxRequest& request) override {
        // Requests carry Windows-1250 bytes, so both texts are converted to UTF-8 before they
        // reach the stream.
        std::fprintf(stderr, "[%s] %s\n", text::Cp1250ToUtf8Lossy(request.Caption).c_str(),
                     text::Cp1250ToUtf8Lossy(request.Text).c_str());
        return ModalResultOf(request.DefaultButton);
    }
};

StderrDialogService defaultService;
IDialogService* current = &defaultService;

}  // namespace

IDialogService& DialogService() { return *current; }

// Only the pointer is kept, so an installed service must outlive its use here or be replaced
// first.
void SetDialogService(IDialogService* service) { current = service ? service : &defaultService; }

int ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
    case TMsgDlgBtn::mbYes: return mrYes;
    case TMsgDlgBtn::mbNo: return mrNo;
    case TMsgDlgBtn::mbOK: return mrOk;
    case TMsgDlgBtn::mbCancel: return mrCancel;
    case TMsgDlgBtn::mbAbort: return mrAbort;
    case TMsgDlgBtn::mbRetry: return mrRetry;
    case TMsgDlgBtn::mbIgnore: return mrIgnore;
    case TMsgDlgBtn::mbAll: return mrAll;
    case TMsgDlgBtn::mbNoToAll: return mrNoToAll;
    case TMsgDlgBtn::mbYesToAll: return mrYesToAll;
    // Help has no modal result of its own, so it maps to mrNone.
    case TMsgDlgBtn::mbHelp: return mrNone;
    }
    return mrNone;
}

void ShowMessage(const std::string& text) {
    TMessageBoxRequest request;
    request.Text = text;
    DialogService().ShowMessageBox(request);
}

int MessageDlg(const std::string& text, TMsgDlgType kind, const std::vector<TMsgDlgBtn>& buttons, int helpContext) {
    TMessageBoxRequest request;
    request.Text = text;
    request.Kind = kind;
    request.Buttons = buttons;
    // An empty list has no front element; the request then keeps its initial mbOK as default.
    if (!buttons.empty())
        request.DefaultButton = buttons.front();
    request.HelpContext = helpContext;
    return DialogService().ShowMessageBox(request);
}
