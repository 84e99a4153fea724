/*
 * Runs the GoogleTest tests while one TFirebirdLockFolder object lives around them.
 */
#include "FirebirdLockFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    return RUN_ALL_TESTS();
}
