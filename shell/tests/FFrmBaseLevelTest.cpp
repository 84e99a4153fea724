// What the base form does at start level 11 and while shown: the form's
// code-list button goes with its code-list fields, Ctrl+S checks the two
// rights of the sale-price lookup before it asks the lookup, and a shown
// window keeps its minimum size.

#include "CGuptaEd.h"
#include "DialogRecorder.h"
#include "FFrmBase.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "RecordingLookup.h"
#include "StdCtrls.h"
#include "WorkContext.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using testkit::KeyClick;
using testkit::ModCtrl;

// A module window with its code-list button, a field of a code-list kind and
// a plain one.
class FieldsForm : public TFrmBase {
public:
    // The action codes tell the controls apart: bacCis marks the button the form can attach as its
    // code-list button, acKDME gives edMena its lookup, and edText has none and stays a plain
    // field.
    explicit FieldsForm(TComponent* AOwner) : TFrmBase(AOwner, 504) {
        SetBounds(50, 50, 400, 300);
        btnCis = Create<TKelSpeedButton>(this);
        btnCis->SetName("btnCis");
        btnCis->SetParent(this);
        btnCis->SetActionCode(TBtnActionCode::bacCis);
        btnCis->SetClickMode(1);
        btnCis->SetBounds(200, 10, 25, 25);
        edMena = Create<TGuptaEdit>(this);
        edMena->SetName("edMena");
        edMena->SetParent(this);
        edMena->SetActionCode(TActionCode::acKDME);
        edMena->SetBounds(10, 10, 80, 21);
        edText = Create<TEdit>(this);
        edText->SetName("edText");
        edText->SetParent(this);
        edText->SetBounds(10, 40, 80, 21);
    }
    // Answers from the fields, so a test can change the minimum while the form is open.
    void GetMinSize(int& MinHeight, int& MinWidth) override {
        MinHeight = MinH;
        MinWidth = MinW;
    }
    TKelSpeedButton* btnCis;
    TGuptaEdit* edMena;
    TEdit* edText;
    int MinH = 150;
    int MinW = 150;
};

// Records lookups and message boxes instead of running them for a user. Tests call Open themselves
// rather than finding a form ready, because the start level has to be set before the form is
// created.
class FormAtLevel : public testkit::WorkContextTest {
protected:
    void Open() {
        Form.reset(Create<FieldsForm>(nullptr));
        testkit::ShowActive(Form.get());
    }
    void Focus(TWinControl* Control) {
        Form->FocusControl(Control);
        testkit::ProcessEvents();
    }
    void TearDown() override {
        // The form goes before the work context is taken down, and before the recorders, which are
        // destroyed with the fixture.
        Form.reset();
        WorkContextTest::TearDown();
    }
    testkit::RecordingLookups Lookups;
    testkit::DialogRecorder Dialogs;
    TUniquePtr<FieldsForm> Form;
};

TEST_F(FormAtLevel, TheCodeListButtonGoesWithTheCodeListField) {
    // Must stand before Open: the button is attached to a form created at this level.
    testkit::ScopedWorkContext level({.Level = 11});
    Open();
    ASSERT_EQ(Form->CodeListButton(), Form->btnCis);
    ASSERT_NE(Form->edMena->Lookup(), nullptr);
    // The second round shows that the button follows each focus change, not just the first one
    // after opening.
    for (int round = 0; round < 2; ++round) {
        Focus(Form->edMena);
        EXPECT_TRUE(Form->btnCis->Enabled()) << "in the code-list field, round " << round;
        Focus(Form->edText);
        EXPECT_FALSE(Form->btnCis->Enabled()) << "in the plain field, round " << round;
    }
    // The button acts for the field that has the focus, so edMena is focused again; the run must
    // then carry the table code KDME of its action code.
    Focus(Form->edMena);
    Form->btnCis->Click();
    testkit::ProcessEvents();
    ASSERT_EQ(Lookups.Runs().size(), 1u) << "the button opens the field's list";
    EXPECT_EQ(Lookups.Runs()[0].TableCode, "KDME");
}

