// Forms: creation and destruction events, modal loops, closing, messages
// and the outer size around the client area.
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "VclWidgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Lies above WM_USER, in the range left to applications, so it does not meet a system message.
inline constexpr UINT WM_PROBE = WM_USER + 77;

// A form that writes its life into a log held by the test. The log has to outlive the form,
// because OnDestroy still writes to it; the tests therefore declare the log first.
class TfrmLife : public TForm {
public:
    TfrmLife(TComponent* owner, std::vector<std::string>& log) : TForm(owner), Log(log) {
        SetBorderStyle(bsDialog);
        SetClientSize(200, 100);
        btnOk = new TButton(this);
        btnOk->SetParent(this);
        btnOk->SetModalResult(mrOk);
        // The handlers are set in the constructor because creation raises OnCreate once the
        // constructor is through; one set later would miss it.
        OnCreate = [this](TObject*) { Log.push_back("create"); };
        OnShow = [this](TObject*) { Log.push_back("show"); };
        OnClose = [this](TObject*, TCloseAction& action) {
            Log.push_back("close");
            // Counts refusals down: with KeepOpen 1 the first close is refused and the second
            // passes. With 0 the first one already passes, and the value just goes on below zero.
            if (KeepOpen-- > 0)
                action = caNone;
        };
        // The number of probes received goes into the entry, so one log line shows both the
        // destruction and whether the messages came before it.
        OnDestroy = [this](TObject*) { Log.push_back("destroy " + std::to_string(Messages.size())); };
    }
    void WndProc(TMessage& m) override {
        // A probe records WParam and answers twice its value, so 21 gives 42. A nonzero LParam
        // becomes the modal result and thereby ends a modal loop; zero leaves the loop running.
        if (m.Msg == WM_PROBE) {
            Messages.push_back(static_cast<int>(m.WParam));
            m.Result = static_cast<LRESULT>(m.WParam * 2);
            if (m.LParam)
                SetModalResult(static_cast<int>(m.LParam));
            return;
        }
        // Other messages must reach the inherited handler, or the form would lose its normal
        // behaviour.
        TForm::WndProc(m);
    }
    std::vector<std::string>& Log;
    std::vector<int> Messages;
    TButton* btnOk;
    int KeepOpen = 0;
};

TEST(Form, EventsRunInTheSystemsOrder) {
    std::vector<std::string> log;
    auto* form = Create<TfrmLife>(nullptr, log);
    EXPECT_EQ(log, (std::vector<std::string>{"create"}));
    // Posted before the loop starts, so it waits in the queue. Its mrOk is what lets ShowModal
    // return at all.
    PostMessage(form->Handle(), WM_PROBE, 1, mrOk);
    EXPECT_EQ(form->ShowModal(), mrOk);
    // Freed by hand, so that the destroy entry is in the log when it is compared.
    form->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "show", "close", "destroy 1"}));
}

