// The test driver's input arrives as the class library's events, and its
// form look-ups and waits find what a user sees.
#include "ExtCtrls.h"
#include "GuiDriver.h"
#include "KeyState.h"
#include "StdCtrls.h"
#include "Timers.h"
#include "WinWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A class name of its own lets the look-ups tell this form from the fixture's plain TForm.
class TfrmProbe : public TForm {
public:
    using TForm::TForm;
};

// Gives each test a form of its own, which the test itself shows if it needs to. Add passes the
// form as both owner and parent, so a test uses the returned pointer without deleting it.
class Driver : public ::testing::Test {
protected:
    Driver() : Form(CreateUnique<TForm>(nullptr)) { Form->SetBounds(20, 20, 300, 200); }
    template <class T>
    T* Add(int left, int top, int width, int height) {
        auto* c = new T(Form.get());
        c->SetParent(Form.get());
        c->SetBounds(left, top, width, height);
        return c;
    }
    TUniquePtr<TForm> Form;
};

TEST_F(Driver, TypedTextAndKeysReachTheFocusedEditAsTheirCharacters) {
    auto* edit = Add<TEdit>(10, 10, 150, 21);
    std::vector<int> pressed;
    // char may be signed; the cast keeps codes above 127 positive.
    edit->OnKeyPress = [&](TObject*, char& key) { pressed.push_back(static_cast<unsigned char>(key)); };
    testkit::ShowActive(Form.get());
    edit->SetFocus();
    testkit::TypeText("1,5 kč");
    EXPECT_EQ(edit->Text(), "1,5 kč");
    // Drops what the typed text recorded, so that only Return (13) and Escape (27) are compared
    // below.
    pressed.clear();
    testkit::KeyClick(Qt::Key_Return);
    testkit::KeyClick(Qt::Key_Escape);
    EXPECT_EQ(pressed, (std::vector<int>{13, 27}));
    testkit::KeyClick(Qt::Key_A, testkit::ModCtrl);
    // A key that is held down shows as a negative state, through the high bit.
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0) << "Ctrl stays down after the click";
    testkit::Keys(edit, "ř");
    EXPECT_EQ(edit->Text().back(), 'ř');
}

TEST_F(Driver, MouseInputLandsAtTheClientPointGiven) {
    // The sizeable frame and the panel's border width would expose an offset left out or counted
    // twice: the points must arrive exactly as given, relative to the panel.
    Form->SetBorderStyle(bsSizeable);
    auto* panel = Add<TPanel>(30, 40, 120, 80);
    panel->SetBorderWidth(3);
    std::vector<TPoint> downs, ups;
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { downs.push_back({x, y}); };
    panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { ups.push_back({x, y}); };
    int clicks = 0;
    auto* button = Add<TButton>(200, 10, 75, 25);
    button->OnClick = [&](TObject*) { ++clicks; };
    testkit::ShowActive(Form.get());
    // Press and release use different points, so a release that repeated the coordinates of the
    // press would be noticed.
    testkit::MousePress(panel, 7, 9);
    testkit::MouseRelease(panel, 11, 13);
    // These stop the test on a wrong count, because the lines below index the first element.
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0], (TPoint{7, 9}));
    EXPECT_EQ(ups[0], (TPoint{11, 13}));
    testkit::Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Driver, FormsAreFoundByClassNameAndCaptionWhileShowing) {
    auto probe = CreateUnique<TfrmProbe>(nullptr);
    probe->SetCaption("Sestava");
    auto hidden = CreateUnique<TfrmProbe>(nullptr);
    hidden->SetCaption("Skrytá");
    Form->SetCaption("Hlavní");
    Form->Show();
    probe->Show();
    struct Case {
        const char* Name;
        std::string ClassName, Caption;
        TCustomForm* Expected;
    };
    // An empty caption accepts any form of the class, and the class name is matched without regard
    // to case. Class and caption must both fit the same showing form.
    const Case cases[] = {
        {"class", "TfrmProbe", "", probe.get()},
        {"class in other case", "TFRMPROBE", "", probe.get()},
        {"class and caption", "TfrmProbe", "Sestava", probe.get()},
        {"caption of a hidden form", "TfrmProbe", "Skrytá", nullptr},
        {"caption of another class", "TForm", "Sestava", nullptr},
        {"the plain form", "TForm", "Hlavní", Form.get()},
        {"no such class", "TfrmNone", "", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testkit::FindForm(c.ClassName, c.Caption), c.Expected) << c.Name;
    EXPECT_EQ(testkit::FindForm<TfrmProbe>(), probe.get());
    probe->Hide();
    EXPECT_EQ(testkit::FindForm<TfrmProbe>(), nullptr);
    // With false, forms that are not showing count too. Both probes are hidden by now, so the test
    // asks only that one of them is found.
    EXPECT_NE(testkit::FindForm<TfrmProbe>(false), nullptr);
}

TEST_F(Driver, WaitingEndsWhenTheFormShowsOrTheTimeRunsOut) {
    auto probe = CreateUnique<TfrmProbe>(nullptr);
    auto timer = CreateUnique<TTimer>(nullptr);
    timer->SetInterval(30);
    // The form can appear only if the wait lets timer events through.
    timer->SetOnTimer([&](TObject*) {
        // Left running, the timer would fire again after 30 ms and show the form within the 50 ms
        // of the second wait, which has to run out.
        timer->SetEnabled(false);
        probe->Show();
    });
    EXPECT_EQ(testkit::WaitForForm("TfrmProbe"), probe.get());
    probe->Hide();
    EXPECT_EQ(testkit::WaitForForm("TfrmProbe", std::chrono::milliseconds(50)), nullptr);
}

TEST_F(Driver, AWatchAnswersAModalFormFromInsideItsLoop) {
    auto* ok = Add<TButton>(10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    // The watch has to be set up before ShowModal, which returns only when the form closes. Its
    // click on the button gives the form the result mrOk and so ends the loop; the callback
    // returns true on its first call, hence one tick.
    testkit::FormWatch watch([this] { return Form.get(); }, [&](TCustomForm*) {
        testkit::Click(ok);
        return true;
    });
    EXPECT_FALSE(watch.Done());
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_TRUE(watch.Done());
    EXPECT_EQ(watch.Ticks(), 1);
}

}  // namespace
