#pragma once
// The one dialog service through which the system shows message boxes.
//
// Without a windowing layer the default service writes the box to standard
// error and answers with its default button. The windowing layer installs
// real windows; tests install a recorder that answers.

#include <string>
#include <vector>

// Modal results, the numbers the system compares with.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

struct TMessageBoxRequest {
    std::string Caption;  // Windows-1250
    std::string Text;     // Windows-1250; LF CR and LF both break lines
    TMsgDlgType Kind = TMsgDlgType::mtInformation;
    std::vector<TMsgDlgBtn> Buttons{TMsgDlgBtn::mbOK};
    TMsgDlgBtn DefaultButton = TMsgDlgBtn::mbOK;
    int HelpContext = 0;
    bool StayOnTop = false;
    // The pixels per inch the box's sizes are meant for: on a screen of fewer
    // the text label is widened by 9 pixels and the box scaled by the ratio
    // and centred.
    int DesignPixelsPerInch = 96;
};

class IDialogService {
public:
    virtual ~IDialogService() = default;
    // Shows the box modally and returns the modal result of the chosen button.
    virtual int ShowMessageBox(const TMessageBoxRequest& request) = 0;
};

// The service in use; never null.
IDialogService& DialogService();
// Installs a service (not owned); null restores the default.
void SetDialogService(IDialogService* service);

// Modal result of a button.
int ModalResultOf(TMsgDlgBtn button);

// ShowMessage: an information box with OK.
void ShowMessage(const std::string& text);
// MessageDlg: a box of the kind with the buttons; the first button is the default.
int MessageDlg(const std::string& text, TMsgDlgType kind, const std::vector<TMsgDlgBtn>& buttons, int helpContext = 0);
