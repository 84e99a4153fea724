// TConfigOvl: the typed writers, the storing of a value and the lock row of
// CFLOCK that serialises the writers of all workstations.

#include "uCfgOvl.h"

#include "cKelDb.h"
#include "cQueryG.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "uDbKind.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::string IdgText(PIDG desc) { return "IDG: " + std::to_string(desc ? desc->Id : 0); }

constexpr std::size_t StringLimit = 100;
constexpr std::size_t ColumnNameLength = 32;

bool Oracle() { return GetDbKind() == dbkOracle; }

// Day, month and year without leading zeros on every kind; the zero date is NULL.
std::string DateValueText(TDateTime value) {
    if (value == 0)
        return "NULL";
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// The bridges answer a writer that found the lock row taken by another
// workstation with this number once the wait ran out, and Firebird answers
// so at once when the holder commits; the toggle is then run again.
constexpr int LockedErrorNumber = 1008;
constexpr int LockAttempts = 30;

}  // namespace

void TConfigOvl::SetAsBoolean(bool V) {
    CheckDataType(cfgBoolean);
    FTableMode = cfgModeCFDX;
    if (FindCacheEntry()) {
        try {
            if (GetAsBoolean() == V)
                return;
        } catch (const EConfigError&) {
            // A stored text that is no boolean is replaced by the new value.
        }
    }
    WriteValue(V ? "A" : "N");
}

void TConfigOvl::SetAsFloat(double V) {
    CheckDataType(cfgFloat);
    FTableMode = cfgModeCFDX;
    try {
        if (GetAsFloat() == V)
            return;
    } catch (const EConfigError& e) {
        if (e.Code != 20030)
            throw;
        // A stored text that is no number is replaced by the new value.
    }
    WriteValue(FloatToSqlText(V));
}

void TConfigOvl::SetAsDate(TDateTime V) {
    CheckDataType(cfgDate);
    FTableMode = cfgModeCFDX;
    WriteValue(DateValueText(V));
}

void TConfigOvl::SetAsInteger(int V) {
    CheckDataType(cfgInteger);
    FTableMode = cfgModeCFDX;
    try {
        if (GetAsInteger() == V)
            return;
    } catch (const EConfigError& e) {
        if (e.Code != 20029)
            throw;
        // A stored text that is no integer is replaced by the new value.
    }
    WriteValue(std::to_string(V));
}

void TConfigOvl::SetAsString(const std::string& S) {
    if (S.size() > StringLimit)
        throw EConfigError(20035, IdgText(FSelection.Desc));
    CheckDataType(cfgString);
    FTableMode = cfgModeCFDX;
    // Read first, also when nothing is cached: an empty compiled default
    // leaves no cache entry, and the empty text it reads as is no row to write.
    if (ReadText() == S)
        return;
    WriteValue(S);
}

void TConfigOvl::SetLongText(int N, const std::string& S) {
    CheckDataType(cfgLongText);
    FTableMode = cfgModeCFLONGDX;
    FNumber = N;
    if (ReadText() == S)
        return;
    WriteValue(S);
}

std::string TConfigOvl::ReadText() {
    const TCfgCacheEntry* entry = FindValue();
    return entry ? entry->Text() : std::string();
}

void TConfigOvl::SetColumnRecord(const std::string& Name, int N, TCfgColumnRec& Rec) {
    CheckDataType(cfgColumnLayout);
    FTableMode = cfgModeCFDXGRID;
    FNumber = N;
    FColumnName = Name.substr(0, std::min(Name.size(), ColumnNameLength));
    if (FindCacheEntry() && &GetColumnRecord(Name, N) == &Rec)
        return;
    const TCfgColumnBytes bytes = ColumnRecToBytes(Rec);
    StoreValue(bytes.data(), static_cast<int>(bytes.size()));
}

void TConfigOvl::WriteValue(const std::string& Text) { StoreValue(Text.data(), static_cast<int>(Text.size())); }

void TConfigOvl::StoreValue(const void* Data, int Length) {
    try {
        RunStore(Data, Length);
    } catch (...) {
        // The lock row and anything half written go back with the
        // transaction; the cache keeps the value the database keeps.
        try {
            ConfigOvlQuery().Rollback();
        } catch (const std::exception&) {
            // The first failure is the one to report.
        }
        throw;
    }
    UpdateCache(Data, Length);
}

