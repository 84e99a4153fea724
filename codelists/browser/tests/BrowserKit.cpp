/*
 * Drives the code-list browser for the tests, in one of two ways. Run opens it through the front
 * as a modal window and performs the test's steps from a timer inside that loop; ShowGranted
 * creates the window directly, shows it without a modal loop and leaves it open. Browser tells
 * which of the two is in use, and the key and reading helpers work on that one. SetUp provides the
 * host form whose edit acts as the caller, and TearDown takes browser, fronts and host apart in
 * that order.
 */
#include "BrowserKit.h"

#include "CGDbGrid.h"
#include "Cp1250.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "Grids__gcolumn.h"
#include "KelErrors.h"
#include "StdCtrls.h"
#include "Timers.h"
#include "WinSound.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uEdInter.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

namespace browserkit {

namespace {

// A browser that may browse whatever the rights say: the flag is set after the base constructor
// has run, so it overrides the constructor's result.
class GrantedBrowser : public TfZobrazeniCiselnikuA {
public:
    GrantedBrowser(TComponent* AOwner, TCiselnik* Descriptor) : TfZobrazeniCiselnikuA(AOwner, Descriptor) {
        FBrowseAllowed = true;
    }
};

}  // namespace

// Returns the codes in the order of the error's entries. An empty result means that f threw
// nothing or that the error had no entries; exceptions of other types pass through.
std::vector<int> ErrorChain(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKel& e) {
        std::vector<int> codes;
        for (const TErrData& entry : e.Entries)
            codes.push_back(entry.Code);
        return codes;
    }
    return {};
}

// The edit belongs to the form, which deletes it, so the plain pointer is valid as long as the
// form is.
HostForm::HostForm(TComponent* AOwner) : TFrmBase(AOwner, 900) {
    SetCaption("Host");
    SetBounds(100, 100, 400, 300);
    Edit = new TEdit(this);
    Edit->SetName("edKod");
    Edit->SetParent(this);
    Edit->SetBounds(20, 40, 90, 21);
}

// GrantRights is read here, so a fixture has to set it before this runs. The granted rights answer
// every question with yes; the others are left empty.
void BrowserTest::SetUp() {
    WorkContextTest::SetUp();
    if (GrantRights)
        SetCodeListRights({[](int, const std::string&, const std::vector<Variant>&) { return true; },
                           [](int, const std::string&) { return 1; }, {}});
    else
        SetCodeListRights({});
    // The listener holds this fixture, which is why TearDown removes it.
    SetMessageBeepListener([this](UINT type) { Beeps.push_back(type); });
    Host = std::make_unique<HostForm>(nullptr);
    Host->Show();
    QApplication::setActiveWindow(testkit::WidgetOf(Host.get()));
    QApplication::processEvents();
    Front = GetKelNewCiselnik();
}

// The browser goes before the host form, which owns it and whose edit it was given as its caller;
// the front closes its own browser before the fronts are freed.
void BrowserTest::TearDown() {
    CloseShown();
    if (Front)
        Front->CloseBrowser();
    FreeKelNewCiselnikFronts();
    Host.reset();
    SetMessageBeepListener(nullptr);
    SetCodeListRights({});
    WorkContextTest::TearDown();
}

// Captions and widths are matched to the selected columns by position, so a column added to the
// list needs an entry in both.
std::unique_ptr<TCiselnik> BrowserTest::Units() {
    auto d = std::make_unique<TCiselnik>();
    d->SetTableCode("KDMJ");
    d->SetSelectColumns("KDMJ,NZKDMJ");
    d->SetTableTemplate("KDMJ#");
    d->SetOrderBy("KDMJ");
    d->SetOrderDirection("ASC");
    d->Captions.Add("Jednotka");
    d->Captions.Add("Název");
    d->ColumnWidths.Add("60");
    d->ColumnWidths.Add("200");
    return d;
}

std::unique_ptr<TCiselnik> BrowserTest::ListOf(const std::string& Code, const std::string& Columns,
                                               const std::string& Template, const std::string& OrderBy) {
    auto d = std::make_unique<TCiselnik>();
    d->SetTableCode(Code);
    d->SetSelectColumns(Columns);
    d->SetTableTemplate(Template);
    d->SetOrderBy(OrderBy);
    d->SetOrderDirection("ASC");
    d->SetNoSavedLayout(1);
    return d;
}

void BrowserTest::SetEditContext() {
    RequireCiselnikEnvironment().SetConfigContext(nullptr, 0, "XXX", 70, "XX", "");
}

void CompanyTwoBrowserTest::SetUp() {
    BrowserTest::SetUp();
    SetEditContext();
}

testkit::WorkContext CompanyTwoBrowserTest::TestContext() const {
    testkit::WorkContext context;
    context.Company = 2;
    return context;
}

