#pragma once
// The query engine under every database access: result columns, bind
// variables, detached row copies and TGuptaQueryZakl, which drives one
// statement at a time through the bridge on a cursor of its own.
//
// Values cross the bridge as text. Lengths are 32-bit throughout, so values
// of any size are fetched and stored whole.

#include "Classes.h"
#include "DateTime.h"
#include "uQueryDf.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TExecThread;
class TKelDatabase;
class TGuptaQueryZakl;
class TQueryStopWindow;

using TQueryCursor = std::uint16_t;

// One column of the current result. The bridge writes the fetched value, its
// length and its status into the buffer and fields bound at description.
class TGuptaColumn {
public:
    TGuptaColumn() = default;
    virtual ~TGuptaColumn();
    TGuptaColumn(const TGuptaColumn&) = delete;
    TGuptaColumn& operator=(const TGuptaColumn&) = delete;

    // A NULL value gives the empty value of the type without converting.
    virtual bool AsBoolean();           // first character upper-cased is "A"
    virtual TDateTime AsDate();         // EQueryError 20001
    virtual TDateTime AsDateTime();     // EQueryError 20001
    virtual char AsChar();              // EKel 20214 unless exactly one character
    virtual double AsFloat();           // EQueryError 20007
    virtual TCurrency AsCurrency();     // EQueryError 20319
    virtual int AsInteger();            // EQueryError 20002
    virtual TDateTime AsTime();         // EQueryError 20000
    virtual char* LongData();           // nullptr when DataLength is 0
    virtual std::uint8_t SqlKind();     // the fetch status as a fetch answer
    virtual bool IsNull();
    virtual std::string GetAsString();
    // GetAsString's text, written into Text: a fill of many rows reuses the
    // room of one string for a text or number column.
    void AssignAsString(std::string& Text);
    // For a writer that copies the text where it lies: the text of a kind
    // shown as its buffer holds it (empty for NULL), valid until the next
    // fetch, with Decimal telling that its dot is to become the decimal
    // separator; false for the kinds GetAsString formats.
    // Inline: a grid fills a cell of every column of every row through it.
    bool PlainTextView(std::string_view& Text, bool& Decimal) {
        const TPlainKind Kind = PlainKindOf(DataType);
        if (Kind == TPlainKind::None)
            return false;
        Decimal = Kind == TPlainKind::Decimal;
        Text = IsNull() ? std::string_view() : BufferView();
        return true;
    }

    // Grows the buffer to hold n bytes (never shrinks it); a bound buffer is
    // bound again, so the bridge never writes into freed memory.
    char* EnsureBufferSize(int n);
    // A fresh zero-filled buffer of size + 1 bytes; size 0 frees it.
    void AllocateBuffer(int size, int nilCode, int otherCode);
    void ClearBuffer();
    char* Buffer() const { return FBuffer.get(); }
    // Binds the buffer as the fetch buffer of the cursor's column.
    void BindFetchBuffer(TQueryCursor Cursor, std::uint8_t ColumnNo, std::uint8_t FetchCode);
    // The value's bytes as they stand in the buffer.
    std::string BufferText() const;
    void AssignBufferText(std::string& Text) const;

    std::int32_t BufferSize = 0;  // bytes of the buffer, without the final zero
    TDataType DataType = dtString;
    std::string Picture;
    std::string Name;
    std::int32_t FetchedLength = 0;  // 0: NULL
    std::uint16_t Precision = 0;
    std::uint16_t Scale = 0;
    std::uint8_t FetchStatus = 0;
    std::int32_t DataLength = 0;  // long columns: size of the current row's value
    std::function<void(TGuptaColumn* Sender, std::string& Text)> OnLongText;

private:
    // The text of a kind shown as its buffer holds it (a number with the
    // decimal separator); false for the kinds GetAsString formats.
    bool AssignPlainText(std::string& Text) const;
    // The buffer's zero-ended text: the bridge ends each value with a zero
    // byte, and a value that fills the buffer ends at its size.
    std::string_view BufferView() const {
        if (!FBuffer || BufferSize <= 0)
            return {};
        return {FBuffer.get(), strnlen(FBuffer.get(), static_cast<std::size_t>(BufferSize))};
    }
    enum class TPlainKind { None, AsIs, Decimal };
    static TPlainKind PlainKindOf(TDataType Type) {
        switch (Type) {
        case dtString:
        case dtSmallint:
        case dtInteger: return TPlainKind::AsIs;
        case dtFloat:
        case dtDecimal: return TPlainKind::Decimal;
        default: return TPlainKind::None;
        }
    }
    std::string TimeText();
    std::string DateTimeText();

