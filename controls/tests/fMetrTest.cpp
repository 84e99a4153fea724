// The progress meter over a main form and module windows on the offscreen
// platform: its size, its bars, STOP, and the windows it disables.
#include "fMetr.h"

#include "DialogRecorder.h"
#include "GuiDriver.h"
#include "KelErrors.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Puts up a progress meter, feeds it as a working operation would, and checks what the caller and
// the user see. Main is the application's main form and Module a second window on show, so the
// meter has something to disable; Hidden stays unshown for contrast. The bars are fed through
// SetBar and StepBar, and StepBar carries STOP back to the caller by answering false. Steps can be
// held back for a while, so tests that look for a held value call Settle first. End comes last,
// because the meter goes away once it is closed and messages have run.
class Meter : public ::testing::Test {
protected:
    void SetUp() override {
        Main = CreateUnique<TForm>(nullptr);
        Main->SetBounds(10, 10, 500, 300);
        Application->SetMainForm(Main.get());
        Main->Show();
        Module = CreateUnique<TForm>(nullptr);
        Module->SetBounds(40, 40, 300, 200);
        Module->Show();
        Hidden = CreateUnique<TForm>(nullptr);
    }
    void TearDown() override {
        Application->ProcessMessages();
        Application->SetMainForm(nullptr);
    }
    // Closes the meter and lets it go.
    static void End(TMetr* m) {
        // The meter is gone once the messages have run, so m must not be used after End.
        m->Close();
        Application->ProcessMessages();
    }
    // Messages run while the operation goes on without a step, long
    // enough for the meter to show the steps it held back.
    static void Settle() {
        // Three repaint times leave room for a timer turn that comes late; a single one could run
        // out just before it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kMetrRepaintMs);
        while (std::chrono::steady_clock::now() < until)
            Application->ProcessMessages();
    }
    bool MeterExists() const { return testkit::FindForm<TMetr>(false) != nullptr; }
    TUniquePtr<TForm> Main, Module, Hidden;
};

TEST_F(Meter, HeightFollowsTheBarsAndStopStandsInTheMiddle) {
    struct Case {
        Byte Bars;
        int Width;
        bool Stop;
        int Height, StopLeft;
    };
    // Built without ShowMetr, it keeps the height of the form's design, against which the rows
    // with 0 and 5 bars are measured.
    auto designed = CreateUnique<TMetr>(nullptr);
    const int designedHeight = designed->Height();
    EXPECT_EQ(designed->ClientHeight(), 205);
    EXPECT_EQ(designed->ClientWidth(), 362);
    // With STOP, one to four bars give a height of 80 + 32 * bars, so 2 bars make 144. Without
    // STOP it drops by 34, to 110, and pAll shrinks by the same 34, from 51 to 17. The counts 0
    // and 5 keep the designed height, less 34 without STOP. Widths 400 and 401 pin the rounding of
    // STOP's left edge: 160 and 161.
    const Case cases[] = {
        {1, 362, true, 112, 141}, {2, 400, true, 144, 160}, {3, 300, true, 176, 110}, {4, 401, true, 208, 161},
        {2, 400, false, 110, 160}, {0, 400, true, designedHeight, 160}, {5, 400, false, designedHeight - 34, 160},
    };
    for (const Case& c : cases) {
        TMetr* m = ShowMetr(Main.get(), c.Bars, "Přepočet", c.Width, c.Stop, false);
        std::string name = std::to_string(c.Bars) + " bars, width " + std::to_string(c.Width) + (c.Stop ? "" : ", no STOP");
        EXPECT_EQ(m->Caption(), "Přepočet") << name;
        EXPECT_EQ(m->Width(), c.Width) << name;
        EXPECT_EQ(m->Height(), c.Height) << name;
        EXPECT_EQ(m->btnSTOP->Left(), c.StopLeft) << name;
        EXPECT_EQ(m->pStop->Visible(), c.Stop) << name;
        EXPECT_EQ(m->pAll->Height(), c.Stop ? 51 : 17) << name;
        EXPECT_EQ(m->FormStyle(), fsStayOnTop);
        EXPECT_TRUE(m->Visible());
        End(m);
    }
    designed.reset();
    EXPECT_FALSE(MeterExists());
}

TEST_F(Meter, BarsStackFromTheTopAndOnlyTheFittingOnesShow) {
    TMetr* m = ShowMetr(Main.get(), 2, "x", 400, true, false);
    // The bars stand 32 apart, starting at 16. Metr3 has its place although two bars were asked
    // for; it is the panel's height that leaves it out of view.
    EXPECT_EQ(m->Metr1->Top(), 16);
    EXPECT_EQ(m->Metr2->Top(), 48);
    EXPECT_EQ(m->Metr3->Top(), 80);
    EXPECT_EQ(m->Metr1->Width(), m->Panel1->ClientWidth() - 32);
    // The second bar ends inside the bar panel, the third starts below it.
    EXPECT_LE(m->Metr2->Top() + m->Metr2->Height(), m->Panel1->Height());
    EXPECT_GE(m->Metr3->Top(), m->Panel1->Height());
    End(m);
}