TEST(Form, PostedMessagesRunInOrderInsideTheModalLoop) {
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    HWND h = form->Handle();
    // Just the fifth message carries a modal result. Were it handled early, the loop would end
    // with numbers missing from Messages.
    for (int i = 1; i <= 5; ++i)
        PostMessage(h, WM_PROBE, static_cast<WPARAM>(i), i == 5 ? mrRetry : 0);
    // Posting alone delivers nothing; a direct call would have filled the list by now.
    EXPECT_TRUE(form->Messages.empty());
    EXPECT_EQ(form->ShowModal(), mrRetry);
    EXPECT_EQ(form->Messages, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(form->Visible());
}

TEST(Form, PerformAndSendMessageReturnTheHandlersResult) {
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    // Both calls deliver at once and hand back m.Result, without an event loop: 21 gives 42 and 5
    // gives 10.
    EXPECT_EQ(form->Perform(WM_PROBE, 21), 42);
    EXPECT_EQ(SendMessage(form->Handle(), WM_PROBE, 5, 0), 10);
    EXPECT_EQ(form->Messages, (std::vector<int>{21, 5}));
}

TEST(Form, ButtonWithModalResultClosesTheModalForm) {
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    int clicks = 0;
    form->btnOk->OnClick = [&](TObject*) { ++clicks; };
    // A zero timer fires once events are processed, thus inside the modal loop that ShowModal is
    // about to start.
    QTimer::singleShot(0, [&] { form->btnOk->Click(); });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(clicks, 1);
}

TEST(Form, CloseActionNoneKeepsTheModalFormOpen) {
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    // The first probe asks for mrCancel and is refused, which uses up KeepOpen. The form stays
    // modal until the second brings mrYes, so the refused result must not be the one returned.
    form->KeepOpen = 1;
    HWND h = form->Handle();
    PostMessage(h, WM_PROBE, 1, mrCancel);
    PostMessage(h, WM_PROBE, 2, mrYes);
    EXPECT_EQ(form->ShowModal(), mrYes);
    EXPECT_EQ(form->Messages, (std::vector<int>{1, 2}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "close"), 2);
}

TEST(Form, CloseOfAModalFormAnswersCancelAndAVisibleFormCannotGoModal) {
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    // Runs while the form is already modal and visible, hence the exception. Close must follow, or
    // the outer ShowModal would wait for ever.
    QTimer::singleShot(0, [&] {
        EXPECT_THROW(form->ShowModal(), EInvalidOperation);
        form->Close();
    });
    EXPECT_EQ(form->ShowModal(), mrCancel);
}

TEST(Form, AStoppingApplicationEndsAModalLoopWhoseFormRefusesToClose) {
    auto form = CreateUnique<TForm>(nullptr);
    int asked = 0;
    // Refuses without end, so the loop can finish only because the application is stopping.
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++asked;
        canClose = false;
    };
    QTimer::singleShot(0, [] { Application->Terminate(); });
    int result = form->ShowModal();
    // The application object is shared between tests; a flag left set would end the modal loops of
    // later ones.
    Application->ResetTerminated();
    EXPECT_EQ(result, mrCancel);
    // How often the form is asked is left open; it must be asked at least once.
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(form->Visible());
}

TEST(Form, MessageToAFreedWindowIsDropped) {
    std::vector<std::string> log;
    auto* form = Create<TfrmLife>(nullptr, log);
    HWND h = form->Handle();
    EXPECT_TRUE(IsWindow(h));
    EXPECT_EQ(FindControl(h), form);
    form->Free();
    EXPECT_FALSE(IsWindow(h));
    // A living form would have answered 2, so 0 shows that the handler was not reached.
    EXPECT_EQ(SendMessage(h, WM_PROBE, 1, 0), 0);
    // A posted message to the dead handle must also pass through the queue without harm.
    PostMessage(h, WM_PROBE, 1, 0);
    QApplication::processEvents();
}

TEST(Form, ReleaseFreesTheFormFromTheQueue) {
    std::vector<std::string> log;
    auto* form = Create<TfrmLife>(nullptr, log);
    form->Show();
    form->Release();
    // Release only queues the destruction: the last entry is still the show. After the events have
    // run, the form pointer is dead and the log alone may be read.
    EXPECT_EQ(log.back(), "show");
    QApplication::processEvents();
    EXPECT_EQ(log.back(), "destroy 0");
}

TEST(Form, ExceptionInOnCreateIsShownAndTheFormStillMade) {
    testkit::DialogRecorder recorder;
    auto form = CreateUnique<TForm>(nullptr);
    form->OnCreate = [](TObject*) {};  // set after creation: nothing runs
    struct TfrmFails : TForm {
        explicit TfrmFails(TComponent* o) : TForm(o) {
            // Thrown by the event and not by the constructor, so the object is complete by then
            // and creation can still return it.
            OnCreate = [](TObject*) { throw Exception("No way"); };
        }
    };
    auto failing = CreateUnique<TfrmFails>(nullptr);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    // The box adds the full stop that the exception text lacks.
    EXPECT_EQ(recorder.Boxes()[0].Text, "No way.");
    EXPECT_EQ(recorder.Boxes()[0].Kind, TMsgDlgType::mtError);
    EXPECT_NE(failing.get(), nullptr);
}

