#pragma once
// One SQLBase cursor over Firebird: a statement of the shared attachment,
// its bind values, the fetch buffers its caller bound, and its result, read
// forward or, in result-set mode, from the rows it keeps as it reads them.

#include "FbApi.h"
#include "FbRowStore.h"
#include "FbSqlTranslate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fbbridge {

class FbDatabase;

// Bridge column types, as the query lays out its columns.
namespace coltype {
inline constexpr int kInteger = 1;
inline constexpr int kSmallint = 2;
inline constexpr int kFloat = 3;
inline constexpr int kChar = 4;
inline constexpr int kVarchar = 5;
inline constexpr int kDecimal = 7;
inline constexpr int kDate = 8;
inline constexpr int kTime = 9;
inline constexpr int kDateTime = 10;
inline constexpr int kLong = 18;
}  // namespace coltype

// Command types the cursor reports.
namespace cmdtype {
inline constexpr int kSelect = 1;
inline constexpr int kLoad = 2;
inline constexpr int kUnload = 3;
inline constexpr int kInsert = 4;
inline constexpr int kUpdate = 5;
inline constexpr int kDelete = 6;
inline constexpr int kDdl = 7;
inline constexpr int kProcedure = 8;
inline constexpr int kCommit = 9;
inline constexpr int kRollback = 10;
inline constexpr int kOther = 11;
}  // namespace cmdtype

struct ColumnInfo {
    int Type = 0;         // bridge type
    int32_t Length = 0;   // bytes of the value's text (strings: the declared length)
    std::string Name;
    int Precision = 0;
    int Scale = 0;
};

class FbCursor {
public:
    struct BindValue {
        std::string Data;
        int Type = 0;
    };

    explicit FbCursor(FbDatabase* database);
    ~FbCursor();
    FbCursor(const FbCursor&) = delete;
    FbCursor& operator=(const FbCursor&) = delete;

    FbDatabase* Database() const { return database_; }

    void Prepare(const std::string& sql);
    bool Compiled() const { return statement_ != nullptr || special_; }
    const std::string& PreparedSql() const { return translated_.Sql; }
    int CommandType() const { return commandType_; }
    void Execute();

    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const ColumnInfo& Column(int number) const;  // from 1
    int IntoCount() const { return static_cast<int>(translated_.Into.size()); }
    std::string IntoName(int number) const;      // from 1

    // The caller's buffer for a column (from 1); capacity without the zero.
    void SetFetchBuffer(int number, int fetchCode, char* buffer, int capacity, int32_t* length,
                        unsigned char* status);
    // 0 a row, 1 end of data; with fetch-through in result-set mode, a row
    // read before is read again: 2 when it changed since, 3 when it is gone.
    int Fetch();
    // 0 a row, 1 start reached; 2 and 3 as for Fetch.
    int FetchBack();
    void SetFetchThrough(bool on) { fetchThrough_ = on; }
    bool HasResult() const { return result_ != nullptr || linesResult_; }
    // LOAD and UNLOAD with a file on the client: the program reads it for a
    // LOAD and binds its content as variable 1; an UNLOAD hands out the
    // file's lines as the rows of a result whose one column is a long value.
    bool HasClientFile() const { return special_ && translated_.OnClient; }
    const std::string& ClientFileName() const { return translated_.File; }
    void CloseResult();
    // Forgets the compiled statement and its result, as the end of a
    // transaction does for a cursor without preservation.
    void DropStatement() { FreeStatement(); }
    const std::string& GivenSql() const { return givenSql_; }

    void BindByNumber(int number, const char* data, int length, int type);
    void BindByName(const std::string& name, const char* data, int length, int type);
    void ClearBinds();

    void StartResultSet() { resultSetMode_ = true; }
    void StopResultSet() { resultSetMode_ = false; }
    bool ResultSetMode() const { return resultSetMode_; }
    int32_t ResultSetRowCount();
    void MoveTo(int32_t row);
    // Rows a change touched, or the rows of a result fetched so far.
    int32_t RowsAffected() const { return commandType_ == cmdtype::kSelect ? nextRow_ : rowsAffected_; }

    void SetPreserved(bool on) { preserved_ = on; }
    bool Preserved() const { return preserved_; }

    // Long values of the current row, by column number from 1.
    int32_t LongSize(int number);
    int32_t ReadLong(int number, char* buffer, int32_t length);
    void EndLong();

    // The current row's value of a column as text; false for NULL.
    bool ValueText(int number, std::string& text);

