// The class library without widgets, in a program that has no widgets: the
// component handle, timers and posted messages from the event loop, picture
// resources and the services of an application without windows.
#include "ApplicationServices.h"
#include "BitmapResources.h"
#include "Classes.h"
#include "Messages.h"
#include "Timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(WidgetFree, TheProgramRunsWithoutAWidgetApplication) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(QCoreApplication::instance()->metaObject()->className(), std::string("QCoreApplication"));
}

// Notes at its end whether the component it watches still read as there.
class TWatcher : public TComponent {
public:
    TWatcher(TComponent* owner, TComponent* watched, bool& sawWatched)
        : TComponent(owner), Watched(watched), SawWatched(sawWatched) {}
    ~TWatcher() override { SawWatched = static_cast<bool>(Watched); }
    TComponentRef<TComponent> Watched;
    bool& SawWatched;
};

TEST(ComponentRef, ReadsNullOnceTheComponentStartsBeingFreed) {
    auto owner = CreateUnique<TComponent>(nullptr);
    auto* child = new TComponent(owner.get());
    bool sawChild = true;
    // Freed first, as the last one made, while the child still exists.
    new TWatcher(owner.get(), child, sawChild);
    TComponentRef<TComponent> ownerRef(owner.get()), childRef(child), none;
    EXPECT_EQ(ownerRef.Get(), owner.get());
    EXPECT_EQ(childRef.Get(), child);
    EXPECT_FALSE(none);
    owner.reset();
    EXPECT_FALSE(ownerRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(sawChild);
}

// Runs the event loop until done says so, or two seconds pass.
bool Pump(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

TEST(TimerAndQueue, RunFromTheEventLoopOfAProgramWithoutWindows) {
    std::vector<std::string> log;
    HWND wnd = AllocateHWnd([&](TMessage& m) { log.push_back("message " + std::to_string(m.WParam)); });
    TTimer timer(nullptr);
    timer.SetInterval(5);
    timer.SetOnTimer([&](TObject*) { log.push_back("tick"); });
    PostMessage(wnd, WM_USER, 1, 0);
    PostMessage(wnd, WM_USER, 2, 0);
    ASSERT_TRUE(Pump([&] { return log.size() >= 3; }));
    EXPECT_EQ(log[0], "message 1");
    EXPECT_EQ(log[1], "message 2");
    EXPECT_EQ(log[2], "tick");
    timer.SetEnabled(false);
    DeallocateHWnd(wnd);
    EXPECT_FALSE(PostMessage(wnd, WM_USER, 3, 0) && IsWindow(wnd));
}

const char* const kTwoPixels[] = {"2 1 2 1", "a c #FF0000", "b c #0000FF", "ab"};

TEST(BitmapResources, AreFoundByNameWithTheirDepthWithoutAnyGraphics) {
    RegisterBitmapResource("KSB_PROBE", kTwoPixels, 4, 4);
    EXPECT_TRUE(BitmapResourceExists("ksb_probe"));
    const TBitmapResource& r = FindBitmapResource("Ksb_Probe");
    EXPECT_EQ(r.BitsPerPixel, 4);
    ASSERT_EQ(r.Xpm.size(), 4u);
    EXPECT_STREQ(r.Xpm[3], "ab");
    EXPECT_FALSE(BitmapResourceExists("KSB_NONE"));
    EXPECT_THROW(FindBitmapResource("KSB_NONE"), EResNotFound);
}

TEST(ApplicationServices, WithoutWindowsKnowNoFormsAndRefuseToShowOne) {
    IApplicationServices& s = ApplicationServices();
    EXPECT_EQ(s.MainFormHandle(), nullptr);
    EXPECT_EQ(s.FormCount(), 0);
    EXPECT_EQ(s.Owner(), nullptr);
    EXPECT_THROW(s.ShowModal(nullptr), EInvalidOperation);
    EXPECT_FALSE(s.Terminated());
    // An exception a message handler lets out goes to standard error, and
    // the queue goes on.
    std::vector<int> handled;
    HWND wnd = AllocateHWnd([&](TMessage& m) {
        handled.push_back(static_cast<int>(m.WParam));
        if (m.WParam == 1)
            throw std::runtime_error("handler fails");
    });
    PostMessage(wnd, WM_USER, 1, 0);
    PostMessage(wnd, WM_USER, 2, 0);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Pump([&] { return handled.size() == 2; }));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("handler fails"), std::string::npos);
    EXPECT_EQ(handled, (std::vector<int>{1, 2}));
    DeallocateHWnd(wnd);
}

}  // namespace
