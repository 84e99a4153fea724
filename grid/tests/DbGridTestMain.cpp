// The database grid's tests run on an offscreen screen 1024 pixels wide, the
// size that decides the record window.
#include "Forms.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KEL_SCREEN_CONFIG, 1);
    TApplicationHost host(argc, argv);
    return RUN_ALL_TESTS();
}