    std::unique_ptr<char[]> FBuffer;
    TQueryCursor FBoundCursor = 0;
    std::uint8_t FBoundColumn = 0;
    std::uint8_t FFetchCode = 0;
};

using TColumnList = std::vector<std::unique_ptr<TGuptaColumn>>;

// One bind variable of a prepared statement, by name or by number; it owns
// the text that is bound.
class TBindBuffer {
public:
    static std::unique_ptr<TBindBuffer> CreateByName(const std::string& Name, TQueryCursor Cursor);
    static std::unique_ptr<TBindBuffer> CreateByNumber(int Number, TQueryCursor Cursor);
    virtual ~TBindBuffer() = default;

    // A zero-filled buffer of exactly n + 1 bytes; the same n keeps it.
    virtual void StoreValue(int n);
    void SetValue(const std::string& Text, TDataType DataType);
    void Bind(TDataType DataType);
    // Binds memory of the caller; it must live until the statement ran.
    void BindData(const void* Data, int Length, TDataType DataType);
    void BindBinary(const void* Data, int Length);
    std::string GetAsString() const;

    void SetAsString(const std::string& s);
    void SetAsChar(char Ch);
    void SetAsInteger(int i);
    void SetAsFloat(double x);          // EQueryError 20006
    void SetAsDate(TDateTime d);        // dd.mm.yyyy, empty for 0; EQueryError 20004
    void SetAsTimeLocal(TDateTime t);   // the time of day, bound as a time; EQueryError 20003
    void SetAsDateTime(TDateTime t);    // EQueryError 20006
    void SetAsBoolean(bool b);
    void SetAsLongString(const std::string& s);

    std::unique_ptr<char[]> Buffer;
    std::uint8_t Kind = 0;  // 0 by name, 1 by number
    std::string Name;       // upper case
    std::int32_t Number = 0;
    TQueryCursor Cursor = 0;
    std::int32_t Size = 0;
    TDataType DataType = dtString;

private:
    TBindBuffer() = default;
};

// A detached copy of a query's current row.
class TARow {
public:
    explicit TARow(TGuptaQueryZakl* AOwner);
    ~TARow();
    TARow(const TARow&) = delete;
    TARow& operator=(const TARow&) = delete;

    // Copies the owner's current columns; EQueryError 20097 without an open
    // result, the previous copies then stay.
    void LoadFromQuery();
    int Count() const { return static_cast<int>(Values.size()); }
    TGuptaColumn* Fields(int i) const;
    TGuptaColumn* FindField(const std::string& Name) const;
    // EQueryError 20011 when there is no such column.
    TGuptaColumn& FieldByName(const std::string& Name) const;

    TColumnList Values;
    TGuptaQueryZakl* Owner;
};

// Saves the query's position and restores it when it goes out of scope.
class TPositionLock {
public:
    explicit TPositionLock(TGuptaQueryZakl& Query);
    ~TPositionLock();
    TPositionLock(const TPositionLock&) = delete;
    TPositionLock& operator=(const TPositionLock&) = delete;
    // Restores now, letting a failure through; the destructor then does nothing.
    void Restore();
    // The query went away meanwhile: nothing is restored.
    void Abandon() { FQuery = nullptr; }

private:
    TGuptaQueryZakl* FQuery;
    std::shared_ptr<bool> FAlive;
    int FRow = 0;
};

