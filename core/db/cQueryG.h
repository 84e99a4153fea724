#pragma once
// TGuptaQuery, the query the whole system creates: the statement text of
// the window plus a filter condition and an ORDER BY list woven into it at
// every prepare, with the filter and sort dialogs that the window creates
// through events. TqrWrk is a scratch query on a database object of its own.

#include "CQueryZ.h"

#include <memory>
#include <string>

class TKelDatabase;

// Sent to the sort dialog after the query ran with the new order.
inline constexpr unsigned WM_SAVESORT = 1128;

class TGuptaQuery : public TGuptaQueryZakl {
public:
    explicit TGuptaQuery(TComponent* AOwner);
    ~TGuptaQuery() override;

    // The filter joins the statement's own condition as (old) AND (filter).
    virtual void AddFilterToSql(const std::string& ASql, std::string& Result);
    // The order replaces the statement's own ORDER BY.
    virtual void AddOrderToSql(const std::string& ASql, std::string& Result);
    // Both true when the query ran again; EKel 20099 when the event made no dialog.
    virtual bool ExecFilterDialog();
    virtual void InitSort();
    virtual bool ExecSortDialog();

    void PrepareStatement(TQueryCursor ACursor, const std::string& ASql) override;
    void GetSql(std::string& Text) override;

    TForm* FilterForm = nullptr;  // only while the filter dialog runs
    std::string sOrderBy;
    std::string sWhere;
    std::string sSortInfo;
    std::string sFiltrInfo;
    std::string sKeyColumns;
    TGridPopulateEvent OnGridPopulate;
    TFiltrCreateEvent OnFiltrCreate;
    TSortCreateEvent OnSortCreate;
    TNotifyEvent OnBindBeforeE;
    TNotifyEvent OnExecFiltrExt;

protected:
    // The row of the new result that the second row copy remembers, found
    // by the columns of sOrderBy; -1 when it is gone.
    int FindRememberedRow();
    // Creates and shows the filter dialog (EKel 20099 without one); true
    // when it was confirmed. HadRows tells whether the old result had rows.
    bool ShowFilterDialog(bool& HadRows);
    // Called while the filter dialog still exists, after it closed.
    virtual void FilterDialogClosed() {}
    // Back on the remembered row after a filter run, when there is one.
    void ReturnToRememberedRow(bool HadRows);
    // Back on the remembered row after a new order, else on the first.
    void FetchRememberedRowOrFirst();
};

// A scratch query: a TGuptaQuery without result-set mode, bound to a
// database object of its own, for a short look into the database.
class TqrWrk {
public:
    TqrWrk();
    ~TqrWrk();
    TqrWrk(const TqrWrk&) = delete;
    TqrWrk& operator=(const TqrWrk&) = delete;

    std::unique_ptr<TGuptaQuery> Query;
    std::unique_ptr<TKelDatabase> Database;
};
