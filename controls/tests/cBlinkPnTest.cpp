// The blinking panel on an offscreen form: its half-second timer, the phases
// of its caption, and a window made again.
#include "cBlinkPn.h"

#include "Forms.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Change {
    int Ms;  // since the start
    std::string Caption;
};

int MsBetween(Clock::time_point from, Clock::time_point to) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

struct Watched {
    std::vector<Change> Changes;
    // The longest the watch itself was held up between two looks: a change
    // is seen at the look after it, however late the machine let that be.
    int LongestHoldMs = 0;
};

// The caption's changes while messages run, until Wanted changes are seen
// or LimitMs milliseconds from the start have passed.
Watched Watch(TBlinkPanel* panel, std::size_t Wanted, Clock::time_point start, int LimitMs) {
    Watched watched;
    std::string last = panel->Caption();
    Clock::time_point lastLook = Clock::now();
    while (watched.Changes.size() < Wanted && MsBetween(start, lastLook) < LimitMs) {
        Application->ProcessMessages();
        const Clock::time_point now = Clock::now();
        watched.LongestHoldMs = std::max(watched.LongestHoldMs, MsBetween(lastLook, now));
        lastLook = now;
        if (panel->Caption() != last) {
            last = panel->Caption();
            watched.Changes.push_back({MsBetween(start, now), last});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return watched;
}

// A tick comes no sooner than its turn: the k-th at k intervals after the
// timer started, as the timer keeps its schedule (a tick told late does not
// move the next one). The clocks' rounding is allowed a millisecond or two.
constexpr int kInterval = 500;
constexpr int kRounding = 2;
// Late only by what the watch was itself held up, twice over (the tick, then
// the message it queued), and a margin for the flip's own work.
int LatestGap(const Watched& watched) { return kInterval + 2 * watched.LongestHoldMs + 100; }

class BlinkPanel : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 100);
        Form->Show();
    }
    TBlinkPanel* Panel(const std::string& on, const std::string& off) {
        auto* p = new TBlinkPanel(Form.get());
        p->CaptionON = on;
        p->CaptionOFF = off;
        p->SetCaption(off);
        p->SetBounds(0, 0, 150, 17);
        return p;
    }
    TUniquePtr<TForm> Form;
};

TEST_F(BlinkPanel, CaptionFlipsEveryHalfSecondFromTheOnPhase) {
    TBlinkPanel* p = Panel("Načítám    ", "Načítám ...");
    EXPECT_EQ(p->Caption(), "Načítám ...");
    Clock::time_point start = Clock::now();
    p->SetParent(Form.get());
    EXPECT_TRUE(p->HandleAllocated());
    EXPECT_EQ(p->Caption(), "Načítám    ") << "the window starts in the on phase";
    const Watched watched = Watch(p, 3, start, 10000);
    const std::vector<Change>& changes = watched.Changes;
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Caption, "Načítám ...");
    EXPECT_EQ(changes[1].Caption, "Načítám    ");
    EXPECT_EQ(changes[2].Caption, "Načítám ...");
    int previous = 0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const Change& c = changes[k];
        EXPECT_GE(c.Ms, static_cast<int>(k + 1) * kInterval - kRounding) << "flip " << k + 1;
        EXPECT_LE(c.Ms - previous, LatestGap(watched))
            << "flip " << k + 1 << " at " << c.Ms << "; the watch was held up " << watched.LongestHoldMs << " ms";
        previous = c.Ms;
    }
}

TEST_F(BlinkPanel, EachTickTurnsTheOnTextOffAndAnythingElseOn) {
    struct Case {
        const char* Name;
        std::string On, Off, Set;
        std::vector<std::string> Ticks;
    };
    const Case cases[] = {
        {"on and off", "Na", "Na ...", "Na", {"Na ...", "Na", "Na ..."}},
        {"a caption of its own", "Na", "Na ...", "Jiný", {"Na", "Na ...", "Na"}},
        {"equal texts", "Stejný", "Stejný", "Stejný", {"Stejný", "Stejný"}},
        {"both empty", "", "", "", {"", ""}},
    };
    for (const Case& c : cases) {
        TBlinkPanel* p = Panel(c.On, c.Off);
        p->SetParent(Form.get());
        p->SetCaption(c.Set);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.Ticks.size(); ++i) {
            // Any timer identifier flips it.
            p->Perform(WM_TIMER, i == 0 ? 1 : 7, 0);
            seen.push_back(p->Caption());
        }
        EXPECT_EQ(seen, c.Ticks) << c.Name;
        p->Free();
    }
}

// The panel as a form designer holds it.
class DesignedBlinkPanel : public TBlinkPanel {
public:
    explicit DesignedBlinkPanel(TComponent* owner) : TBlinkPanel(owner) {
        SetComponentStateItem(csDesigning, true);
    }
};

TEST_F(BlinkPanel, InDesignModeNothingBlinks) {
    auto* p = new DesignedBlinkPanel(Form.get());
    p->CaptionON = "on";
    p->CaptionOFF = "off";
    p->SetCaption("designed");
    p->SetParent(Form.get());
    ASSERT_TRUE(p->HandleAllocated());
    EXPECT_EQ(p->Caption(), "designed");
    const Watched watched = Watch(p, 1, Clock::now(), 650);
    EXPECT_TRUE(watched.Changes.empty());
    EXPECT_FALSE(KillTimer(p->Handle(), 1)) << "no timer was started";
}

TEST_F(BlinkPanel, AWindowMadeAgainStartsOverWithOneTimer) {
    TBlinkPanel* p = Panel("on", "off");
    p->SetParent(Form.get());
    p->Perform(WM_TIMER, 1, 0);
    ASSERT_EQ(p->Caption(), "off");
    // The old window's timer is part-way through its interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    HWND before = p->Handle();
    Clock::time_point start = Clock::now();
    p->RecreateWnd();
    EXPECT_NE(p->Handle(), before);
    EXPECT_FALSE(KillTimer(before, 1)) << "the old window's timer went with it";
    EXPECT_EQ(p->Caption(), "on");
    const Watched watched = Watch(p, 2, start, 10000);
    const std::vector<Change>& changes = watched.Changes;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].Caption, "off");
    EXPECT_EQ(changes[1].Caption, "on");
    // Counted from the new window, not from the old one's timer, and one
    // timer only: a second would flip it between the new one's ticks.
    for (std::size_t k = 0; k < changes.size(); ++k)
        EXPECT_GE(changes[k].Ms, static_cast<int>(k + 1) * kInterval - kRounding) << "flip " << k + 1;
}

}  // namespace
