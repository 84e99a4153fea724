// The stock cards' batch modification and the sale-price lookup on the
// work database of each engine, on the offscreen platform, each step cold
// (a new window with new cursors):
//   - the batch save over 10,000 marked cards of a 100,000-card series, the
//     confirmation answered Yes (the UPDATE per card, the commit, the marks
//     taken off and the list put back on its row);
//   - in the sale-price lookup, one card validated to its shown price: the
//     card read through its code list, the price list, the discount method
//     resolved from the group, address and property rules, and the open
//     order quantity over 10,000 order rows in two years.
//
//   ./bin/kel_stock_batch_lookup_sqlbase_bench --benchmark_enable_random_interleaving=true
//   ./bin/kel_stock_batch_lookup_firebird_bench --benchmark_enable_random_interleaving=true

#include "TestHostedBench.h"

#include "CGuptaEd.h"
#include "CodeListContext.h"
#include "DialogRecorder.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "OrderRows.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "cEdDavOp.h"
#include "cKELCis.h"
#include "cMQuery.h"
#include "cOzn.h"
#include "cQueryG.h"
#include "fNovaKar.h"
#include "fProdCn.h"
#include "uCfgDef_params.h"
#include "uOpenOrders.h"
#include "vlkar.h"

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

const char* const kSeries = "92";
bool Smoke() { return std::getenv("KEL_BENCH_SMOKE") != nullptr; }
int CardCount() { return Smoke() ? 2000 : 100000; }
int MarkedCount() { return Smoke() ? 200 : 10000; }
int OrderRowCount() { return Smoke() ? 400 : 10000; }
// The card of the lookup and its customer (an address of the demo rows).
const int kLookupCard = 777;
const char* const kCustomer = "100004";

void MakeSeries() {
    using testkit::WorkExec;
    using testkit::WorkTable;
    WorkExec("INSERT INTO " + WorkTable("RS") + " (RS, FIFO, II, NZRS) VALUES ('" + kSeries +
             "', 'N', '001', 'Sklad zkoušky')");
    WorkExec("INSERT INTO " + WorkTable("CNSK") + " (RS, CNSK, NZCNSK) VALUES ('" + kSeries + "', 'VO', 'Velkoobchod')");
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    query.SetSQL("INSERT INTO " + WorkTable("SKLKARS") +
                 " (RS, IDKA, NZKA, TIKA0, TIKA1, CK, KDMJ, SZDP, CNSK, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ, HMBR, HMOB)"
                 " VALUES (:1, :2, :3, :4, :5, :6, 'ks', 21, 'VO', 'A', 'N', 'A', 0, :7, 5, 1)");
    query.Prepare();
    for (int card = 1; card <= CardCount(); ++card) {
        query.ParamByNumber(1).SetAsString(kSeries);
        query.ParamByNumber(2).SetAsInteger(card);
        query.ParamByNumber(3).SetAsString("Karta skladu číslo " + std::to_string(card));
        query.ParamByNumber(4).SetAsString("K" + std::to_string(card));
        query.ParamByNumber(5).SetAsString("ID" + std::to_string(card));
        query.ParamByNumber(6).SetAsString("85" + std::to_string(1000000 + card));
        query.ParamByNumber(7).SetAsFloat(card % 50);
        query.Execute();
        if (card % 5000 == 0)
            query.Commit();
    }
    query.Commit();
}

// The price list, the discount methods and one method by three rules (the
// group, the address and its property), so that no picker opens.
void MakeDiscounts() {
    using testkit::WorkExec;
    using testkit::WorkTable;
    const std::string rs = kSeries;
    WorkExec("INSERT INTO " + WorkTable("SKLCN") + " (RS, IDCN, NZCN, FLAKCN, FLDP, FLVA, KDME1) VALUES ('" + rs +
             "', 1, 'Ceník', 'A', 'AAAAAAAAA', 'NNNNNNNNN', 'CZK')");
    WorkExec("INSERT INTO " + WorkTable("SKLKACN") + " (RS, IDCN, IDKA, FLVA, FLDP, ZD1, ZD2, ZD3) VALUES ('" + rs +
             "', 1, " + std::to_string(kLookupCard) + ", 'N', 'A', 200, 190, 170)");
    WorkExec("INSERT INTO " + WorkTable("SKLMESL") +
             " (RS, MESL, NZMESL, RDG1, RDG2, RDG3, SLCN, ZMSL, PRSL) VALUES ('" + rs +
             "', 'P1', 'Sleva 10 %', '1', '0', '0', 1, 0, 10)");
    WorkExec("INSERT INTO " + WorkTable("VLAD") + " (RA, VLAD, FLUNVL, NZVLAD) VALUES ('01', 'B', 'N', 'Bonita')");
    WorkExec("INSERT INTO " + WorkTable("HOVL") + " (RA, VLAD, HOVL, NZHOVL) VALUES ('01', 'B', 'VIP', 'Stálý')");
    WorkExec("INSERT INTO " + WorkTable("HOVLAD") + " (RA, AD, VLAD, HOVL) VALUES ('01', '" + kCustomer +
             "', 'B', 'VIP')");
    const std::string rules = "INSERT INTO " + WorkTable("SKLPRSL") + " (IDPRSL, RS, MESL, CNSK, RA, AD, VLAD, HOVL) VALUES ";
    WorkExec(rules + "(1, '" + rs + "', 'P1', 'VO', NULL, NULL, NULL, NULL)");
    WorkExec(rules + "(2, '" + rs + "', 'P1', NULL, '01', '" + kCustomer + "', NULL, NULL)");
    WorkExec(rules + "(3, '" + rs + "', 'P1', NULL, '01', NULL, 'B', 'VIP')");
}