class TGuptaQueryZakl : public TComponent {
public:
    explicit TGuptaQueryZakl(TComponent* AOwner);
    ~TGuptaQueryZakl() override;

    // Description of the result.
    virtual bool AddColumn(TQueryCursor ACursor, int ColumnNo, const std::string& AName, TColumnList& List);
    virtual bool DescribeColumns(TQueryCursor ACursor, TColumnList& List);
    virtual int ColumnCount();
    virtual TBindBuffer* BindVariables(int i);
    virtual int BindVariableCount();
    virtual TGuptaColumn* Columns(int i);
    virtual int GetIsolationLevel();
    virtual bool IsCompiled();
    virtual TBindBuffer* FindBindByNumber(int n);
    virtual TBindBuffer* FindBindByName(const std::string& AName);
    virtual void FreeList(TColumnList& List);
    virtual void GetRowId(std::string& Value);
    virtual int FetchRaw();
    virtual void ReadLongColumns();
    virtual bool PrepareLongBuffer(TGuptaColumn& Column, int Index, int& Size);
    virtual void Connect();
    virtual void PrepareStatement(TQueryCursor ACursor, const std::string& ASql) = 0;
    virtual void StopRestriction();
    virtual void StopResultSet();
    // UPDATE of the current row with the values the links and OnAddUpdateData
    // hand over; EQueryError 20010 for a row without identity, 20013 when no
    // row changed. The status then stays.
    virtual bool PostUpdate();
    virtual void NotifyColumnsDescribed();
    virtual void NotifyRowFetched();
    virtual void NotifyStateChanged();
    virtual void SetOpen(bool Value);
    virtual void SetIsolationLevel(int Level);
    virtual void SetSQL(const std::string& Text);
    virtual void GetColumnDescription(TQueryCursor ACursor, int ColumnNo, std::uint8_t& Type, std::int32_t& Length,
                                      std::string& AName, std::uint16_t& APrecision, std::uint16_t& AScale);
    virtual void ClearColumnBuffers();
    virtual void ClearBindVariables();
    virtual void NotifyRowRefreshed(int Row);
    virtual void Disconnect();
    virtual std::unique_ptr<TGuptaColumn> CreateColumn();
    // EQueryError 20095 unless the result is open and AllowBackward is set.
    virtual std::uint8_t FetchPrior();
    virtual void Commit();
    virtual void CommitDatabase();
    // Copies the rows of the statement into the table through the database
    // cursor; false when the statement has no select list.
    virtual bool CopyToTable(const std::string& TableName);
    virtual std::uint8_t RefetchCurrentRow();
    // DELETE of the current row; EQueryError 20010 and 20013 as PostUpdate.
    virtual void DeleteCurrentRow();
    // Prepares when needed; a SELECT answers its first fetch, any other
    // statement 6.
    virtual std::uint8_t Execute();
    // 1 or 2 a row, 3 the bridge's status 3, 4 end of data, 0 anything else;
    // EQueryError 20072 without an open result.
    virtual std::uint8_t Fetch();
    virtual TGuptaColumn& FieldValue(const std::string& AName);
    virtual TGuptaColumn& FieldByName(const std::string& AName);  // EQueryError 20012
    virtual TGuptaColumn* FindField(const std::string& AName);
    virtual std::uint8_t First();
    // Asked once per result; EQueryError 20096 without result-set mode.
    virtual int RowCount();
    // Reads at most Rows rows more of the result towards its count, so that
    // a caller can let messages through between the steps; true once
    // RowCount answers without reading. The next fetch is not moved.
    // EQueryError 20096 without result-set mode.
    bool CountRowsAhead(int Rows);
    // True when the result has row Row (from 0); while the count is not
    // taken, the result is read only as far as that row. The next fetch is
    // not moved. EQueryError 20096 without result-set mode.
    virtual bool HasRow(int Row);
    virtual void GetSql(std::string& Text);
    // Runs a statement on the database object's cursor; EQueryError 20022
    // when it cannot be connected. The query's own result stays.
    virtual void ExecSql(const std::string& Text);
    virtual std::uint8_t Last();
    // The next fetch gives row Row (from 0); EQueryError 20057 without
    // result-set mode.
    virtual void SetRowPosition(int Row);
    virtual std::uint8_t FetchNext();
    virtual int NumberOfRow();
    virtual bool PostRow(TWorkStatus Status);
    virtual bool Post(TWorkStatus Status, const std::string& Key);
    virtual void Prepare();
    // 5 on the first row; EQueryError 20098 without result-set mode or
    // backward fetching.
    virtual std::uint8_t Prior();
    virtual void Rollback();
    virtual std::uint8_t FetchRow(int Row);
    virtual bool RefreshCurrentRow();
    // Adds a column and its value to the statement being built: texts as
    // string literals, numbers checked (EQueryError 20005, 20006), dates and
    // times converted (20004, 20003, 20006); an empty value is NULL.
    virtual void AddUpdateValue(const std::string& Value, const std::string& Column, TDataType ADataType);
    virtual void NotifyClearValues();
    virtual void SetWorkStatus(TWorkStatus Status);
    virtual void Insert();
    // Saves (false) or restores (true) the position; nested pairs are counted
    // and fetched rows are not announced meanwhile. EQueryError 20120 without
    // an open result, 20119 for more restores than saves.
    virtual void LockPosition(bool Restore, int& Row);
    virtual void AddLink(TQueryLinkRec* Link);
    virtual void RemoveLink(TQueryLinkRec* Link);
    virtual int SetFetchThrough(bool Value);
    virtual void Cancel();

