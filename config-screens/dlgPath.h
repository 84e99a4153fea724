#pragma once
// TdlgPath, the folder chooser of the external transfers' directories: a
// folder list over the list of the mounted file systems' roots. The caller
// reads the chosen folder from dlPath after a modal result of OK.

#include "Forms.h"

#include <string>

class TButton;
class TDirectoryListBox;
class TDriveComboBox;
class TPanel;

class TdlgPath : public TForm {
public:
    TdlgPath(TComponent* AOwner, const std::string& APath);

    TDirectoryListBox* dlPath;
    TDriveComboBox* dcPath;
    TPanel* Panel1;
    TButton* bOk;
    TButton* bCancel;

    // The start path when it is a folder, else the user's home folder.
    void FormShow(TObject* Sender);
    // The chosen root opened; one that cannot be read is told and the
    // previous root stays chosen.
    void dcPathChange(TObject* Sender);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    std::string FPath;
};

// The user's home folder.
std::string HomeFolder();