// Order rows of the lookup's card, half in each year: received orders (a
// third delivered in part), reservations and issued orders, ten rows to a
// document; written by prepared statements, committed in blocks.
void MakeOrders() {
    using namespace stocktest;
    using testkit::WorkTable;
    for (int year : testkit::kWorkYears) {
        AddOrderSeries(year, "OBD", "O1");
        AddOrderSeries(year, "OBV", "V1");
    }
    const int perYear = OrderRowCount() / 2;
    TqrWrk work;
    TGuptaQuery& query = *work.Query;
    for (int year : testkit::kWorkYears) {
        for (const char* kind : {"OBD", "OBV"}) {
            const std::string k = kind;
            query.SetSQL("INSERT INTO " + WorkTable("H" + k, 1, year) +
                         " (RA, RD, ATRV, CSDK, DE, DMDK, KDCL, KDZKDP, KDZKUH, TPDK, DMSP, SS)"
                         " VALUES ('01', :1, 'N', :2, '" + k + "', " + SqlDate(1, 3, year) +
                         ", 'A', '1', '-1', :3, " + SqlDate(30, 6, 2024) + ", ' ')");
            query.Prepare();
            for (int document = 1; document <= perYear / 10; ++document) {
                const bool issued = document % 3 == 1;
                if (issued != (k == "OBV"))
                    continue;
                query.ParamByNumber(1).SetAsString(issued ? "V1" : "O1");
                query.ParamByNumber(2).SetAsInteger(document);
                query.ParamByNumber(3).SetAsString(issued ? "TPOBV" : document % 3 == 2 ? "TPREZ" : "TPOBD");
                query.Execute();
            }
            query.Commit();
            query.SetSQL("INSERT INTO " + WorkTable("R" + k, 1, year) +
                         " (AR, ATVZSK, RD, CSDK, CSRK, IR, SVDP, SVMJ, SVVA, CSSR, RS, IDKA, MJ)"
                         " VALUES ('N', 'N', :1, :2, :3, :4, 0, 0, 0, 0, :5, :6, :7)");
            query.Prepare();
            for (int row = 0; row < perYear; ++row) {
                const int document = row / 10 + 1;
                const bool issued = document % 3 == 1;
                if (issued != (k == "OBV"))
                    continue;
                query.ParamByNumber(1).SetAsString(issued ? "V1" : "O1");
                query.ParamByNumber(2).SetAsInteger(document);
                query.ParamByNumber(3).SetAsInteger(row % 10 + 1);
                query.ParamByNumber(4).SetAsInteger(row % 10 + 1);
                query.ParamByNumber(5).SetAsString(kSeries);
                query.ParamByNumber(6).SetAsInteger(kLookupCard);
                query.ParamByNumber(7).SetAsFloat(1 + row % 5);
                query.Execute();
            }
            query.Commit();
        }
        // A third of the received orders delivered in part.
        query.SetSQL("INSERT INTO " + WorkTable("VZTA") +
                     " (IDDK1, CSDK1, IR1, IDDK2, CSDK2, IR2, HO1, HO2) VALUES (:1, :2, :3, 'VYDVY24', :2, :3, 1, 1)");
        query.Prepare();
        for (int row = 0; row < perYear; ++row) {
            const int document = row / 10 + 1;
            if (document % 3 != 0 || (row % 10 + 1) % 3 != 0)
                continue;
            query.ParamByNumber(1).SetAsString("OBDO1" + std::to_string(year % 100));
            query.ParamByNumber(2).SetAsInteger(document);
            query.ParamByNumber(3).SetAsInteger(row % 10 + 1);
            query.Execute();
        }
        query.Commit();
    }
}

