// The database grid's tests run on an offscreen screen 1024 pixels wide, the
// size that decides the record window.
#include "Forms.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testkit::UseTestDisplay("offscreen:configfile=" KEL_SCREEN_CONFIG, false);
    TApplicationHost host(argc, argv);
    return RUN_ALL_TESTS();
}
