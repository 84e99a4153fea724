// The configuration screens' test programs: offscreen windows, the numbered
// texts of the test text table, and the start of the configuration screens
// as KelTalk makes it (the button kinds' glyphs, the screen registry).
#include "BtnActionCode.h"
#include "DbfTable.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "KelTexts.h"
#include "uCfgScreens.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
    InitializeDictionaries();
    InitializeConfigScreens();
    const int result = RUN_ALL_TESTS();
    FinalizeConfigScreens();
    return result;
}