TEST(Form, OuterSizeHoldsTheFrameCaptionAndMenu) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(0, 0, 380, 200);
    // The frame counts on both sides, the caption just once in the height.
    EXPECT_EQ(form->ClientWidth(), 380 - 2 * FixedFrameWidth);
    EXPECT_EQ(form->ClientHeight(), 200 - 2 * FixedFrameWidth - CaptionHeight);
    // Goes the other way: the client area is given and the outer size follows from it.
    form->SetClientSize(414, 242);
    EXPECT_EQ(form->Width(), 414 + 2 * FixedFrameWidth);
    // The border style changes the frame around the same client area.
    form->SetBorderStyle(bsNone);
    EXPECT_EQ(form->Width(), 414);
    EXPECT_EQ(form->ClientHeight(), 242);
}

TEST(Align, ControlsFillTheirParentInTheSystemsOrder) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 400, 300);
    auto* frame = new TPanel(form.get());
    frame->SetParent(form.get());
    frame->SetBorderStyle(bsSingle);
    frame->SetBevelOuter(bvNone);
    frame->SetBorderWidth(10);
    frame->SetAlign(alClient);
    // Each panel starts as a square, and the alignment keeps the side that matters: the height at
    // top and bottom, the width at the right.
    auto make = [&](TAlign a, int size) {
        auto* p = new TPanel(form.get());
        p->SetParent(frame);
        p->SetBounds(0, 0, size, size);
        p->SetAlign(a);
        return p;
    };
    TPanel* bottom = make(alBottom, 41);
    TPanel* top = make(alTop, 20);
    // Made before the right panel, yet it must get what that one leaves: the order of alignment
    // decides, not the order of creation.
    TPanel* client = make(alClient, 5);
    TPanel* right = make(alRight, 30);
    EXPECT_EQ(frame->BoundsRect(), Rect(0, 0, 400, 300));
    // The single border takes 2 pixels a side, leaving 396 by 296. The border width of 10 then
    // leaves 10..386 across and 10..286 down for the panels.
    EXPECT_EQ(frame->ClientRect(), Rect(0, 0, 396, 296));
    EXPECT_EQ(top->BoundsRect(), Rect(10, 10, 386, 30));
    // 286 less the height of 41 gives 245, where the right and client panels end.
    EXPECT_EQ(bottom->BoundsRect(), Rect(10, 245, 386, 286));
    EXPECT_EQ(right->BoundsRect(), Rect(356, 30, 386, 245));
    EXPECT_EQ(client->BoundsRect(), Rect(10, 30, 356, 245));
    // Hiding an aligned control gives its room to the others.
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), Rect(10, 10, 356, 245));
    form->SetClientSize(300, 300);
    // The form lost 100 in width, so the right edge moves from 356 to 256 while the height stays.
    EXPECT_EQ(client->BoundsRect(), Rect(10, 10, 256, 245));
}

TEST(Screen, ActiveFormComesFirst) {
    auto a = CreateUnique<TForm>(nullptr);
    auto b = CreateUnique<TForm>(nullptr);
    a->Show();
    b->Show();
    // Activation arrives through events, so they are run after each change of focus before the
    // screen is asked.
    QApplication::processEvents();
    a->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(Screen->ActiveForm(), a.get());
    EXPECT_EQ(Screen->Forms(0), a.get());
    b->SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(Screen->Forms(0), b.get());
    EXPECT_EQ(Screen->PixelsPerInch(), 96);
}

TEST(Application, MainFormCloseTerminates) {
    auto form = CreateUnique<TForm>(nullptr);
    Application->SetMainForm(form.get());
    form->Close();
    EXPECT_TRUE(Application->Terminated());
    Application->ResetTerminated();
    // The application must let go of the form before the smart pointer frees it, and the
    // terminated flag must not reach the next test.
    Application->SetMainForm(nullptr);
}

TEST(Application, UnhandledExceptionGoesToTheBoxWithTheTitle) {
    testkit::DialogRecorder recorder;
    Application->SetTitle("KelTester");
    std::vector<std::string> log;
    TUniquePtr<TfrmLife> form = CreateUnique<TfrmLife>(nullptr, log);
    // The exception must end in the box and not come out of click(), or the test would stop there.
    form->btnOk->OnClick = [](TObject*) { throw Exception("Chyba zápisu"); };
    form->Show();
    // The click comes from the widget, as the user's would.
    static_cast<QPushButton*>(form->btnOk->Widget(VclKey))->click();
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].Caption, "KelTester");
    EXPECT_EQ(recorder.Boxes()[0].Text, "Chyba zápisu.");
}

}  // namespace
