// Tests of windows run on Qt's offscreen platform unless told otherwise, under
// the class library's application, as the programs run.
#include "FirebirdLockFolder.h"
#include "Forms.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplicationHost host(argc, argv);
    return RUN_ALL_TESTS();
}
