// The quick find over a database grid on the engine of the test program:
// which column it searches and in which direction, where its window stands,
// typing, Esc, Down and Enter, the refusals, and that a failed opening
// leaves no window behind.

#include "CGDataS.h"
#include "CGDbGrid.h"
#include "CGuptaEd.h"
#include "CQueryZ.h"
#include "DbGridTestKit.h"
#include "DialogRecorder.h"
#include "EngineDb.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "Grids__gcolumn.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "fFind.h"

#include "uShellMessages.h"

#include <QApplication>
#include <Qt>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using dbgridkit::DbGridForm;
using testkit::ErrorCode;

// Names whose order is the same in the Czech collation and in bytes, so
// that both engines sort them alike.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> N = {"ANKR",    "HMOZDINKA", "MATICE",  "PODLOZKA", "SPONA",  "SROUBOVAK",
                                               "ŠPENDLIK", "ŠROUB",     "ŠROUBEK", "ŠROUBKY",  "ŠTÍTEK", "ŠUPLE"};
    return N;
}

// ID 1.. in the order of the names, NAME, N = 100 - ID.
const std::string& NameTable() {
    static const std::string T = [] {
        const std::string Table = dbgridkit::NewTable("ID INTEGER NOT NULL, NAME VARCHAR(20), N INTEGER");
        std::vector<std::string> Rows;
        for (std::size_t I = 0; I < Names().size(); ++I) {
            const int Id = static_cast<int>(I) + 1;
            Rows.push_back("INSERT INTO " + Table + " VALUES (" + std::to_string(Id) + ", '" + Names()[I] + "', " +
                           std::to_string(100 - Id) + ")");
        }
        dbtest::Exec(Rows);
        return Table;
    }();
    return T;
}

void Settle() {
    for (int I = 0; I < 5; ++I)
        QApplication::processEvents();
}

class QuickFind : public ::testing::Test {
protected:
    // The grid follows the query's moves, as the stock-card list's does.
    void SetUp() override { View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goForgetRows}); }
    void TearDown() override {
        if (FrmFind)
            FrmFind->Free();
        Settle();
    }
    void Open(const std::string& Sql, const std::string& OrderBy = "") {
        View.Query->sOrderBy = "";
        View.Run(Sql);
        // The list as the sort dialog leaves it, also one the statement does not run.
        View.Query->sOrderBy = OrderBy;
    }
    void OpenNames(const std::string& Order) { Open("SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY " + Order); }
    int QueryRecord() const { return View.Query->RowNo - 1; }
    int GridRecord() const { return View.Grid->GridRowToRecNo(View.Grid->Row()); }
    std::string QueryName() const { return View.Query->FieldByName("NAME").GetAsString(); }
    // What the user types, through the edit as typing changes it.
    void Type(const std::string& Text) {
        ASSERT_NE(FrmFind, nullptr);
        FrmFind->geFind->SetText(Text);
    }
    void Press(Word Key, TShiftState Shift = {}) {
        ASSERT_NE(FrmFind, nullptr);
        FrmFind->FormKeyDown(FrmFind, Key, Shift);
    }
    DbGridForm View;
};

TEST_F(QuickFind, RefusesAGridWithoutWhatItSearches) {
    EXPECT_EQ(ErrorCode([] { ShowQuickFind(nullptr); }), 23025);
    View.Grid->SetDataSource(nullptr);
    EXPECT_EQ(ErrorCode([&] { ShowQuickFind(View.Grid); }), 23026);
    TUniquePtr<TGuptaDataSource> Empty(Create<TGuptaDataSource>(nullptr));
    View.Grid->SetDataSource(Empty.get());
    EXPECT_EQ(ErrorCode([&] { ShowQuickFind(View.Grid); }), 23027);
    EXPECT_EQ(FrmFind, nullptr);
}

