// Keys a user types while the browser opens from an edit, before its search
// edit is ready, on the X server and through it: the first key begins the
// search however early it comes, the keys after it keep their order, and
// after the browser the edit beneath takes the keys again. Each opening
// types from a thread of its own at its own moment after the open call, so
// that the keys meet every step of the opening.

#include "BrowserKit.h"

#include "GuiDriver.h"
#include "MessageWait.h"
#include "StdCtrls.h"
#include "Timers.h"
#include "XTestInput.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uEdInter.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace browserkit;
using namespace std::chrono_literals;

class TypedAheadBrowser : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        if (!testkit::OnXServer())
            GTEST_SKIP() << "keys typed ahead come through an X server";
        SetEditContext();
        Units = BrowserTest::Units();
    }

    // What one opening saw.
    struct Opening {
        bool HostHeldTheKeys = false;  // before the open call
        std::string Searched;          // the search edit's text once the keys were in
        std::string Current;           // the code the browser stood on then
        RunResult Result;
    };

    // Opens the units' browser from the host's empty edit; the keys are
    // typed Delay after the open call. Unless they end the browser
    // themselves, Enter is typed once the search edit holds Typed and the
    // grid stands on Expected (or a while has passed). Picture names the
    // screenshot then taken where KEL_SCREENSHOT_DIR names a folder.
    Opening Open(std::chrono::milliseconds Delay, const std::vector<int>& Keys, const std::string& Typed,
                 const std::string& Expected, const std::string& Picture = std::string()) {
        Opening seen;
        Host->Edit->SetText("");
        testkit::Activate(Host.get());
        Host->Edit->SetFocus();
        seen.HostHeldTheKeys = testkit::RunMessagesUntil(
            [this] { return Host->Edit->Focused() && testkit::HoldsXFocus(Host.get()); }, 3s);
        Front->CreateBrowser(Units.get());
        Front->SetCaption("Jednotky");
        Front->SetCallerEdit(Host->Edit);
        const bool endsItself = !Keys.empty() && Keys.back() == Qt::Key_Return;
        std::unique_ptr<testkit::xtest::TypeAhead> ahead;
        std::unique_ptr<TTimer> timer(Create<TTimer>(nullptr));
        timer->SetInterval(10);
        timer->SetOnTimer([&](TObject*) {
            TfZobrazeniCiselnikuA* browser = Browser();
            if (!ahead || !ahead->Typed() || !browser || !browser->InModalLoop())
                return;
            timer->SetEnabled(false);
            testkit::xtest::Deliver();
            if (endsItself) {
                // The keys close it; a browser they did not reach ends all the same.
                testkit::RunMessagesUntil([&] { return browser->ModalResult() != 0; }, 3s);
                if (browser->ModalResult() == 0)
                    browser->SetModalResult(mrCancel);
                return;
            }
            testkit::RunMessagesUntil(
                [&] {
                    TfCiselnikInvisible* overlay = browser->Overlay();
                    return overlay && overlay->edCiselnik->GetText() == Typed && CurrentCode() == Expected;
                },
                2s);
            if (TfCiselnikInvisible* overlay = browser->Overlay())
                seen.Searched = overlay->edCiselnik->GetText();
            seen.Current = CurrentCode();
            if (!Picture.empty())
                if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
                    // What the key changed, painted.
                    testkit::Pump(100);
                    QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(
                        QString::fromLocal8Bit(dir) + u"/"_qs + QString::fromStdString(Picture) + u".png"_qs);
                }
            testkit::KeyClick(Qt::Key_Return);
            testkit::RunMessagesUntil([&] { return browser->ModalResult() != 0; }, 3s);
            if (browser->ModalResult() == 0)
                browser->SetModalResult(mrCancel);
        });
        timer->SetEnabled(true);
        ahead = std::make_unique<testkit::xtest::TypeAhead>(Delay, Keys);
        Front->Execute(Host->Edit->Handle(), seen.Result.NotFound, seen.Result.Kind, seen.Result.Code);
        timer->SetEnabled(false);
        Front->CloseBrowser();
        ahead.reset();
        // The keys' releases that came after the browser.
        testkit::xtest::Deliver();
        return seen;
    }

    std::unique_ptr<TCiselnik> Units;
};

// The delays of the openings: from the open call itself to 50 ms after it,
// each as often.
std::chrono::milliseconds DelayOf(int Opening, int Openings) {
    return std::chrono::milliseconds(Opening * 51 / Openings);
}

TEST_F(TypedAheadBrowser, AKeyTypedWhileTheBrowserOpensIsTheFirstKeyOfItsSearch) {
    constexpr int openings = 200;
    int found = 0;
    std::vector<std::string> missed;
    for (int i = 0; i < openings; ++i) {
        const auto delay = DelayOf(i, openings);
        // What the user sees after a key typed at once and one typed 50 ms
        // after the open call.
        const std::string picture = i == 0 || i == openings - 1
                                        ? "codelist-browser-typed-ahead-" + std::to_string(delay.count()) + "ms"
                                        : std::string();
        const Opening seen = Open(delay, {Qt::Key_K}, "k", "kg", picture);
        if (seen.HostHeldTheKeys && seen.Searched == "k" && seen.Current == "kg" && seen.Result.Kind == 1 &&
            seen.Result.Code == "kg") {
            ++found;
            continue;
        }
        std::ostringstream line;
        line << delay.count() << " ms: host " << (seen.HostHeldTheKeys ? "held" : "lost") << " the keys, searched \""
             << seen.Searched << "\", stood on \"" << seen.Current << "\", result " << int(seen.Result.Kind)
             << " \"" << seen.Result.Code << "\"";
        missed.push_back(line.str());
    }
    std::string report;
    for (std::size_t i = 0; i < missed.size() && i < 10; ++i)
        report += missed[i] + "\n";
    EXPECT_EQ(found, openings) << report;
}

TEST_F(TypedAheadBrowser, KeysTypedWhileTheBrowserOpensKeepTheirOrderAndEnterPicks) {
    constexpr int openings = 51;
    int picked = 0;
    std::vector<std::string> missed;
    for (int i = 0; i < openings; ++i) {
        const auto delay = DelayOf(i, openings);
        const Opening seen = Open(delay, {Qt::Key_K, Qt::Key_M, Qt::Key_Return}, "km", "km");
        if (seen.HostHeldTheKeys && seen.Result.Kind == 1 && seen.Result.Code == "km") {
            ++picked;
            continue;
        }
        std::ostringstream line;
        line << delay.count() << " ms: host " << (seen.HostHeldTheKeys ? "held" : "lost") << " the keys, result "
             << int(seen.Result.Kind) << " \"" << seen.Result.Code << "\"";
        missed.push_back(line.str());
    }
    std::string report;
    for (std::size_t i = 0; i < missed.size() && i < 10; ++i)
        report += missed[i] + "\n";
    EXPECT_EQ(picked, openings) << report;
}

}  // namespace
