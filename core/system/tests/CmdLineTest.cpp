/*
 * Checks how switches and values are read from the program arguments, that the command line's
 * upper-casing agrees with the Czech library one, and how raw key states become answers about Ctrl
 * and editing keys. The tables of cases replace process-wide state, either the argument list or
 * the key state provider, and then query it. Each fixture puts that state back in TearDown, so a
 * failed case cannot leak into the next test.
 */
#include "CzText.h"
#include "KeyState.h"
#include "WinDirs.h"
#include "uCmdLine.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Args = std::vector<std::string>;

class CommandLine : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramArguments(); }
};

// The mark must open an argument and the name must match in full, so "-GUPTAX" and "-xgupta" both
// miss. Blanks inside one argument are ignored, but a mark and a name in separate arguments do not
// join.
TEST_F(CommandLine, Switches) {
    struct Case {
        Args Arguments;
        const char* Name;
        bool Expected;
    } cases[] = {
        {{"-gupta", "x"}, "GUPTA", true},
        {{"/Firebird"}, "FIREBIRD", true},
        {{"/Firebird"}, "firebird", true},
        {{"- gup ta"}, "GUPTA", true},
        {{"-", "gupta"}, "GUPTA", false},
        {{"gupta"}, "GUPTA", false},
        {{"-database=x-gupta"}, "GUPTA", false},
        {{"-database=x/gupta"}, "GUPTA", false},
        {{"-GUPTAX"}, "GUPTA", false},
        {{"-xgupta"}, "GUPTA", false},
        {{"-database=x", "-gupta"}, "GUPTA", true},
        {{"-database=x"}, "DATABASE", true},
        {{"-NOWNDPOS", "-EDH"}, "EDH", true},
        {{"-žluťoučký"}, "ŽLUŤOUČKÝ", true},
        {{}, "GUPTA", false},
    };
    for (const Case& c : cases) {
        SetProgramArguments(c.Arguments);
        EXPECT_EQ(HasParamSwitch(c.Name), c.Expected) << ::testing::PrintToString(c.Arguments) << " " << c.Name;
    }
}

// A value may spread over several arguments: "-database=my", "db" gives MYDB. A dash directly
// after the equals sign belongs to the value, whereas a later "-gupta" ends it. The dash form
// beats the slash form whatever their order; within one form the first wins.
TEST_F(CommandLine, Values) {
    struct Case {
        Args Arguments;
        const char* Expected;
    } cases[] = {
        {{"-database=Ucto2004"}, "UCTO2004"},
        {{"-database=a-b"}, "A-B"},
        {{"-database=ucto-2004"}, "UCTO-2004"},
        {{"-database=/srv/data/ucto"}, "/SRV/DATA/UCTO"},
        {{"-DATABASE", "=", "x"}, "X"},
        {{"-DATABASE", "=x"}, "X"},
        {{"-DATABASE=", "-x"}, "-X"},
        {{"-database=my", "db"}, "MYDB"},
        {{"-database = účto"}, "ÚČTO"},
        {{"/database=slash", "-database=dash"}, "DASH"},
        {{"/database=slash"}, "SLASH"},
        {{"-database=first", "-database=second"}, "FIRST"},
        {{"-applmt=1879", "-database=TORVAN", "-gupta"}, "TORVAN"},
        {{"-database"}, ""},
        {{"-databases=x"}, ""},
        {{"-gupta", "database=x"}, ""},
        {{"-database="}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SetProgramArguments(c.Arguments);
        EXPECT_EQ(GetParamValue("database"), c.Expected) << ::testing::PrintToString(c.Arguments);
    }
}

TEST(CmdLineUpperCase, AgreesWithTheLibraryCzechUpperCaseForEveryCharacter) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(CmdLineUpperCase(all), CzUpperCase(all));
    EXPECT_EQ(CmdLineUpperCase("žluťoučký kůň"), "ŽLUŤOUČKÝ KŮŇ");
}

class KeyboardState : public ::testing::Test {
protected:
    void Press(std::set<int> keys) {
        down = std::move(keys);
        // As 16 bits, -127 is 0xFF81, with the high "down" bit set, while 1 has only the low
        // toggle bit. Code that tested for nonzero would take every key as pressed.
        SetKeyStateProvider([this](int key) { return down.count(key) ? SHORT(-127) : SHORT(1); });
    }
    // The provider holds this fixture's address, so it must go before the fixture does.
    void TearDown() override { SetKeyStateProvider({}); }
    std::set<int> down;
};

// The last case holds the neighbours of the accepted ranges: 0x2F and 0x3A enclose the digits,
// 0x40 and 0x5B the letters, and 0x6A follows VK_NUMPAD9.
TEST_F(KeyboardState, CtrlAndEditKeys) {
    struct Case {
        std::set<int> Down;
        bool Ctrl;
        bool Edit;
    } cases[] = {
        {{}, false, false},
        {{VK_CONTROL}, true, false},
        {{VK_BACK}, false, true},
        {{'0'}, false, true},
        {{'9'}, false, true},
        {{'A'}, false, true},
        {{'Z'}, false, true},
        {{VK_NUMPAD0}, false, true},
        {{VK_NUMPAD9}, false, true},
        {{VK_CONTROL, 'C'}, true, true},
        {{VK_SHIFT, VK_SPACE, VK_RETURN, VK_TAB, VK_ESCAPE, 0x6A, 0x2F, 0x3A, 0x40, 0x5B}, false, false},
    };
    for (const Case& c : cases) {
        Press(c.Down);
        EXPECT_EQ(CtrlKeyDown(), c.Ctrl) << ::testing::PrintToString(c.Down);
        EXPECT_EQ(EditKeyDown(), c.Edit) << ::testing::PrintToString(c.Down);
    }
    SetKeyStateProvider({});
    EXPECT_FALSE(CtrlKeyDown());
    EXPECT_FALSE(EditKeyDown());
}

}  // namespace
