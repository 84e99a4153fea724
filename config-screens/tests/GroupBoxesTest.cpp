// The configuration group boxes built in code, on a plain form: their
// captions by module, places and sizes, and the stored forms of 800, 801,
// 805 and 806.

#include "ConfigScreenKit.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "KelFiles.h"
#include "KelTexts.h"
#include "StdCtrls.h"
#include "addbtn95.h"
#include "cCfgTstPo.h"
#include "cCfgZpRoUh.h"
#include "cConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::ConfigScreenTest;

// Gives each test an empty, visible form to build group boxes on. The boxes are locals of the test
// bodies, so they are destroyed before the fixture releases the form they were created with.
class GroupBoxes : public ConfigScreenTest {
protected:
    // The base fixture is set up before the form is created and shown.
    void SetUp() override {
        ConfigScreenTest::SetUp();
        Form.reset(Create<TForm>(nullptr));
        Form->SetBounds(0, 0, 500, 300);
        Form->Show();
    }
    // Reads a parameter straight from the configuration, with the same year and series the boxes
    // are built with; the module is left to the caller, so a test can also look at one it did not
    // save.
    static std::string Stored(PIDG Descriptor, const std::string& DE) {
        return Config()->Param(Descriptor, 0, DE, 24, "R1", "").GetAsString();
    }
    TUniquePtr<TForm> Form;
};

// The first character stands for the length check and the second for the number check, each on
// when it is "1". A missing or foreign character counts as off without disturbing the other: "1"
// gives on and off, "x1" gives off and on.
TEST_F(GroupBoxes, TheNumberCheckReadsEachDigit) {
    struct Case {
        const char* Stored;
        bool Length, Number;
    };
    const Case cases[] = {{"11", true, true}, {"10", true, false}, {"1", true, false}, {"", false, false},
                          {"01", false, true}, {"x1", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The address has to match the one the box is built with. An empty text is a stored value
        // of its own and reads as off and off, unlike a parameter with nothing stored, which gives
        // the compiled "11".
        Config()->Param(&IDG800, 0, "PFA", 24, "R1", "").SetAsString(c.Stored);
        TCfgTSTPO1 box(Form.get(), Form.get(), 10, 145, "PFA", 24, "R1");
        box.Load();
        EXPECT_EQ(box.GetLengthCheck(), c.Length);
        EXPECT_EQ(box.cbTstPO1_num->Checked(), c.Number);
    }
}

TEST_F(GroupBoxes, TheNumberCheckStoresItsBoxesAndTellsItsClicks) {
    TCfgTSTPO1 box(Form.get(), Form.get(), 10, 145, "OZA", 24, "R1");
    box.Load();
    int changes = 0;
    box.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &box);
        ++changes;
    };
    EXPECT_TRUE(box.GetLengthCheck());  // the compiled "11"
    // The check is already on, so setting it again must not raise OnChange.
    box.SetLengthCheck(true);
    EXPECT_EQ(changes, 0);
    // Two real changes follow, one set from code and one clicked, and both have to reach OnChange.
    box.SetLengthCheck(false);
    testkit::Click(box.cbTstPO1_num);
    EXPECT_EQ(changes, 2);
    box.Save();
    EXPECT_EQ(Stored(&IDG800, "OZA"), "00");
    // Nothing was stored for PFA, so it still reads the compiled default; saving the box of OZA
    // must not spill over to another module.
    EXPECT_EQ(Stored(&IDG800, "PFA"), "11");
}

TEST_F(GroupBoxes, TheNumberCheckCaptionsTakeTheModulesWord) {
    struct Case {
        const char* DE;
        int Word;
        bool PaymentOrders;  // the register of payment orders is named
    };
    // OPO and EPU share the word 2094, so what sets their captions apart is text 2127, inserted
    // before the colon for EPU alone.
    for (const Case& c : {Case{"VFA", 2092, false}, Case{"PFA", 2093, false}, Case{"OPO", 2094, false},
                          Case{"EPU", 2094, true}}) {
        SCOPED_TRACE(c.DE);
        TCfgTSTPO1 box(Form.get(), Form.get(), 10, 145, c.DE, 24, "R1");
        const std::string word = GetText(c.Word);
        EXPECT_EQ(box.Caption(),
                  GetTextFmt(2098, {word}) + (c.PaymentOrders ? " " + GetText(2127) : std::string()) + ":");
        EXPECT_EQ(box.cbTstPO1_len->Caption(), GetTextFmt(2099, {word}));
        EXPECT_EQ(box.cbTstPO1_num->Caption(), GetTextFmt(2100, {word}));
        // The constructor takes unscaled coordinates and scales them itself, so 10 and 145 are
        // passed as they are and expected scaled.
        EXPECT_EQ(box.BoundsRect(), Bounds(ScalePixels(10), ScalePixels(145), ScalePixels(425), ScalePixels(66)));
        EXPECT_EQ(box.cbTstPO1_num->Top(), ScalePixels(40));
    }
}

