#pragma once
// TCiselnikEnvironment, the state object of the code-list engine: the year,
// company and configuration context, the current descriptor, the address and
// stock series of the caller, the database and queries for reading and
// writing, and the cache of open lists. Every engine routine is one of its
// operations. One process-wide instance is reached through
// CiselnikEnvironment(); KelTalk never creates one, the tests do.

#include "Classes.h"
#include "DateTime.h"
#include "uCfgDef.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TCiselnik;
class TGuptaQuery;
class TGuptaQueryZakl;
class TKelDatabase;
class TMemQuery;
class TQueryMemOnly;

// One open list: the result of a list's SELECT held in a query, with the
// descriptor values it was read under.
class TCiselnikZaklad : public TObject {
public:
    TCiselnikZaklad();
    // Frees its own three objects, never the descriptor's external query.
    ~TCiselnikZaklad() override;
    TCiselnikZaklad(const TCiselnikZaklad&) = delete;
    TCiselnikZaklad& operator=(const TCiselnikZaklad&) = delete;

    std::unique_ptr<TKelDatabase> ListDatabase;
    std::string PhysicalName;
    std::string KeyColumn;     // the column of the codes
    std::string AltKeyColumn;  // the descriptor's KeyColumn
    std::string Where;
    std::string TableTemplate;
    std::string FromTable;
    int RememberedRow = 0;
    std::uint8_t Stale = 0;
    // The rows of the list: OwnQuery, the descriptor's ExternalQuery or MemOnlyQuery.
    TGuptaQueryZakl* Query = nullptr;
    std::unique_ptr<TMemQuery> OwnQuery;
    std::unique_ptr<TQueryMemOnly> MemOnlyQuery;
    std::uint8_t ShowArchived = 0;
    std::uint8_t UsesExternalQuery = 0;
};

// A company and one of its years, two-digit.
struct TCompanyYear {
    int Company = 0;
    int Year = 0;
};

class TCiselnikEnvironment : public TComponent {
public:
    explicit TCiselnikEnvironment(TComponent* AOwner = nullptr);
    ~TCiselnikEnvironment() override;

    // Year and company of the list of the current descriptor: parsed from its
    // FromTable when set (0 when the name carries none), else its overrides
    // when above 0, else the environment's own.
    int GetYear();
    // A year of 100 or more is kept by its last two digits.
    void SetYear(int AYear);
    int GetCompany();
    void SetCompany(int ACompany) { Company = ACompany; }
    void SetCurrentCiselnik(TCiselnik* Descriptor) { Current = Descriptor; }
    bool CurrentListShowsArchived() const;
    bool KeepRowsInMemory() const;
    // Nothing: the entry editors call it after each successful write.
    void AfterWrite() {}

    // The physical table name of a code list, with the series and the
    // configuration context appended for the address and stock-card lists.
    // EKel 21288 when the configuration has no company.
    void GetTableName(const std::string& Name, TCiselnik* Descriptor, std::string& Result);
    // Every table name followed by "#" replaced by its physical name.
    void ExpandNames(const std::string& Template, int ACompany, std::string& Result, int AYear);
    // The SELECT of the current descriptor's list; EKel 21117 without SELECT
    // columns, 21119 without ORDER BY columns.
    void BuildSelect(std::string& Sql);
    // The cache key of a descriptor's list.
    std::string CacheKeyOf(TCiselnik* Descriptor);

    // Makes the descriptor current and its list the current open list, from
    // the cache or from the database; EKel 21300 with the cause chained.
    void OpenList(TCiselnik* Descriptor);
    // Row (from 0) of the value in the descriptor's list, -1 when absent.
    int LocateCode(TCiselnik* Descriptor, const std::string& Value, bool Prefix, bool UseKeyColumn);
    void LookupValue(TCiselnik* Descriptor, const std::string& Value, const std::string& Column,
                     bool FirstRowWhenMissing, std::string& Result);
    // Drops (or, while a browser window exists, marks stale) every cached
    // list whose key contains the code.
    void InvalidateListsOf(const std::string& Code);
    bool IsListStale(const std::string& Code) const;
    // The cached list of the key, or nullptr.
    TCiselnikZaklad* FindOpenList(const std::string& Key) const;
    int OpenListCount() const { return static_cast<int>(OpenLists.size()); }
    void CloseAllLists();

