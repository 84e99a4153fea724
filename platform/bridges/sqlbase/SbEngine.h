#pragma once
// The SQLite engine of the SQLBase-kind bridges: databases shared by every
// cursor of the process, SQLBase's one transaction per database, cursors with
// their statements, bind values, fetch buffers and result sets.
//
// Every operation runs under the engine's lock and reports failures as
// SbError; the exports turn them into Err.

#include "BryFileWatch.h"
#include "SbDialect.h"
#include "SbErrors.h"
#include "SbRowStore.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sb {

class Cursor;

class Database : public SchemaLookup {
public:
    Database(std::string path, sqlite3* db);
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::vector<std::pair<std::string, std::string>>& TableColumns(const std::string& table) override;
    void ForgetSchema() { columns_.clear(); }
    void CheckSchema();

    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

    // The write transaction that every cursor of the database shares.
    bool InTransaction() const { return transaction_; }
    // Starts it when none is open; answers whether this call started it.
    bool BeginWrite();
    // Rolls back the transaction a failing call began, without ending the
    // cursors' statements: for them no transaction took place.
    void AbandonTransaction();
    // Refused, and rolled back, once the file has been removed: SQLite
    // would write into a file nobody can open again.
    void Commit();
    void Rollback();
    void SetTimeout(int seconds);

    std::set<Cursor*> cursors;

private:
    void EndTransaction(bool commit);

    std::string path_;
    sqlite3* db_;
    bry::OpenFileWatch file_;
    bool transaction_ = false;
    long long schemaVersion_ = -1;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> columns_;
};

// A value bound to a statement.
struct BoundValue {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    long long integer = 0;
    double real = 0;
    std::string bytes;  // Text: UTF-8; Blob: raw
    // A value that does not read as its type: the error the statement
    // that uses it answers, with the value.
    int refused = 0;
    std::string given;
};

// A value the program bound, as SQLite takes it.
BoundValue ConvertBound(const void* data, std::int32_t length, std::uint8_t type);
int BindValueTo(sqlite3_stmt* stmt, int index, const BoundValue* v);

struct FetchBuffer {
    bool bound = false;
    std::uint8_t code = 0;
    char* buffer = nullptr;
    std::int32_t length = 0;
    std::int32_t* fetched = nullptr;
    std::uint8_t* status = nullptr;
    // A number of a DECIMAL column is written with this many decimals; -1 as
    // it comes.
    int scale = -1;
};

class Cursor {
public:
    Cursor(std::uint16_t handle, Database* db);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    std::uint16_t Handle() const { return handle_; }
    Database* Db() const { return db_; }

    void Prepare(const std::string& cp1250Sql);
    void Execute();
    bool Compiled() const { return compiled_; }
    int CommandType() const;
    int ColumnCount() const;
    void Describe(int column, std::uint8_t longType, std::uint8_t& type, std::int32_t& length, std::string& name,
                  std::uint16_t& precision, std::uint16_t& scale) const;
    const std::vector<std::string>& IntoNames() const { return tr_.into; }

    void SetFetchBuffer(int column, std::uint8_t code, void* buffer, std::int32_t length, std::int32_t* fetched,
                        std::uint8_t* status);
    // 0 a row, 1 end of data, 2 and 3 a row read through that changed or
    // is gone; SbError for a failure.
    int Fetch();
    int FetchBack();
    void MoveTo(long long row);
    long long RowCount();
    long long NumberOfRows() const;

    void BindByNumber(int number, const void* data, std::int32_t length, std::uint8_t type);
    void BindByName(const std::string& name, const void* data, std::int32_t length, std::uint8_t type);
    void ClearBinds();

    long long LongSize(int column);
    std::int32_t ReadLong(int column, char* buffer, std::int32_t length);
    void EndLong();

    // Called by the database when its transaction ends.
    void TransactionEnded(bool commit);
    // Reads the rest of a running select into the cache.
    void Drain();
    // The result set again from the start, keeping the position (ADJUSTING
    // of more than one row).
    void Refresh();
    // The row of the table with this row number after the rows of the
    // result, as SQLBase adjusts a result set by an insert; the position
    // stays. A select without the row numbers of one table is read again
    // (Refresh).
    void AddInsertedRow(long long rowid);