TEST_F(Meter, SetBarAndStepBarShowThePositionScaled) {
    TMetr* m = ShowMetr(Main.get(), 4, "x", 400, true, false);
    m->SetBar(2, 0, 200, 50);
    EXPECT_EQ(m->BarMax[1], 200);
    EXPECT_EQ(m->BarPos[1], 50);
    EXPECT_EQ(m->Metr2->Max(), 200);
    EXPECT_EQ(m->Metr2->Position(), 50);
    EXPECT_TRUE(m->StepBar(2, 25));
    // 50 + 25 = 75 is stored at once, while the control may lag until the repaint time is over.
    // That is why its position is read after Settle.
    EXPECT_EQ(m->BarPos[1], 75);
    Settle();
    EXPECT_EQ(m->Metr2->Position(), 75);
    struct Case {
        const char* Name;
        Byte Bar;
        int Max, Pos;
        TProgressBar* Shown;
        int Position;
    };
    // A maximum of 0 shows position 0 although 40 was set, and -10 + 5 = -5 is shown as 0 too.
    // Bars 0 and 5 lie outside 1 to 4 and land on Metr1: it takes the maximum 100, but its
    // position reads 0 after the step, neither 60 nor 65.
    const Case cases[] = {
        {"maximum 0", 3, 0, 40, m->Metr3, 0},
        {"negative position", 4, 100, -10, m->Metr4, 0},
        {"bar 0 moves the first bar but stores nothing", 0, 100, 60, m->Metr1, 0},
        {"bar 5 too", 5, 100, 60, m->Metr1, 0},
    };
    for (const Case& c : cases) {
        m->SetBar(c.Bar, 0, c.Max, c.Pos);
        EXPECT_TRUE(m->StepBar(c.Bar, 5)) << c.Name;
        EXPECT_EQ(c.Shown->Max(), c.Max) << c.Name;
        EXPECT_EQ(c.Shown->Position(), c.Position) << c.Name;
    }
    EXPECT_EQ(m->BarMax[0], 0);
    EXPECT_EQ(m->BarPos[0], 0);
    End(m);
}

// The values a bar's widget held when it was painted.
class PaintedValues : public QObject {
public:
    explicit PaintedValues(TProgressBar* bar) : FBar(dynamic_cast<QProgressBar*>(testkit::WidgetOf(bar))) {
        FBar->installEventFilter(this);
    }
    // The tests call End before this object leaves scope, so the widget can be gone by now. The
    // QPointer has then turned null, and the check keeps the call off a deleted widget.
    ~PaintedValues() override {
        if (FBar)
            FBar->removeEventFilter(this);
    }
    // A filter runs before the widget handles the event, so the stored value is the one about to
    // be drawn. Answering true would swallow the event and the bar would not be painted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            Values.push_back(FBar->value());
        return false;
    }
    int Shown() const { return FBar->value(); }
    std::vector<int> Values;

private:
    QPointer<QProgressBar> FBar;
};

TEST_F(Meter, ManyStepsPaintTheBarAtAHumanRateAndItEndsFull) {
    TMetr* m = ShowMetr(Main.get(), 1, "x", 300, true, false);
    PaintedValues painted(m->Metr1);
    const int steps = 5000;
    m->SetBar(1, 0, steps, 0);
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE(m->StepBar(1, 1));
    // The time really taken sets the bound, so a slow machine does not fail the test. A loop as
    // long as ten repaint times may paint 13 times.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from);
    // The first step, one a turn of the repaint time, and the last.
    EXPECT_LE(painted.Values.size(), 3 + static_cast<std::size_t>(ms.count()) / kMetrRepaintMs) << ms.count() << " ms";
    ASSERT_FALSE(painted.Values.empty());
    // Read without Settle: the step that reaches the maximum has to paint even when the repaint
    // time is not over.
    EXPECT_EQ(painted.Values.back(), steps) << "the full bar is drawn at the last step";
    EXPECT_EQ(m->Metr1->Position(), steps);
    End(m);
}

