// The batch-correction edit and memo: the background by mode and content,
// the Delete toggle of the clearing mark in mode 2 only, the memo's value.

#include "EntryFormKit.h"

#include "GuiDriver.h"
#include "cEdDavOp.h"
#include "cMeDavOp.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

using namespace entrykit;
using testkit::KeyClick;

class BatchCorrection : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        Edit = Form->AddControl<TGuptaEditDavOpr>("edNZKDME");
        Edit->SetActionCode(TActionCode::acNZKDME);
        Memo = Form->AddControl<TGuptaMemoDavOpr>("meText");
        ShowForm();
    }
    TGuptaEditDavOpr* Edit = nullptr;
    TGuptaMemoDavOpr* Memo = nullptr;
};

TEST_F(BatchCorrection, ModesColourTheBackground) {
    struct Case {
        const char* Name;
        const char* Start;
        Byte Mode;
        const char* Typed;  // the last of two changes
        TColor AfterMode;
        TColor AfterText;
    } cases[] = {
        {"Normal", "a", 0, "b", DavOprNormalColor, DavOprNormalColor},
        {"OneRecordChanged", "a", 1, "b", DavOprUnchangedColor, DavOprWrittenColor},
        {"OneRecordBack", "a", 1, "a", DavOprUnchangedColor, DavOprUnchangedColor},
        {"ManyRecordsTyped", "", 2, "b", DavOprUnchangedColor, DavOprWrittenColor},
        {"ManyRecordsEmpty", "a", 2, "", DavOprUnchangedColor, DavOprUnchangedColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (TCustomEdit* control : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
            control->SetText(c.Start);
            if (control == Edit)
                Edit->SetMode(c.Mode);
            else
                Memo->SetMode(c.Mode);
            EXPECT_EQ(control->Color(), c.AfterMode) << control->Name();
            control->SetText("x");
            control->SetText(c.Typed);
            EXPECT_EQ(control->Color(), c.AfterText) << control->Name();
        }
    }
    EXPECT_EQ(Edit->SavedText(), "a");
    EXPECT_EQ(Memo->SavedLines().Count(), 1);
}

// Delete on an empty field toggles the red clearing mark in mode 2 only;
// typing removes it; another mode keeps it.
TEST_F(BatchCorrection, DeleteTogglesTheClearingMark) {
    struct Case {
        const char* Name;
        Byte Mode;
        const char* Text;
        bool ZeroKey;
        bool Marked;
    } cases[] = {
        {"ManyEmpty", 2, "", false, true},
        {"ManyFilled", 2, "a", false, false},
        {"OneEmpty", 1, "", false, false},
        {"NormalEmpty", 0, "", false, false},
        {"HandlerZeroesTheKey", 2, "", true, false},
    };
    for (const Case& c : cases)
        for (TCustomEdit* control : {static_cast<TCustomEdit*>(Edit), static_cast<TCustomEdit*>(Memo)}) {
            SCOPED_TRACE(std::string(c.Name) + " " + control->Name());
            Edit->ClearValue = false;
            Memo->ClearValue = false;
            control->SetText(c.Text);
            if (control == Edit)
                Edit->SetMode(c.Mode);
            else
                Memo->SetMode(c.Mode);
            control->OnKeyDown = [&](TObject*, Word& Key, TShiftState) {
                if (c.ZeroKey)
                    Key = 0;
            };
            control->SetFocus();
            testkit::ProcessEvents();
            KeyClick(Qt::Key_Delete);
            const bool marked = control == Edit ? Edit->ClearValue : Memo->ClearValue;
            EXPECT_EQ(marked, c.Marked);
            if (c.Marked) {
                EXPECT_EQ(control->Color(), DavOprClearedColor);
                // A mode set later keeps the mark; Delete again takes it away.
                if (control == Edit)
                    Edit->SetMode(2);
                else
                    Memo->SetMode(2);
                EXPECT_TRUE(control == Edit ? Edit->ClearValue : Memo->ClearValue);
                KeyClick(Qt::Key_Delete);
                EXPECT_FALSE(control == Edit ? Edit->ClearValue : Memo->ClearValue);
                EXPECT_EQ(control->Color(), DavOprUnchangedColor);
                KeyClick(Qt::Key_Delete);
                // Typing into a marked field removes the mark.
                KeyClick(Qt::Key_B, testkit::ModNone, "b");
                EXPECT_FALSE(control == Edit ? Edit->ClearValue : Memo->ClearValue);
                EXPECT_EQ(control->Color(), DavOprWrittenColor);
            }
            control->OnKeyDown = nullptr;
        }
}

// In mode 1 a field changed back returns to button face, red when the mark
// was set before and not cleared since.
TEST_F(BatchCorrection, ChangedBackInModeOne) {
    Edit->SetText("a");
    Edit->SetMode(1);
    Edit->ClearValue = true;
    Edit->SetText("a ");
    EXPECT_EQ(Edit->Color(), DavOprWrittenColor);
    EXPECT_FALSE(Edit->ClearValue);
    Edit->ClearValue = true;
    Edit->SetText("a");
    EXPECT_EQ(Edit->Color(), DavOprClearedColor);
}

TEST_F(BatchCorrection, MemoValueAndItsLines) {
    Memo->SetValue("a\r\nb");
    EXPECT_EQ(Memo->GetValue(), "a\r\nb\r\n");
    int length = 0;
    std::string value;
    Memo->GetValueAndLength(length, value);
    EXPECT_EQ(value, "a\r\nb\r\n");
    EXPECT_EQ(length, 6);
    Memo->SetValue("");
    EXPECT_EQ(Memo->GetValue(), "");

    // An extra empty last line counts as a change.
    Memo->SetValue("a\r\nb");
    Memo->SetMode(1);
    Memo->SetText("a\r\nb\r\n\r\n");
    ASSERT_EQ(Memo->Lines()->Count(), 3);
    EXPECT_EQ(Memo->Color(), DavOprWrittenColor);
}

}  // namespace
