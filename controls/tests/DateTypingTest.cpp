// Dates and times typed key by key into the data-entry edits: the typing
// rules complete what is typed, and a key that would make a day, month or
// time that does not exist is refused with a beep, with every key typed
// after it, so that the digits left are never read as another date.

#include "EntryFormKit.h"

#include "GuiDriver.h"
#include "StdCtrls.h"
#include "cHint.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace entrykit;
using testkit::KeyClick;

void Type(const std::string& Text) {
    for (char c : Text)
        KeyClick(c, testkit::ModNone, std::string(1, c));
}

class DateTyping : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        Short = Form->AddEdit("edDM", TActionCode::acDM);
        Long = Form->AddEdit("edDUDM", TActionCode::acDUDM);
        Time = Form->AddEdit("edAKPRED", TActionCode::acAKPRED);
        ShowForm();
    }
    // Types into the edit from empty; the text it then holds.
    std::string TypedInto(TGuptaEdit* Edit, const std::string& Keys) {
        Edit->SetText("");
        Edit->SetFocus();
        testkit::ProcessEvents();
        Beeps.clear();
        Type(Keys);
        return Edit->GetText();
    }
    // The edit's check of its text, as leaving it runs it; the bubble it
    // hangs is taken down again.
    static bool Accepted(TGuptaEdit* Edit) {
        const bool accepted = Edit->IsValid(Edit->GetText());
        HideHintBubble();
        return accepted;
    }

public:
    TGuptaEdit* Short = nullptr;
    TGuptaEdit* Long = nullptr;
    TGuptaEdit* Time = nullptr;
};

TEST_F(DateTyping, ADayMonthOrTimeThatDoesNotExistIsRefusedAsItIsTyped) {
    struct Case {
        const char* Name;
        TGuptaEdit* DateTyping::*Edit;
        const char* Keys;
        const char* Shown;
        bool Refused;  // a key was refused with a beep
        bool Valid;    // the edit accepts what is left
    } const cases[] = {
        {"day 32, then the rest of a date", &DateTyping::Short, "32.1.24", "3", true, false},
        {"day 33", &DateTyping::Short, "33", "3", true, false},
        {"day 0", &DateTyping::Short, "00", "0", true, false},
        {"month 13", &DateTyping::Short, "15.13.24", "15.1", true, false},
        {"31 April", &DateTyping::Short, "31.4.24", "31.", true, false},
        {"30 February", &DateTyping::Short, "30.2", "30.", true, false},
        {"29 February of a leap year", &DateTyping::Short, "29.2.24", "29.02.24", false, true},
        {"29 February of another year", &DateTyping::Short, "29.2.23", "29.02.2", true, false},
        {"29 February, four-digit years", &DateTyping::Long, "29.2.2024", "29.02.2024", false, true},
        {"29 February 2023, four digits", &DateTyping::Long, "29.2.2023", "29.02.202", true, false},
        {"a day completed", &DateTyping::Short, "3.1.24", "03.01.24", false, true},
        {"31 December", &DateTyping::Long, "31.12.2024", "31.12.2024", false, true},
        {"hour 24", &DateTyping::Time, "24", "2", true, true},
        {"hour 23", &DateTyping::Time, "235959", "23:59:59", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGuptaEdit* edit = this->*c.Edit;
        EXPECT_EQ(TypedInto(edit, c.Keys), c.Shown);
        EXPECT_EQ(!Beeps.empty(), c.Refused);
        EXPECT_EQ(Accepted(edit), c.Valid);
    }
}

// Backspace takes the refusal back: what is typed then counts again. A
// text set by code is kept as it is, and the check refuses it.
TEST_F(DateTyping, TypingGoesOnOnceSomethingIsTakenBack) {
    EXPECT_EQ(TypedInto(Short, "32"), "3");
    Type("1");
    EXPECT_EQ(Short->GetText(), "3") << "keys after a refused one are refused too";
    KeyClick(Qt::Key_Backspace);
    Type("1.1.24");
    EXPECT_EQ(Short->GetText(), "01.01.24");
    EXPECT_TRUE(Accepted(Short));

    Short->SetText("32.1.24");
    EXPECT_EQ(Short->GetText(), "32.1.24");
    EXPECT_FALSE(Accepted(Short));
    // Typing over the whole text starts afresh.
    EXPECT_EQ(TypedInto(Short, "33"), "3");
    Short->SelectAll();
    Beeps.clear();
    Type("15.6.24");
    EXPECT_EQ(Short->GetText(), "15.06.24");
    EXPECT_TRUE(Beeps.empty());
}

}  // namespace
