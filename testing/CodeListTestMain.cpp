// Test programs of the code lists on the work database: offscreen windows, as
// every window test, and a code-list environment in every work context.
#include "CodeListContext.h"
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay();
    TApplicationHost host(argc, argv);
    testkit::UseCodeListEnvironment();
    return RUN_ALL_TESTS();
}
