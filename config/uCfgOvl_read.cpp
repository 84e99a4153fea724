// TConfigOvl: the value cache, the lookup of a value (cache, the row of the
// exact key, the default row, the compiled default) and the typed readers.

#include "uCfgOvl.h"

#include "Conversions.h"
#include "SqlLiterals.h"
#include "SysExceptions.h"
#include "cQueryG.h"
#include "uDbKind.h"

#include <algorithm>
#include <cstring>
#include <variant>

namespace {

// Finds the value of the current selection and converts it to the type asked for. A reader checks
// the descriptor's type, sets the table mode and, where needed, the number and column name, then
// calls FindValue; the functions below take all of this from the object's fields, so the fields
// must be set first. FindValue looks twice, under the exact key and then under the key of the
// default row, and each pass tries the cache before the database. The compiled default is used
// only when the second pass finds no row. What is found is kept as a cache entry, and the reader
// converts its text or hands out its record.
std::string IdgText(PIDG desc) { return "IDG: " + std::to_string(desc ? desc->Id : 0); }

constexpr std::size_t ColumnNameLength = 32;

// Requested and stored names are both cut before they are compared in the cache; an uncut longer
// name would never match its entry.
std::string CutColumnName(const std::string& name) { return name.substr(0, std::min(name.size(), ColumnNameLength)); }

bool RowFetched(std::uint8_t status) { return status == fsRow || status == fsRowStatus2; }

// The fetched bytes of a column, at most Length of them.
std::string ColumnBytes(TGuptaColumn& column, int Length) {
    if (column.IsNull() || !column.Buffer() || Length <= 0)
        return std::string();
    int available = std::min(column.FetchedLength, column.BufferSize);
    // A length of 10 over 4 fetched bytes gives 4, so the copy stays inside the buffer; a negative
    // count gives an empty string.
    return std::string(column.Buffer(), static_cast<std::size_t>(std::clamp(Length, 0, std::max(available, 0))));
}

TCfgColumnRec RecordFromBytes(const std::string& bytes) {
    // A short value leaves the rest of the record empty.
    TCfgColumnBytes raw{};
    // A longer value is cut to the size of the record, so the copy cannot run past raw.
    std::memcpy(raw.data(), bytes.data(), std::min(bytes.size(), raw.size()));
    return ColumnRecFromBytes(raw);
}

// The compiled default of a descriptor as the text a row would hold.
struct DefaultText {
    std::uint8_t DataType;
    std::string operator()(bool v) const { return v ? "A" : "N"; }
    // Floats and dates are both held as double, and only DataType tells them apart: 1 April 2024
    // as cfgDate gives "01.04.2024".
    std::string operator()(double v) const {
        return DataType == cfgDate ? FormatDateTime("dd.mm.yyyy", v) : FloatToSqlText(v);
    }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::string_view v) const { return std::string(v); }
    std::string operator()(TCfgColumnRec*) const { return std::string(); }
};

}  // namespace

TCfgCacheEntry* TConfigOvl::FindCacheEntry() {
    PIDG desc = FSelection.Desc;
    for (auto& entry : CacheOf(desc->Id)) {
        // An entry that holds a compiled default is passed over for a different descriptor, even
        // when parameter and key agree.
        if (entry->Key != FSelection.Key || (entry->DefaultOf && entry->DefaultOf != desc))
            continue;
        switch (FTableMode) {
        // An ordinary value is unique by key, so number and column are ignored; either may be left
        // over from an earlier long-text or column access.
        case cfgModeCFDX:
            return entry.get();
        case cfgModeCFLONGDX:
            if (entry->Number == FNumber)
                return entry.get();
            break;
        case cfgModeCFDXGRID:
            if (entry->Record && entry->Number == FNumber && entry->Column == FColumnName)
                return entry.get();
            break;
        }
    }
    return nullptr;
}

TCfgCacheEntry* TConfigOvl::FindValue() {
    TCfgCacheEntry* entry = Lookup(false);
    if (entry)
        return entry;
    // Copied, because the next steps overwrite the key in the selection.
    const std::string exact = FSelection.Key;
    FSelection.DefaultRow = true;
    FSelection.Key = ::BuildScopeKey(FSelection);
    // Puts the exact key back on every way out, including an exception from the database.
    // Otherwise a second accessor on this selection would work on the default row. It refers to
    // the copy above, which is declared first and so outlives it.
    struct TRestore {
        TConfigOvl& Self;
        const std::string& Exact;
        ~TRestore() {
            Self.FSelection.Key = Exact;
            Self.FSelection.DefaultRow = false;
        }
    } restore{*this, exact};
    entry = Lookup(true);
    // Found through the default row, the value is found under the exact key from now on.
    if (entry && entry->Key != exact)
        entry->Key = exact;
    return entry;
}