    // Re-reading and the configuration context.
    void SetConfigContext(PIDG IDG, int IDM, const std::string& DRE, int ROK, const std::string& RADA,
                          const std::string& KOP);
    void GetConfigContext(PIDG& IDG, int& IDM, std::string& DRE, int& ROK, std::string& RADA, std::string& KOP) const;
    void GetExpandedTemplate(std::string& Text);
    // EKel 21208 with the cause chained.
    void RequeryList();
    void RequeryIfChanged();
    void ReopenList(TCiselnik* Descriptor);
    int GetRecordCount(TCiselnik* Descriptor);
    // EKel 21195 with the cause chained; errors of the opening pass as they are.
    int LocateRowByColumns(TCiselnik* Descriptor, const std::string& Columns, const std::string& Values,
                           const std::string& Directions);
    bool IsArchivedCode(const std::string& Code);
    void BuildAddressText(const std::string& List, std::string& Expression);
    void GetAddressSearchExpression(std::string& Expression);  // EKel 21209
    void GetCardSearchExpression(std::string& Expression);     // EKel 21241
    void GetAddressSearchColumns(std::string& Columns);
    void GetCardSearchColumns(std::string& Columns);
    void CardSearchExpressionOf(TCiselnik* Descriptor, std::string& Expression);
    void InvalidateValueChecks(const std::string& Name);
    // The naming kind; year and company -1 unless the name carries them.
    // EKel 21232 when no form of the name is known.
    std::uint8_t SplitTableName(const std::string& Name, int& AYear, int& ACompany);

    // Write errors and code prefixes.
    // True when the error is one of the five a code-list write meets and its
    // box was shown.
    bool ReportSqlError(const std::exception& E, const std::string& Code);
    // An existing code that begins with Code, else the longest existing code
    // that is a left part of it, else empty. EKel 21037 when the found row
    // cannot be read.
    void CheckKeyPrefix(TCiselnik* Ciselnik, const std::string& Code, std::string& Found);

