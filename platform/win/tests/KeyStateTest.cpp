/*
 * Checks that GetKeyState asks the installed provider at the time of the call and reports keys as
 * up when there is none.
 */
#include "KeyState.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(GetKeyState, EveryKeyIsUpWithoutAProvider) {
    SetKeyStateProvider({});
    for (int key : {VK_CONTROL, VK_SHIFT, VK_BACK, int('A'), VK_NUMPAD0})
        EXPECT_EQ(GetKeyState(key), 0) << key;
}

TEST(GetKeyState, AnswersFromTheInstalledProvider) {
    std::set<int> down{VK_CONTROL, int('Q')};
    SetKeyStateProvider([&](int key) { return down.count(key) ? SHORT(-128) : SHORT(0); });
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState('Q'), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    down.erase(VK_CONTROL);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // The provider holds a reference to the local set, so it must be removed before the test
    // returns.
    SetKeyStateProvider({});
    EXPECT_EQ(GetKeyState('Q'), 0);
}

}  // namespace