// Opened at the fixture's own level. The button stays enabled even in the plain field, where it
// would be disabled at level 11.
TEST_F(FormAtLevel, BelowLevelElevenTheButtonIsNotAttached) {
    Open();
    EXPECT_EQ(Form->CodeListButton(), nullptr);
    Focus(Form->edMena);
    Focus(Form->edText);
    EXPECT_TRUE(Form->btnCis->Enabled()) << "nothing links it to the field";
}

TEST_F(FormAtLevel, CtrlSChecksBothRightsBeforeTheLookup) {
    const struct Case {
        const char* Name;
        int Company;
        int User;
        // How many times the lookup should be asked: 1 when both rights are held, 0 when the check
        // refuses first.
        int Asked;
        bool Denied;
    } Cases[] = {
        // Novák holds the stock cards of series 01 in company 1 and, by his
        // group, the stock series everywhere.
        {"both rights", 1, testkit::kNormalUser, 1, false},
        {"no stock-card right in that company", 2, testkit::kNormalUser, 0, true},
        {"no rights at all", 1, testkit::kGuestUser, 0, true},
    };
    for (const Case& C : Cases) {
        // Declared inside the loop so that each case has its own company and user. The form is
        // reset at the end of the body, before this context is undone.
        testkit::ScopedWorkContext context({.Level = 11, .Company = C.Company, .User = C.User});
        Open();
        int Asked = 0;
        SalePriceLookupHook = [&](TFrmBase*) { ++Asked; };
        // Drops anything recorded while the form opened, so the count below belongs to Ctrl+S
        // alone.
        Dialogs.Clear();
        Focus(Form->edText);
        KeyClick(Qt::Key_S, ModCtrl);
        testkit::ProcessEvents();
        // The hook is global and refers to the local Asked, so it must be cleared before that
        // variable goes out of scope.
        SalePriceLookupHook = nullptr;
        EXPECT_EQ(Asked, C.Asked) << C.Name;
        // An assertion that stops the test, because the text check below reads the first box.
        ASSERT_EQ(Dialogs.Boxes().size(), C.Denied ? 1u : 0u) << C.Name;
        if (C.Denied) {
            // Searching backwards from position 0 can match just at the start, so the result 0
            // means that the text begins with the heading.
            EXPECT_EQ(Dialogs.Boxes()[0].Text.rfind("P Ř Í S T U P   N E N Í   P O V O L E N !", 0), 0u)
                << Dialogs.Boxes()[0].Text;
        }
        Form.reset();
    }
}

TEST_F(FormAtLevel, AShownWindowKeepsItsMinimumSize) {
    Open();
    const struct Case {
        int MinH, MinW;
    } Cases[] = {{150, 150}, {220, 300}};
    QSize Told[2];
    for (int I = 0; I < 2; ++I) {
        const Case& C = Cases[I];
        Form->MinH = C.MinH;
        Form->MinW = C.MinW;
        // Smaller than either minimum, so the form is widened to it: 60 by 60 becomes 150 by 150
        // in the first case, and 300 wide by 220 high in the second.
        Form->SetBounds(50, 50, 60, 60);
        EXPECT_EQ(Form->Width(), C.MinW);
        EXPECT_EQ(Form->Height(), C.MinH);
        Form->SetBounds(50, 50, 500, 400);
        EXPECT_EQ(Form->Width(), 500) << "larger sizes are kept";
        // What the window system is told the user may size it to: the
        // minimum less the frame.
        Told[I] = testkit::WidgetOf(Form.get())->minimumSize();
    }
    EXPECT_GT(Told[0].width(), 100);
    // The frame's share is the same in both cases and cancels out in the difference: 300 - 150 =
    // 150 in width and 220 - 150 = 70 in height.
    EXPECT_EQ(Told[1].width() - Told[0].width(), 150);
    EXPECT_EQ(Told[1].height() - Told[0].height(), 70);
    // The minimum holds while the window is shown; hidden, it takes the 60 as given.
    Form->Hide();
    Form->SetBounds(50, 50, 60, 60);
    EXPECT_EQ(Form->Width(), 60) << "a hidden window is not held";
}

}  // namespace