TCfgCacheEntry* TConfigOvl::Lookup(bool DF) {
    FDF = DF;
    if (TCfgCacheEntry* cached = FindCacheEntry())
        return cached;
    // Layouts have a path of their own, since one read fills many entries.
    if (FSelection.Desc->DataType == cfgColumnLayout)
        return LoadGridLayout();
    auto entry = std::make_unique<TCfgCacheEntry>();
    entry->Key = FSelection.Key;
    entry->Number = FNumber;
    entry->Column = FColumnName;
    if (!LoadValue(*entry))
        return nullptr;
    auto& list = CacheOf(FSelection.Desc->Id);
    list.push_back(std::move(entry));
    return list.back().get();
}

bool TConfigOvl::LoadValue(TCfgCacheEntry& Entry) {
    TGuptaQuery& query = ConnectedQuery();
    const bool longText = FTableMode == cfgModeCFLONGDX;
    // CFDX is asked by parameter and key alone, and the row with the lowest DF is taken if there
    // are several. CFLONGDX also needs the text number and the DF of the current pass.
    query.SetSQL(longText ? "SELECT * FROM CFLONGDX WHERE IDG=:1 AND RP=:3 AND CSCF=:5 AND DF=:4"
                          : "SELECT * FROM CFDX WHERE IDG=:1 AND RP=:3 ORDER BY DF");
    query.Prepare();
    query.ParamByNumber(1).SetAsInteger(static_cast<int>(FSelection.Desc->Id));
    query.ParamByNumber(3).SetAsString(FSelection.Key);
    if (longText) {
        query.ParamByNumber(4).SetAsBoolean(FDF);
        query.ParamByNumber(5).SetAsInteger(FNumber);
    }
    if (RowFetched(query.Execute())) {
        if (longText) {
            TGuptaColumn& column = query.FieldByName("DXLG");
            const char* data = column.LongData();
            // A row without data still counts as found: it gives an empty owned text and stops the
            // search for a default.
            Entry.SetOwned(data ? std::string(data, static_cast<std::size_t>(column.DataLength)) : std::string());
        } else {
            const int length = query.FieldByName("VE").AsInteger();
            Entry.SetOwned(ColumnBytes(query.FieldByName("DX"), length));
            Entry.Number = 0;
        }
        // The caller filled in FColumnName, which may come from an earlier column access and means
        // nothing for these tables.
        Entry.Column.clear();
        Entry.DefaultOf = nullptr;
        return true;
    }
    // In the first pass a missing row only sends FindValue on to the default row; the compiled
    // default has to wait for the second.
    if (!FDF)
        return false;
    LoadDefault(Entry);
    // An empty default text counts as no value and is not cached, so such a parameter is queried
    // again at each read.
    return Entry.HasOwned || !Entry.Default.empty();
}

void TConfigOvl::LoadDefault(TCfgCacheEntry& Entry) {
    PIDG desc = FSelection.Desc;
    Entry.Number = FTableMode == cfgModeCFDX ? 0 : FNumber;
    Entry.DefaultOf = desc;
    const std::uint8_t type = desc->DataType;
    if (type == cfgString || type == cfgText || type == cfgLongText) {
        // Compiled default texts are referred to, not copied.
        if (const auto* text = std::get_if<std::string_view>(&desc->DefaultValue))
            Entry.Default = *text;
        return;
    }
    // These types always get an owned text, so an integer default of 0 becomes "0" and counts as
    // found.
    Entry.SetOwned(std::visit(DefaultText{type}, desc->DefaultValue));
}

TCfgCacheEntry* TConfigOvl::LoadGridLayout() {
    // Kept aside, because the caching loop below overwrites FColumnName with each row's name.
    const std::string requested = FColumnName;
    // The second pass reads no table for a layout; it goes straight to the compiled column.
    if (FDF)
        return AddGridDefault(requested);

    TGuptaQuery& query = *FWork->Query;
    query.SetSQL(" SELECT * FROM CFDXGRID WHERE IDG=:1 AND  RP=:3  AND CSCF=:4  AND DF=:2");
    query.Prepare();
    query.ParamByNumber(1).SetAsInteger(static_cast<int>(FSelection.Desc->Id));
    query.ParamByNumber(2).SetAsBoolean(FDF);
    query.ParamByNumber(3).SetAsString(FSelection.Key);
    query.ParamByNumber(4).SetAsInteger(FNumber);
    const bool oracle = GetDbKind() == dbkOracle;
    TGuptaColumn* jmco = oracle ? nullptr : &query.FieldByName("JMCO");
    std::uint8_t status = query.Execute();
    if (oracle)
        jmco = &query.FieldByName("JMCO");
    bool present = false;
    for (; RowFetched(status); status = query.FetchNext()) {
        if (jmco->GetAsString() == requested) {
            present = true;
            break;
        }
    }
    // Nothing is cached in this case, not even the other columns, and FColumnName is unchanged for
    // the default pass.
    if (!present)
        return nullptr;

    // One read of a column caches every column of the layout.
    TCfgCacheEntry* result = nullptr;
    // Stays valid through the loop: FindCacheEntry asks for the same IDG, so the outer cache does
    // not grow.
    auto& list = CacheOf(FSelection.Desc->Id);
    for (status = query.First(); RowFetched(status); status = query.FetchNext()) {
        FColumnName = CutColumnName(jmco->GetAsString());
        // Existing entries are left alone, since a caller may hold a reference to their record. Of
        // two names that agree in the first 32 bytes, only the first is cached.
        if (FindCacheEntry())
            continue;
        auto entry = std::make_unique<TCfgCacheEntry>();
        entry->Key = FSelection.Key;
        entry->Column = FColumnName;
        entry->Number = FNumber;
        const int length = query.FieldByName("VE").AsInteger();
        entry->Record = std::make_unique<TCfgColumnRec>(RecordFromBytes(ColumnBytes(query.FieldByName("DX"), length)));
        list.push_back(std::move(entry));
        if (FColumnName == requested)
            result = list.back().get();
    }
    return result;
}

