// The rest of the layer: message boxes, timers, window handles, page
// controls, radio groups, splitters, hints, cursors, menus and inherited fonts.
#include "ComCtrls.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "VclBaseInternal.h"
#include "VclQt.h"
#include "VclWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Clicks the button of that text in the message box as soon as it shows.
void AnswerBox(const QString& button, QString* title, QStringList* buttons, QString* text) {
    // A zero timer fires once an event loop runs, here the loop of the box opened afterwards, so
    // this must be armed before the call that blocks. The lambda copies pointers, not strings; the
    // caller's variables have to live until the box has closed.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *title = box->windowTitle();
        *text = box->text();
        QList<QAbstractButton*> shown = box->buttons();
        // Sorted by position so that the test compares the order a user sees from left to right,
        // not the order the box stores its buttons in.
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        for (QAbstractButton* b : shown)
            buttons->append(b->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button)
                b->click();
    });
}

TEST(QtDialogService, ShowsCzechButtonsAndAnswersTheChosenOne) {
    QString title, text;
    QStringList buttons;
    AnswerBox(u"&Ne"_qs, &title, &buttons, &text);
    // The call blocks until AnswerBox clicks "&Ne", whose result is mrNo; the ampersand belongs to
    // the caption and must be in the text searched for.
    int result = MessageDlg("Řádek není uložen.\n\rUložit ?", TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    EXPECT_EQ(result, mrNo);
    EXPECT_EQ(title, u"Potvrzení"_qs);
    EXPECT_EQ(buttons, (QStringList{u"&Ano"_qs, u"&Ne"_qs, u"Storno"_qs}));
    // The system's LF CR is one line break.
    EXPECT_EQ(text, u"Řádek není uložen.\nUložit ?"_qs);

    Application->SetTitle("KelTester");
    // AnswerBox overwrites title and text but appends to the button list, so the list has to be
    // emptied between two boxes.
    buttons.clear();
    AnswerBox(u"OK"_qs, &title, &buttons, &text);
    ShowMessage("Soubor byl vytvořen.");
    EXPECT_EQ(title, u"KelTester"_qs);
    EXPECT_EQ(text, u"Soubor byl vytvořen."_qs);
}

TEST(Timer, FiresFromTheLoopAndStopsWhenDisabled) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(5);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    while (ticks < 3 && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GE(ticks, 3);
    timer.SetEnabled(false);
    int stopped = ticks;
    // Six intervals pass here, so a timer that still ran would raise the count.
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

// Posted messages wait while it lives, as they wait while a modal form
// closes; at its end the queue runs again.
class HeldQueue {
public:
    HeldQueue() { VclHoldMessages(true); }
    ~HeldQueue() {
        VclHoldMessages(false);
        VclReleasePostedMessages();
    }
    // A copy would lift the hold in its own destructor while the first object still counts on it.
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;
};

// Runs events until done, for at most ms milliseconds; false when time ran out.
bool RunEventsUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer waited;
    waited.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // an event, and one met during the last pass still counts as success.
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(Timer, ATickDueBeforeARestartIsNotToldAfterIt) {
    // The frames' pauses restart their timer at each move; a tick that came
    // due just before a move and waits in the queue must not end the new
    // pause at once. The test holds the queue, so the tick waits in it when
    // the timer restarts, however slow the machine.
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    timer.SetInterval(40);
    std::vector<qint64> ticks;
    QElapsedTimer sinceRestart;
    // A tick records its age since the restart, so one that waited from before shows up as a value
    // near 0.
    timer.SetOnTimer([&](TObject*) { ticks.push_back(sinceRestart.elapsed()); });
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ticks.clear();
        {
            HeldQueue held;
            // Other messages may already be waiting, so growth is measured from this baseline. The
            // peek then makes sure that a WM_TIMER for this timer's handle is there, and
            // PM_NOREMOVE leaves it in the queue.
            const int queued = QueuedMessageCount();
            timer.SetEnabled(true);
            TMsg waiting;
            ASSERT_TRUE(RunEventsUntil([&] {
                return QueuedMessageCount() > queued &&
                       PeekMessage(waiting, timer.Handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE);
            })) << "no tick came into the queue";
            EXPECT_TRUE(ticks.empty()) << "the held queue told the tick";
            timer.SetEnabled(false);
            timer.SetEnabled(true);
            // Started last inside the scope: the hold ends right after it, so a stale tick would
            // be recorded with an age of about 0 ms.
            sinceRestart.start();
        }
        ASSERT_TRUE(RunEventsUntil([&] { return !ticks.empty(); })) << "the restarted timer never ticked";
        timer.SetEnabled(false);
        EXPECT_EQ(ticks.size(), 1u);
        // The interval is 40 ms and 35 leaves a margin of 5 for timer tolerance; a stale tick at 0
        // or 1 ms fails clearly.
        EXPECT_GE(ticks.front(), 35) << "the tick that waited was told after the restart";
        sinceRestart.invalidate();
    }
}

TEST(Timer, PeekMessageTakesOnlyTimerMessagesWhenAsked) {
    // The clock starts before the timer, so a slow form creation cannot make the tick look early.
    QElapsedTimer clock;
    clock.start();
    TTimer timer(nullptr);
    int ticks = 0, others = 0;
    timer.SetInterval(20);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    auto form = CreateUnique<TForm>(nullptr);
    form->OnClick = [&](TObject*) { ++others; };
    HWND h = form->Handle();
    PostMessage(h, WM_LBUTTONUP, 0, 0);
    // A loop that dispatches timer messages alone, never sleeping.
    while (ticks == 0 && clock.elapsed() < 2000) {
        TMsg msg;
        // Equal lower and upper bounds restrict the peek to WM_TIMER, so the button message posted
        // above has to stay behind. The null window is needed because the timer has a handle other
        // than the form's.
        while (PeekMessage(msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
            DispatchMessage(msg);
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(clock.elapsed(), 15);
    TMsg other;
    // Bounds of 0 and 0 mean no filter, and PM_NOREMOVE only looks.
    EXPECT_TRUE(PeekMessage(other, h, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(other.message, WM_LBUTTONUP);
    timer.SetEnabled(false);
    QApplication::processEvents();
}

TEST(Handle, RecreatedWindowGetsANewHandleAndTheOldOneIsDead) {
    auto form = CreateUnique<TForm>(nullptr);
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    HWND first = edit->Handle();
    edit->SetText("keeps its text");
    // The text was set while the first window existed, so the control has to carry it over to the
    // new one. FindControl must lead from the new handle to the same control.
    edit->RecreateWnd();
    EXPECT_NE(edit->Handle(), first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(FindControl(edit->Handle()), edit);
    EXPECT_EQ(edit->Text(), "keeps its text");
}

TEST(PageControl, ShowsOnePageAndAsksBeforeTheUserChangesIt) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    auto* pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(10, 10, 300, 200);
    auto* one = new TTabSheet(form.get());
    one->SetPageControl(pages);
    one->SetCaption("Obecné");
    auto* two = new TTabSheet(form.get());
    two->SetPageControl(pages);
    two->SetCaption("Sklad");
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), one);
    EXPECT_TRUE(one->Visible());
    EXPECT_FALSE(two->Visible());
    EXPECT_EQ(one->BoundsRect(), pages->DisplayRect());
    bool allow = false;
    int changes = 0;
    pages->OnChanging = [&](TObject*, bool& a) { a = allow; };
    pages->OnChange = [&](TObject*) { ++changes; };
    form->Show();
    // TabClicked stands for the user's click. With allow false the page stays and OnChange is not
    // told; the count of 1 after the second click shows both.
    pages->TabClicked(1);
    EXPECT_EQ(pages->ActivePage(), one);
    allow = true;
    pages->TabClicked(1);
    EXPECT_EQ(pages->ActivePage(), two);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(static_cast<QTabBar*>(pages->Widget(VclKey)->findChild<QTabBar*>())->currentIndex(), 1);
    two->SetTabVisible(false);
    EXPECT_EQ(two->TabIndex(), -1);
    // A page change made by code is silent: neither hiding the active page's tab nor this call
    // raises the count above 1.
    pages->SetActivePageIndex(0);
    EXPECT_TRUE(one->Visible());
    EXPECT_EQ(changes, 1);
}

TEST(PageControl, HidingTheShownPagesTabShowsThePageWhoseTabTakesItsPlace) {
    // Pages 0 to 3 with tabs; Before hides those tabs first, then page
    // Shown is made the shown one and the tab of page Hidden goes.
    struct Case {
        const char* Name;
        std::vector<int> Before;
        int Shown;
        int Hidden;
        int Expected;  // -1: no page
    };
    // The numbers are page indexes, not tab positions. In the second case page 2's tab is gone
    // already, which leaves the tabs of 0, 1 and 3; when page 1 loses its tab, the one that moves
    // into its position belongs to page 3.
    const Case cases[] = {
        {"the next tab moves into its place", {}, 1, 1, 2},
        {"the next shown tab, past a hidden one", {2}, 1, 1, 3},
        {"the last tab gives way to the one before", {}, 3, 3, 2},
        {"the first tab to the second", {}, 0, 0, 1},
        {"another page's tab leaves the shown page", {}, 1, 2, 1},
        {"the only tab leaves no page", {1, 2, 3}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = CreateUnique<TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        auto* pages = new TPageControl(form.get());
        pages->SetParent(form.get());
        pages->SetBounds(10, 10, 300, 200);
        std::vector<TTabSheet*> sheets;
        for (const char* caption : {"Základní", "Číselníky", "Dle typu dokladu", "Blokování"}) {
            auto* sheet = new TTabSheet(form.get());
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
            sheets.push_back(sheet);
        }
        form->Show();
        for (int tab : c.Before)
            sheets[static_cast<std::size_t>(tab)]->SetTabVisible(false);
        // Set after the tabs of Before are gone, since hiding a tab may itself move the shown
        // page.
        pages->SetActivePage(sheets[static_cast<std::size_t>(c.Shown)]);
        // The counter is attached only now, so the setup above cannot disturb it; hiding a tab in
        // code must leave it at 0.
        int changes = 0;
        pages->OnChange = [&](TObject*) { ++changes; };
        sheets[static_cast<std::size_t>(c.Hidden)]->SetTabVisible(false);
        TTabSheet* expected = c.Expected < 0 ? nullptr : sheets[static_cast<std::size_t>(c.Expected)];
        EXPECT_EQ(pages->ActivePage(), expected);
        for (TTabSheet* sheet : sheets)
            EXPECT_EQ(sheet->Visible(), sheet == expected) << sheet->Caption();
        // The tab bar highlights the tab of the page shown.
        auto* bar = pages->Widget(VclKey)->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->currentIndex(), expected ? expected->TabIndex() : -1);
        // Equal indexes could still name a different tab, so the caption is compared as well;
        // without a page the bar has no current tab to read.
        if (expected) {
            EXPECT_EQ(bar->tabText(bar->currentIndex()), ToQ(expected->Caption()));
        }
        EXPECT_EQ(changes, 0) << "no user changed the page";
    }
}

TEST(RadioGroup, ItemsBecomeExclusiveButtons) {
    auto form = CreateUnique<TForm>(nullptr);
    auto* group = new TRadioGroup(form.get());
    group->SetParent(form.get());
    group->SetBounds(10, 10, 200, 100);
    group->Items()->Add("Text");
    group->Items()->Add("Mřížka");
    group->Items()->Add("Obojí");
    int clicks = 0;
    group->OnClick = [&](TObject*) { ++clicks; };
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 0);
    // Checking a button moves the index to 2 and unchecks button 1; although two buttons change,
    // the group tells a single click.
    group->Buttons(2)->SetChecked(true);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(group->Buttons(0)->Caption(), "Text");
    EXPECT_LT(group->Buttons(0)->Top(), group->Buttons(1)->Top());
}

TEST(Splitter, DraggingSizesTheControlBeforeIt) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 300);
    auto* top = new TPanel(form.get());
    top->SetParent(form.get());
    top->SetHeight(100);
    top->SetAlign(alTop);
    auto* split = new TSplitter(form.get());
    split->SetParent(form.get());
    // Aligned after the top panel, the splitter lands directly beneath it at 100, which makes that
    // panel the control it resizes.
    split->SetAlign(alTop);
    split->SetHeight(3);
    auto* rest = new TPanel(form.get());
    rest->SetParent(form.get());
    rest->SetAlign(alClient);
    EXPECT_EQ(split->Top(), 100);
    EXPECT_EQ(split->Height(), 3);
    form->Show();
    QWidget* w = split->Widget(VclKey);
    // Positions are in the splitter's own coordinates: from y 1 to y 41 is a drag of 40, so the
    // panel grows from 100 to 140 and the rest starts at 140 + 3 = 143.
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 1));
    QTest::mouseMove(w, QPoint(10, 41));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 41));
    EXPECT_EQ(top->Height(), 140);
    EXPECT_EQ(rest->Top(), 143);
}