    // Not virtual.
    void SetActive(bool Value);
    void SetDatabase(TKelDatabase* Db);
    TKelDatabase& GetDatabase();  // EQueryError 20021 when none is bound
    TKelDatabase* DatabaseOrNull() const { return Database; }
    void ClearDatabase() { Database = nullptr; }
    TQueryCursor GetCursor();  // EQueryError 20062 while a statement runs
    int IndexOfColumn(const TGuptaColumn* Column) const;
    // Runs one statement on a cursor of its own; true when it gave a row.
    bool ExecDirect(const std::string& Text);
    void SetRestrictionMode(bool Value);
    void SetResultSetMode(bool Value);
    void CancelQuery();
    TBindBuffer& ParamByName(const std::string& AName);
    TBindBuffer& ParamByNumber(int n);
    TARow& RowCopy(int i) { return *RowCopies[i]; }

    // First row (from 0) whose column matches Value, -1 when none; the result
    // must be ordered by the column in the direction given.
    int FindValue(TGuptaColumn& Column, const std::string& Value, bool IgnoreCase, bool ByPrefix,
                  bool Interruptible, bool Ascending);
    // First row matching every key column (numbers from 1 or names), -1 when
    // none; Directions holds "A" or "D" per column.
    int LocateRow(const std::string& AColumns, const std::string& Values, char Separator, bool IgnoreCase,
                  const std::string& Directions);

    // Insert, update and delete of the current row.
    bool PostInsert();
    bool BuildAndRunInsert(const std::string& Key);
    bool AfterInsertAdjust();  // EKel 20828 on Firebird
    // The same for an insert of the caller's own on either engine; on
    // Firebird the new row's key goes to the bridge first.
    bool AfterInsertAdjustKey(const std::string& Key);

    // Leaves a position lock without restoring the row (the result is closed).
    void ReleasePositionLock();
    // The INSERT of CopyToTable: one numbered bind variable per item of the list.
    static std::string CopyInsertSql(const std::string& TableName, const std::string& SelectList);
    // Liveness of the query, for code that lets messages run meanwhile.
    std::shared_ptr<bool> AliveToken() const { return FAlive; }

