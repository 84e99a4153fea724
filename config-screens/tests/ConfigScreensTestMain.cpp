// The configuration screens' test programs: offscreen windows, the start of
// the configuration screens as KelTalk makes it, and the code-list
// environment in every work context.
#include "CodeListContext.h"
#include "ConfigScreenKit.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    testkit::StartConfigScreens();
    const int result = RUN_ALL_TESTS();
    testkit::StopConfigScreens();
    return result;
}
