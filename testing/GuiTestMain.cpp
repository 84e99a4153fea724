// Tests of windows run on Qt's offscreen platform unless told otherwise, under
// the class library's application, as the programs run.
#include "FirebirdLockFolder.h"
#include "Forms.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    testkit::UseTestDisplay();
    TApplicationHost host(argc, argv);
    return RUN_ALL_TESTS();
}