void TConfigOvl::RunStore(const void* Data, int Length) {
    const bool firebird = GetDbKind() == dbkFirebird;
    std::string insert, update;
    switch (FTableMode) {
    case cfgModeCFDX:
        Lock();
        insert = firebird ? "INSERT INTO CFDX(IDG,RP,DF,VE,DX)  VALUES (:1,:2,:3,:4,:5)"
                          : "INSERT INTO CFDX  VALUES (:1,:2,:3,:4,:5)";
        update = "UPDATE CFDX SET VE=:4,DX=:5 WHERE IDG=:1 AND RP=:2 AND DF=:3";
        break;
    case cfgModeCFDXGRID:
        insert = "INSERT INTO CFDXGRID(IDG,RP,DF,VE,DX,JMCO,CSCF)  VALUES (:1,:2,:3,:4,:5,:6,:7)";
        update = "UPDATE CFDXGRID SET DF=:3,VE=:4,DX=:5 WHERE IDG=:1  AND RP=:2 AND JMCO=:6 AND CSCF =:7";
        break;
    case cfgModeCFLONGDX:
        Lock();
        insert = "INSERT INTO CFLONGDX(IDG,RP,DF,VE,DXLG,CSCF)  VALUES (:1,:2,:3,:4,:5,:6)";
        update = "UPDATE CFLONGDX SET DF=:3,VE=:4,DXLG=:5 WHERE IDG=:1  AND RP=:2 AND CSCF =:6";
        break;
    }
    TGuptaQuery& query = ConnectedQuery();
    query.SetSQL(insert);
    query.Prepare();
    BindValues(query, Data, Length);
    try {
        TGuptaQuery& work = *FWork->Query;
        if (work.GetDatabase().GetSqlDatabase().empty())
            work.GetDatabase().SetSqlDatabase(query.GetDatabase().GetSqlDatabase());
        work.SetSQL(Oracle() ? "UPDATE CFLOCK SET FLock=0" : "UPDATE CFLOCK SET Lock=0");
        work.Execute();
        query.Execute();
        query.Commit();
    } catch (const ESql805&) {
        query.SetSQL(update);
        query.Prepare();
        BindValues(query, Data, Length);
        query.Execute();
        query.Commit();
    }
}

void TConfigOvl::BindValues(TGuptaQuery& Query, const void* Data, int Length) {
    Query.ParamByNumber(1).SetAsInteger(static_cast<int>(FSelection.Desc->Id));
    Query.ParamByNumber(2).SetAsString(FSelection.Key);
    Query.ParamByNumber(3).SetAsBoolean(FSelection.DefaultRow);
    if (FTableMode == cfgModeCFLONGDX) {
        Query.ParamByNumber(4).SetAsInteger(0);
        Query.ParamByNumber(5).BindBinary(Data, Length);
        Query.ParamByNumber(6).SetAsInteger(FNumber);
        return;
    }
    Query.ParamByNumber(4).SetAsInteger(Length);
    Query.ParamByNumber(5).BindData(Data, Length, dtBinary);
    if (FTableMode == cfgModeCFDXGRID) {
        Query.ParamByNumber(6).SetAsString(FColumnName);
        Query.ParamByNumber(7).SetAsInteger(FNumber);
    }
}

void TConfigOvl::UpdateCache(const void* Data, int Length) {
    if (FTableMode != cfgModeCFDXGRID) {
        // The row now written is the value of every descriptor of the
        // parameter: the compiled defaults other descriptors cached under
        // the key give way to it.
        auto& list = CacheOf(FSelection.Desc->Id);
        std::erase_if(list, [this](const std::unique_ptr<TCfgCacheEntry>& e) {
            return e->DefaultOf && e->DefaultOf != FSelection.Desc && e->Key == FSelection.Key &&
                   (FTableMode == cfgModeCFDX || e->Number == FNumber);
        });
    }
    TCfgCacheEntry* entry = FindCacheEntry();
    if (!entry)
        return;
    if (FTableMode == cfgModeCFDXGRID) {
        if (entry->Record->DisplayFormat.Get() == "Default") {
            // A compiled default: the next read loads the row now written.
            auto& list = CacheOf(FSelection.Desc->Id);
            auto at = std::find_if(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; });
            FRetired.push_back(std::move(*at));
            list.erase(at);
            return;
        }
        TCfgColumnBytes bytes{};
        std::copy_n(static_cast<const std::uint8_t*>(Data), std::min<std::size_t>(Length, bytes.size()), bytes.data());
        *entry->Record = ColumnRecFromBytes(bytes);
        return;
    }
    entry->SetOwned(std::string(static_cast<const char*>(Data), static_cast<std::size_t>(Length)));
    entry->DefaultOf = nullptr;
}

void TConfigOvl::Lock() {
    TGuptaQuery& query = ConnectedQuery();
    const std::string toggle =
        Oracle() ? "UPDATE CFLOCK SET FLock=@if(FLock,0,1)" : "UPDATE CFLOCK SET Lock=@if(Lock,0,1)";
    for (int attempt = 1;; ++attempt) {
        try {
            query.SetSQL(toggle);
            query.Execute();
            break;
        } catch (const ESqlError& e) {
            if (e.Code != LockedErrorNumber || attempt >= LockAttempts)
                throw;
            // Another workstation holds the row: wait for its commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    if (query.NumberOfRow() <= 0) {
        query.SetSQL(Oracle() ? "INSERT INTO CFLOCK(FLOCK) VALUES(0)" : "INSERT INTO CFLOCK(Lock) VALUES(0)");
        query.Execute();
    }
}

void TConfigOvl::Commit() { ConfigOvlQuery().Commit(); }

void TConfigOvl::Rollback() { ConfigOvlQuery().Rollback(); }
