// The blinking panel on an offscreen form: its half-second timer, the phases
// of its caption, and a window made again.
#include "cBlinkPn.h"

#include "Forms.h"

#include <gtest/gtest.h>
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

// The caption changes while messages run for ms milliseconds.
std::vector<Change> Watch(TBlinkPanel* panel, int ms, Clock::time_point start) {
    std::vector<Change> changes;
    std::string last = panel->Caption();
    while (Clock::now() - start < std::chrono::milliseconds(ms)) {
        Application->ProcessMessages();
        if (panel->Caption() != last) {
            last = panel->Caption();
            auto at = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            changes.push_back({static_cast<int>(at.count()), last});
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return changes;
}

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
    std::vector<Change> changes = Watch(p, 1700, start);
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0].Caption, "Načítám ...");
    EXPECT_EQ(changes[1].Caption, "Načítám    ");
    EXPECT_EQ(changes[2].Caption, "Načítám ...");
    int previous = 0;
    for (const Change& c : changes) {
        // Never sooner than the interval; late only by what a busy machine adds.
        EXPECT_GE(c.Ms - previous, 480) << c.Ms;
        EXPECT_LE(c.Ms - previous, 900) << c.Ms;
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
    std::vector<Change> changes = Watch(p, 650, Clock::now());
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(KillTimer(p->Handle(), 1)) << "no timer was started";
}

TEST_F(BlinkPanel, AWindowMadeAgainStartsOverWithOneTimer) {
    TBlinkPanel* p = Panel("on", "off");
    p->SetParent(Form.get());
    p->Perform(WM_TIMER, 1, 0);
    ASSERT_EQ(p->Caption(), "off");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    HWND before = p->Handle();
    Clock::time_point start = Clock::now();
    p->RecreateWnd();
    EXPECT_NE(p->Handle(), before);
    EXPECT_FALSE(KillTimer(before, 1)) << "the old window's timer went with it";
    EXPECT_EQ(p->Caption(), "on");
    std::vector<Change> changes = Watch(p, 1200, start);
    ASSERT_FALSE(changes.empty());
    // Counted from the new window, not from the old one's timer.
    EXPECT_GE(changes[0].Ms, 480);
    EXPECT_LE(changes.size(), 2u);
    EXPECT_EQ(changes[0].Caption, "off");
}

}  // namespace