TEST_F(GroupBoxes, TheNumberEditingOptionsReadTheDigitAndTheItem) {
    struct Case {
        const char* Stored;
        bool Box;
        int Item;
    };
    // The first character ticks the box when it is a digit other than 0, and the second is the
    // list index. "2" ticks the box and leaves the missing index at 0, while "a9" fails on both
    // counts and ends with index -1.
    const Case cases[] = {{"13", true, 3}, {"00", false, 0}, {"2", true, 0}, {"", false, 0}, {"a9", false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        Config()->Param(&IDG801, 0, "OPO", 24, "R1", "").SetAsString(c.Stored);
        TCfgTSTPO2 box(Form.get(), Form.get(), 10, 90, "OPO", 24, "R1");
        box.Load();
        EXPECT_EQ(box.CheckBox->Checked(), c.Box);
        // An item past the list's four selects none.
        EXPECT_EQ(box.ComboBox->ItemIndex(), c.Item);
        EXPECT_EQ(box.IsLastOptionSelected(), c.Item == 3);
    }
    // This box is not loaded, so it starts from the state its constructor gives it and not from
    // the "a9" stored last.
    TCfgTSTPO2 box(Form.get(), Form.get(), 10, 90, "OPO", 24, "R1");
    ASSERT_EQ(box.ComboBox->Items()->Count(), 4);
    EXPECT_EQ(box.ComboBox->Items()->Get(3), GetText(2107));
    EXPECT_EQ(box.Caption(), GetText(2101) + " " + GetText(2127) + ":");
    int changes = 0;
    box.OnChange = [&](TObject*) { ++changes; };
    testkit::Click(box.CheckBox);
    // No selection has to be stored as item 0, giving "10" with the ticked box. Setting the index
    // from code raises no OnChange, so the count stays at the one click.
    box.ComboBox->SetItemIndex(-1);
    box.Save();
    EXPECT_EQ(Stored(&IDG801, "OPO"), "10");
    EXPECT_EQ(changes, 1);
}

TEST_F(GroupBoxes, ThePaymentSplitReadsAnyOtherWayAsTheSecond) {
    const testkit::ScreenAddress at{.IDM = 1, .DE = "BVY", .RR = 24, .RD = "R1"};
    // 7 is neither of the two ways, 0 for the first and 1 for the second. Loading shows it as the
    // second, and saving then replaces it with 1.
    StoreInteger(&IDG805, at, 7);
    StoreBoolean(&IDG806, at, false);
    TCfgZpRoUh box(Form.get(), Form.get(), 10, 15, 1, "BVY", 24, "R1");
    // Before Load the box shows its built-in state, the first way with the warning on. The stored
    // values are the opposite, so the checks after Load cannot pass by accident.
    EXPECT_TRUE(box.rbFirst->Checked());
    EXPECT_TRUE(box.chkWarn->Checked());
    EXPECT_EQ(box.Caption(), GetText(2122) + ":");
    EXPECT_EQ(box.rbSecond->Caption(), GetText(2124) + GetText(2125));
    EXPECT_TRUE(box.rbSecond->WordWrap());
    EXPECT_EQ(box.Height(), ScalePixels(115));
    box.Load();
    EXPECT_TRUE(box.rbSecond->Checked());
    EXPECT_FALSE(box.rbFirst->Checked());
    EXPECT_FALSE(box.chkWarn->Checked());
    box.Save();
    EXPECT_EQ(Config()->Param(&IDG805, 1, "BVY", 24, "R1", "").GetAsInteger(), 1);
    testkit::Click(box.rbFirst);
    testkit::Click(box.chkWarn);
    box.Save();
    EXPECT_EQ(Config()->Param(&IDG805, 1, "BVY", 24, "R1", "").GetAsInteger(), 0);
    EXPECT_TRUE(Config()->Param(&IDG806, 1, "BVY", 24, "R1", "").GetAsBoolean());
}

}  // namespace
