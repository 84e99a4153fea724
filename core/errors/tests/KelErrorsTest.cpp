/*
 * Pins down the text and history an EKel carries: one "Chyba code(text)" line per entry, joined by
 * a line feed and carriage return, oldest entry first. A prior exception handed to the constructor
 * supplies the earlier entries, either from its own history or translated from the class of a
 * foreign exception. The last test checks which class ThrowSqlErrorByNumber picks. The tests share
 * no state, so their order does not matter.
 */
#include "KelErrors.h"

#include <gtest/gtest.h>

namespace {

// Leaving out the third argument stores -1, the mark for no extra number. That keeps 0 usable as a
// real value, printed straight after the text.
TEST(EKel, ExtraMinusOneShowsNoNumberAndZeroShowsTheDigit) {
    EXPECT_EQ(EKel(20000, "abc").Message, "Chyba 20000(abc)");
    EXPECT_EQ(EKel(20000, "abc", 0).Message, "Chyba 20000(abc0)");
}

TEST(EKel, LongLinesBreakOnceBeforeThe50thCharacter) {
    // "Chyba 12345(" is 12 characters and ")" one more.
    const std::string t37(37, 'x'), t38(38, 'x'), t120(120, 'y');
    EXPECT_EQ(EKel(12345, t37).Message.size(), 50u);
    EXPECT_EQ(EKel(12345, t37).Message.find('\n'), std::string::npos);
    // 12 + 38 + 1 makes 51 characters, one more than still fits on a line; the three inserted at
    // index 49 bring the size to 54.
    const std::string broken = EKel(12345, t38).Message;
    EXPECT_EQ(broken.substr(49, 3), "\n\r ");
    EXPECT_EQ(broken.size(), 54u);
    // 133 characters before the break, yet the part after it is not broken again however long it
    // is.
    const std::string veryLong = EKel(12345, t120).Message;
    EXPECT_EQ(veryLong.find('\n', 50), std::string::npos);
}

TEST(EKel, ChainingKeepsTheWholeHistoryOldestFirst) {
    const EKel first(1, "a");
    const EKel second(2, "b", &first);
    // third takes over both entries of second and adds its own, whose text stays empty because
    // none was passed.
    const EKel third(3, &second);
    ASSERT_EQ(third.Entries.size(), 3u);
    EXPECT_EQ(third.Entries[0], (TErrData{1, "a", -1}));
    EXPECT_EQ(third.Entries[2], (TErrData{3, "", -1}));
    EXPECT_EQ(third.Code, 3);
    EXPECT_EQ(third.Message, "Chyba 1(a)\n\rChyba 2(b)\n\rChyba 3()");
}

TEST(EKel, MissingPriorAddsEntryMinusOne) {
    // The cast gives the null pointer its type, so that it is taken as a prior exception and not
    // as a text.
    const EKel e(5, static_cast<const std::exception*>(nullptr));
    EXPECT_EQ(e.Message, "Chyba -1()\n\rChyba 5()");
}

// Kinds with a number of their own lose their message, so "x" turns into an empty text. A class
// without one, such as EListError, becomes 19234 and keeps its message.
TEST(EKel, ForeignKindsChainAsTheirNumbers) {
    struct Case {
        const char* name;
        std::exception_ptr prior;
        TErrData entry;
    };
    const Case cases[] = {
        {"io", std::make_exception_ptr(EInOutError("x", 5)), {19235, "", 5}},
        {"divbyzero", std::make_exception_ptr(EDivByZero("x")), {19200, "", -1}},
        {"range", std::make_exception_ptr(ERangeError("x")), {19201, "", -1}},
        {"intoverflow", std::make_exception_ptr(EIntOverflow("x")), {19215, "", -1}},
        {"interror", std::make_exception_ptr(EIntError("x")), {19203, "", -1}},
        {"invalidop", std::make_exception_ptr(EInvalidOp("x")), {19236, "", -1}},
        {"zerodivide", std::make_exception_ptr(EZeroDivide("x")), {19209, "", -1}},
        {"overflow", std::make_exception_ptr(EOverflow("x")), {19205, "", -1}},
        {"underflow", std::make_exception_ptr(EUnderflow("x")), {19206, "", -1}},
        {"matherror", std::make_exception_ptr(EMathError("x")), {19207, "", -1}},
        {"invalidpointer", std::make_exception_ptr(EInvalidPointer("x")), {19204, "", -1}},
        {"invalidcast", std::make_exception_ptr(EInvalidCast("x")), {19219, "", -1}},
        {"badcast", std::make_exception_ptr(std::bad_cast()), {19219, "", -1}},
        {"convert", std::make_exception_ptr(EConvertError("x")), {19237, "", -1}},
        {"access", std::make_exception_ptr(EAccessViolation("x")), {19216, "", -1}},
        {"privilege", std::make_exception_ptr(EPrivilege("x")), {19218, "", -1}},
        {"stack", std::make_exception_ptr(EStackOverflow("x")), {19202, "", -1}},
        {"controlc", std::make_exception_ptr(EControlC("x")), {19217, "", -1}},
        {"variant", std::make_exception_ptr(EVariantError("x")), {19220, "", -1}},
        {"external", std::make_exception_ptr(EExternal("x")), {19232, "", -1}},
        {"outofmemory", std::make_exception_ptr(EOutOfMemory("x")), {19233, "", -1}},
        {"badalloc", std::make_exception_ptr(std::bad_alloc()), {19233, "", -1}},
        {"other", std::make_exception_ptr(Exception("jiná chyba", 77)), {19234, "jiná chyba", 77}},
        {"list", std::make_exception_ptr(EListError("mimo")), {19234, "mimo", 0}},
    };
    for (const auto& c : cases) {
        try {
            // Rethrowing keeps the full type of the stored exception, and catching by reference
            // avoids slicing, so EKel can still tell the derived class.
            std::rethrow_exception(c.prior);
        } catch (const std::exception& prior) {
            const EKel e(100, "t", &prior);
            ASSERT_EQ(e.Entries.size(), 2u) << c.name;
            EXPECT_EQ(e.Entries[0], c.entry) << c.name;
        }
    }
}

TEST(EKel, ForeignIoErrorGivesItsCodeAsTheFirstLine) {
    const EInOutError io("disk", 5);
    EXPECT_EQ(EKel(1, &io).Message.substr(0, 13), "Chyba 19235(5");
}

TEST(ESqlError, NumbersWithAClassRaiseThatClass) {
    EXPECT_THROW(ThrowSqlErrorByNumber(401, "login"), ESql401);
    EXPECT_THROW(ThrowSqlErrorByNumber(805, "dup"), ESql805);
    try {
        ThrowSqlErrorByNumber(401, "login");
    } catch (const ESqlError& e) {
        EXPECT_EQ(e.Code, 401);
        EXPECT_NE(dynamic_cast<const EKel*>(&e), nullptr);
    }
    try {
        ThrowSqlErrorByNumber(402, "x");
    } catch (const ESqlError& e) {
        // For a polymorphic reference typeid gives the class of the thrown object, so equality
        // shows that 402 raised ESqlError itself and not a class derived from it.
        EXPECT_EQ(typeid(e), typeid(ESqlError));
    }
}

}  // namespace
