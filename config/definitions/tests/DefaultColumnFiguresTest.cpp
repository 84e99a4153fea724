// The compiled-in default lists against the figures the tables are known by:
// the size of every module's list, the entries, lists, records and names of
// each table, how the records' values spread, and that the names come from
// the schema catalogue.

#include "uCfgCol.h"
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

std::span<const TDefaultColumnKey> Keys(bool High) { return High ? DefaultColumnsHighKeys() : DefaultColumnsLowKeys(); }

TEST(DefaultColumnFigures, EveryModuleListHasItsSize) {
    // Min and Max are sizes that some module must really have, not just bounds. Where they are
    // equal, as 18 and 18 for descriptor 155, every module's list has that size.
    struct Case {
        bool High;
        std::uint32_t Descriptor;
        std::size_t Min, Max;
    };
    const Case cases[] = {
        {true, 1, 2, 81},    {true, 60, 1, 1},     {false, 1, 1, 106}, {false, 60, 14, 53}, {false, 61, 13, 52},
        {false, 149, 2, 12}, {false, 155, 18, 18}, {false, 173, 7, 7}, {false, 224, 4, 11}, {false, 272, 8, 8},
    };
    for (const Case& c : cases) {
        const std::string where = (c.High ? "high " : "low ") + std::to_string(c.Descriptor);
        std::vector<std::size_t> sizes;
        // Goes by module and not by list, so a list shared by two modules is measured twice, which
        // changes neither the minimum nor the maximum.
        for (const TDefaultColumnKey& k : Keys(c.High)) {
            if (k.Descriptor != c.Descriptor)
                continue;
            sizes.push_back(k.List->Entries.size());
            EXPECT_GE(sizes.back(), c.Min) << where << " module " << k.ModuleNo;
            EXPECT_LE(sizes.back(), c.Max) << where << " module " << k.ModuleNo;
        }
        // Has to stop the test, because min_element of an empty vector returns its end, which must
        // not be dereferenced.
        ASSERT_FALSE(sizes.empty()) << where;
        EXPECT_EQ(*std::ranges::min_element(sizes), c.Min) << where;
        EXPECT_EQ(*std::ranges::max_element(sizes), c.Max) << where;
    }
}

// What one table holds, counted over its distinct lists and records.
struct Census {
    std::size_t Lists = 0;
    std::size_t Entries = 0;
    std::set<const TCfgColumnRec*> Records;
    std::set<std::string> Names;
};

// Lists and records are told apart by address, not by content. Two records with equal values count
// as two, and one reached through several lists counts once.
Census Count(bool High) {
    Census c;
    std::set<const TDefaultColumnList*> lists;
    for (const TDefaultColumnKey& k : Keys(High)) {
        // Modules can share a list, as 864 and 865 do, and its entries must not be added again for
        // the second one.
        if (!lists.insert(k.List).second)
            continue;
        c.Entries += k.List->Entries.size();
        for (const TCfgColumnRec& rec : k.List->Entries) {
            // The loop variable has to stay a reference: the address of a copy would not identify
            // the record in the table.
            c.Records.insert(&rec);
            c.Names.insert(std::string(rec.ColumnName.Get()));
        }
        // A fallback counts as a record but not as an entry, and its name is not collected. A list
        // may have none.
        if (k.List->Fallback)
            c.Records.insert(k.List->Fallback);
    }
    c.Lists = lists.size();
    // The generic records belong to the low table. They add to its records and names, but not to
    // its lists or entries.
    if (!High)
        for (const TCfgColumnRec& rec : DefaultColumnsGeneric()) {
            c.Records.insert(&rec);
            c.Names.insert(std::string(rec.ColumnName.Get()));
        }
    return c;
}

TEST(DefaultColumnFigures, EntriesListsRecordsAndNamesOfEachTable) {
    const Census high = Count(true), low = Count(false);
    EXPECT_EQ(high.Entries, 522u);
    EXPECT_EQ(high.Lists, 38u);
    // Fewer records than entries means that different lists hold some of the same records, so
    // changing one of those changes it for several modules.
    EXPECT_EQ(high.Records.size(), 518u);
    EXPECT_EQ(high.Names.size(), 160u);
    EXPECT_EQ(low.Entries, 4232u);
    EXPECT_EQ(low.Lists, 232u);
    EXPECT_EQ(low.Records.size(), 3688u);
    EXPECT_EQ(low.Names.size(), 583u);
    std::set<std::string> all = high.Names;
    all.insert(low.Names.begin(), low.Names.end());
    // 160 and 583 names make 743, so 23 names occur in both tables.
    EXPECT_EQ(all.size(), 720u);
    // The tables are stored one after the other: no record in both.
    for (const TCfgColumnRec* rec : high.Records)
        EXPECT_FALSE(low.Records.contains(rec)) << rec->ColumnName.Get();
}