    // Load and unload: whether the statement names a client file, and which.
    bool HasClientFile() const;
    std::string ClientFile() const;

    // The row number of the current row of a select of one table.
    bool CurrentRowId(long long& id) const;

    // Copies the rows of this cursor's select into target's insert.
    void CopyTo(Cursor& target);

    // Bytes the kept rows hold.
    std::size_t CacheCapacity() const { return store_.Capacity(); }

    bool resultSetMode = false;
    bool preservation = false;
    bool fetchThrough = false;
    int isolation = 2;
    std::string name;
    SbError error;

private:
    void Finalize();
    void BindAll();
    void BindAllTo(sqlite3_stmt* stmt);
    // The row again from the database (fetch-through).
    int FetchThrough(long long row);
    // The statement once more, bound as it was, for the caller to finalize.
    sqlite3_stmt* PrepareAgain();
    void StartResult();
    // Result-set mode holds for the open result: started before it was made.
    bool InResultSetMode() const { return resultSetMode && (!active_ || resultMadeInSetMode_); }
    bool Step();                 // one more row of the running statement
    long long CachedEnd() const { return cacheBase_ + store_.Rows(); }
    // Keeps the rows of the running statement up to row; false when the
    // result ends before it.
    bool CacheUpTo(long long row);
    void Deliver(long long row);  // into the fetch buffers
    void DeliverLive();
    void ForgetRows();
    void ExecuteLoad();
    void RunScript(const std::string& script);
    void ExecuteUnload();
    void RunWrite(sqlite3_stmt* stmt);
    void RunSetting();
    const BoundValue* ValueOf(const BindRef& ref) const;
    StatementKind Kind() const;
    // The declared type of a result column (from 0), "" when unknown.
    std::string DeclaredType(int column) const;
    [[noreturn]] void Fail(int code);

    std::uint16_t handle_;
    Database* db_;
    std::string sql_;
    Translation tr_;
    sqlite3_stmt* stmt_ = nullptr;
    bool compiled_ = false;
    std::map<int, BoundValue> byNumber_;
    std::map<std::string, BoundValue> byName_;
    std::vector<FetchBuffer> buffers_;

    // Result: rows from cacheBase_ on are in the cache; live_ while the
    // statement still has rows.
    bool active_ = false;
    bool resultMadeInSetMode_ = false;  // result-set mode was on when the result was made
    bool live_ = false;
    bool currentLive_ = false;
    bool stepped_ = false;  // the statement stands on a row Step has not handed out
    int columns_ = 0;  // the caller's columns
    int stride_ = 0;   // cells of a cached row: the columns and a hidden row number
    long long next_ = 0;
    long long current_ = -1;
    long long cacheBase_ = 0;
    RowStore store_;
    mutable std::vector<StoredValue> values_;  // of the row being read
    std::vector<bool> long_;  // per column: a long value
    int maxNumber_ = 0;       // the highest bind variable number of the statement
    long long changes_ = 0;

    int longColumn_ = 0;
    std::string longValue_;
    std::size_t longOffset_ = 0;
};

class Engine {
public:
    static Engine& Instance();
    std::recursive_mutex& Lock() { return lock_; }

    std::uint16_t Connect(const std::string& database);
    void Disconnect(std::uint16_t cursor);
    // The cursor, or SbError kBryErrInvalidCursor.
    Cursor& Get(std::uint16_t cursor);
    Cursor* Find(std::uint16_t cursor);
    Cursor* FindNamed(Database* db, const std::string& name);
    bool AnyTransaction() const;
    void Interrupt(std::uint16_t cursor);

    std::string lastSql;
    // The last failure of a call without a cursor (a connect), and the last
    // text of each number with what failed, for the error texts.
    SbError lastError;
    std::map<int, std::string> numberTexts;

private:
    std::recursive_mutex lock_;
    std::map<std::string, std::unique_ptr<Database>> databases_;
    std::map<std::uint16_t, std::unique_ptr<Cursor>> cursors_;
    std::uint16_t nextHandle_ = 1;
    // Connections by cursor for a stop from another thread, which must not
    // wait for the engine's lock.
    std::mutex handlesLock_;
    std::map<std::uint16_t, sqlite3*> handles_;
};

// The folder the databases are in.
std::string DatabaseFolder();

}  // namespace sb