TEST_F(Meter, AHeldStepIsShownOnceTheRepaintTimeIsOverAndStopStillAnswersAtOnce) {
    TMetr* m = ShowMetr(Main.get(), 1, "x", 300, true, false);
    PaintedValues painted(m->Metr1);
    // The stored position runs ahead of the shown one: 1 is held until the timer shows it, 2 is
    // shown at once after the quiet time, and 2 + 58 = 60 is held while the widget stays at 2.
    // Whether a step is held depends on the time since the last showing, so the Settle calls must
    // stay where they are.
    m->SetBar(1, 0, 100, 0);
    ASSERT_TRUE(m->StepBar(1, 1));
    EXPECT_EQ(painted.Shown(), 0) << "a step just after the window was shown waits";
    Settle();
    EXPECT_EQ(painted.Shown(), 1) << "and is shown at the timer's turn";
    ASSERT_TRUE(m->StepBar(1, 1));
    EXPECT_EQ(painted.Shown(), 2) << "a step after a quiet time is shown at once";
    ASSERT_TRUE(m->StepBar(1, 58));
    EXPECT_EQ(m->BarPos[0], 60);
    EXPECT_EQ(painted.Shown(), 2);
    Settle();
    EXPECT_EQ(m->Metr1->Position(), 60);
    EXPECT_EQ(painted.Shown(), 60);
    // STOP between two held steps stops the next one.
    ASSERT_TRUE(m->StepBar(1, 1));
    ASSERT_TRUE(m->StepBar(1, 1));
    // No Settle before or after the click: StepBar has to answer false while the earlier steps are
    // still held back.
    testkit::Click(m->btnSTOP);
    EXPECT_FALSE(m->StepBar(1, 1));
    End(m);
}

TEST_F(Meter, StepBarAnswersFalseOnceStopIsPressed) {
    struct Case {
        const char* Name;
        bool Confirm;
        int Answer;  // to the confirmation
        bool GoesOn;
    };
    const Case cases[] = {
        {"without confirmation", false, 0, false},
        {"confirmed", true, mrYes, false},
        {"not confirmed", true, mrNo, true},
    };
    for (const Case& c : cases) {
        testkit::DialogRecorder boxes;
        if (c.Confirm)
            boxes.Answer(c.Answer);
        TMetr* m = ShowMetr(Main.get(), 1, "x", 300, true, c.Confirm);
        m->SetBar(1, 0, 10, 0);
        EXPECT_TRUE(m->StepBar(1, 1)) << c.Name;
        testkit::Click(m->btnSTOP);
        EXPECT_EQ(m->StepBar(1, 1), c.GoesOn) << c.Name;
        EXPECT_EQ(m->StepBar(1, 1), c.GoesOn) << c.Name << ": it stays so";
        // One click asks once, and the two StepBar calls after it must not ask again. Another
        // count ends the test here, so Boxes()[0] below exists.
        ASSERT_EQ(boxes.Boxes().size(), c.Confirm ? 1u : 0u) << c.Name;
        if (c.Confirm) {
            const TMessageBoxRequest& box = boxes.Boxes()[0];
            EXPECT_EQ(box.Text, "Opravdu přerušit proces ?");
            EXPECT_EQ(box.Caption, "Dotaz");
            EXPECT_EQ(box.Kind, TMsgDlgType::mtConfirmation);
            EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
            EXPECT_EQ(box.DefaultButton, TMsgDlgBtn::mbNo);
        }
        EXPECT_TRUE(m->Visible()) << "STOP never closes the meter";
        End(m);
    }
}

TEST_F(Meter, EscapeOnStopStopsAndAltF4IsDropped) {
    TMetr* m = ShowMetr(Main.get(), 1, "x", 300, true, false);
    m->btnSTOP->SetFocus();
    QApplication::processEvents();
    testkit::KeyClick(m->btnSTOP, Qt::Key_F4, testkit::ModAlt);
    EXPECT_TRUE(m->StepBar(1, 1));
    EXPECT_TRUE(m->Visible());
    testkit::KeyClick(m->btnSTOP, Qt::Key_Escape);
    EXPECT_FALSE(m->StepBar(1, 1));
    // Alt+F4 is dropped also with Shift or Ctrl held: the handler sets the key to 0, which marks
    // it as handled. It changes the key in place, so each round starts from a fresh VK_F4.
    for (TShiftState shift : {TShiftState{ssAlt}, TShiftState{ssAlt, ssShift}, TShiftState{ssAlt, ssCtrl}}) {
        Word key = VK_F4;
        m->FormKeyDown(m, key, shift);
        EXPECT_EQ(key, 0);
    }
    Word plain = VK_F4;
    m->FormKeyDown(m, plain, {});
    EXPECT_EQ(plain, VK_F4);
    End(m);
}