// The batch over the marked cards: the list of the series with its marks,
// the editor in batch mode with a note to write.
void BM_BatchOverMarkedCards(benchmark::State& state) {
    const int from = CardCount() / 2 - MarkedCount() / 2;
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TUniquePtr<TForm> host(Create<TForm>(nullptr));
        host->SetBounds(0, 0, 900, 500);
        auto* list = new Tvlkar(host.get());
        list->SetParent(host.get());
        list->SetAlign(alClient);
        list->HostForm = host.get();
        list->Setup();
        host->Show();
        list->OpenSeries(kSeries, 0);
        // The marks as the list's own marking writes them, on the cards of the range.
        list->ListQuery()->FetchRow(from - 1);
        list->Marks()->SetRowMarked(true);
        const std::string marked = testkit::WorkRows("SELECT OZ FROM " + testkit::WorkTable("SKLKARS") +
                                                     " WHERE RS = '" + kSeries + "' AND IDKA = " + std::to_string(from));
        testkit::WorkExec("UPDATE " + testkit::WorkTable("SKLKARS") + " SET OZ = '" + marked + "' WHERE RS = '" +
                          kSeries + "' AND IDKA >= " + std::to_string(from) + " AND IDKA < " +
                          std::to_string(from + MarkedCount()));
        list->OpenSeries(kSeries, 0);
        testkit::DialogRecorder boxes;
        boxes.Answer(mrYes);
        TUniquePtr<TKartaForm> editor(Create<TKartaForm>(nullptr));
        editor->edRS->SetText(kSeries);
        editor->Mode = 2;
        editor->BatchList = list->ListQuery();
        editor->BatchMarks = list->Marks();
        editor->Show();
        Application->ProcessMessages();
        editor->edPNKA->SetText("Dávka");
        editor->rdgRozsah->SetItemIndex(0);
        state.ResumeTiming();
        if (!editor->SaveBatch())
            throw std::runtime_error("the batch was not written");
        state.PauseTiming();
        written = std::stoi(testkit::WorkRows("SELECT COUNT(*) FROM " + testkit::WorkTable("SKLKARS") + " WHERE RS = '" +
                                              kSeries + "' AND PNKA = 'Dávka'"));
        if (written != MarkedCount())
            throw std::runtime_error("the batch wrote " + std::to_string(written) + " cards");
        testkit::WorkExec("UPDATE " + testkit::WorkTable("SKLKARS") + " SET PNKA = NULL, OZ = NULL WHERE RS = '" +
                          kSeries + "'");
        editor->Hide();
        editor.reset();
        host.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = CardCount();
    state.counters["written"] = written;
}
BENCHMARK(BM_BatchOverMarkedCards)->Unit(benchmark::kMillisecond)->Iterations(3);

// The card typed in the identifier edit and validated, to the shown price.
void BM_LookupCardToShownPrice(benchmark::State& state) {
    Config()->Param(&IDG603, 0, "", -1, "", "").SetAsInteger(1);
    Config()->Param(&IDG604, 0, "", -1, "", "").SetAsBoolean(false);
    Config()->Param(&IDG586, TfrmProdCn::kPositionId, "", -1, "", "").SetAsInteger(1);
    Config()->Param(&IDG587, TfrmProdCn::kPositionId, "", -1, "", "").SetAsInteger(2);
    std::string price, quantity;
    for (auto _ : state) {
        state.PauseTiming();
        FreeOpenOrderQueries();
        TUniquePtr<TfrmProdCn> form(Create<TfrmProdCn>(nullptr));
        form->Show();
        Application->ProcessMessages();
        form->edAD->SetText(kCustomer);
        form->edTIKA1->SetText("ID" + std::to_string(kLookupCard));
        state.ResumeTiming();
        form->CardValidated(form->edTIKA1->GetText(), true);
        state.PauseTiming();
        price = form->edCE->GetText();
        quantity = form->edPredMj->GetText();
        if (price != "180" || form->CardId() != kLookupCard)
            throw std::runtime_error("the price shown is " + price);
        form->Hide();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["order_rows"] = OrderRowCount();
    state.SetLabel("price " + price + ", with orders " + quantity);
}
BENCHMARK(BM_LookupCardToShownPrice)->Unit(benchmark::kMillisecond);

// The work context is a test environment: the benchmarks run as its one test.
TEST(StockBatchLookup, Benchmarks) {
    testkit::ScopedWorkContext context({.StockSeries = kSeries});
    MakeSeries();
    Config()->Param(&IDG129, -1, "", -1, "", "").SetAsString(kSeries);
    MakeDiscounts();
    MakeOrders();
    bench::HostedBenchmarks().Run();
}

}  // namespace

int main(int argc, char** argv) {
    testkit::UseCodeListEnvironment();
    InstallCodeListLookups();
    const int result = bench::RunTestHostedBenchmarks(argc, argv);
    RemoveCodeListLookups();
    return result;
}
