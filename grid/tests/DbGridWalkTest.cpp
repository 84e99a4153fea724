// The database grid's jumps and the record they show: after every move,
// whether the row index changed or only the window under it, the thumb, the
// query (with goFeedbackFetch) and the record notice follow the record in
// the current row. A seeded random walk over keys, thumb, jumps, moves of
// the query, resizes and background fills keeps the three together.

#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "CQueryZ.h"
#include "Conversions.h"
#include "GuiDriver.h"
#include "WinWindow.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <Qt>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using dbgridkit::DbGridForm;

class DbGridJump : public ::testing::Test {
protected:
    void SetUp() override {
        View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
        View.Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
        // Set after Run, so the first fill's notices are not counted. NoticeRead keeps the record
        // the query stood on when the handler ran, which shows whether the query got there first.
        Grid()->OnRecordChanged = [this](TObject*) {
            ++Notices;
            NoticeRead = View.Query->RowNo - 1;
        };
    }
    TGDbGrid* Grid() const { return View.Grid; }
    int Thumb() const { return GetScrollPos(Grid()->Handle(), SB_VERT); }
    int QueryRecord() const { return View.Query->RowNo - 1; }
    // The last row on record 40, the query there.
    void OnLastRowOfFirstWindow() {
        // The row change starts the delayed feedback; waiting it out puts the query on 40, and
        // clearing Notices drops that move's own report.
        Grid()->SetRow(Grid()->RowCount() - 1);
        View.WaitUntil([&] { return !Grid()->FeedbackPending(); });
        ASSERT_EQ(QueryRecord(), 40);
        Notices = 0;
    }
    DbGridForm View;
    int Notices = 0;
    int NoticeRead = -1;
};

TEST_F(DbGridJump, JumpThatKeepsTheRowIndexMovesThumbAndQuery) {
    OnLastRowOfFirstWindow();
    const int Row = Grid()->Row();
    QElapsedTimer Clock;
    Clock.start();
    // 370 lies after 0 to 40 and ends the new window in the same last row, so a grid that reacted
    // only to a changed row index would leave thumb and query behind.
    ASSERT_TRUE(Grid()->GoToRecord(370));
    EXPECT_EQ(Grid()->Row(), Row) << "the window moved under the same row";
    EXPECT_EQ(View.CurrentId(), 370);
    // 370 * 127 / 999 is 47.04, rounded to 47.
    EXPECT_EQ(Thumb(), MulDiv(370, 127, 999));
    EXPECT_EQ(Thumb(), 47);
    EXPECT_TRUE(Grid()->FeedbackPending()) << "the query follows after the delay";
    View.WaitUntil([&] { return QueryRecord() == 370; });
    EXPECT_EQ(QueryRecord(), 370);
    EXPECT_GE(Clock.elapsed(), 170);
    EXPECT_LT(Clock.elapsed(), 1000);
    EXPECT_EQ(Notices, 1);
    EXPECT_EQ(NoticeRead, 370);
}

TEST_F(DbGridJump, NotifiedJumpReportsTheRecordShownOnce) {
    // The cases run in order: 700 ends the window 660 to 700 in the last row, 690 then only moves
    // the row inside it, 690 again moves nothing and must still report, and 3 lies before the
    // window. Each time the query gets there within the call, so no feedback is left for the
    // timer.
    const struct Case {
        const char* Name;
        int RecNo;
    } Cases[] = {{"far, same row", 700}, {"inside the window", 690}, {"the record shown", 690}, {"back", 3}};
    OnLastRowOfFirstWindow();
    for (const Case& C : Cases) {
        Notices = 0;
        ASSERT_TRUE(Grid()->GoToRecordNotify(C.RecNo)) << C.Name;
        EXPECT_EQ(View.CurrentId(), C.RecNo) << C.Name;
        EXPECT_EQ(Notices, 1) << C.Name;
        EXPECT_EQ(NoticeRead, C.RecNo) << C.Name << ": the handler reads the record shown";
        EXPECT_FALSE(Grid()->FeedbackPending()) << C.Name;
        gridkit::Pump(250);
        EXPECT_EQ(Notices, 1) << C.Name << ": the timer reports nothing more";
    }
}

