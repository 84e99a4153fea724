// Saved grid layouts on a columns grid: the compiled-in defaults on a first
// start, a layout saved, changed and read back, several layouts by number,
// the order of stored positions, scope keys with quotes, and the errors.

#include "StoreFixture.h"

#include "ColumnsTestKit.h"
#include "Grids__columnsgrid.h"
#include "Grids__gcolumn.h"
#include "cCfgGrd.h"
#include "uSqlClause.h"

#include <memory>

namespace cfgtest {
namespace {

// Descriptor 1 keeps its module lists; module 5001 has AD 64 and UHTU 172.
constexpr int Module = 5001;
// Descriptor 1 is kept per document kind as well.
const std::string DocKind = "FAV";

// A layout scope keyed by module, series and operation, for the quote test.
constexpr TCfgScopeFlags SeriesParts = Flags("ANNNNNAANNNN");
constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
const TCfgScopeDesc SeriesScope{'A', &SeriesParts, &NoParts, &SeriesParts, 9401};
const TIDG SeriesLayout{.Id = 9401, .Scope = &SeriesScope, .DefaultValue = CfgDefColumn(&StandardColumnRec),
                        .DataType = cfgColumnLayout, .Related = &IDG38};

// A grid on a form with the columns AD, UHTU (money), NZKA and IDKA, all
// configurable, and its layouts for descriptor 1 and the module.
struct LayoutForm {
    explicit LayoutForm(PIDG Desc = &IDG1, std::string Series = "", std::string Operation = "") {
        form.Lay({"AD", "UHTU", "NZKA", "IDKA"});
        for (int i = 0; i < form.Grid->ColumnCount(); ++i)
            form.Grid->GetColumn(i)->Configure = true;
        form.Grid->SnapshotColumnOrder();
        layouts = std::make_unique<TNewCfgGrid>(nullptr);
        layouts->SetGrid(form.Grid);
        layouts->OnInit = [=](PIDG& IDG, int& Idm, std::string& Dre, int&, std::string& Rada, std::string& KOp,
                              TCfgGridStatus) {
            IDG = Desc;
            Idm = Module;
            Dre = Desc == &IDG1 ? DocKind : "";
            Rada = Series;
            KOp = Operation;
        };
    }
    TGridGColumn* Column(const char* Name) const { return form.Grid->ColumnByName(Name); }
    // Field names of the visible columns in display order.
    std::string Shown() const {
        std::string names;
        for (int i = 0; i < form.Grid->VisibleColumnCount(); ++i)
            names += (i ? "," : "") + form.Grid->ListColumn()->Get(i);
        return names;
    }
    // What the layout dialog does: the column's record and the column.
    void SetShown(const char* Name, bool Shown) {
        Column(Name)->LayoutRec.Visible = Shown ? 1 : 0;
        Column(Name)->SetVisible(Shown);
    }
    // What a user does with the mouse: a width dragged.
    void Resize(const char* Name, int Width) {
        Column(Name)->SetDisplayWidth(Width);
        Column(Name)->ResizedByUser = true;
    }
    gridkit::ColumnsForm form;
    std::unique_ptr<TNewCfgGrid> layouts;
};

int StoredRows(int IDG, int LayoutNo) {
    return std::stoi(testkit::Column0("SELECT COUNT(*) FROM CFDXGRID WHERE IDG=" + std::to_string(IDG) +
                                      " AND CSCF=" + std::to_string(LayoutNo)));
}

TCfgColumnRec Record(const char* Name, int Width, int Position, int Visible, const char* Format = "") {
    TCfgColumnRec rec = MakeColumnRec(Width, Position, Visible, cfgEditNormal, Name);
    rec.DisplayFormat.Set(Format);
    return rec;
}

// From now on the database refuses new rows of the column's layout record.
void RefuseLayoutColumn(const std::string& Name) {
    if (testkit::ConfigOnFirebird()) {
        testkit::Exec("CREATE OR ALTER EXCEPTION CFDXGRID_REFUSED 'refused'");
        testkit::Exec("CREATE TRIGGER CFDXGRID_REFUSE FOR CFDXGRID BEFORE INSERT AS BEGIN IF (NEW.JMCO = " +
                      SqlStringLiteral(Name) + ") THEN EXCEPTION CFDXGRID_REFUSED; END");
    } else {
        testkit::Exec("CREATE TRIGGER CFDXGRID_REFUSE BEFORE INSERT ON CFDXGRID WHEN NEW.JMCO = " +
                      SqlStringLiteral(Name) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
}

void UseLayoutNumber(int N) { Config()->ParamEx(&IDG38, Module, "", -1, "", "", "", "", "", "G").SetAsInteger(N); }

using GridLayout = ConfigStore;

TEST_F(GridLayout, FirstStartTakesTheCompiledDefaultsAndTheColumnKinds) {
    LayoutForm f;
    f.layouts->InitLayout();
    struct Case {
        const char* name;
        int width;
        const char* title;
    } cases[] = {
        {"AD", 64, "Kód adresy"},          // the module's own entry
        {"UHTU", 172, "Úhrada v Kč"},      // the module's own entry
        {"NZKA", 64, "Název karty"},       // no entry: the descriptor's default
        {"IDKA", 64, "Id. karty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.Column(c.name)->DisplayWidth(), c.width);
        EXPECT_EQ(f.Column(c.name)->Title(), c.title);
        EXPECT_EQ(f.Column(c.name)->LayoutRec.ColumnName.Get(), c.name);
    }
    EXPECT_EQ(f.Column("UHTU")->DisplayFormat(), AmountDisplayFormat);
    EXPECT_EQ(f.Shown(), "AD,UHTU,NZKA,IDKA");
    EXPECT_FALSE(f.form.Grid->PaintLock());
}

TEST_F(GridLayout, SavedChangedAndReadBack) {
    {
        LayoutForm f;
        f.layouts->InitLayout();
        f.Resize("NZKA", 150);
        f.Column("IDKA")->MoveToIndex(0, true);
        f.Column("IDKA")->MovedByUser = true;
        f.SetShown("AD", false);
        // The layout dialog's part: decimals of the money column.
        f.Column("UHTU")->LayoutRec.DisplayFormat.Set("0.000");
        f.layouts->SaveLayout();
        EXPECT_FALSE(f.Column("NZKA")->ResizedByUser);
        EXPECT_FALSE(f.Column("IDKA")->MovedByUser);
    }
    EXPECT_EQ(StoredRows(1, 0), 4);
    EXPECT_EQ(testkit::Column0("SELECT JMCO FROM CFDXGRID WHERE IDG=1 AND CSCF=0 AND JMCO='UHTU'"), "UHTU");

    testkit::FreshConfig();
    {
        LayoutForm f;
        f.layouts->InitLayout();
        EXPECT_EQ(f.Shown(), "IDKA,UHTU,NZKA");
        EXPECT_FALSE(f.Column("AD")->Visible());
        EXPECT_EQ(f.Column("NZKA")->DisplayWidth(), 150);
        EXPECT_EQ(f.Column("UHTU")->DisplayWidth(), 172);
        EXPECT_EQ(f.Column("UHTU")->DisplayFormat(), "0.000");
        // The change: the hidden column back at the front, a width again.
        f.SetShown("AD", true);
        f.Column("AD")->MoveToIndex(0, true);
        f.Column("AD")->MovedByUser = true;
        f.Resize("UHTU", 99);
        f.layouts->SaveLayout();
    }
    EXPECT_EQ(StoredRows(1, 0), 4);

    testkit::FreshConfig();
    LayoutForm f;
    f.layouts->InitLayout();
    EXPECT_EQ(f.Shown(), "AD,IDKA,UHTU,NZKA");
    EXPECT_EQ(f.Column("UHTU")->DisplayWidth(), 99);
    EXPECT_EQ(f.Column("NZKA")->DisplayWidth(), 150);
    EXPECT_EQ(f.Column("UHTU")->DisplayFormat(), "0.000");
}

TEST_F(GridLayout, MoneyFormatKeepsOnlyTheDecimalsInTheStore) {
    struct Case {
        const char* format;  // in the column's record when saved
        const char* stored;  // in the DX of its row
        const char* loaded;  // the column's format after the next start
    } cases[] = {
        {"0.00", "00", "0.00"},
        {"0.0", "0", "0"},  // "0" is the integer part: loaded as it stands
        {"#,##0.0000", "0000", "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        testkit::CreateSystemTables({"CFDXGRID"}, false);
        testkit::FreshConfig();
        {
            LayoutForm f;
            f.layouts->InitLayout();
            f.Column("UHTU")->LayoutRec.DisplayFormat.Set(c.format);
            f.Resize("UHTU", 80);
            f.layouts->SaveLayout();
        }
        testkit::FreshConfig();
        EXPECT_EQ(Config()->Param(&IDG1, Module, DocKind, -1, "", "").GetColumnRecord("UHTU", 0).DisplayFormat.Get(),
                  c.stored);
        testkit::FreshConfig();
        LayoutForm f;
        f.layouts->InitLayout();
        EXPECT_EQ(f.Column("UHTU")->DisplayFormat(), c.loaded);
    }
}

TEST_F(GridLayout, SeveralLayoutsByNumber) {
    {
        LayoutForm f;
        f.layouts->InitLayout();
        f.Resize("AD", 111);
        f.layouts->SaveLayout();
    }
    // Layout 2 has no rows: every column would come hidden, so the
    // defaults stand; its first save writes every column.
    UseLayoutNumber(2);
    testkit::FreshConfig();
    {
        LayoutForm f;
        f.layouts->InitLayout();
        EXPECT_EQ(f.Shown(), "AD,UHTU,NZKA,IDKA");
        EXPECT_EQ(f.Column("AD")->DisplayWidth(), 64);
        // Applied alone, the empty layout changes the records only.
        EXPECT_FALSE(f.layouts->ApplyLayout(2));
        EXPECT_EQ(f.Shown(), "AD,UHTU,NZKA,IDKA");
        EXPECT_EQ(f.Column("AD")->LayoutRec.Visible, 0);
        EXPECT_TRUE(f.layouts->ApplyDefaultLayout(0));
        f.SetShown("NZKA", false);
        f.layouts->SaveLayout();
    }
    EXPECT_EQ(StoredRows(1, 0), 4);
    EXPECT_EQ(StoredRows(1, 2), 4);

    testkit::FreshConfig();
    LayoutForm f;
    f.layouts->InitLayout();
    EXPECT_EQ(f.Shown(), "AD,UHTU,IDKA");
    EXPECT_TRUE(f.layouts->ApplyLayout(0));
    EXPECT_EQ(f.Shown(), "AD,UHTU,NZKA,IDKA");
    EXPECT_EQ(f.Column("AD")->DisplayWidth(), 111);
    EXPECT_TRUE(f.layouts->ApplyDefaultLayout(0));
    EXPECT_EQ(f.Column("AD")->DisplayWidth(), 64);
}

TEST_F(GridLayout, StoredPositionsOrderTheVisibleColumns) {
    struct Case {
        const char* name;
        int ad, uhtu, nzka, idka;  // stored positions
        const char* shown;
    } cases[] = {
        {"reversed", 3, 2, 1, 0, "IDKA,NZKA,UHTU,AD"},
        // Two at 1: the first met is ordered, the other goes before all.
        {"repeated position", 1, 1, 0, 2, "UHTU,NZKA,AD,IDKA"},
        {"position past the columns", 9, 0, 1, 2, "AD,UHTU,NZKA,IDKA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::CreateSystemTables({"CFDXGRID"}, false);
        testkit::FreshConfig();
        TConfigOvl& sel = Config()->Param(&IDG1, Module, DocKind, -1, "", "");
        TCfgColumnRec recs[] = {Record("AD", 60, c.ad, 1), Record("UHTU", 60, c.uhtu, 1),
                                Record("NZKA", 60, c.nzka, 1), Record("IDKA", 60, c.idka, 1)};
        for (TCfgColumnRec& rec : recs)
            sel.SetColumnRecord(std::string(rec.ColumnName.Get()), 0, rec);
        testkit::FreshConfig();
        LayoutForm f;
        f.layouts->InitLayout();
        EXPECT_EQ(f.Shown(), c.shown);
    }
}

TEST_F(GridLayout, SaveWritesNothingWhenNothingChangedAndTheRowsAreThere) {
    struct Case {
        const char* name;
        PIDG desc;
        const char* series;
        const char* operation;
    } cases[] = {
        {"plain scope", &IDG1, "", ""},
        {"quotes in series and operation", &SeriesLayout, "O'", "A'B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::CreateSystemTables({"CFDXGRID"}, false);
        testkit::FreshConfig();
        const int idg = static_cast<int>(c.desc->Id);
        LayoutForm f(c.desc, c.series, c.operation);
        f.layouts->InitLayout();
        f.layouts->SaveLayout();
        ASSERT_EQ(StoredRows(idg, 0), 4);
        // Behind the store's back: a row gone. Nothing changed, so the
        // layout is not written again and the row stays gone.
        testkit::Exec("DELETE FROM CFDXGRID WHERE IDG=" + std::to_string(idg) + " AND JMCO='NZKA'");
        f.layouts->SaveLayout();
        EXPECT_EQ(StoredRows(idg, 0), 3);
        f.Resize("AD", 70);
        f.layouts->SaveLayout();
        EXPECT_EQ(StoredRows(idg, 0), 4);
    }
}

TEST_F(GridLayout, ErrorsLeaveThePaintLockOff) {
    std::vector<bool> lockChanges;
    struct Case {
        const char* name;
        int code;
        std::function<void(LayoutForm&)> run;
    } cases[] = {
        {"no owner's answers", 23003,
         [](LayoutForm& f) {
             f.layouts->OnInit = nullptr;
             f.layouts->InitLayout();
         }},
        {"no grid", 23004,
         [](LayoutForm& f) {
             f.layouts->SetGrid(nullptr);
             f.layouts->SaveLayout();
         }},
        {"no layout dialog", 23157, [](LayoutForm& f) { f.layouts->EditLayout(); }},
        {"explicit scope unset", 23083,
         [](LayoutForm& f) {
             f.layouts->UseExplicitScope = true;
             f.layouts->ScopeWorkstation = 1;
             f.layouts->InitLayout();
         }},
        {"stored record of another column", 23007,
         [](LayoutForm& f) {
             TCfgColumnRec other = Record("NZKA", 60, 0, 1);
             Config()->Param(&IDG1, Module, DocKind, -1, "", "").SetColumnRecord("AD", 0, other);
             testkit::FreshConfig();
             f.layouts->InitLayout();
         }},
        {"store fails", 23001,
         [](LayoutForm& f) {
             f.layouts->InitLayout();
             f.Resize("AD", 70);
             RefuseLayoutColumn("NZKA");
             f.layouts->SaveLayout();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::CreateSystemTables({"CFDXGRID"}, false);
        testkit::FreshConfig();
        LayoutForm f;
        f.layouts->OnPaintLockChange = [&](bool locked) { lockChanges.push_back(locked); };
        lockChanges.clear();
        EXPECT_EQ(RaisedBy([&] { c.run(f); }).Code, c.code);
        EXPECT_FALSE(f.form.Grid->PaintLock());
        if (!lockChanges.empty()) {
            EXPECT_EQ(lockChanges.back(), false);
        }
    }
}

TEST_F(GridLayout, FreedGridDetachesTheLayouts) {
    LayoutForm f;
    f.layouts->InitLayout();
    f.form.Grid->Free();
    f.form.Grid = nullptr;
    EXPECT_EQ(f.layouts->Grid(), nullptr);
    EXPECT_EQ(RaisedBy([&] { f.layouts->SaveLayout(); }).Code, 23004);
}

TEST_F(GridLayout, EditLayoutAsksTheDialogAndTellsTheGrid) {
    LayoutForm f;
    std::vector<TCfgGridStatus> asked;
    auto answer = f.layouts->OnInit;
    f.layouts->OnInit = [&](PIDG& IDG, int& Idm, std::string& Dre, int& Year, std::string& Rada, std::string& KOp,
                            TCfgGridStatus Status) {
        asked.push_back(Status);
        answer(IDG, Idm, Dre, Year, Rada, KOp, Status);
    };
    TNewCfgGridBase* seen = nullptr;
    LayoutDialogHook = [&](TNewCfgGridBase* Layouts) {
        seen = Layouts;
        return true;
    };
    EXPECT_TRUE(f.layouts->EditLayout());
    LayoutDialogHook = nullptr;
    EXPECT_EQ(seen, f.layouts.get());
    EXPECT_EQ(asked, std::vector<TCfgGridStatus>{cgsSel});
}

}  // namespace
}  // namespace cfgtest