// The sorted column comes from the query's own list or the statement's
// ORDER BY, by number from 1 or by name, its direction in either case.
TEST_F(QuickFind, SearchesTheFirstSortedColumnInItsDirection) {
    const struct Case {
        const char* Name;
        std::string Sql;
        std::string OrderBy;
        int Column;
        bool Ascending;
    } Cases[] = {
        {"number descending", "SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY 3 DESC", "", 2, false},
        {"two names", "SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY NAME, ID", "", 1, true},
        {"spaced, small letters", "select ID, NAME, N from " + NameTable() + " order   by\n  NAME   desc , ID", "", 1,
         false},
        {"ascending said", "SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY N ASC", "", 2, true},
        {"own list", "SELECT ID, NAME, N FROM " + NameTable(), "ID", 0, true},
        {"own list, small desc", "SELECT ID, NAME, N FROM " + NameTable(), "NAME desc, ID", 1, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Open(C.Sql, C.OrderBy);
        ShowQuickFind(View.Grid);
        ASSERT_NE(FrmFind, nullptr);
        EXPECT_EQ(FindQueryColumn, View.Query->Columns(C.Column));
        EXPECT_EQ(FindAscending, C.Ascending);
        FrmFind->Free();
        EXPECT_EQ(FrmFind, nullptr);
    }
}

// Each keystroke moves the query, and the grid with it, to the first row
// that begins with the text so far; a text that matches nothing leaves it.
TEST_F(QuickFind, TypingJumpsToTheFirstRowBeginningWithTheText) {
    const struct Case {
        const char* Order;
        std::vector<std::string> Typed;
        std::vector<std::string> Expected;  // the query's NAME after each text
    } Cases[] = {
        {"NAME", {"Š", "ŠR", "ŠROUBE", "ŠROUBX"}, {"ŠPENDLIK", "ŠROUB", "ŠROUBEK", "ŠROUBEK"}},
        {"NAME DESC", {"Š", "ŠR", "ŠROUB", "S"}, {"ŠUPLE", "ŠROUBKY", "ŠROUBKY", "SROUBOVAK"}},
        {"2 desc", {"M", "ŠT", "Z"}, {"MATICE", "ŠTÍTEK", "ŠTÍTEK"}},
        {"NAME", {"A", "ANKRY"}, {"ANKR", "ANKR"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Order);
        OpenNames(C.Order);
        ShowQuickFind(View.Grid);
        for (std::size_t I = 0; I < C.Typed.size(); ++I) {
            Type(C.Typed[I]);
            EXPECT_EQ(QueryName(), C.Expected[I]) << C.Typed[I];
            EXPECT_EQ(GridRecord(), QueryRecord()) << C.Typed[I];
        }
        FrmFind->Free();
    }
}

// Keys typed into the window: the edit takes them in upper case, and Esc
// through the form's key preview closes it.
TEST_F(QuickFind, TypedKeysSearchInUpperCase) {
    OpenNames("NAME");
    ShowQuickFind(View.Grid);
    ASSERT_NE(FrmFind, nullptr);
    gridkit::ShowActive(FrmFind);
    FrmFind->geFind->SetFocus();
    Settle();
    gridkit::TypeText("šroubk");
    EXPECT_EQ(FrmFind->geFind->GetText(), "ŠROUBK");
    EXPECT_EQ(QueryName(), "ŠROUBKY");
    gridkit::KeyClick(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(FrmFind, nullptr);
    EXPECT_EQ(QueryRecord(), 0);
}

// Opened over the grid of the active window, the quick find holds the
// keyboard focus at once (on an X server the server's too): keys typed at
// the keyboard search, Esc closes it and the grid's window has the keys
// again. Run offscreen and on the X server, where the keys come through it.
TEST_F(QuickFind, AsOpenedItTakesTheKeysTypedAtTheKeyboard) {
    OpenNames("NAME");
    testkit::ShowActive(View.Form.get());
    View.Focus();
    ShowQuickFind(View.Grid);
    ASSERT_NE(FrmFind, nullptr);
    TFrmFind* Find = FrmFind;
    View.WaitUntil([Find] {
        return Find->geFind->Focused() && QApplication::focusWidget() == testkit::WidgetOf(Find->geFind) &&
               testkit::HoldsXFocus(Find);
    });
    EXPECT_TRUE(Find->geFind->Focused());
    EXPECT_TRUE(testkit::HoldsXFocus(Find));
    gridkit::TypeText("sroubo");
    EXPECT_EQ(Find->geFind->GetText(), "SROUBO");
    EXPECT_EQ(QueryName(), "SROUBOVAK");
    gridkit::KeyClick(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(FrmFind, nullptr);
    View.WaitUntil([this] { return testkit::HoldsXFocus(View.Form.get()); });
    EXPECT_TRUE(testkit::HoldsXFocus(View.Form.get()));
}

// Over the grid of a modal form (as a list in a modal window opens it) the
// quick find, a window of its own made while the modal run goes on, takes
// the keys all the same.
TEST_F(QuickFind, OverTheGridOfAModalFormItTakesTheKeysTypedAtTheKeyboard) {
    OpenNames("NAME");
    bool Started = false, Held = false;
    std::string Typed, Found;
    testkit::FormWatch Watch([this]() -> TCustomForm* { return View.Form->InModalLoop() ? View.Form.get() : nullptr; },
                             [&](TCustomForm*) {
                                 if (Started)
                                     return false;
                                 Started = true;
                                 View.Grid->SetFocus();
                                 ShowQuickFind(View.Grid);
                                 TFrmFind* Find = FrmFind;
                                 View.WaitUntil([Find] {
                                     return Find->geFind->Focused() && testkit::HoldsXFocus(Find);
                                 });
                                 Held = Find->geFind->Focused() && testkit::HoldsXFocus(Find);
                                 gridkit::TypeText("sroubo");
                                 Typed = Find->geFind->GetText();
                                 Found = QueryName();
                                 Find->Free();
                                 Settle();
                                 View.Form->SetModalResult(mrCancel);
                                 return true;
                             });
    View.Form->Hide();
    View.Form->ShowModal();
    EXPECT_TRUE(Held);
    EXPECT_EQ(Typed, "SROUBO");
    EXPECT_EQ(Found, "SROUBOVAK");
}

TEST_F(QuickFind, EscPutsTheStartRowBackAndClosesDownKeepsTheFoundRow) {
    const struct Case {
        const char* Name;
        Word Key;
        bool BackAtStart;
    } Cases[] = {{"Esc", VK_ESCAPE, true}, {"Down", VK_DOWN, false}, {"Enter", VK_RETURN, false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        OpenNames("NAME");
        View.Query->FetchRow(3);
        ShowQuickFind(View.Grid);
        EXPECT_EQ(FindStartRow, 3);
        Type("ŠROUBEK");
        ASSERT_EQ(QueryName(), "ŠROUBEK");
        Press(C.Key);
        Settle();
        EXPECT_EQ(FrmFind, nullptr);
        EXPECT_EQ(QueryRecord(), C.BackAtStart ? 3 : 8);
        EXPECT_EQ(GridRecord(), QueryRecord());
    }
}

// A close asked for while a search lets messages through waits for that
// search, which then closes the window and puts the start row back.
// What the nested Esc saw of the window.
struct NestedEsc {
    TFrmFind* Window = nullptr;
    bool Pressed = false;
    bool SameWindow = false;
    bool CloseWanted = false;
    int Searching = 0;
    TProcessMessagesProc Previous = nullptr;
};
NestedEsc Nested;

void PressEscInsideTheSearch() {
    if (!Nested.Pressed && FrmFind) {
        Nested.Pressed = true;
        Word Esc = VK_ESCAPE;
        FrmFind->FormKeyDown(FrmFind, Esc, {});
        Nested.SameWindow = FrmFind == Nested.Window;
        Nested.CloseWanted = FrmFind && FrmFind->CloseWanted();
        Nested.Searching = FrmFind ? FrmFind->Searching() : -1;
    }
    if (Nested.Previous)
        Nested.Previous();
}

// A close asked for while a search lets messages through waits for that
// search, which then closes the window and puts the start row back.
TEST_F(QuickFind, EscDuringASearchClosesWhenTheSearchEnds) {
    OpenNames("NAME");
    ShowQuickFind(View.Grid);
    Nested = NestedEsc{FrmFind};
    Nested.Previous = ProcessMessagesHook;
    ProcessMessagesHook = &PressEscInsideTheSearch;
    Type("ŠR");
    ProcessMessagesHook = Nested.Previous;
    ASSERT_TRUE(Nested.Pressed);
    EXPECT_TRUE(Nested.SameWindow);
    EXPECT_TRUE(Nested.CloseWanted);
    EXPECT_EQ(Nested.Searching, 1);
    Settle();
    EXPECT_EQ(FrmFind, nullptr);
    EXPECT_EQ(QueryRecord(), 0);
}

// The menu's close message and the activation of another window close the
// window and keep the row found; a bar code searches as typing does.
TEST_F(QuickFind, OtherWaysToCloseKeepTheFoundRow) {
    const struct Case {
        const char* Name;
        std::function<void()> Close;
    } Cases[] = {
        {"close message", [] { FrmFind->Perform(WM_CLOSEQUICKFIND, 0, 0); }},
        {"another window", [this] { gridkit::ShowActive(View.Form.get()); }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        OpenNames("NAME");
        ShowQuickFind(View.Grid);
        ASSERT_NE(FrmFind, nullptr);
        gridkit::ShowActive(FrmFind);
        Settle();
        ASSERT_NE(FrmFind, nullptr);
        FrmFind->BarcodeRead("MAT");
        EXPECT_EQ(FrmFind->geFind->GetText(), "MAT");
        EXPECT_EQ(QueryName(), "MATICE");
        C.Close();
        Settle();
        EXPECT_EQ(FrmFind, nullptr);
        EXPECT_EQ(QueryName(), "MATICE");
    }
}

TEST_F(QuickFind, ASecondOpeningChangesNothing) {
    OpenNames("NAME");
    ShowQuickFind(View.Grid);
    TFrmFind* First = FrmFind;
    const TRect Bounds = First->BoundsRect();
    ShowQuickFind(View.Grid);
    EXPECT_EQ(FrmFind, First);
    EXPECT_EQ(FrmFind->BoundsRect(), Bounds);
}

// A failure after the window is made frees it, so the next opening works.
TEST_F(QuickFind, AFailedOpeningLeavesNoWindowBehind) {
    const struct Case {
        const char* Name;
        std::string Sql;
        std::string OrderBy;
        int Code;
    } Cases[] = {
        {"no order", "SELECT ID, NAME, N FROM " + NameTable(), "", 23028},
        {"no such column", "SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY 1", "NOPE", 20012},
        {"no such number", "SELECT ID, NAME, N FROM " + NameTable() + " ORDER BY 1", "9", 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Open(C.Sql, C.OrderBy);
        bool Raised = false;
        try {
            ShowQuickFind(View.Grid);
        } catch (const EKel& E) {
            Raised = true;
            if (C.Code) {
                EXPECT_EQ(E.Entries.front().Code, C.Code);
            }
            if (C.Code == 23028) {
                EXPECT_EQ(std::string(E.what()).rfind("Chyba 23028", 0), 0u) << E.what();
            }
        } catch (const std::exception&) {
            Raised = true;
        }
        EXPECT_TRUE(Raised);
        EXPECT_EQ(FrmFind, nullptr);
        Settle();
    }
    OpenNames("NAME");
    ShowQuickFind(View.Grid);
    EXPECT_NE(FrmFind, nullptr);
}

// With no grid column of the sorted field the title comes from the column
// kind of its name; a name that is no kind is refused.
TEST_F(QuickFind, AColumnOutsideTheGridTakesItsTitleFromTheKind) {
    Open("SELECT ID, NAME AS XQZ FROM " + NameTable() + " ORDER BY 2");
    View.Grid->ClearColumns();
    EXPECT_EQ(ErrorCode([&] { ShowQuickFind(View.Grid); }), 23038);
    EXPECT_EQ(FrmFind, nullptr);
}

// Over a title cell shown whole the window lies exactly on it, without a
// frame; a hidden sorted column gets the small tool window.
TEST_F(QuickFind, LiesOverTheTitleCellOrNearTheGrid) {
    OpenNames("NAME");
    TGridGColumn* Column = View.Grid->ColumnByName("NAME");
    ShowQuickFind(View.Grid);
    ASSERT_NE(FrmFind, nullptr);
    const TRect Cell = View.Grid->CellRect(Column->Index() + View.Grid->FixedCols(), 0);
    const TPoint Origin = View.Grid->ClientToScreen({0, 0});
    EXPECT_EQ(FrmFind->BorderStyle(), bsNone);
    EXPECT_EQ(FrmFind->Left(), Origin.X + Cell.Left);
    EXPECT_EQ(FrmFind->Top(), Origin.Y);
    EXPECT_EQ(FrmFind->Width(), Column->DisplayWidth());
    EXPECT_EQ(FrmFind->Height(), View.Grid->DefaultRowHeight());
    EXPECT_EQ(FrmFind->geFind->Width(), Column->DisplayWidth());
    EXPECT_EQ(FrmFind->geFind->Color(), static_cast<TColor>(0xFFFF96));
    EXPECT_EQ(FrmFind->geFind->CharCase(), ecUpperCase);
    EXPECT_FALSE(FrmFind->geFind->Hint().empty());
    FrmFind->Free();

    Column->SetVisible(false);
    ShowQuickFind(View.Grid);
    ASSERT_NE(FrmFind, nullptr);
    EXPECT_EQ(FrmFind->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(FrmFind->geFind->Width(), 125);
    EXPECT_FALSE(FrmFind->Caption().empty());
    EXPECT_EQ(FrmFind->ClientWidth(), 125);
}

// A sorted column scrolled out of view brings itself in as the first
// scrollable column; one in view does not scroll the grid.
TEST_F(QuickFind, ScrollsTheSortedColumnIntoView) {
    View.Form->SetWidth(160);
    View.Grid->SetWidth(160);
    OpenNames("N");
    ASSERT_EQ(View.Grid->LeftCol(), View.Grid->FixedCols());
    TGridGColumn* Column = View.Grid->ColumnByName("N");
    ShowQuickFind(View.Grid);
    EXPECT_EQ(View.Grid->LeftCol(), Column->Index() + View.Grid->FixedCols());
    FrmFind->Free();
    const int Left = View.Grid->LeftCol();
    ShowQuickFind(View.Grid);
    EXPECT_EQ(View.Grid->LeftCol(), Left);
}

// The window keeps its height and takes widths from 50 to 500 pixels.
TEST_F(QuickFind, SizesOnlyInWidthWithinLimits) {
    OpenNames("NAME");
    ShowQuickFind(View.Grid);
    TMinMaxInfo Info{};
    FrmFind->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(FindHeight, FrmFind->Height());
    EXPECT_EQ(Info.ptMinTrackSize, (TPoint{50, FindHeight}));
    EXPECT_EQ(Info.ptMaxTrackSize, (TPoint{500, FindHeight}));
    FrmFind->SetWidth(300);
    EXPECT_EQ(FrmFind->geFind->Width(), FrmFind->ClientWidth());
}

// A date column is searched only on Enter, by its packed day code.
class QuickFindDate : public QuickFind {
protected:
    void OpenDates() {
        static const std::string T = [] {
            const std::string Table = dbgridkit::NewTable("ID INTEGER NOT NULL, DMUC INTEGER");
            // 1.1.2000, 15.3.2004, 1.12.2010 packed
            dbtest::Exec({"INSERT INTO " + Table + " VALUES (1, " + std::to_string(8 * 448 + 32 + 1) + ")",
                          "INSERT INTO " + Table + " VALUES (2, " + std::to_string(12 * 448 + 3 * 32 + 15) + ")",
                          "INSERT INTO " + Table + " VALUES (3, " + std::to_string(18 * 448 + 12 * 32 + 1) + ")"});
            return Table;
        }();
        Open("SELECT ID, DMUC FROM " + T + " ORDER BY DMUC");
    }
    testkit::DialogRecorder Boxes;
};

TEST_F(QuickFindDate, EnterSearchesAValidDateAndClosesAnEmptyEditOnlyCloses) {
    const struct Case {
        const char* Name;
        std::string Typed;
        bool Closed;
        int Record;
    } Cases[] = {
        {"typed date", "15.03.04", true, 1},
        {"empty", "", true, 0},
        {"no date", "32.13.04", false, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        OpenDates();
        ShowQuickFind(View.Grid);
        ASSERT_NE(FrmFind, nullptr);
        EXPECT_EQ(FrmFind->geFind->DataKind(), dtDate);
        Type(C.Typed);
        EXPECT_EQ(QueryRecord(), 0);  // typing searches no date
        Press(VK_RETURN);
        Settle();
        EXPECT_EQ(FrmFind == nullptr, C.Closed);
        EXPECT_EQ(QueryRecord(), C.Record);
        EXPECT_TRUE(Boxes.Boxes().empty());
        if (FrmFind)
            FrmFind->Free();
    }
}

}  // namespace