TEST_F(Meter, OnlyTheOperationClosesIt) {
    TMetr* m = ShowMetr(Main.get(), 1, "x", 300, true, false);
    // What the window manager's close does.
    static_cast<TCustomForm*>(m)->Close();
    Application->ProcessMessages();
    // Asserted, because the lines below need m alive. The Close that End calls is TMetr's own and
    // does close the meter, unlike the base class's Close above.
    ASSERT_TRUE(MeterExists());
    EXPECT_TRUE(m->Visible());
    EXPECT_FALSE(Main->Enabled());
    End(m);
    EXPECT_FALSE(MeterExists());
}

TEST_F(Meter, TheMainFormAndModuleWindowsAreDisabledWhileItRuns) {
    struct Case {
        const char* Name;
        bool OwnerOnly;
        bool ModuleDisabledBefore;
        bool MainWhileRunning, ModuleWhileRunning;
    };
    // ShowMetr blocks Main and Module alike. ShowMetrForOwner gets Module as its owner and blocks
    // that window, leaving Main usable.
    const Case cases[] = {
        {"main form and modules", false, false, false, false},
        {"a module disabled before", false, true, false, false},
        {"owner only", true, false, true, false},
    };
    for (const Case& c : cases) {
        Module->SetEnabled(!c.ModuleDisabledBefore);
        TMetr* m = c.OwnerOnly ? ShowMetrForOwner(Module.get(), 1, "x", 300, true, false)
                               : ShowMetr(Main.get(), 1, "x", 300, true, false);
        EXPECT_EQ(Main->Enabled(), c.MainWhileRunning) << c.Name;
        EXPECT_EQ(Module->Enabled(), c.ModuleWhileRunning) << c.Name;
        EXPECT_TRUE(m->Enabled()) << c.Name;
        EXPECT_TRUE(Hidden->Enabled()) << c.Name << ": a form not shown is no module window";
        End(m);
        EXPECT_TRUE(Main->Enabled()) << c.Name;
        EXPECT_TRUE(Module->Enabled()) << c.Name << ": enabled again also when it was disabled before";
    }
}

TEST_F(Meter, WindowsAreEnabledAgainWhenTheWorkRaises) {
    int steps = 0;
    try {
        // The guard lives inside the try block, so unwinding destroys it before the handler is
        // entered. That is what closes the meter here, without End.
        TMetrGuard metr(ShowMetr(Main.get(), 1, "Výpočet", 300, true, false));
        metr->SetBar(1, 0, 10, 0);
        while (metr->StepBar(1, 1)) {
            EXPECT_FALSE(Main->Enabled());
            if (++steps == 3)
                throw EKel(20001);
        }
    } catch (const EKel&) {
    }
    EXPECT_EQ(steps, 3);
    // Checked before messages run: the windows must be usable as soon as the exception is caught,
    // while the form itself may go later.
    EXPECT_TRUE(Main->Enabled());
    EXPECT_TRUE(Module->Enabled());
    Application->ProcessMessages();
    EXPECT_FALSE(MeterExists());
}

TEST_F(Meter, AMeterFreedWithItsOwnerEnablesTheWindows) {
    auto owner = CreateUnique<TForm>(nullptr);
    TMetrGuard metr(ShowMetr(owner.get(), 1, "x", 300, true, false));
    EXPECT_FALSE(Main->Enabled());
    // The meter is deleted along with its owner and nobody calls Close. The windows must be
    // enabled all the same, and the guard must notice and answer null.
    owner.reset();
    EXPECT_EQ(metr.Get(), nullptr);
    EXPECT_TRUE(Main->Enabled());
    EXPECT_TRUE(Module->Enabled());
    metr.Close();  // nothing left to close
}

TEST_F(Meter, ScreenshotWithStop) {
    TMetr* m = ShowMetr(Main.get(), 2, "Přepočet cen", 400, true, true);
    m->SetBar(1, 0, 100, 70);
    m->SetBar(2, 0, 100, 30);
    m->lbl->SetCaption("Karta 70 ze 100");
    Application->ProcessMessages();
    auto image = m->GetFormImage();
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        image->SaveToFile(std::string(dir) + "/metr.png");
    EXPECT_EQ(image->Width(), m->ClientWidth());
    EXPECT_EQ(image->Height(), m->ClientHeight());
    // STOP stands where it was put, in the bottom strip.
    TPoint stop = m->btnSTOP->ClientToScreen({0, 0});
    TPoint client = m->ClientToScreen({0, 0});
    // Subtracting screen points measures STOP from the form's client corner, whatever panels lie
    // between. 160 is the left edge the table above gives for width 400; the strip begins 35 above
    // the lower edge, and STOP stands 4 below its top.
    EXPECT_EQ(stop.X - client.X, 160);
    EXPECT_EQ(stop.Y - client.Y, m->ClientHeight() - 35 + 4);
    End(m);
}

}  // namespace