    // After an insert: the new row, named by its key, joins the end of the
    // kept result of a named cursor in result-set mode with preservation,
    // as an insert adjusting a cursor does on SQLBase. The key is the value
    // of the select's primary-key column (its first column when no column
    // is its table's one-column primary key), as a fetch hands it out. The
    // position stays. BridgeError kBryErrResultSet when the cursor keeps no
    // such result or the select has no row of the key.
    void AddInsertedRow(const std::string& key);

    void SetCursorName(const std::string& name);

private:
    // One field of Firebird's output message.
    struct Field {
        unsigned Type = 0;  // without the nullable bit
        int SubType = 0;
        unsigned Length = 0;
        int Scale = 0;
        unsigned Charset = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };
    struct Binding {
        char* Buffer = nullptr;
        int Capacity = 0;
        int32_t* Length = nullptr;
        unsigned char* Status = nullptr;
    };
    struct Reported {
        int Field = 0;         // output field of the key or value
        int VersionField = -1; // ROWID: output field of the record version
        int HashField = -1;    // ROWID: output field of the row hash, -1 without one
        ColumnInfo Info;
        Binding Bind;
    };

    void FreeStatement();
    void ExecuteLoad();
    void ExecuteUnload();
    std::string InsertLine(const std::string& table);
    void Describe();
    void BuildInput(Firebird::IMessageMetadata*& metadata, std::vector<unsigned char>& buffer);
    const BindValue* FindBind(const BindRef& ref) const;
    int FetchStep(int direction);
    bool CacheUpTo(int32_t index);
    // The current row again from the database; its answer as for Fetch.
    int ReadThrough();
    // Runs the statement again on a statement of its own, in the shared
    // transaction, and hands each row (a message of the output layout) to
    // take until it answers false.
    void ReadAgain(const std::function<bool(const std::vector<unsigned char>&)>& take);
    // The column (from 0) that names a row by the key of an inserted row.
    int KeyColumn();
    bool HasKey(const unsigned char* row, int column, const std::string& key) const;
    bool SameRow(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const;
    void FillBuffers();
    // The text of a column of the current row: written into out, or (texts)
    // pointed to by direct; -1 NULL, -2 in longText.
    int TextOf(const Reported& column, char* out, std::string& longText, const char** direct) const {
        return TextOf(column, row_.data(), out, longText, direct);
    }
    // The same of a row in a message buffer of the output layout.
    int TextOf(const Reported& column, const unsigned char* row, char* out, std::string& longText,
               const char** direct) const;
    // The bytes of a CHAR or VARCHAR value at data: a VARCHAR's by its
    // length word, a CHAR's whole, padding and all.
    static const unsigned char* StoredText(const Field& field, const unsigned char* data, unsigned& length);
    void OpenLong(int number);
    void CloseLong();
    [[noreturn]] void Raise(const Firebird::FbException& error) const;

    FbDatabase* database_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* output_ = nullptr;
    Firebird::IResultSet* result_ = nullptr;
    std::vector<unsigned char> row_;
    TranslatedSql translated_;
    std::string givenSql_;
    int firebirdType_ = 0;
    int commandType_ = 0;
    std::vector<Reported> columns_;
    std::vector<Field> fields_;
    std::map<int, BindValue> byNumber_;
    std::map<std::string, BindValue> byName_;
    std::string cursorName_;
    bool resultSetMode_ = false;
    bool preserved_ = false;
    bool fetchThrough_ = false;
    int32_t readUpTo_ = 0;  // the furthest position delivered so far
    // Result-set mode: the rows are kept here, read forward as far as a
    // fetch needs; a row read through replaces its kept row.
    bool scrollable_ = false;
    bool exhausted_ = false;
    FbRowStore store_;
    std::vector<unsigned char> incoming_;  // a row on its way into the store
    // The fetches' status, made once: a status made for each row was a
    // tenth of the bridge's own cost of a fetch.
    Status fetchStatus_;
    // LOAD and UNLOAD run by the bridge itself; the lines an UNLOAD to the
    // client hands out.
    bool special_ = false;
    bool linesResult_ = false;
    std::vector<std::string> lines_;
    int32_t lineIndex_ = -1;
    std::size_t lineRead_ = 0;
    bool atEnd_ = false;
    bool onRow_ = false;
    int32_t position_ = 0;   // Firebird's 1-based position of the current row, 0 before the first
    int32_t nextRow_ = 0;    // 0-based row the next forward fetch delivers
    int32_t rowCount_ = -1;
    int32_t rowsAffected_ = 0;
    // The long value being read.
    Firebird::IBlob* blob_ = nullptr;
    int blobColumn_ = 0;
    int32_t blobRead_ = 0;
};

}  // namespace fbbridge
