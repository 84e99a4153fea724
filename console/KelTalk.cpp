// KelTalk: the SQL console of the information system.
//
// The program's composition root: the class library starts, every subsystem
// that has a start makes it in layer order (procedure variables first, so
// that what the start meets, a missing database client, reaches its answer
// in the subsystem above), then the console runs: the shared connection and
// the start context, the main window and its message loop, and the
// shut-down in reverse order.
#include "BtnActionCode.h"
#include "Forms.h"
#include "cCisWindows.h"
#include "cKELCis.h"
#include "cConfig.h"
#include "fStop.h"
#include "uCfgScreens.h"
#include "uMenu.h"
#include "uNewCis.h"
#include "uPravo.h"
#include "uShellInit.h"
#include "uStockStart.h"
#include "uTalkStart.h"

int main(int argc, char** argv) {
    TApplicationHost host(argc, argv);
    try {
        InitializeConfig();        // the configuration procedure variables
        InitializeDictionaries();  // the button kinds' glyphs
        InitializeStopWindow();    // the stop window of statements on the statement thread
        InitializeShell();         // the warning box
        InitializeRights();        // the common library's edit check asks the rights check
        InitializeMenus();         // module windows get their menus from the menu builder
        InitializeConfigScreens(); // F9 of module windows opens the screen of their configuration group
        InitializeStock();         // the stock-card routines other modules call, Ctrl+S the price lookup
    } catch (const std::exception& e) {
        // A start refused by its own checks (a screen table that does not
        // hold together) is told with its number, not left to abort.
        Application->ShowException(e);
        return 1;
    }
    InstallCodeListWindows();  // the code-list renames' warning box and meter
    InstallCodeListLookups();  // the code-list edits and grid columns reach the shared fronts
    const int result = KelTalkRun();  // the console over the shared connection
    RemoveCodeListLookups();
    RemoveCodeListWindows();
    FinalizeStock();
    FinalizeConfigScreens();
    FinalizeRights();
    return result;
}