// Execute returns only when the browser's modal loop has ended, so the steps must be scheduled
// beforehand.
RunResult BrowserTest::Run(TCiselnik* Descriptor, const std::string& Text, const std::function<void()>& Steps) {
    Host->Edit->SetText(Text);
    Front->CreateBrowser(Descriptor);
    Front->SetCaption("Jednotky");
    Front->SetCallerEdit(Host->Edit);
    std::unique_ptr<TTimer> timer(Create<TTimer>(nullptr));
    timer->SetInterval(30);
    timer->SetOnTimer([this, &Steps, &timer](TObject*) {
        // The timer has to fire once only: the waits in the steps process events and would let it
        // tick again in the middle of them.
        timer->SetEnabled(false);
        Wait(20);
        try {
            if (Steps)
                Steps();
        } catch (const std::exception& e) {
            // Reported here, so the exception does not leave the timer's handler and the browser
            // is still closed below.
            ADD_FAILURE() << "a step failed: " << e.what();
        }
        // The steps may have closed the browser already, so it is asked for anew before Escape and
        // again before the loop is cancelled.
        if (TfZobrazeniCiselnikuA* browser = Browser(); browser && browser->Overlay())
            Key(Qt::Key_Escape);
        // Whatever the steps left, the modal run ends.
        if (TfZobrazeniCiselnikuA* browser = Browser(); browser && browser->InModalLoop())
            browser->SetModalResult(mrCancel);
    });
    timer->SetEnabled(true);
    RunResult result;
    Front->Execute(Host->Edit->Handle(), result.NotFound, result.Kind, result.Code);
    return result;
}

// A browser from ShowGranted takes precedence over the front's; null when there is neither.
TfZobrazeniCiselnikuA* BrowserTest::Browser() const {
    if (Shown)
        return Shown;
    return Front ? Front->Browser() : nullptr;
}

// Closes the browser shown before, so one at a time is open. The host form owns the new one, and
// the returned pointer is valid until CloseShown.
TfZobrazeniCiselnikuA* BrowserTest::ShowGranted(TCiselnik* Descriptor,
                                                const std::function<void(TfZobrazeniCiselnikuA*)>& BeforeShow) {
    CloseShown();
    Shown = Create<GrantedBrowser>(Host.get(), Descriptor);
    Shown->SetCallerEdit(Host->Edit);
    Shown->SetCallerHandle(Host->Edit->Handle());
    if (BeforeShow)
        BeforeShow(Shown);
    // Runs after BeforeShow, so a height changed there counts for the placement.
    PlaceDropDown(Shown, Shown->Height(), Host->Edit->Handle());
    Shown->Show();
    Wait(50);
    return Shown;
}

void BrowserTest::CloseShown() {
    if (!Shown)
        return;
    TfZobrazeniCiselnikuA* browser = Shown;
    // Cleared before the window is freed, so that Browser no longer returns it while it is being
    // destroyed.
    Shown = nullptr;
    browser->Free();
    Wait(5);
}

// Hands the events straight to the search edit's widget, whatever holds the focus. In Mods 1 is
// Shift and 2 is Ctrl, 3 both; Text is in code page 1250. Without a browser or its overlay nothing
// is sent.
void BrowserTest::Key(int QtKey, int Mods, const std::string& Text) {
    TfZobrazeniCiselnikuA* browser = Browser();
    if (!browser || !browser->Overlay())
        return;
    QWidget* target = testkit::WidgetOf(browser->Overlay()->edCiselnik);
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (Mods & 2)
        m |= Qt::ControlModifier;
    if (Mods & 1)
        m |= Qt::ShiftModifier;
    const QString text = QString::fromStdU16String(text::Cp1250ToUtf16(Text));
    QKeyEvent press(QEvent::KeyPress, QtKey, m, text);
    QApplication::instance()->notify(target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, m, text);
    QApplication::instance()->notify(target, &release);
    // A chord with Ctrl ends with the release of Ctrl itself, which arrives as an event of its own
    // without modifiers.
    if (Mods & 2) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::instance()->notify(target, &up);
    }
    Wait(5);
}

void BrowserTest::Type(const std::string& Text) {
    for (char c : Text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // 'c' becomes Key_A + 2 and '7' becomes Key_0 + 7; other characters use their byte as the
        // key code. The character itself travels as the event's text.
        const int key = u >= 'a' && u <= 'z' ? Qt::Key_A + (u - 'a') : u >= '0' && u <= '9' ? Qt::Key_0 + (u - '0') : Qt::Key_unknown;
        Key(key == Qt::Key_unknown ? static_cast<int>(u) : key, 0, std::string(1, c));
    }
}

// Processes events at least once, even for 0 ms, so timers and repaints go on during the wait. It
// may last longer than asked when a handler is slow.
void BrowserTest::Wait(int Ms) {
    QElapsedTimer clock;
    clock.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (clock.elapsed() < Ms);
}

std::string BrowserTest::CurrentCode() const {
    TfZobrazeniCiselnikuA* browser = Browser();
    if (!browser)
        return {};
    std::string key;
    browser->GetCurrentKey(key);
    return key;
}

// Reads the first column as the grid displays it, from the first row under the headings, so index
// 0 is record 0. Empty without a browser, columns or records.
std::vector<std::string> BrowserTest::ShownCodes() const {
    std::vector<std::string> codes;
    TfZobrazeniCiselnikuA* browser = Browser();
    if (!browser || browser->grCiselnik->ColumnCount() == 0 || browser->grCiselnik->Empty())
        return codes;
    for (int row = browser->grCiselnik->FixedRows(); row < browser->grCiselnik->RowCount(); ++row)
        codes.push_back(browser->grCiselnik->GetColumn(0)->GetCellText(row));
    return codes;
}

}  // namespace browserkit
