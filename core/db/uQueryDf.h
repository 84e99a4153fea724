#pragma once
// Types that every part of the database layer shares: data types of columns
// and bind values, the work status of a query's row, the query events and
// the link records through which a query and its data sources notify.

#include "uDataType.h"

#include <cstdint>
#include <functional>
#include <string>

class TObject;
class TForm;

enum TWorkStatus : std::uint8_t {
    wsClose = 0,
    wsInsert = 1,
    wsUpdate = 2,
    wsUpdateNoFetch = 3,
    wsRowDeleted = 4,
    wsStorno = 5,
    wsReadOnly = 6,
    wsRowInserted = 7,
    wsRowUpdated = 8,
};

enum TQueryProcType : std::uint8_t {
    qptFiltrProc = 0,
    qptSortProc = 1,
};

// Fixed point with four decimals, as ten-thousandths.
struct TCurrency {
    std::int64_t Value = 0;
    double ToDouble() const { return static_cast<double>(Value) / 10000.0; }
    bool operator==(const TCurrency&) const = default;
};

// Answers of every fetching operation.
enum TFetchStatus : std::uint8_t {
    fsOther = 0,
    fsRow = 1,           // a row was fetched
    fsRowStatus2 = 2,    // a row, marked by the bridge's status 2
    fsStatus3 = 3,       // the bridge's status 3, no row taken
    fsEndOfData = 4,
    fsNoPrior = 5,       // Prior found no earlier row
    fsNoResult = 6,      // the statement has no result set
};

using TAddUpdateDataEvent = std::function<void(TObject* Sender)>;
using TBeforePostEvent = std::function<void(const std::string& FldName, std::string& value)>;
using TAfterFetchEvent = std::function<void(const std::string& FldName, std::string& value)>;
using TGridAfterFetchEvent = std::function<void(const std::string& FldName, std::string& value, int GridRow)>;
using TProcessCanceledEvent = std::function<void(TObject* Sender)>;
using TChangeStatusEvent = std::function<void(TObject* Sender, TWorkStatus wsOld, TWorkStatus wsNew)>;
// The handler creates the dialog (owned by the query while it runs).
using TFiltrCreateEvent = std::function<void(TObject* Sender, TForm*& frmFiltr, std::string& sWhere,
                                             int& nResultCount, std::string& sFiltrInfo)>;
using TSortCreateEvent =
    std::function<void(TObject* Sender, TForm*& frmSort, std::string& sOrderBy, std::string& sSortInfo)>;
using TGridPopulateEvent = std::function<void(TObject* Sender, TQueryProcType QueryProcType)>;
using TBeforeStoreStrData = std::function<void(TObject* Sender, const std::string& FieldName, std::string& value)>;
using TGetValueRowId = std::function<void(TObject* Sender, std::string& Value)>;

// What a query calls on a listener; each entry carries its own object.
// Unassigned entries are skipped.
struct TQueryLinkRec {
    std::function<void()> RowFetched;
    std::function<void()> ColumnsDescribed;
    std::function<void()> StateChanged;
    std::function<void()> ClearValues;
    std::function<void(int Row)> RowRefreshed;
    std::function<void()> RowAdded;
    std::function<void()> CollectValues;
};

// What a data source calls on its clients, with itself as Sender.
struct TDataSourceLinkRec {
    std::function<void(TObject* Sender)> StateChanged;
    std::function<void(TObject* Sender, int Row)> RowRefreshed;
    std::function<void(TObject* Sender)> ClearValues;
    std::function<void(TObject* Sender)> RowFetched;
    std::function<void(TObject* Sender)> ColumnsDescribed;
    std::function<void(TObject* Sender)> CollectValues;
    std::function<void(TObject* Sender)> RowAdded;
};