TEST(Hints, ShortHintShowsWhenTheControlAndTheApplicationShowHints) {
    auto form = CreateUnique<TForm>(nullptr);
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    // The part before the bar is the short hint, the one expected as tool tip; the part after it
    // must not appear there.
    button->SetHint("Vytvoří testovací soubor|Dlouhý popis");
    form->HandleNeeded();
    EXPECT_EQ(button->Widget(VclKey)->toolTip(), QString());
    button->SetShowHint(true);
    EXPECT_EQ(button->Widget(VclKey)->toolTip(), u"Vytvoří testovací soubor"_qs);
    Application->SetHintHidePause(10000);
    EXPECT_EQ(button->Widget(VclKey)->toolTipDuration(), 10000);
    // The application's switch overrules the button's own ShowHint, which is still set. It has to
    // be on again before the edit's checks below, as they rely on it.
    Application->SetShowHint(false);
    EXPECT_EQ(button->Widget(VclKey)->toolTip(), QString());
    Application->SetShowHint(true);
    // A child without its own setting follows its parent.
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetHint("Kliknutím se aktualizuje");
    EXPECT_EQ(edit->Widget(VclKey)->toolTip(), QString());
    form->SetShowHint(true);
    EXPECT_EQ(edit->Widget(VclKey)->toolTip(), u"Kliknutím se aktualizuje"_qs);
}

