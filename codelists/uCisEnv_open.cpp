// Opening a code list (from the cache or the database), finding a code in
// it, and forgetting cached lists when their table changes.

#include "uCisEnv.h"

#include "CzText.h"
#include "KelErrors.h"
#include "SysStrings.h"
#include "Variant.h"
#include "cConfig.h"
#include "cKelDb.h"
#include "cMOQuery.h"
#include "cMQuery.h"
#include "uSqlClause.h"
#include "uTCiseln.h"

namespace {

std::string FreshCursorName() {
    std::string name;
    NextComponentName(name);
    return name;
}

// The first item of the SELECT list: the list's key column unless the
// descriptor names one.
std::string FirstSelectColumn(const std::string& sql) {
    std::string list;
    ExtractSqlClause(sql, list, sckSelect, false);
    std::string first;
    GetListItem(0, ',', list, first);
    return Trim(first);
}

// Both statuses count as a fetched row; with any other status the scan in LocateSequential ends
// and LookupValue leaves its result empty.
bool IsRowStatus(std::uint8_t status) { return status == fsRow || status == fsRowStatus2; }

}  // namespace

// The comparison is exact, and LoadList stores the keys in upper case. The pointer returned still
// belongs to OpenLists and dies when its entry is erased; growth of the vector does not move the
// list itself.
TCiselnikZaklad* TCiselnikEnvironment::FindOpenList(const std::string& Key) const {
    for (const TOpenList& entry : OpenLists)
        if (entry.Key == Key)
            return entry.List.get();
    return nullptr;
}

void TCiselnikEnvironment::OpenList(TCiselnik* Descriptor) {
    Current = Descriptor;
    const std::string key = CacheKeyOf(Descriptor);
    if (TCiselnikZaklad* list = FindOpenList(key)) {
        CurrentList = list;
        CurrentListName = key;
        RequeryIfChanged();
        // InvalidateListsOf sets Stale instead of dropping the list while a browser is open, so
        // the requery it put off happens here, at the next opening.
        if (list->Stale)
            RequeryList();
        return;
    }
    try {
        if (!OpenNewList(key))
            throw EKel(21114);
    } catch (const std::exception& e) {
        throw EKel(21300, e);
    }
}

bool TCiselnikEnvironment::OpenNewList(const std::string& Key) {
    // LoadList takes its settings from Current, so a key that does not belong to Current is
    // refused before anything is loaded under the wrong name.
    if (!Current || CacheKeyOf(Current) != Key)
        return false;
    std::string sql;
    BuildSelect(sql);
    if (sql.empty())
        throw EKel(21116);
    try {
        LoadList(Key, sql);
    } catch (const std::exception& e) {
        throw EKel(21301, e);
    }
    return true;
}

void TCiselnikEnvironment::AppendLiteralRows(TQueryMemOnly& Query, TCiselnik& D) {
    // The query must already have its columns, because their count decides how many items are
    // taken from each line. With three columns, A;Alpha;1;x fills the first three and the x is
    // dropped.
    const int columns = Query.ColumnCount();
    for (int line = 0; line < D.LiteralRows.Count(); ++line) {
        std::vector<Variant> values(static_cast<std::size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            std::string item;
            GetListItem(i, ';', D.LiteralRows[line], item);
            values[static_cast<std::size_t>(i)] = Variant(item);
        }
        Query.AppendRow(values);
    }
}

// Chooses one of three sources and leaves List.Query pointing at the executed one: the
// descriptor's external query, the literal rows alone, or the list's own SELECT, optionally merged
// with the literal rows. Code that reads the list goes through List.Query and need not know which
// was used.
void TCiselnikEnvironment::LoadListRows(TCiselnikZaklad& List, TCiselnik& D, const std::string& Sql) {
    if (D.ExternalQuery()) {
        List.Query = D.ExternalQuery();
        List.UsesExternalQuery = 1;
        List.Query->CursorName = FreshCursorName();
        List.Query->Execute();
        return;
    }
    TMemQuery& own = *List.OwnQuery;
    TQueryMemOnly& memory = *List.MemOnlyQuery;
    own.SetOpen(false);
    if (D.LiteralRows.Count() > 0 && !D.MergeLiteralRows()) {
        // The literal rows replace the database rows: the list's own SELECT,
        // described and never run, gives the columns they fill.
        memory.PrepareSql(Sql);
        AppendLiteralRows(memory, D);
        List.Query = &memory;
        memory.Execute();
        return;
    }
    own.SetDatabase(Database.get());
    own.SetSQL(Sql);
    own.CursorName = FreshCursorName();
    own.SetRecordsMemStored(D.KeepRowsInMemory() != 0);
    own.Execute();
    List.Query = &own;
    if (!D.MergeLiteralRows())
        return;
    // The order matters: the memory query needs its columns before it takes rows, the database
    // rows are copied before their query is closed, and sorting comes after the literal rows are
    // added so that these fall into place among the others.
    memory.PrepareSql(own.Sql);
    memory.LoadRowsFrom(own);
    own.SetOpen(false);
    AppendLiteralRows(memory, D);
    memory.sOrderBy = D.OrderBy();
    memory.SortByKeyList();
    List.Query = &memory;
    memory.Execute();
}

