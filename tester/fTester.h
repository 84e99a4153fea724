#pragma once
// TfrmTester: KelTester's only window. Tests a folder by creating, copying,
// comparing and rewriting a test file there, and logs to Log.txt.

#include "Forms.h"
#include "uTester.h"

#include <string>

class TButton;
class TDiskInfo;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TProgressBar;
class TShape;

class TfrmTester : public TForm {
public:
    explicit TfrmTester(TComponent* AOwner);

    TPanel* pnlR;
    TButton* btnCreate;
    TButton* btnCopy;
    TButton* btnComp;
    TButton* btnDavka;
    TButton* btnZapis;
    TButton* btnSmaz;
    TLabel* lblDoba;
    TEdit* edDoba;
    TLabel* Label5;
    TEdit* edDobaCopy;
    TButton* btnStop;
    TPanel* pnlC;
    TLabel* Label3;
    TEdit* edDVel;
    TLabel* Label4;
    TLabel* lblFName;
    TEdit* edFName;
    TLabel* lblVel;
    TEdit* edVel;
    TLabel* lblMB;
    TLabel* lblPoc;
    TEdit* edPoc;
    TLabel* Label1;
    TMemo* Memo;
    TLabel* lblStatus;
    TPanel* pnlCB;
    TProgressBar* ProgressBar;
    TShape* Shape;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btnCreateClick(TObject* Sender);
    void btnCopyClick(TObject* Sender);
    void btnCompClick(TObject* Sender);
    void btnDavkaClick(TObject* Sender);
    void btnZapisClick(TObject* Sender);
    void btnSmazClick(TObject* Sender);
    void btnStopClick(TObject* Sender);
    void edFNameExit(TObject* Sender);
    void edDVelClick(TObject* Sender);

    // The folder the window starts with: KELTest in the user's home folder.
    static std::string DefaultFolder();
    // The user's home folder, where a relative folder lies.
    static std::string HomeFolder();

private:
    class TBusyScope;

    TCreateOutcome CreateTestFile();
    TCopyResult CopyTestFile();
    TTestResult CompareTestFiles();
    TTestResult WriteTest();
    void RefreshFreeSpace();
    void SaveLog();
    void SetBusy(bool busy);

    // Runs an action with the controls disabled; an error shows its message,
    // turns the lamp red and the window is idle again.
    template <class F>
    void RunAction(F&& action);
    TTestFolder Folder() const;
    TTestEvents Events();
    void AddLine(const std::string& line);
    // The window is closing while an action runs: the action ends as STOP
    // ends it, and no box waits for an answer.
    bool Closing() const;
    void ReportBatchEnd(int errors, int done, int count);
    void AddHeader(const std::string& title, bool withCount);
    void SetLamp(TColor color);
    void Message(const std::string& text);
    void ErrorMessage(const std::string& text);

    bool FStop = false;
    bool FBusy = false;
    bool FClosing = false;
    int FTestNumber = 0;
    TDiskInfo* FDiskInfo = nullptr;
    TRandom FRandom;
};

extern TfrmTester* frmTester;