TEST(Cursor, HourglassIsTheWholeScreensCursor) {
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks its override cursors. The second shape must replace the first instead of being
    // pushed on top, or a single restore for crDefault would leave one override behind.
    Screen->SetCursor(crAppStart);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST(MainMenu, MenuBarStandsAboveTheClientArea) {
    auto form = CreateUnique<TForm>(nullptr);
    form->SetBorderStyle(bsSizeable);
    form->SetClientSize(594 - 8, 300);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alTop);
    auto* menu = new TMainMenu(form.get());
    auto* connect = new TMenuItem(form.get());
    connect->SetCaption("Connect");
    connect->SetShortCut(TextToShortCut("F2"));
    menu->Items()->Add(connect);
    auto* clear = new TMenuItem(form.get());
    clear->SetCaption("ClearOutput");
    menu->Items()->Add(clear);
    // Taken before the menu is attached: the bar adds its height to the form's outer height, while
    // the client height stays 300.
    int height = form->Height();
    form->SetMenu(menu);
    EXPECT_EQ(form->ClientHeight(), 300);
    EXPECT_EQ(form->Height(), height + MenuBarHeight);
    form->HandleNeeded();
    EXPECT_EQ(panel->Widget(VclKey)->y(), MenuBarHeight);
    QMenuBar* bar = menu->Bar(VclKey);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), u"Connect"_qs);
    int clicks = 0;
    connect->OnClick = [&](TObject*) { ++clicks; };
    bar->actions()[0]->trigger();
    EXPECT_EQ(clicks, 1);
    clear->SetEnabled(false);
    EXPECT_FALSE(bar->actions()[1]->isEnabled());
    struct Case {
        const char* Text;
        TShortCut Value;
    };
    // A shortcut is a key code with modifier bits in one number. Text that names no key gives 0,
    // as does "Ctrl+", where the modifier has nothing to go with.
    const Case cases[] = {{"F2", VK_F2},           {"Ctrl+PgUp", scCtrl | VK_PRIOR},   {"Ctrl+Enter", scCtrl | VK_RETURN},
                          {"Alt+X", scAlt | 'X'},  {"Ctrl+Space", scCtrl | VK_SPACE}, {"Shift+Ins", scShift | VK_INSERT},
                          {"Ctrl+F5", scCtrl | VK_F5}, {"nonsense", 0},                {"Ctrl+", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
        // Two texts map to 0, so only valid shortcuts can be turned back into the text they came
        // from.
        if (c.Value) {
            EXPECT_EQ(ShortCutToText(c.Value), c.Text);
        }
    }
}

TEST(Fonts, ChildrenFollowTheParentsFontUntilTheyHaveTheirOwn) {
    auto form = CreateUnique<TForm>(nullptr);
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    auto* bold = new TLabel(form.get());
    bold->SetParent(form.get());
    // A style of its own ends the label's following of the form, and this comes before the form's
    // font changes; so it keeps clWindowText while the other label turns clNavy.
    bold->Font()->SetStyle({fsBold});
    form->Font()->SetColor(clNavy);
    form->Font()->SetName("Fixedsys");
    EXPECT_EQ(label->Font()->Color(), clNavy);
    EXPECT_EQ(label->Font()->Name(), "Fixedsys");
    EXPECT_TRUE(label->ParentFont());
    EXPECT_FALSE(bold->ParentFont());
    EXPECT_EQ(bold->Font()->Color(), clWindowText);
    form->SetColor(clWhite);
    EXPECT_EQ(label->Color(), clWhite);
}

}  // namespace