// The list is registered only after its rows have loaded, so a failed load adds nothing to
// OpenLists and leaves CurrentList as it was.
void TCiselnikEnvironment::LoadList(const std::string& Name, const std::string& Sql) {
    TCiselnik& d = *Current;
    try {
        auto list = std::make_unique<TCiselnikZaklad>();
        list->PhysicalName = Name;
        const std::string code = Trim(d.CodeColumn());
        // The names cross here: the descriptor's CodeColumn becomes the list's KeyColumn, while
        // the descriptor's KeyColumn becomes AltKeyColumn.
        list->KeyColumn = code.empty() ? FirstSelectColumn(Sql) : code;
        LoadListRows(*list, d, Sql);
        list->AltKeyColumn = Trim(d.KeyColumn());
        list->Where = d.Where();
        list->TableTemplate = d.TableTemplate();
        list->FromTable = d.FromTable();
        list->ShowArchived = d.ShowArchived();
        // The raw pointers are taken before the move below empties the local owner; the list keeps
        // its address when OpenLists takes it over.
        LastOpened = list.get();
        CurrentList = list.get();
        CurrentListName = UpperCase(Name);
        OpenLists.push_back({UpperCase(Name), std::move(list)});
    } catch (const ESql601& e) {
        CurrentListName.clear();
        throw EKel(21033, e);
    } catch (const std::exception& e) {
        throw EKel(21005, e);
    }
}

// Returns the row number, or -1 when the value is absent. It also makes the descriptor's list the
// current one, and LookupValue and CheckKeyPrefix rely on that when they read CurrentList
// afterwards.
int TCiselnikEnvironment::LocateCode(TCiselnik* Descriptor, const std::string& Value, bool Prefix,
                                     bool UseKeyColumn) {
    Current = nullptr;
    OpenList(Descriptor);
    if (CacheKeyOf(Descriptor) != UpperCase(CurrentListName))
        OpenList(Descriptor);
    if (CurrentList->KeyColumn.empty())
        throw EKel(21115);
    TCiselnik& d = *Descriptor;
    // Anything other than DESC, in either case, counts as ascending, an empty direction included.
    const bool ascending = UpperCase(d.OrderDirection()) != "DESC";
    if (d.SequentialSearch())
        return LocateSequential(d, Value, Prefix, UseKeyColumn);
    try {
        TGuptaQueryZakl& query = *CurrentList->Query;
        return query.FindValue(query.FieldByName(CurrentList->KeyColumn), Value, d.CompressedSearch() != 0, Prefix,
                               false, ascending);
    } catch (const std::exception&) {
        // An ordered search that fails counts the value as absent.
        return -1;
    }
}

int TCiselnikEnvironment::LocateSequential(TCiselnik& D, const std::string& Value, bool Prefix, bool UseKeyColumn) {
    try {
        const bool compressed = D.CompressedSearch() != 0;
        const std::string value = compressed ? CzUpperCase(Value) : Value;
        TGuptaQueryZakl& query = *CurrentList->Query;
        // The column is looked up once and read again after each fetch, so it has to follow the
        // query's current row.
        TGuptaColumn& column =
            query.FieldByName(UseKeyColumn ? CurrentList->AltKeyColumn : CurrentList->KeyColumn);
        int row = 0;
        for (std::uint8_t status = query.FetchRow(0); IsRowStatus(status); status = query.FetchNext(), ++row) {
            std::string cell = column.GetAsString();
            if (compressed)
                cell = CzUpperCase(cell);
            // Cutting the cell to the length of the value turns equality into a prefix test: for
            // 12, the cell 123 becomes 12 and matches, while a cell holding 1 stays shorter and
            // fails. An empty value matches the first row.
            if (Prefix)
                cell = cell.substr(0, value.size());
            if (cell == value)
                return row;
        }
        return -1;
    } catch (const std::exception& e) {
        // Unlike the ordered search, a failure here is raised, not counted as an absent value.
        throw EKel(21013, e);
    }
}

void TCiselnikEnvironment::LookupValue(TCiselnik* Descriptor, const std::string& Value, const std::string& Column,
                                       bool FirstRowWhenMissing, std::string& Result) {
    int row = LocateCode(Descriptor, Value, false, false);
    // On an empty list row 0 does not exist either; the status check below then leaves Result
    // empty.
    if (row == -1 && FirstRowWhenMissing)
        row = 0;
    Result.clear();
    if (row == -1)
        return;
    TGuptaQueryZakl& query = *CurrentList->Query;
    if (IsRowStatus(query.FetchRow(row)))
        Result = query.FieldByName(Column).GetAsString();
}

void TCiselnikEnvironment::InvalidateListsOf(const std::string& Code) {
    const std::string code = UpperCase(Code);
    InvalidateValueChecks(code);
    // Walking backwards keeps the indexes still to be visited valid when an entry is erased.
    for (std::size_t i = OpenLists.size(); i-- > 0;) {
        TOpenList& entry = OpenLists[i];
        // The code may stand anywhere in the key, so OP also hits a key containing SKOP. The cost
        // of such an extra hit is one more load.
        if (entry.Key.find(code) == std::string::npos)
            continue;
        if (BrowserOpen) {
            entry.List->Stale = 1;
            continue;
        }
        // Erasing the entry destroys the list, so the pointers to it are cleared first.
        if (CurrentList == entry.List.get())
            CurrentList = nullptr;
        if (LastOpened == entry.List.get())
            LastOpened = nullptr;
        if (!entry.List->UsesExternalQuery)
            CurrentListName.clear();
        OpenLists.erase(OpenLists.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool TCiselnikEnvironment::IsListStale(const std::string& Code) const {
    const std::string code = UpperCase(Code);
    // The first entry whose key contains the code decides; later matches are not looked at.
    for (const TOpenList& entry : OpenLists)
        if (entry.Key.find(code) != std::string::npos)
            return entry.List->Stale != 0;
    return false;
}

void TCiselnikEnvironment::CloseAllLists() {
    CurrentList = nullptr;
    LastOpened = nullptr;
    CurrentListName.clear();
    OpenLists.clear();
}
