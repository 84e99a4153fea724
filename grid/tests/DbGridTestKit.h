#pragma once
// A database grid on a shown form, bound through a data source to a query
// of its own in result-set mode, for the database grid's tests and
// benchmarks; the table of a thousand rows they share.

#include "CGDbGrid.h"
#include "GridTestKit.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TGuptaQuery;
class TKelDatabase;

namespace dbgridkit {

// Makes the grid with the form as its owner.
using TMakeGrid = std::function<TGDbGrid*(TComponent* Owner)>;

struct DbGridForm {
    explicit DbGridForm(const TMakeGrid& Make = {}, int Width = 500, int Height = 400);
    ~DbGridForm();
    // Runs the statement and fills the grid, as the console shows a SELECT.
    void Run(const std::string& Sql);
    // The first column of every data row, as numbers.
    std::vector<int> ShownIds() const;
    int CurrentId() const;
    void Focus();
    // Pixels the grid's font needs for the text, with the cell margins.
    int TextWidth(const std::string& Text) const;
    // Lets messages run until the condition holds (at most ten seconds).
    void WaitUntil(const std::function<bool()>& Done) const;

    std::unique_ptr<TKelDatabase> Db;
    std::unique_ptr<TGuptaQuery> Query;
    TUniquePtr<TForm> Form;
    TGDbGrid* Grid = nullptr;
    TUniquePtr<TGuptaDataSource> Source;
};

// A .. B.
std::vector<int> Range(int A, int B);
// A table of rows ID 0..999, NAME "name<ID>" and N (ID modulo 7), made once.
const std::string& ThousandRows();
std::string NewTable(const std::string& Columns);

}  // namespace dbgridkit