TEST_F(DbGridJump, ThumbReleasedOnTheSameRowReportsOnce) {
    OnLastRowOfFirstWindow();
    // Record 503 ends a window in the last row, as record 40 does.
    SendMessage(Grid()->Handle(), WM_VSCROLL, static_cast<WPARAM>(SB_THUMBPOSITION | (64 << 16)), 0);
    EXPECT_EQ(View.CurrentId(), 503);
    EXPECT_EQ(Thumb(), 64);
    View.WaitUntil([&] { return !Grid()->FeedbackPending(); });
    gridkit::Pump(50);
    EXPECT_EQ(QueryRecord(), 503);
    EXPECT_EQ(Notices, 1);
}

// ---- the random walk ----

unsigned WalkSeed() {
    if (const char* Given = std::getenv("KEL_WALK_SEED"))
        return static_cast<unsigned>(std::strtoul(Given, nullptr, 10));
    return std::random_device{}();
}

// Each test runs its own statement first; Fill then refills the grid in one of two modes, a window
// or a background fetch, and Windowed tells from the options which one is on.
class DbGridWalk : public ::testing::Test {
protected:
    TGDbGrid* Grid() const { return View.Grid; }
    int Thumb() const { return GetScrollPos(Grid()->Handle(), SB_VERT); }
    int RowRecord() const { return Grid()->GridRowToRecNo(Grid()->Row()); }
    bool Windowed() const { return Grid()->GuptaOptions().Contains(goForgetRows); }

    // The record the thumb stands for: the current row's out of the last.
    int ExpectedThumb() const {
        // In a window the row index says nothing by itself, so the grid maps it to a record; with
        // all rows kept, the record is the row less the title rows. The 999 in the next line is
        // the table's last record.
        const int P = Windowed() ? RowRecord() : Grid()->Row() - Grid()->FixedRows();
        return MulDiv(P, 127, 999);
    }

    // The feedback timer's message, as the timer gives it after its delay.
    void LetTheTimerFire() {
        if (Grid()->FeedbackPending())
            SendMessage(Grid()->Handle(), WM_TIMER, 100, 0);
    }

    void Fill(bool Background) {
        // The columns stay: the statement runs again on the open query.
        if (Background)
            Grid()->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goBackgroundFetch});
        else
            Grid()->SetGuptaOptions({goFeedbackFetch, goDataSetUpdate, goForgetRows});
        View.Query->Execute();
        Grid()->Populate();
    }

    DbGridForm View{{}, 500, 400};
};

TEST_F(DbGridWalk, ANotifiedJumpDuringTheBackgroundFetchReportsTheRecordOnceTheQueryIsThere) {
    View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    View.Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    int Notices = 0;
    int NoticeRead = -1;
    Grid()->OnRecordChanged = [&](TObject*) {
        ++Notices;
        NoticeRead = View.Query->RowNo - 1;
    };
    Fill(true);
    ASSERT_TRUE(Grid()->BackgroundActive());
    Notices = 0;
    // 20 is among the rows already fetched. No messages run between this call and the checks, so
    // the query must reach 20 and the notice must come within the call, though a fetch was running
    // when it began.
    Grid()->GoToRecordNotify(20);
    EXPECT_EQ(RowRecord(), 20);
    EXPECT_EQ(Notices, 1);
    EXPECT_EQ(NoticeRead, 20) << "the handler reads the record shown";
}