    // Writing rows. Columns and Values are parallel: column names, key
    // columns first (Columns[0] the code column), and the values as text.
    // EKel 21120 when their lengths differ. A write that fails rolls back;
    // a recognised SQL error is shown and gives false.
    // A new row; false after the message for an empty code or a recognised
    // error, EKel 21044 for another error.
    bool InsertRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                   const std::vector<std::string>& Values, bool Commit);
    // The row rewritten in place by its key rule; EKel 21043 for an error
    // not recognised (with ReportErrors) and when no row has that key.
    bool UpdateRowInPlace(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                          const std::vector<std::string>& Values, bool Commit, bool ReportErrors);

    // A changed row: rewritten in place when its code stayed, else the
    // rename through the fixed table lists (RA, AD, KDMJ, KDME) or through
    // the referencing tables. True when everything was written; a write
    // drops the cached lists of the table.
    bool UpdateRow(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                   const std::vector<std::string>& Values, bool KeyChanged, const std::string& OldKey, bool Commit,
                   bool ReportErrors);

    // The tables that refer to a code: the constraints of the catalogue on
    // the table (on SQLBase those on the code column), then the HKAS and
    // RKAS tables of the table's company and year with a column of the code
    // column's name. EKel 21018 for an SQL error.
    bool ListReferencingConstraints(TCiselnik* Ciselnik, std::vector<std::string>& List,
                                    const std::vector<std::string>& Columns, const std::string& Table);
    // The same, only the constraints whose delete rule keeps the parent.
    bool ListRestrictingConstraints(TCiselnik* Ciselnik, std::vector<std::string>& List,
                                    const std::vector<std::string>& Columns, const std::string& Table);
    bool AddPrefixedTablesWithColumn(TCiselnik* Ciselnik, std::vector<std::string>& List,
                                     const std::vector<std::string>& Columns, const std::string& Table);
    // A changed code: renamed, merged into an existing code after the
    // question, or renamed to empty after the question, with every
    // reference, in one transaction. False when refused, stopped or a
    // recognised error was shown; EKel 21030 for another error.
    bool RenameCode(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                    const std::vector<std::string>& Values, const std::string& OldKey, bool Commit,
                    bool ReportErrors);
    bool RenameCodeInReferencingTables(TComponent* Editor, TCiselnik* Ciselnik,
                                       const std::vector<std::string>& ConstraintList,
                                       const std::vector<std::string>& Columns,
                                       const std::vector<std::string>& Values, const std::string& OldKey,
                                       bool Commit, bool ReportErrors);
    // The codes of RA, AD, KDMJ and KDME, renamed in every company and year
    // copy of their fixed lists of referencing tables; an address merged
    // into an existing one of its series after the question.
    bool RenameCodeByTableLists(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                const std::vector<std::string>& Values, const std::string& OldKey, bool Commit,
                                bool ReportErrors);

    // The rows of a series or address code moved within a company's table
    // by copy and delete; false when the catalogue does not list the table
    // (nothing is copied or deleted then).
    bool CopyRowsToSeries(const std::string& NewSeries, const std::string& OldSeries, const std::string& Table,
                          int ACompany);
    bool MoveRowsToSeries(const std::string& NewSeries, const std::string& OldSeries, const std::string& Table,
                          int ACompany);
    bool MoveRowsToAddressCode(const std::string& NewCode, const std::string& OldCode, const std::string& Table,
                               const std::string& Series, int ACompany);
    // A stock series renamed with its stock tables, its documents and its
    // cards; false after a refusal, a declined question, an existing new
    // code or a stop. EKel 21018 when the catalogue cannot be read, 21030
    // for a failed write.
    bool RenameCodeByForeignKeys(TComponent* Editor, TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                                 const std::vector<std::string>& Values, bool KeyChanged, const std::string& OldKey,
                                 bool Commit, bool ReportErrors);

    // Document kinds and series. The register of the bookkeeping kinds is
    // JDU or PDU by the descriptor; the evidence kinds name theirs. Writes
    // on the editor's query: rolled back and ended by Commit; a recognised
    // error worded with ReportErrors (false), else raised as the
    // operation's error (21041, 21045, 21142, 21050), without ReportErrors
    // raised as it is.
    // The series code after Code in 00 .. 09, 0A .. ZZ; empty after ZZ and
    // outside the sequence; EKel 21039 unless two characters.
    void NextSeriesCode(const std::string& Code, std::string& Next);
    // A series under the first free code of the register, given back in
    // RD; EKel 21040 when the codes cannot be read.
    bool InsertDocumentSeries(TGuptaQueryZakl& Search, TGuptaQueryZakl& Write, TCiselnik* Ciselnik,
                              const std::string& II, const std::string& IMDR, const std::string& NZRD,
                              const std::string& FLUC, std::string& RD, bool ReportErrors, bool Commit);
    bool InsertDocumentKind(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& DRDK,
                            const std::string& RD, const std::string& II, bool ReportErrors, bool Commit);
    // EKel 21143 (as the operation's error) for an empty series code.
    bool UpdateDocumentSeries(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& DRDK,
                              const std::string& NZRD, const std::string& RD, const std::string& II,
                              bool ReportErrors, bool Commit);
    // Series is the register followed by the series code.
    bool InsertDocumentKindEvid(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& Series,
                                const std::string& DRDK, const std::string& NZRD, const std::string& DE,
                                const std::string& RD, const std::string& FLUC, const std::string& II,
                                bool ReportErrors, bool Commit);
    bool UpdateDocumentKindEvid(TGuptaQueryZakl& Write, TCiselnik* Ciselnik, const std::string& Series,
                                const std::string& NZRD, const std::string& FLUC, const std::string& II,
                                bool ReportErrors, bool Commit);
    // A bookkeeping kind deleted with its series in one commit; an evidence
    // kind alone. A kind that is not there succeeds. False after a worded
    // error; EKel 21284 (21289) when the kind cannot be read, 21285 for
    // another error of the delete.
    bool DeleteDocumentKindPdu(TCiselnik* Ciselnik, const std::string& Kind);
    bool DeleteDocumentKindEvid(TCiselnik* Ciselnik, const std::string& Kind);

    // The address and operation-code editors' checks.
    // True (after the in-use box) when the address Values[0] of series
    // Values[1] invoices another address.
    bool TestAD_ADFA(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                     const std::vector<std::string>& Values);
    // C and V give -1, D and P 1, anything else empty.
    void DirectionToATMD(const std::string& Letter, std::string& ATMD);
    // Directions are numerals: another text fails as the check's error.
    bool OperationExists(TCiselnik* Ciselnik, const std::string& OP, const std::string& DE,
                         const std::string& ATMD);  // EKel 21210
    // An operation without a register serves every register; the kinds
    // whose operations carry no direction ignore ATMD.
    bool OperationExistsForKind(int AYear, const std::string& OP, const std::string& DE,
                                const std::string& ATMD);  // EKel 21408
    void GetOperationName(int AYear, const std::string& OP, const std::string& DE, const std::string& ATMD,
                          std::string& Name);  // EKel 21409
    bool OperationKddzDiffers(const std::string& OP, const std::string& ATMD, const std::string& KDDZ);
    // EKel 21043 as UpdateRowInPlace; 21120 for sequences of different
    // length.
    bool UpdateOperationRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                            const std::vector<std::string>& Values, bool Commit, bool ReportErrors,
                            const std::string& OP, const std::string& DE, const std::string& ATMD);
    bool FindTransferBridge(int SourceYear, const std::string& SourceOP, const std::string& SourceDE,
                            const std::string& SourceATMD, int TargetYear, const std::string& TargetOP,
                            const std::string& TargetDE, const std::string& TargetATMD);  // EKel 21422

    // The recycling fee per unit of the group at the date, 0 when none is
    // valid or it is no number; EKel 21509 without a company. The fee list
    // of each company is cached and read again when that company is asked
    // for another date.
    double GetSkrepoRate(const std::string& Group, TDateTime Date);

    // Deleting rows and the list cache after a write.
    void InvalidateList(TCiselnik* Ciselnik);
    bool ListNeedsRequery(TCiselnik* Ciselnik);
    void GetKeyColumn(bool OwnKeyOnly, std::string& Column);
    // True when a table of a company and year still refers to the code
    // (Values[0]; for AD Values[1] is the series); EKel 21485 for a code
    // list the check does not know.
    bool CheckCodeNotUsed(const std::string& TableCode, const std::vector<std::string>& Columns,
                          const std::vector<std::string>& Values, bool ShowMessage);
    // Table names the table whose date columns take the engine's date
    // literal as it is; without it every value is a text.
    void BuildKeyCondition(const std::vector<std::string>& Columns, const std::vector<std::string>& Values,
                           std::string& Condition, const std::string& Table = std::string());
    // After the question when the descriptor asks for it; EKel 21145 for an
    // error not recognised and when no row has that key.
    // Without Commit the delete is left to the caller's transaction.
    bool DeleteRow(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                   const std::vector<std::string>& Values, bool Commit = true);
    bool RowExists(TCiselnik* Ciselnik, const std::vector<std::string>& Columns,
                   const std::vector<std::string>& Values);
    void ReloadList(const std::string& Code);

    // Rights: the module of a table code, and the check of an action
    // (0 open, 1 new, 2 change, 3 rename, 4 delete, 5 batch change,
    // 6 delete an imported entry). EKel 21302 for another action, 21237 for
    // an empty module code.
    void GetRightsModule(const std::string& TableCode, std::string& Module);
    bool CheckRight(const std::string& Module, std::uint8_t Action);

    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TGuptaQuery> WorkQuery;
    std::unique_ptr<TGuptaQuery> CatalogQuery;
    std::unique_ptr<TGuptaQuery> UsageQuery;
    int Year = 0;
    int Company = 0;
    TCiselnikZaklad* LastOpened = nullptr;
    TCiselnik* Current = nullptr;
    PIDG CfgParam = nullptr;
    int CfgModule = 0;
    std::string CfgDE;
    std::string CfgRD;
    std::string CfgOP;
    int CfgRR = 0;
    TDateTime SkrepoDate = 0;
    // The companies of the database and their years.
    std::vector<int> Companies;
    std::vector<TCompanyYear> CompanyYears;
    std::function<void(int& Company)> OnGetCompany;
    std::string OldOperationATMD;
    std::uint8_t KeepBrowser = 0;
    std::string CurrentListName;
    std::string AddressSeries;
    std::string StockSeries;
    int LastFoundRow = -1;
    TCiselnikZaklad* CurrentList = nullptr;

