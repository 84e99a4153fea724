/*
 * Finds the default record of a grid column in two steps: descriptor and module select a list,
 * then the column name selects a record in it. Results are pointers into the shared tables, so a
 * write through one changes what later lookups return.
 */
#include "uCfgCol.h"

#include <algorithm>

namespace {

const TDefaultColumnList* FindList(std::span<const TDefaultColumnKey> keys, std::uint32_t descriptor, int moduleNo) {
    // The binary search needs the keys sorted by descriptor, then module. A miss lands on the next
    // larger key: with keys (1, 5001) and (1, 5003), asking for (1, 5002) gives the latter, which
    // the comparison below rejects.
    const auto at = std::ranges::lower_bound(keys, std::pair{descriptor, moduleNo}, {},
                                             [](const TDefaultColumnKey& k) { return std::pair{k.Descriptor, k.ModuleNo}; });
    if (at == keys.end() || at->Descriptor != descriptor || at->ModuleNo != moduleNo)
        return nullptr;
    return at->List;
}

TCfgColumnRec* FindEntry(std::span<TCfgColumnRec> entries, const std::string& columnName) {
    for (TCfgColumnRec& rec : entries)
        if (rec.ColumnName.Get() == columnName)
            return &rec;
    return nullptr;
}

}  // namespace

TCfgColumnRec* DefaultColumnsHigh(PIDG Descriptor, int ModuleNo, const std::string& ColumnName) {
    if (!Descriptor)
        return nullptr;
    const TDefaultColumnList* list = FindList(DefaultColumnsHighKeys(), Descriptor->Id, ModuleNo);
    return list ? FindEntry(list->Entries, ColumnName) : nullptr;
}

TCfgColumnRec* DefaultColumnsLow(PIDG Descriptor, int ModuleNo, const std::string& ColumnName) {
    TCfgColumnRec* answer = FindEntry(DefaultColumnsGeneric(), ColumnName);
    if (!Descriptor)
        return answer;
    // Without an entry or a fallback here, the generic answer stands, which may be null.
    if (const TDefaultColumnList* list = FindList(DefaultColumnsLowKeys(), Descriptor->Id, ModuleNo)) {
        if (TCfgColumnRec* entry = FindEntry(list->Entries, ColumnName))
            answer = entry;
        else if (list->Fallback)
            answer = list->Fallback;
    }
    return answer;
}

TCfgColumnRec& SelectDefaultColumn(PIDG Descriptor, int ModuleNo, const std::string& ColumnName) {
    // Any other default is no column record and must not be written.
    if (!Descriptor || Descriptor->DataType != cfgColumnLayout)
        return StandardColumnRec;
    TCfgColumnRec* rec = DefaultColumnsHigh(Descriptor, ModuleNo, ColumnName);
    if (!rec)
        rec = DefaultColumnsLow(Descriptor, ModuleNo, ColumnName);
    if (!rec) {
        // The variant may hold another type or a null pointer, hence both tests.
        const auto* own = std::get_if<TCfgColumnRec*>(&Descriptor->DefaultValue);
        rec = own && *own ? *own : &StandardColumnRec;
    }
    // ColumnName stays untouched because later searches match on it.
    rec->DisplayFormat.Set("Default");
    rec->Title.Clear();
    return *rec;
}
