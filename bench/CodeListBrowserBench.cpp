// The code-list browser over a list of 100,000 rows on the SQLBase-kind
// bridge, on the offscreen platform: opening it cold (the list read into
// the environment's cache, the window made, its grid bound and its first
// rows shown, the overlay laid over the calling edit) beside the list's
// reading alone, and locating a typed code from the search edit in the
// open browser.
//
//   ./bin/kel_codelist_browser_bench --benchmark_enable_random_interleaving=true

#include "BenchFixture.h"
#include "CodeListOpen.h"
#include "OffscreenBench.h"

#include "CGDbGrid.h"
#include "Cp1250.h"
#include "CQueryZ.h"
#include "SqliteTestDb.h"
#include "StdCtrls.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "fCisInv.h"
#include "fCisZobr.h"
#include "uCisEnv.h"
#include "uCisRights.h"
#include "uEdInter.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int RowCount() { return std::getenv("KEL_BENCH_SMOKE") ? 2000 : 100000; }
constexpr int kTypedCodes = 200;

// The units' table with codes of a Czech word and a number.
std::string UnitsScript() {
    std::string script = "CREATE TABLE KDMJB (KDMJ VARCHAR(20) NOT NULL, NZKDMJ VARCHAR(40));" +
                         ::bench::WordTableScript("W", {"čaj", "chléb", "hrnec", "ikona", "žehlička", "řetěz", "šroub", "sůl", "cukr", "cihla"});
    script += ::bench::NumbersCte(RowCount()) +
              " INSERT INTO KDMJB SELECT W.T || (I * 7919 % 1000003), 'jednotka ' || I FROM N JOIN W ON W.N = I % 10;";
    return text::Cp1250ToUtf8(script);
}

struct Bench {
    Bench() {
        SetProgramArguments({"-GUPTA"});
        db = std::make_unique<testkit::SqliteTestDb>("CLBROWSE");
        testkit::Sqlite3Cli(db->File(), UnitsScript());
        GetSharedDatabase().SetSqlDatabase(db->Name());
        Config()->SetCompanyId(1);
        // The rights ask for the workstation's number.
        testkit::Sqlite3Cli(db->File(), text::Cp1250ToUtf8("CREATE TABLE SEWS (JMWS VARCHAR(40), IDWS INTEGER);"
                                                           "INSERT INTO SEWS VALUES ('" +
                                                           Config()->GetWorkstationName() + "', 1);"));
        SetCiselnikEnvironment(std::make_unique<TCiselnikEnvironment>());
        SetCodeListRights({[](int, const std::string&, const std::vector<Variant>&) { return true; },
                           [](int, const std::string&) { return 1; }, {}});
        descriptor.SetTableCode("KDMJ");
        descriptor.SetSelectColumns("KDMJ,NZKDMJ");
        descriptor.SetFromTable("KDMJB");
        descriptor.SetOrderBy("KDMJ");
        descriptor.SetOrderDirection("ASC");
        // The bench's database has no configuration tables.
        descriptor.SetNoSavedLayout(1);
        host.reset(Create<TForm>(nullptr));
        host->SetBounds(50, 50, 400, 300);
        edit = new TEdit(host.get());
        edit->SetParent(host.get());
        edit->SetBounds(20, 40, 90, 21);
        host->Show();
        Application->ProcessMessages();
    }
    ~Bench() {
        FreeKelNewCiselnikFronts();
        host.reset();
        SetCodeListRights({});
        SetCiselnikEnvironment(nullptr);
    }

    // Codes spread over the list, read from it once.
    const std::vector<std::string>& Codes() {
        if (codes.empty()) {
            TCiselnikEnvironment& env = RequireCiselnikEnvironment();
            env.OpenList(&descriptor);
            TGuptaQueryZakl& query = *env.CurrentList->Query;
            const int rows = query.RowCount();
            for (int i = 0; i < kTypedCodes; ++i) {
                query.FetchRow(static_cast<int>((static_cast<long long>(i) * 7927) % rows));
                codes.push_back(query.FieldByName("KDMJ").GetAsString());
            }
        }
        return codes;
    }

    // The browser as the front makes and shows it, without its modal run.
    TfZobrazeniCiselnikuA* Open() {
        TKelNewCiselnik* front = GetKelNewCiselnik();
        front->CreateBrowser(&descriptor);
        front->SetCallerEdit(edit);
        front->SizeBrowser(edit->Handle());
        TfZobrazeniCiselnikuA* browser = front->Browser();
        browser->SetCallerHandle(edit->Handle());
        browser->Show();
        Application->ProcessMessages();
        return browser;
    }
    void Close() {
        GetKelNewCiselnik()->CloseBrowser();
        Application->ProcessMessages();
    }

    std::unique_ptr<testkit::SqliteTestDb> db;
    TCiselnik descriptor;
    std::vector<std::string> codes;
    TUniquePtr<TForm> host;
    TEdit* edit = nullptr;
};

void BM_OpenBrowserCold(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    TCiselnikEnvironment& env = RequireCiselnikEnvironment();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Close();
        env.CloseAllLists();
        state.ResumeTiming();
        TfZobrazeniCiselnikuA* browser = bench.Open();
        if (browser->grCiselnik->Empty())
            throw std::runtime_error("the browser shows no rows");
    }
    state.counters["rows"] = RowCount();
}
BENCHMARK(BM_OpenBrowserCold)->Unit(benchmark::kMillisecond);

// The engine's part of the opening alone: the list read into the cache.
void BM_OpenListCold(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    bench.Close();
    ::bench::TimeColdListOpens(state, bench.descriptor, RowCount());
}
BENCHMARK(BM_OpenListCold)->Unit(benchmark::kMillisecond);

// Each code typed into the search edit: the list is searched and the grid
// moves to the found row.
void BM_LocateTypedCode(benchmark::State& state) {
    Bench& bench = ::bench::Fixture<Bench>();
    const std::vector<std::string>& codes = bench.Codes();
    bench.Close();
    TfZobrazeniCiselnikuA* browser = bench.Open();
    TEditInternalCiselnik* search = browser->Overlay()->edCiselnik;
    for (auto _ : state) {
        for (const std::string& code : codes) {
            search->SetText(code);
            if (browser->FNotFound)
                throw std::runtime_error("a listed code was not found: " + code);
        }
    }
    state.counters["per code"] =
        benchmark::Counter(static_cast<double>(codes.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocateTypedCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    benchmarks.Run();
    ::bench::FreeFixture<Bench>();
    FinalizeConfig();
    return 0;
}
