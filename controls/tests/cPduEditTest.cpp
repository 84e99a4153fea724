// The configuration value edit: the Yes/No toggle and its keys, the number
// mode with its maximum, and the value handed to the configuration store.

#include "EntryFormKit.h"

#include "KelTexts.h"
#include "GuiDriver.h"
#include "cPduEdit.h"
#include "DbfTable.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

using namespace entrykit;
using testkit::KeyClick;

class ConfigValueEdit : public EntryTest {
protected:
    void SetUp() override {
        ClearTextCache();
        FirstTextTable().Open(std::string(KEL_DBF_FIXTURES) + "/texts1.dbf");
        EntryTest::SetUp();
        YesNo = Form->AddControl<TPduAutUctEdit>("edYesNo");
        YesNo->SetCheck(true);
        Number = Form->AddControl<TPduAutUctEdit>("edNumber");
        Number->SetActionCodeConfig(TActionCode::acKDME);
        ShowForm();
    }
    void TearDown() override {
        EntryTest::TearDown();
        FirstTextTable().Close();
        ClearTextCache();
    }
    TPduAutUctEdit* YesNo = nullptr;
    TPduAutUctEdit* Number = nullptr;
};

// Yes is stored "A" by the edit's state, whatever word text 40 gives it.
TEST_F(ConfigValueEdit, YesIsStoredByItsState) {
    EXPECT_EQ(YesNo->YesText, GetText(40));
    ASSERT_NE(YesNo->YesText, "Ano");
    YesNo->SetChecked(true);
    EXPECT_EQ(YesNo->GetText(), YesNo->YesText);
    EXPECT_EQ(YesNo->Font()->Color(), clGreen);
    EXPECT_EQ(YesNo->GetConfigValue(), "A");
    YesNo->SetChecked(false);
    EXPECT_EQ(YesNo->GetText(), YesNo->NoText);
    EXPECT_EQ(YesNo->Font()->Color(), clRed);
    EXPECT_EQ(YesNo->GetConfigValue(), "N");
    YesNo->UseCustomColor = true;
    YesNo->CustomColor = clBlue;
    YesNo->SetYes();
    EXPECT_EQ(YesNo->Font()->Color(), clBlue);
    EXPECT_EQ(YesNo->ActionCode(), TActionCode::acCFCHECK);
}

// In Yes/No mode only A, N and the blank change the value; other keys beep.
TEST_F(ConfigValueEdit, YesNoKeys) {
    struct Case {
        const char* Name;
        int Key;
        const char* Text;
        bool Checked;
        std::size_t Beeps;
    } cases[] = {
        {"A", Qt::Key_A, "a", true, 0},    {"N", Qt::Key_N, "N", false, 0},
        {"Blank", Qt::Key_Space, " ", true, 0}, {"Digit", Qt::Key_7, "7", false, 1},
        {"Letter", Qt::Key_X, "x", false, 1}, {"Delete", Qt::Key_Delete, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        YesNo->SetChecked(false);
        YesNo->SetFocus();
        testkit::ProcessEvents();
        Beeps.clear();
        KeyClick(c.Key, testkit::ModNone, c.Text);
        EXPECT_EQ(YesNo->Checked(), c.Checked);
        EXPECT_EQ(YesNo->GetText(), c.Checked ? YesNo->YesText : YesNo->NoText);
        EXPECT_EQ(Beeps.size(), c.Beeps);
    }
    // Read-only: no key changes the value.
    YesNo->SetReadOnly(true);
    KeyClick(Qt::Key_A, testkit::ModNone, "a");
    EXPECT_FALSE(YesNo->Checked());
}

TEST_F(ConfigValueEdit, ValueForTheStore) {
    ASSERT_EQ(Number->MaxValue(), 3);
    struct Case {
        const char* Name;
        bool AcX;
        const char* Text;
        const char* Value;
    } cases[] = {
        {"Seven", false, "7", "007"},   {"Wide", false, "1234", "1234"}, {"Empty", false, "", "000"},
        {"EmptyAcX", true, "", "   "},  {"NoNumber", false, "x1", "000"}, {"Fraction", false, "2,6", "003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Number->SetAcX(c.AcX);
        EXPECT_EQ(Number->ActionCode(), c.AcX ? TActionCode::acCFX : TActionCode::acCF);
        // Room for what a configuration value may hold beyond its kind's three digits.
        Number->SetMaxLength(10);
        Number->SetText(c.Text);
        EXPECT_EQ(Number->GetConfigValue(), c.Value);
    }
}

// The check of the number mode: an empty value becomes "0" unless it may stay
// empty, a number above the maximum becomes the maximum, a text that is no
// whole number is refused.
TEST_F(ConfigValueEdit, NumberCheck) {
    struct Case {
        const char* Name;
        bool AcX;
        const char* Text;
        bool Valid;
        const char* After;
    } cases[] = {
        {"Empty", false, "", true, "0"},      {"EmptyAcX", true, "", true, ""},
        {"InRange", false, "2", true, "2"},   {"AboveMaximum", false, "9", true, "3"},
        {"NoNumber", false, "1x", false, "1x"}, {"Fraction", false, "1,5", false, "1,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Number->SetAcX(c.AcX);
        Number->SetText(c.Text);
        EXPECT_EQ(Number->IsValid(Number->GetText()), c.Valid);
        EXPECT_EQ(Number->GetText(), c.After);
    }
    // Checked in number mode fills the maximum or writes 0, and stays as it was.
    Number->SetChecked(true);
    EXPECT_EQ(Number->GetText(), "3");
    EXPECT_FALSE(Number->Checked());
    // F5 fills the maximum too.
    Number->SetText("1");
    Number->SetFocus();
    testkit::ProcessEvents();
    KeyClick(Qt::Key_F5);
    EXPECT_EQ(Number->GetText(), "3");

    // Without a kind the maximum is 0: every positive number becomes "0".
    auto* bare = Form->AddControl<TPduAutUctEdit>("edBare");
    bare->SetText("5");
    EXPECT_TRUE(bare->IsValid("5"));
    EXPECT_EQ(bare->GetText(), "0");
}

}  // namespace