TEST_F(DbGridWalk, RowThumbAndQueryStayOnOneRecord) {
    const unsigned Seed = WalkSeed();
    std::printf("random walk seed %u (KEL_WALK_SEED=%u repeats it)\n", Seed, Seed);
    std::mt19937 Random(Seed);
    // Both ends are included. The walk's choices all come from here, so adding, dropping or
    // reordering a Pick makes an old seed give another walk.
    auto Pick = [&](int From, int To) { return std::uniform_int_distribution<int>(From, To)(Random); };

    View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
    View.Run("SELECT ID, NAME FROM " + dbgridkit::ThousandRows() + " ORDER BY ID");
    View.Focus();
    int Notices = 0;
    int NoticeRead = -1;
    Grid()->OnRecordChanged = [&](TObject*) {
        ++Notices;
        NoticeRead = View.Query->RowNo - 1;
    };
    static const int Keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                               Qt::Key_End};
    for (int Step = 0; Step < 300; ++Step) {
        std::string Did;
        // Out of 100: 40 keys, 15 thumb moves, 7 scroll bar messages, 15 jumps, 8 moves of the
        // query, 8 resizes and 7 fills. During a background fetch the query is left alone and its
        // 8 fall through to the resizes.
        const int Kind = Pick(0, 99);
        if (Kind < 40) {
            const int Key = Keys[Pick(0, 5)];
            const bool Ctrl = Key == Qt::Key_Home || Key == Qt::Key_End;
            gridkit::KeyClick(Key, Ctrl ? testkit::ModCtrl : testkit::ModNone);
            Did = "key " + std::to_string(Key);
        } else if (Kind < 55) {
            const int Pos = Pick(0, 127);
            SendMessage(Grid()->Handle(), WM_VSCROLL, static_cast<WPARAM>(SB_THUMBPOSITION | (Pos << 16)), 0);
            Did = "thumb " + std::to_string(Pos);
        } else if (Kind < 62) {
            const int Code = Pick(0, 1) ? SB_LINEDOWN : SB_PAGEDOWN;
            SendMessage(Grid()->Handle(), WM_VSCROLL, static_cast<WPARAM>(Code), 0);
            Did = "scroll bar " + std::to_string(Code);
        } else if (Kind < 77) {
            const int RecNo = Pick(0, 999);
            Notices = 0;
            if (Pick(0, 1)) {
                Grid()->GoToRecordNotify(RecNo);
                Did = "notified jump " + std::to_string(RecNo);
                EXPECT_EQ(Notices, 1) << Did;
                // Compared with the row's record and not RecNo, as a jump during a background
                // fetch may ask for a record not yet in the grid.
                EXPECT_EQ(NoticeRead, RowRecord()) << Did;
            } else {
                Grid()->GoToRecord(RecNo);
                Did = "jump " + std::to_string(RecNo);
            }
            // With rows kept, the target is checked only if it has a row: while 41 rows are in, a
            // jump to 500 is not compared.
            if (Windowed() || RecNo < Grid()->RowCount() - Grid()->FixedRows()) {
                EXPECT_EQ(RowRecord(), RecNo) << Did;
            }
        } else if (Kind < 85 && !Grid()->BackgroundActive()) {
            // Other code moves the query: the grid follows it.
            const int RecNo = Pick(0, 999);
            // Settles any older feedback first, so that it cannot move the query again after the
            // move below.
            LetTheTimerFire();
            View.Query->FetchRow(RecNo);
            Did = "query moved to " + std::to_string(RecNo);
            if (Windowed()) {
                EXPECT_EQ(RowRecord(), RecNo) << Did;
            }
        } else if (Kind < 93) {
            const int Height = Pick(120, 700);
            View.Form->SetHeight(Height);
            Grid()->SetHeight(Height);
            testkit::ProcessEvents();
            Did = "resize to " + std::to_string(Height);
        } else {
            const bool Background = Pick(0, 2) == 0;
            Fill(Background);
            Did = Background ? "background fill" : "windowed fill";
        }
        if (Grid()->BackgroundActive()) {
            // While the records come in the thumb rests at 0 and the query on
            // its saved record; the walk goes on in the rows fetched so far.
            EXPECT_EQ(Thumb(), 0) << "step " << Step << ": " << Did;
            // One time in four the fetch is waited out and the full checks follow; otherwise they
            // are skipped, since thumb and query do not follow the row yet.
            if (Pick(0, 3) == 0)
                View.WaitUntil([&] { return !Grid()->BackgroundActive(); });
            else
                continue;
        }
        LetTheTimerFire();
        // Ordered by ID, the table's ID is also the record number, so the shown value can be
        // compared with the record of the row, the thumb and the query. ASSERT ends the walk at
        // the first difference, as each step builds on the one before.
        const int Shown = View.CurrentId();
        ASSERT_EQ(RowRecord(), Shown) << "step " << Step << ": " << Did;
        ASSERT_EQ(Thumb(), ExpectedThumb()) << "step " << Step << ": " << Did << ", record " << Shown;
        ASSERT_EQ(View.Query->RowNo - 1, Shown) << "step " << Step << ": " << Did;
    }
}

}  // namespace
