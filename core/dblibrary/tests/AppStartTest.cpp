/*
 * Checks which levels open which services, and that AppStart hands out one shared context.
 */
#include "uAppStart.h"

#include <gtest/gtest.h>

namespace {

TEST(AppStart, LevelsGateServices) {
    struct Case {
        std::int8_t level;
        bool above7;
        bool above11;
    } const cases[] = {{0, false, false}, {7, false, false}, {8, true, false}, {11, true, true},
                       {12, true, true},  {-1, false, false}};
    TAppStart context;
    // Level 7 does not pass IsLevel(7), yet level 11 passes IsLevel(11), so the table pins both
    // sides of each threshold.
    for (const auto& c : cases) {
        context.SetLevel(c.level);
        // The int conversion prints the level as a number; std::int8_t would be streamed as a
        // character.
        EXPECT_EQ(context.IsLevel(7), c.above7) << int(c.level);
        EXPECT_EQ(context.IsLevel(11), c.above11) << int(c.level);
    }
    context.SetLevel(11);
    // At level 11 even a request for 100 passes, which a plain comparison of the two numbers would
    // refuse.
    EXPECT_TRUE(context.IsLevel(100));
}

TEST(AppStart, OneContextPerProcessStartingAtLevelZero) {
    TAppStart& first = AppStart();
    EXPECT_EQ(&first, &AppStart());
    EXPECT_EQ(first.GetLevel(), 0);
    EXPECT_FALSE(first.IsLevel(7));
    FreeAppStart();
}

}  // namespace