TCfgCacheEntry* TConfigOvl::AddGridDefault(const std::string& Column) {
    auto entry = std::make_unique<TCfgCacheEntry>();
    entry->Key = FSelection.Key;
    entry->Column = Column;
    entry->Number = FNumber;
    // A copy, so the changes below and those made by the caller do not reach the default that
    // GetDefaultColumn refers to.
    entry->Record = std::make_unique<TCfgColumnRec>(GetDefaultColumn(FSelection.Desc, Column));
    // A layout of its own number shows only the columns it names.
    if (FNumber != 0) {
        // Layout 0 keeps the default place and visibility; in layout 3, say, a column without a
        // row gets position -1 and is hidden.
        entry->Record->Position = -1;
        entry->Record->Visible = 0;
    }
    auto& list = CacheOf(FSelection.Desc->Id);
    list.push_back(std::move(entry));
    return list.back().get();
}

bool TConfigOvl::GetAsBoolean() {
    CheckDataType(cfgBoolean);
    FTableMode = cfgModeCFDX;
    const TCfgCacheEntry* entry = FindValue();
    if (!entry)
        throw EConfigError(20032, IdgText(FSelection.Desc));
    // Only the first character counts, and case matters: "Ano" is true, while "a" or an empty text
    // raises 20031. Finding no value at all raises 20032.
    const std::string text = entry->Text();
    if (!text.empty() && text[0] == 'A')
        return true;
    if (!text.empty() && text[0] == 'N')
        return false;
    throw EConfigError(20031, IdgText(FSelection.Desc));
}

double TConfigOvl::GetAsFloat() {
    CheckDataType(cfgFloat);
    FTableMode = cfgModeCFDX;
    const TCfgCacheEntry* entry = FindValue();
    if (!entry)
        throw EConfigError(20030, IdgText(FSelection.Desc));
    // An unreadable text raises the same 20030 as a missing value, but carries the original error
    // along.
    try {
        return SqlFloatTextToFloat(entry->Text());
    } catch (const std::exception& e) {
        throw EConfigError(20030, IdgText(FSelection.Desc), e);
    }
}

TDateTime TConfigOvl::GetAsDate() {
    CheckDataType(cfgDate);
    FTableMode = cfgModeCFDX;
    const TCfgCacheEntry* entry = FindValue();
    if (!entry)
        throw EConfigError(20175, IdgText(FSelection.Desc));
    try {
        return SqlDateTextToDate(entry->Text());
    } catch (const std::exception& e) {
        throw EConfigError(20175, IdgText(FSelection.Desc), e);
    }
}

int TConfigOvl::GetAsInteger() {
    CheckDataType(cfgInteger);
    FTableMode = cfgModeCFDX;
    const TCfgCacheEntry* entry = FindValue();
    if (!entry)
        throw EConfigError(20029, IdgText(FSelection.Desc));
    try {
        return StrToInt(entry->Text());
    } catch (const EConvertError& e) {
        throw EConfigError(20029, IdgText(FSelection.Desc), e);
    }
}

std::string TConfigOvl::GetAsString() {
    CheckDataType(cfgString);
    FTableMode = cfgModeCFDX;
    const TCfgCacheEntry* entry = FindValue();
    // Unlike the numeric readers, a missing value is not an error here but an empty string.
    return entry ? entry->Text() : std::string();
}

std::string TConfigOvl::GetLongText(int N) {
    CheckDataType(cfgLongText);
    FTableMode = cfgModeCFLONGDX;
    // Set before FindValue, because the number is part of both the cache match and the query.
    FNumber = N;
    const TCfgCacheEntry* entry = FindValue();
    return entry ? entry->Text() : std::string();
}

TCfgColumnRec& TConfigOvl::GetColumnRecord(const std::string& Name, int N) {
    CheckDataType(cfgColumnLayout);
    FTableMode = cfgModeCFDXGRID;
    FNumber = N;
    // Cut in the same way as the names cached from the table, so that a repeated request is
    // answered from the cache.
    FColumnName = CutColumnName(Name);
    TCfgCacheEntry* entry = FindValue();
    if (!entry || !entry->Record)
        throw EConfigError(20033, IdgText(FSelection.Desc));
    return *entry->Record;
}
