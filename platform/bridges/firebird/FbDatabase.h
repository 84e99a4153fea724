#pragma once
// One attachment per database per process, and the one transaction that
// every cursor of that database shares, as SQLBase cursors share theirs.
//
// COMMIT and ROLLBACK on any cursor end the transaction for all, and drop
// the statements of the cursors without cursor preservation, as SQLBase
// drops them. While a preserved cursor has an open result, the transaction
// ends retaining its context, so that the result stays open.

#include "BryFileWatch.h"
#include "FbApi.h"
#include "FbConnectName.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fbbridge {

class FbCursor;

class FbDatabase {
public:
    // The database of a connect target, attached on first use; every call
    // is matched by one Release. Raises BridgeError.
    static FbDatabase* Acquire(const ConnectTarget& target, const std::string& user,
                               const std::string& password);
    void Release();

    Firebird::IAttachment* Attachment() const { return attachment_; }
    // The shared transaction, started when none is open.
    Firebird::ITransaction* Transaction();
    bool InTransaction() const { return transaction_ != nullptr; }
    // Work of this transaction not yet committed or rolled back.
    bool HasPendingWork() const { return pending_; }
    void MarkPendingWork() { pending_ = true; }

    // Refused, and rolled back, once the database file has been removed:
    // the engine would write into a file nobody can open again.
    void Commit();
    void Rollback();
    // After a change of the database's structure, so that the next
    // statements see it.
    void CommitStructure();

    // Isolation level (SQLBase numbering) and lock wait, for the next
    // transaction.
    int IsolationLevel() const { return isolation_; }
    void SetIsolationLevel(int level);
    void SetLockTimeout(int seconds);

    // Declared precision of a numeric column, 0 when the catalogue does not
    // name it; remembered until the structure changes.
    int DeclaredPrecision(const std::string& relation, const std::string& field);
    // The columns of a table in their order, empty when there is none;
    // remembered until the structure changes.
    const std::vector<std::string>& TableColumns(const std::string& table);
    // The columns of a table's primary key in their order, empty without
    // one; remembered until the structure changes.
    const std::vector<std::string>& PrimaryKey(const std::string& table);

    // The attachment's number on the server (CURRENT_CONNECTION); asked for
    // once, before a statement runs that a stop may cancel.
    unsigned ConnectionId();
    // Cancels the statement the attachment runs, from another thread.
    void CancelRunningStatement();

    void Register(FbCursor* cursor) { cursors_.insert(cursor); }
    void Unregister(FbCursor* cursor) { cursors_.erase(cursor); }

    const std::string& Name() const { return name_; }
    // Whether the engine runs on a server (it opens a cursor only when the
    // next request reaches it) rather than in this process.
    bool Remote() const { return remote_; }

private:
    FbDatabase(std::string name, std::string user);
    ~FbDatabase();
    void Attach(const ConnectTarget& target, const std::string& password);
    void EndForCursors(bool keepPreservedResults);
    std::vector<std::string> CatalogueTexts(const char* sql, const std::vector<std::string>& params);
    bool AnyPreservedResult() const;
    void CancelOnServer();

    std::string name_;  // what Firebird opened
    std::string user_;
    std::size_t passwordHash_ = 0;
    std::string password_;  // of a server's attachment, never shown
    bool remote_ = false;
    int users_ = 0;
    Firebird::IAttachment* attachment_ = nullptr;
    Firebird::ITransaction* transaction_ = nullptr;
    bry::OpenFileWatch file_;
    bool pending_ = false;
    int isolation_ = 2;
    int lockTimeout_ = 10;
    unsigned connectionId_ = 0;
    std::set<FbCursor*> cursors_;
    std::map<std::string, int> precisions_;
    std::map<std::string, std::vector<std::string>> columns_;
    std::map<std::string, std::vector<std::string>> primaryKeys_;
};

}  // namespace fbbridge
