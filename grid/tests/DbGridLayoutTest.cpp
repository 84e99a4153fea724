// Saved layouts on a database grid that builds its columns from the query
// on every open: the layout is applied to the new columns and saved before
// they go, so that a new grid over the same statement shows the user's
// widths, order and hidden columns.

#include "DbGridTestKit.h"

#include "CGDataS.h"
#include "ConfigTestEnv.h"
#include "Grids__gcolumn.h"
#include "KelErrorCode.h"
#include "cConfig.h"
#include "cCfgGrd.h"
#include "cQueryG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using dbgridkit::DbGridForm;

constexpr int Module = 5001;

// Rows ID 0..59 with NAME "name<ID>" and N (ID modulo 7).
const std::string& Rows() {
    static const std::string Table = [] {
        testkit::Exec("CREATE TABLE GRIDLAYOUTROWS (ID INTEGER NOT NULL, NAME VARCHAR(30), N INTEGER)");
        for (int I = 0; I < 60; ++I)
            testkit::Exec("INSERT INTO GRIDLAYOUTROWS VALUES (" + std::to_string(I) + ", 'name" + std::to_string(I) +
                          "', " + std::to_string(I % 7) + ")");
        return std::string("GRIDLAYOUTROWS");
    }();
    return Table;
}

// A database grid as the console has it, with layouts of descriptor 1 for
// the module.
struct LayoutGrid {
    LayoutGrid() : Layouts(std::make_unique<TNewCfgGrid>(nullptr)) {
        View.Grid->SetGuptaOptions({goAutoCreateColumn, goFeedbackFetch, goDataSetUpdate, goForgetRows});
        Layouts->SetGrid(View.Grid);
        Layouts->OnInit = [](PIDG& IDG, int& Idm, std::string& Dre, int&, std::string&, std::string&,
                             TCfgGridStatus) {
            IDG = &IDG1;
            Idm = Module;
            Dre = "FAV";
        };
        View.Grid->SetLayouts(Layouts.get());
    }
    TGridGColumn* Column(const char* Name) const { return View.Grid->FindColumn(Name); }
    // Field names of the visible columns in display order.
    std::string Shown() const {
        std::string Names;
        for (int I = 0; I < View.Grid->VisibleColumnCount(); ++I)
            Names += (I ? "," : "") + View.Grid->ListColumn()->Get(I);
        return Names;
    }
    // What the user does: a width dragged, a column moved, one hidden in
    // the layout dialog.
    void Resize(const char* Name, int Width) {
        Column(Name)->SetDisplayWidth(Width);
        Column(Name)->ResizedByUser = true;
    }
    void MoveToFront(const char* Name) {
        Column(Name)->MoveToIndex(0, true);
        Column(Name)->MovedByUser = true;
    }
    void Hide(const char* Name) {
        Column(Name)->LayoutRec.Visible = 0;
        Column(Name)->SetVisible(false);
    }
    // The values a column shows in the first data rows.
    std::vector<std::string> Cells(const char* Name, int Rows = 3) const {
        std::vector<std::string> Values;
        for (int R = View.Grid->FixedRows(); R < View.Grid->FixedRows() + Rows; ++R)
            Values.push_back(Column(Name)->GetCellText(R));
        return Values;
    }

    DbGridForm View;
    std::unique_ptr<TNewCfgGrid> Layouts;
};

int StoredRows() {
    return std::stoi(testkit::Column0("SELECT COUNT(*) FROM CFDXGRID WHERE IDG=1 AND CSCF=0"));
}

class DbGridLayout : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::CreateSystemTables({"CFDX", "CFDXGRID", "CFLONGDX", "CFPT", "CFDF", "CFLOCK", "SEWS"}, true);
        testkit::FreshConfig();
    }
};

