// Keys typed at the keyboard while the browser is shown reach its search
// edit: from the browser's showing on the search edit holds the focus (on an
// X server the server's keyboard focus too), its whole text selected, so that
// the first key replaces the shown key and every later key extends it; after
// a click on the grid it takes the keys again. The code-list edit of the
// data-entry forms opens the browser the same way. These tests run offscreen
// and on the X server (xcb.* tests), where the keys come through the server.

#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "CodeListLookup.h"
#include "GuiDriver.h"
#include "MessageWait.h"
#include "cKELCis.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uEdInter.h"
#include "uTCiseln.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace browserkit;
using namespace std::chrono_literals;

// Waits until the search edit of the shown browser holds the keys: Qt's
// focus widget, the form's focused control and the X server's focus.
bool SearchEditHoldsTheKeys(TfZobrazeniCiselnikuA* Browser) {
    return testkit::RunMessagesUntil(
        [Browser] {
            TfCiselnikInvisible* overlay = Browser->Overlay();
            return overlay && overlay->edCiselnik->Focused() &&
                   QApplication::focusWidget() == testkit::WidgetOf(overlay->edCiselnik) &&
                   testkit::HoldsXFocus(overlay);
        },
        3s);
}

class BrowserKeyboard : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        SetEditContext();
        testkit::Activate(Host.get());
        Host->Edit->SetFocus();
    }

public:
    static std::unique_ptr<TCiselnik> UnitList() { return Units(); }
    using BrowserTest::ListOf;
};

struct TypedCase {
    const char* Name;
    std::function<std::unique_ptr<TCiselnik>()> List;
    std::string Typed;
    std::string Picked;
};

class BrowserTyping : public BrowserKeyboard, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(BrowserTyping, TheFirstKeyReplacesTheShownKeyAndEnterPicksWhatWasTyped) {
    const TypedCase& c = GetParam();
    auto list = c.List();
    std::string shown, searched, current;
    bool held = false;
    int selStart = -1, selLength = -1;
    const RunResult result = Run(list.get(), "", [&] {
        TfZobrazeniCiselnikuA* browser = Browser();
        held = SearchEditHoldsTheKeys(browser);
        TEditInternalCiselnik* search = browser->Overlay()->edCiselnik;
        shown = search->GetText();
        selStart = search->SelStart();
        selLength = search->SelLength();
        testkit::TypeText(c.Typed);
        Wait(20);
        searched = search->GetText();
        current = CurrentCode();
        if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR")) {
            const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
            screen.toImage().save(QString::fromLocal8Bit(dir) + u"/codelist-browser-"_qs +
                                  QString::fromLatin1(c.Name).toLower() + u".png"_qs);
        }
        testkit::KeyClick(Qt::Key_Return);
        Wait(20);
    });
    EXPECT_TRUE(held);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(selStart, 0);
    EXPECT_EQ(selLength, static_cast<int>(shown.size()));
    EXPECT_EQ(searched, c.Typed);
    EXPECT_EQ(current, c.Picked);
    EXPECT_EQ(result.Kind, 1);
    EXPECT_EQ(result.Code, c.Picked);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BrowserTyping,
    ::testing::Values(
        TypedCase{"Currencies", [] { return BrowserKeyboard::ListOf("KDME", "KDME,NZKDME", "KDME#", "KDME"); }, "EUR",
                  "EUR"},
        TypedCase{"Units", [] { return BrowserKeyboard::UnitList(); }, "k", "kg"},
        TypedCase{"Addresses", [] { return BrowserKeyboard::ListOf("AD", "AD,INSTITUCE,MESTO", "AD#", "AD"); },
                  "100002", "100002"}),
    [](const ::testing::TestParamInfo<TypedCase>& Param) { return std::string(Param.param.Name); });

TEST_F(BrowserKeyboard, AfterAClickOnTheGridTheKeysGoToTheSearchEditAgain) {
    auto units = Units();
    std::string clicked, searched;
    bool heldBefore = false, heldAfter = false;
    Run(units.get(), "", [&] {
        TfZobrazeniCiselnikuA* browser = Browser();
        heldBefore = SearchEditHoldsTheKeys(browser);
        TGDbGrid* grid = browser->grCiselnik;
        // The third data row.
        const int y = grid->DefaultRowHeight() * (grid->FixedRows() + 2) + grid->DefaultRowHeight() / 2;
        testkit::MousePress(grid, 20, y);
        testkit::MouseRelease(grid, 20, y);
        Wait(20);
        clicked = CurrentCode();
        heldAfter = SearchEditHoldsTheKeys(browser);
        testkit::TypeText("x");
        Wait(20);
        searched = browser->Overlay()->edCiselnik->GetText();
    });
    EXPECT_TRUE(heldBefore);
    EXPECT_TRUE(heldAfter);
    EXPECT_FALSE(clicked.empty());
    EXPECT_EQ(searched, clicked + "x");
}

// The data-entry form's code-list edit of currencies, empty, opens the real
// browser with F5; what is typed there comes back into the edit.
class CodeListEditBrowser : public BrowserKeyboard {
protected:
    void SetUp() override {
        BrowserKeyboard::SetUp();
        // The edit reaches the shared front the test main installed.
        Form = std::make_unique<TFrmBase>(nullptr, 901);
        Form->SetCaption("Doklad");
        Form->SetBounds(120, 120, 400, 200);
        Currency = Create<TGuptaEdit>(Form.get());
        Currency->SetName("edKDME");
        Currency->SetParent(Form.get());
        Currency->SetBounds(20, 40, 60, 21);
        Currency->SetActionCode(TActionCode::acKDME);
        testkit::ShowActive(Form.get());
        Currency->SetFocus();
        testkit::ProcessEvents();
    }
    void TearDown() override {
        Form.reset();
        BrowserKeyboard::TearDown();
    }
    std::unique_ptr<TFrmBase> Form;
    TGuptaEdit* Currency = nullptr;
};

TEST_F(CodeListEditBrowser, F5OpensTheBrowserThatTakesTheTypedCode) {
    bool held = false, typing = false;
    testkit::FormWatch watch([] { return testkit::FindForm<TfZobrazeniCiselnikuA>(); },
                             [&](TCustomForm* form) {
                                 auto* browser = static_cast<TfZobrazeniCiselnikuA*>(form);
                                 // The keys let the watch's timer tick again meanwhile.
                                 if (!browser->Overlay() || typing)
                                     return false;
                                 typing = true;
                                 held = SearchEditHoldsTheKeys(browser);
                                 testkit::TypeText("EUR");
                                 testkit::KeyClick(Qt::Key_Return);
                                 // A browser the keys did not reach ends all the same.
                                 if (browser->InModalLoop())
                                     browser->SetModalResult(mrCancel);
                                 return true;
                             });
    testkit::KeyClick(Qt::Key_F5);
    ASSERT_TRUE(testkit::RunMessagesUntil([&] { return watch.Done() && !testkit::FindForm<TfZobrazeniCiselnikuA>(); }, 5s));
    EXPECT_TRUE(held);
    EXPECT_EQ(Currency->GetText(), "EUR");
}

}  // namespace
