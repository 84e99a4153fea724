// The configuration screens' test programs: offscreen windows (or the X
// server the test starts), the start of the configuration screens as
// KelTalk makes it, and the code-list environment in every work context.
#include "CodeListContext.h"
#include "ConfigScreenKit.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay("offscreen", true);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    testkit::StartConfigScreens();
    const int result = RUN_ALL_TESTS();
    testkit::StopConfigScreens();
    return result;
}
