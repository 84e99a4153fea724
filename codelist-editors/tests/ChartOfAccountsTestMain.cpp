// The chart-of-accounts window's test programs: offscreen windows (or the X
// server the test starts), the code-list environment and the shell's rights
// check, the code-list edits' lookups, the menus, the editors' start and the configuration screens' start
// with the test text table, as KelTalk makes them.
#include "CodeListContext.h"
#include "ConfigScreenKit.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "cKELCis.h"
#include "TestDisplay.h"
#include "uCodeListEditors.h"
#include "uMenu.h"
#include "uPravo.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay("offscreen", true);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    InstallCodeListLookups();
    InitializeRights();
    InitializeMenus();
    InitializeCodeListEditors();
    testkit::StartConfigScreens();
    const int result = RUN_ALL_TESTS();
    testkit::StopConfigScreens();
    FinalizeCodeListEditors();
    RemoveCodeListLookups();
    FinalizeRights();
    return result;
}
