// Tests of the class library's part without widgets run under a plain Qt
// core application: its event loop without any window system.
#include "FirebirdLockFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const testkit::TFirebirdLockFolder firebirdLock;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