    // Fields.
    TQueryCursor Cursor = 0;
    std::uint16_t ServerHandle = 0;
    bool Busy = false;
    std::uint16_t ProcessId = 0;
    bool Connected = false;
    std::int32_t ThreadResult = 0;
    TProcessCanceledEvent OnProcessCanceled;
    std::int32_t LockDepth = 0;
    bool Active = false;
    bool AllowBackward = false;
    bool AutoCommit = false;
    bool SearchKeyState = false;
    bool CursorPreservationInForce = false;
    bool CursorPreservation = true;
    bool ResultSetInForce = false;
    bool ResultSetMode = true;  // written through SetResultSetMode
    bool RestrictionInForce = false;
    bool KeepRestriction = false;
    bool CursorNamePositioning = false;
    bool SearchBusy = false;
    std::int32_t RowNo = 0;
    bool NotifyLinks = true;
    bool HasLongColumns = false;
    std::vector<TQueryLinkRec*> Links;
    TAddUpdateDataEvent OnAddUpdateData;
    std::string CursorName;
    TGetValueRowId OnGetValueRowId;
    TChangeStatusEvent OnChangeStatus;
    std::string SearchText;
    std::int32_t IsolationLevel = 0;
    std::string Sql;
    bool FetchThrough = false;
    TWorkStatus WorkStatus = wsClose;
    std::int32_t RowCountCache = -1;
    // Rows known to exist while the count is taken in steps.
    std::int32_t RowsCountedAhead = 0;
    std::uint8_t CommandType = 0;
    std::string StatementText;
    std::string ValuesText;
    // Statements run on the statement thread while it is set; nothing in
    // the system sets it.
    bool ExecuteOnThread = false;
    TExecThread* ExecThread = nullptr;     // the running statement thread; it frees itself
    TQueryStopWindow* StopForm = nullptr;  // its stop window, while one exists
    bool NotPrepared = true;
    std::string PreparedSql;
    bool DescribeOnly = false;
    std::string FirebirdSql;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The in-memory query steps back by row number without result-set mode.
    virtual bool StepsBackByRowNumber() const { return false; }
    void ExecuteStatement(TQueryCursor ACursor);
    // The threaded execute: the statement thread runs it, the stop window
    // shows after four seconds; STOP raises EKel 1311.
    void ExecuteOnStatementThread(TQueryCursor ACursor);
    // The STOP of a statement on the thread: breaks its server process;
    // EQueryError 20063 when the database object names no server.
    void BreakServerProcess();
    std::uint8_t OpenResult();
    // Copies of the link lists, so that a listener may unregister meanwhile.
    void ForEachLink(const std::function<void(TQueryLinkRec&)>& call);
    // The row condition of UPDATE and DELETE; EQueryError 20010 when the row
    // has neither an identifier nor a cursor name.
    std::string RowCondition(const std::string& RowId, const std::string& Table);
    // The table a change statement writes to: the first table of the FROM
    // clause, without its alias and without the other tables of a join.
    static bool ChangeTarget(const std::string& Text, std::string& Table);
    void CollectValues();
    // EQueryError 20013 when the last change statement on the database
    // cursor touched no row.
    void CheckRowsChanged(const std::string& Table);
    // Counts an inserted row into the open result set.
    bool CountInsertedRow();
    void NotifyRowAdded();
    // One piece of a long value of the current row.
    virtual int ReadLongPiece(int ColumnNo, char* Buffer, int Length);
    // The database object's cursor, connected; EQueryError 20022.
    TQueryCursor ConnectedDatabaseCursor();

    TColumnList FColumns;
    std::vector<std::unique_ptr<TBindBuffer>> BindList;
    std::unique_ptr<TARow> RowCopies[2];

private:
    static std::string FieldNameOf(const std::string& Column);
    void LoadStatement();
    void UnloadStatement();
    int SearchRun(TGuptaColumn& Column, const std::string& Value, bool IgnoreCase, bool ByPrefix, bool Interruptible,
                  bool Ascending, const std::shared_ptr<bool>& Alive);

    TKelDatabase* Database = nullptr;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Rolls the query's work back where an error is already being handled: a
// failure of the rollback itself is not the one the caller reports.
void RollbackQuietly(TGuptaQueryZakl& Query);

// Lets pending window messages run during a long search: the application's
// messages by default.
using TProcessMessagesProc = void (*)();
extern TProcessMessagesProc ProcessMessagesHook;