private:
    struct TOpenList {
        std::string Key;
        std::unique_ptr<TCiselnikZaklad> List;
    };

    // The rows of a catalogue statement as trimmed text, each of its first
    // Columns columns, run on Query once per database: the references
    // between tables stay as they are while a program works on one.
    const std::vector<std::vector<std::string>>& CatalogueRows(TGuptaQueryZakl& Query, const std::string& Sql,
                                                               std::size_t Columns);
    // The first column of each of those rows appended to List.
    void AddCatalogueRows(TGuptaQueryZakl& Query, const std::string& Sql, std::vector<std::string>& List);
    // The upper-cased names of Table's date and time-stamp columns.
    std::set<std::string> DateColumnsOf(const std::string& Table);

    // One referencing table's columns of a key: (referencing, referenced).
    struct TReferencingKey {
        std::string Table;
        std::vector<std::pair<std::string, std::string>> Columns;
    };
    // The keys of one catalogue constraint, a table each.
    std::vector<TReferencingKey> KeysOfConstraint(const std::string& Constraint);
    // The keys of other tables that refer to Table's rows through Column.
    std::vector<TReferencingKey> KeysReferringThrough(const std::string& Table, const std::string& Column);
    // Table's rows where each column holds its value take SetValue in
    // Column. Rows that others hang under through Column are copied under
    // the new value, those others moved to the copies, and the old rows
    // deleted.
    void MoveReferencingRows(const std::string& Table, const std::string& Column, const std::string& SetValue,
                             const std::vector<std::pair<std::string, std::string>>& Where, int Depth);

    bool OpenNewList(const std::string& Key);
    void LoadList(const std::string& Name, const std::string& Sql);
    void LoadListRows(TCiselnikZaklad& List, TCiselnik& D, const std::string& Sql);
    void AppendLiteralRows(TQueryMemOnly& Query, TCiselnik& D);
    int LocateSequential(TCiselnik& D, const std::string& Value, bool Prefix, bool UseKeyColumn);
    void OpenForSearch(TCiselnik* Descriptor);
    std::string ListNameOf(TCiselnik* Descriptor);
    // The table of a row to delete or test: the address list (and for a
    // delete the stock-card prices) by its logical name, FromTable first.
    std::string RowTableOf(TCiselnik* Ciselnik, bool Deleting);

    // The series or kinds table of the descriptor's company and year.
    std::string DocumentTableOf(TCiselnik* Ciselnik, const std::string& Name);
    bool DeleteDocumentKind(TCiselnik* Ciselnik, const std::string& Kind, bool Evidence);
    std::string OperationConditions(const std::string& OP, const std::string& DE, const std::string& ATMD,
                                    bool AnyRegisterToo);

    // The date each company's fee list was read for.
    std::vector<std::pair<int, TDateTime>> SkrepoDates;

    std::vector<TOpenList> OpenLists;

    // CatalogueRows' answers, by statement, and the database they are of.
    std::map<std::string, std::vector<std::vector<std::string>>> FCatalogueRows;
    std::string FCatalogueDatabase;
};

// The process-wide environment, nullptr while there is none.
TCiselnikEnvironment* CiselnikEnvironment();
// The environment; EKel 21140 while there is none.
TCiselnikEnvironment& RequireCiselnikEnvironment();
// Makes the environment the process-wide one (nullptr: none), freeing the
// one before it. Whoever starts the code lists calls it; KelTalk does not.
void SetCiselnikEnvironment(std::unique_ptr<TCiselnikEnvironment> Environment);

// True while a code-list browser window exists: cached lists are then marked
// stale instead of freed. The browser window sets it.
extern bool BrowserOpen;