TEST(DefaultColumnFigures, RecordValuesSpreadAsKnown) {
    std::set<const TCfgColumnRec*> records = Count(true).Records;
    // The sets hold addresses of table records, which stay valid after the temporary Census is
    // gone. As the tables have no record in common, the sizes add up: 518 + 3688 = 4206.
    records.merge(Count(false).Records);
    ASSERT_EQ(records.size(), 4206u);
    std::map<int, int> editModes, visible;
    int unplaced = 0, maxPosition = -1;
    // Starts at the largest value so that the first record's width replaces it.
    std::uint32_t minWidth = ~0u, maxWidth = 0;
    for (const TCfgColumnRec* rec : records) {
        const std::string name(rec->ColumnName.Get());
        ++editModes[rec->EditMode];
        ++visible[rec->Visible];
        unplaced += rec->Position == -1;
        EXPECT_GE(rec->Position, -1) << name;
        maxPosition = std::max(maxPosition, rec->Position);
        minWidth = std::min(minWidth, rec->Width);
        maxWidth = std::max(maxWidth, rec->Width);
        EXPECT_TRUE(!name.empty() && (name.size() <= 12 || name == "Default")) << name;
        // This holds in any test order as far as SelectDefaultColumn is concerned, since it
        // empties the title of the record it marks.
        EXPECT_EQ(rec->Title.Get(), "") << name;
        // "Default" once the selection of a default has marked the record.
        EXPECT_TRUE(rec->DisplayFormat.Get() == "" || rec->DisplayFormat.Get() == "Default") << name;
        EXPECT_TRUE(std::ranges::all_of(rec->Reserved, [](std::uint8_t b) { return b == 0; })) << name;
    }
    EXPECT_EQ(unplaced, 2151);
    EXPECT_EQ(maxPosition, 67);
    // 2134 and 2072 make up all 4206 records, as do the three edit modes below. A changed record
    // moves two of these figures, an added one also the total.
    EXPECT_EQ(visible, (std::map<int, int>{{0, 2134}, {1, 2072}}));
    EXPECT_EQ(editModes, (std::map<int, int>{{cfgEditNormal, 3708}, {cfgEditReadOnly, 476}, {cfgEditSkipped, 22}}));
    EXPECT_EQ(minWidth, 10u);
    EXPECT_EQ(maxWidth, 700u);
}

TEST(DefaultColumnFigures, DrawnListsNameColumnsOfTheCatalogueOnce) {
    // The lists whose rows are transcribed as given, and the skipped columns.
    const std::set<std::pair<std::uint32_t, int>> given = {{1, 5001}, {60, 5002}, {1, 864}, {1, 865}, {272, 434}};
    for (bool high : {true, false}) {
        for (const TDefaultColumnKey& k : Keys(high)) {
            const std::string where = std::to_string(k.Descriptor) + "/" + std::to_string(k.ModuleNo);
            // Starts anew for each key: a name may recur in other modules' lists, but not within
            // one.
            std::set<std::string_view> seen;
            for (const TCfgColumnRec& rec : k.List->Entries) {
                EXPECT_TRUE(seen.insert(rec.ColumnName.Get()).second) << where << " twice " << rec.ColumnName.Get();
                // Comes after the check for duplicates, so the exempt lists and columns still have
                // to be unique. 864 and 865 are both exempt although they share a list, because
                // the loop meets it once for each.
                if (given.contains({k.Descriptor, k.ModuleNo}) || rec.EditMode == cfgEditSkipped)
                    continue;
                // The catalogue knows the columns with a prefix, so "CSOB" is looked up as
                // "fdCSOB". A negative answer fails the check.
                EXPECT_GE(FldDfValue("fd" + std::string(rec.ColumnName.Get())), 0) << where << " " << rec.ColumnName.Get();
            }
            // A generic name in a module's list would hide the generic entry.
            for (const TCfgColumnRec& generic : DefaultColumnsGeneric())
                EXPECT_FALSE(seen.contains(generic.ColumnName.Get())) << where << " " << generic.ColumnName.Get();
        }
    }
}

}  // namespace
