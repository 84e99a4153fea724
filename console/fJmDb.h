#pragma once
// TfrmDb: the dialog in which the user names the database to connect to;
// the directory and the server address only on InterBase/Firebird.

#include "Forms.h"

#include <string>

class TEdit;
class TLabel;
class TSpeedButton;

class TfrmDb : public TForm {
public:
    explicit TfrmDb(TComponent* AOwner);

    TLabel* Label1;
    TEdit* edDatabaze;
    TLabel* Label2;
    TEdit* edDbDir;
    TLabel* lbIP;
    TEdit* edIP;
    TSpeedButton* btnOk;
    TSpeedButton* btnStorno;

    void FormShow(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnStornoClick(TObject* Sender);
};

// Shows the dialog with the three values; true when it was closed with Ok,
// and then the values are those of the edits. Otherwise they stay.
bool ShowConnectDialog(std::string& Name, std::string& DbDir, std::string& IP);