TEST_F(DbGridLayout, NewGridOverTheSameStatementShowsTheSavedLayout) {
    const std::string Sql = "SELECT ID, ROWID, NAME, N FROM " + Rows() + " ORDER BY ID";
    {
        LayoutGrid G;
        G.View.Run(Sql);
        EXPECT_EQ(G.Shown(), "ID,NAME,N") << "no layout stored: the columns as the statement gives them";
        EXPECT_FALSE(G.View.Grid->PaintLock());
        G.Resize("NAME", 150);
        G.MoveToFront("N");
        G.Hide("ID");
        // Closing the statement lets the columns go, and their layout is kept.
        G.View.Query->SetActive(false);
        EXPECT_EQ(G.View.Grid->ColumnCount(), 0);
    }
    EXPECT_EQ(StoredRows(), 3) << "the row identity takes no part in layouts";

    testkit::FreshConfig();
    {
        LayoutGrid G;
        G.View.Run(Sql);
        EXPECT_EQ(G.Shown(), "N,NAME");
        EXPECT_FALSE(G.Column("ID")->Visible());
        EXPECT_FALSE(G.Column("ROWID")->Visible());
        EXPECT_EQ(G.Column("NAME")->DisplayWidth(), 150);
        EXPECT_FALSE(G.View.Grid->PaintLock());
        // Each column still shows its own field after the moves.
        EXPECT_EQ(G.Cells("N"), (std::vector<std::string>{"0", "1", "2"}));
        EXPECT_EQ(G.Cells("NAME"), (std::vector<std::string>{"name0", "name1", "name2"}));
        // A changed layout is saved back; the owner's last save when it closes.
        G.Resize("N", 77);
        G.View.Grid->SaveLayout();
    }
    EXPECT_EQ(StoredRows(), 3);

    testkit::FreshConfig();
    LayoutGrid G;
    G.View.Run(Sql);
    EXPECT_EQ(G.Shown(), "N,NAME");
    EXPECT_EQ(G.Column("N")->DisplayWidth(), 77);
    EXPECT_EQ(G.Column("NAME")->DisplayWidth(), 150);
}

TEST_F(DbGridLayout, ColumnsTheResultLacksAreSkipped) {
    {
        LayoutGrid G;
        G.View.Run("SELECT ID, NAME, N FROM " + Rows() + " ORDER BY ID");
        G.Resize("NAME", 150);
        G.Resize("N", 40);
        G.MoveToFront("N");
        G.View.Grid->SaveLayout();
    }
    testkit::FreshConfig();
    LayoutGrid G;
    // ID is gone from the statement; ID * 2 is new to the layout.
    G.View.Run("SELECT NAME, ID * 2 AS TWICE, N FROM " + Rows() + " ORDER BY ID");
    ASSERT_EQ(G.View.Grid->ColumnCount(), 3);
    EXPECT_EQ(G.Column("NAME")->DisplayWidth(), 150);
    EXPECT_EQ(G.Column("N")->DisplayWidth(), 40);
    EXPECT_TRUE(G.Column("TWICE")->Visible()) << "a column without a stored row is shown";
    EXPECT_EQ(G.Shown(), "N,TWICE,NAME") << "stored places first, the new column at its own";
    EXPECT_EQ(G.Cells("TWICE"), (std::vector<std::string>{"0", "2", "4"}));
}

TEST_F(DbGridLayout, FreedLayoutsAreForgotten) {
    LayoutGrid G;
    G.Layouts.reset();
    EXPECT_EQ(G.View.Grid->Layouts(), nullptr);
    G.View.Run("SELECT ID, NAME FROM " + Rows() + " ORDER BY ID");
    EXPECT_EQ(G.Shown(), "ID,NAME");
    EXPECT_EQ(StoredRows(), 0);
}

// The grid goes first: the layouts are told once it is no longer whole,
// and forget it without asking it anything.
TEST_F(DbGridLayout, AFreedGridIsForgottenByItsLayouts) {
    LayoutGrid G;
    G.View.Run("SELECT ID, NAME FROM " + Rows() + " ORDER BY ID");
    G.View.Form.reset();
    G.View.Grid = nullptr;
    EXPECT_EQ(G.Layouts->Grid(), nullptr);
    EXPECT_THROW(G.Layouts->InitLayout(), std::exception) << "no grid to lay out";
}

// The data source goes first: the grid lets it go without a call into it.
TEST_F(DbGridLayout, AFreedDataSourceIsForgottenByItsGrid) {
    LayoutGrid G;
    G.View.Run("SELECT ID, NAME FROM " + Rows() + " ORDER BY ID");
    G.View.Source.reset();
    EXPECT_EQ(G.View.Grid->DataSource(), nullptr);
    G.View.Form.reset();
    G.View.Grid = nullptr;
}

}  // namespace
