#include "uTalkStart.h"

#include "DisplayLost.h"
#include "Forms.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "fSort.h"
#include "fTalk.h"
#include "uAppStart.h"
#include "uBridge.h"
#include "uCodeListEditors.h"
#include "uSysDir.h"

#include <cstdlib>

namespace {

// A fatal start-up error ends the process with exit(): the application then
// shuts down as at the end of main, before the statics it rests on are gone.
void FinalizeApplicationAtExit() {
    if (Application && Application->Initialized())
        Application->Finalize();
}

// The display went and the platform ends the process from the message loop:
// the program ends as at the end of its run, the window and the shared
// connection first, while the statics they rest on (the connection's cell,
// the bridge's cursors, the class library's fonts and windows) are there.
void EndAtDisplayLoss() {
    FreeAndNil(frmTalk);
    KelTalkShutDown();
    FinalizeApplicationAtExit();
}

// The numbered texts from the tables beside the program. A table that cannot
// be read is told once, and the program goes on without its texts.
void OpenTheTextTables() {
    try {
        OpenTextTables(ProgramDirectory());
    } catch (const EKel& e) {
        Application->ShowException(e);
    }
}

}  // namespace

void KelTalkStartUp() {
    static const bool registered = std::atexit(FinalizeApplicationAtExit) == 0;
    (void)registered;
    SetDisplayLostProc(EndAtDisplayLoss);
    GetSharedDatabase();
    OpenTheTextTables();
    AppStart();
    InitializeCodeListEditors();  // the code-list engine reaches the entry editors
    InitializeSortDialog();
}

void KelTalkShutDown() {
    FinalizeCodeListEditors();
    FinalizeConfig();
    FreeAppStart();
    CloseTextTables();
    UnloadBridge();
    FreeSharedDatabase();
}

int KelTalkRun() {
    Application->SetTitle("KelTalk");
    KelTalkStartUp();
    Application->CreateForm(frmTalk);
    Application->Run();
    // The window's query closes its cursor while the bridge is still there.
    FreeAndNil(frmTalk);
    KelTalkShutDown();
    return 0;
}
