/*
 * Covers the default column records from their stored bytes up to the choice of a record for a
 * descriptor, module and column name. DefaultColumnsHigh and DefaultColumnsLow return a pointer
 * into their table or null, and SelectDefaultColumn turns this into a record in every case, with
 * StandardColumnRec as the last resort. The lookups hand out the table records themselves, so what
 * a test sets or SelectDefaultColumn marks stays visible to later tests. Checks on these shared
 * records therefore either set the fields first or look only at those that marking leaves alone.
 */
#include "uCfgCol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

TEST(ColumnRecord, StoredFormIsLittleEndianAtTheFixedOffsets) {
    // Four different bytes in the width show their order, and the negative position shows that the
    // sign survives as FE FF FF FF.
    TCfgColumnRec rec = MakeColumnRec(0x01020304, -2, 1, cfgEditSkipped, "CSOB");
    rec.Title.Set("Číslo");
    rec.DisplayFormat.Set("0.00");
    const TCfgColumnBytes b = ColumnRecToBytes(rec);
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ((std::vector<int>{b[4], b[5], b[6], b[7]}), (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b[8], 1);
    // The length counts stored characters: "Číslo" takes more bytes in UTF-8, but five in
    // Windows-1250. The title's 32 characters fill bytes 10 to 41, which puts the edit mode at 42.
    EXPECT_EQ(b[9], 5);
    EXPECT_EQ(b[10], 0xC8);  // Č in Windows-1250
    EXPECT_EQ(b[42], 'S');
    // The same pattern again: length at 43, room for 32 characters at 44 to 75, then the display
    // format's length at 76.
    EXPECT_EQ(b[43], 4);
    EXPECT_EQ(std::string(b.begin() + 44, b.begin() + 48), "CSOB");
    EXPECT_EQ(b[76], 4);
    EXPECT_EQ(std::string(b.begin() + 77, b.begin() + 81), "0.00");
    // The display format's 20 characters end at byte 96, and these three reserved bytes close the
    // record.
    EXPECT_EQ((std::vector<int>{b[97], b[98], b[99]}), (std::vector<int>{0, 0, 0}));

    const TCfgColumnRec back = ColumnRecFromBytes(b);
    EXPECT_EQ(back.Width, 0x01020304u);
    EXPECT_EQ(back.Position, -2);
    EXPECT_EQ(back.Title.Get(), "Číslo");
    EXPECT_EQ(back.ColumnName.Get(), "CSOB");
    EXPECT_EQ(back.DisplayFormat.Get(), "0.00");
    // Also covers the fields not compared one by one above, such as the visibility and the edit
    // mode.
    EXPECT_EQ(ColumnRecToBytes(back), b);
}

TEST(ColumnRecord, ShortStringsCutAtTheirCapacity) {
    TCfgColumnRec rec;
    // The names are longer than their fields on purpose: 40 characters are cut to 32, and 25 to
    // 20, without an error.
    rec.ColumnName.Set(std::string(40, 'X'));
    rec.DisplayFormat.Set(std::string(25, 'Y'));
    EXPECT_EQ(rec.ColumnName.Get(), std::string(32, 'X'));
    EXPECT_EQ(rec.DisplayFormat.Get(), std::string(20, 'Y'));
    // A stored length beyond the capacity reads no further than the field.
    TCfgColumnBytes b = ColumnRecToBytes(rec);
    // Byte 76 is the length of the display format. Trusting the 200 would read far beyond the
    // field, so reading limits it to the 20 characters there are.
    b[76] = 200;
    EXPECT_EQ(ColumnRecFromBytes(b).DisplayFormat.Get().size(), 20u);
}

TEST(ColumnRecord, StandardRecord) {
    const TCfgColumnBytes b = ColumnRecToBytes(StandardColumnRec);
    EXPECT_EQ(StandardColumnRec.Width, 64u);
    EXPECT_EQ(StandardColumnRec.Position, -1);
    EXPECT_EQ(StandardColumnRec.Visible, 1);
    // In the stored form byte 9 is the length of the title, so the zero also means that the title
    // is empty.
    EXPECT_EQ(b[9], 0) << "the flag after the visibility flag is clear";
    EXPECT_EQ(StandardColumnRec.EditMode, cfgEditNormal);
    EXPECT_EQ(StandardColumnRec.ColumnName.Get(), "Default");
}

TEST(DefaultColumns, KeySets) {
    // Modules is the exact number of keys of a descriptor in one table, Some a sample of the
    // modules that must be among them.
    struct Case {
        bool High;
        std::uint32_t Descriptor;
        std::size_t Modules;
        std::vector<int> Some;
    };
    const Case cases[] = {
        {true, 1, 38, {5001, 5027, 5029, 5104, 5124, 5144, 5167}},
        {true, 60, 1, {5002}},
        {false, 1, 250, {2, 5, 62, 67, 426, 427, 864, 865, 878, 959, 960, 962, 5005, 5159}},
        {false, 60, 17, {3, 38, 195, 5010}},
        {false, 61, 13, {3, 871}},
        {false, 149, 16, {2, 886}},
        {false, 155, 2, {180, 270}},
        {false, 173, 13, {2, 194}},
        {false, 224, 16, {5, 889}},
        {false, 272, 1, {434}},
    };
    std::map<std::pair<bool, std::uint32_t>, std::vector<int>> modules;
    for (bool high : {true, false}) {
        const auto keys = high ? DefaultColumnsHighKeys() : DefaultColumnsLowKeys();
        // Pairs compare by descriptor first and by module second, so a new key has to be put in
        // its place within its descriptor's group.
        EXPECT_TRUE(std::ranges::is_sorted(keys, {}, [](const TDefaultColumnKey& k) { return std::pair{k.Descriptor, k.ModuleNo}; }));
        for (const TDefaultColumnKey& k : keys) {
            modules[{high, k.Descriptor}].push_back(k.ModuleNo);
            EXPECT_NE(k.List, nullptr);
        }
    }
    // Ten groups, because descriptors 1 and 60 occur in both tables. This has to come before the
    // loop below, where the [] access would add an empty group for a missing one and change the
    // size.
    EXPECT_EQ(modules.size(), std::size(cases)) << "no descriptor beyond the eight";
    for (const Case& c : cases) {
        const auto& m = modules[{c.High, c.Descriptor}];
        EXPECT_EQ(m.size(), c.Modules) << c.Descriptor;
        for (int n : c.Some)
            EXPECT_NE(std::ranges::find(m, n), m.end()) << c.Descriptor << " module " << n;
    }
    EXPECT_EQ(DefaultColumnsGeneric().size(), 11u);
}

struct Layout {
    std::uint32_t Width;
    std::int32_t Position;
    int Visible;
    int EditMode;
};

// The assertion leaves only this function when the record is null, and the caller goes on. A
// caller that uses the record afterwards has to test it again.
void ExpectLayout(const TCfgColumnRec* rec, const Layout& l, const std::string& where) {
    ASSERT_NE(rec, nullptr) << where;
    EXPECT_EQ(rec->Width, l.Width) << where;
    EXPECT_EQ(rec->Position, l.Position) << where;
    EXPECT_EQ(rec->Visible, l.Visible) << where;
    EXPECT_EQ(rec->EditMode, l.EditMode) << where;
}

TEST(DefaultColumns, LowTableAnswers) {
    struct Case {
        PIDG Desc;
        int Module;
        const char* Name;
        Layout Expected;
        const char* ColumnName;
    };
    // What a module's fallback record looks like: 80 wide, without a position and hidden.
    const Layout fallback{80, -1, 0, 0};
    // The order of the answers is the module's own entry, then its fallback, then the generic
    // list. "OD" shows the last two: module 864 has a fallback and answers with width 80, while
    // 5001 gets the generic record with width 110.
    const Case cases[] = {
        {&IDG1, 864, "CSOB", {90, 12, 1, 0}, "CSOB"},
        {&IDG1, 864, "RR", {30, 0, 1, 0}, "RR"},
        {&IDG1, 865, "DMDK", {75, 8, 1, 0}, "DMDK"},
        {&IDG1, 864, "NOTHING", fallback, "Default"},
        // The module's fallback outranks the generic entry.
        {&IDG1, 864, "OD", fallback, "Default"},
        {&IDG1, 878, "OD", fallback, "Default"},
        {&IDG1, 959, "CSOB", fallback, "Default"},
        {&IDG1, 960, "X", fallback, "Default"},
        {&IDG1, 962, "", fallback, "Default"},
        // No list or an empty one: the generic list answers.
        {&IDG1, 5001, "OD", {110, 3, 1, 0}, "OD"},
        {&IDG1, 2, "POSZDP", {40, -1, 0, cfgEditReadOnly}, "POSZDP"},
        {&IDG353, 864, "IDUZ", {50, 8, 1, 0}, "IDUZ"},
        {&IDG38, 1, "SAPD", {45, -1, 0, cfgEditReadOnly}, "SAPD"},
        {&IDG272, 434, "KDME", {53, 0, 1, 0}, "KDME"},
        {&IDG272, 434, "ZBUHVA", {85, 7, 1, 0}, "ZBUHVA"},
        {&IDG1, 426, "TIKA1", {64, -1, 1, cfgEditSkipped}, "TIKA1"},
        {&IDG1, 427, "PRSL", {64, -1, 1, cfgEditSkipped}, "PRSL"},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.Desc->Id) + "/" + std::to_string(c.Module) + "/" + c.Name;
        const TCfgColumnRec* rec = DefaultColumnsLow(c.Desc, c.Module, c.Name);
        ExpectLayout(rec, c.Expected, where);
        // ExpectLayout has already reported a null record, and this keeps the loop running for the
        // remaining cases.
        if (rec) {
            EXPECT_EQ(rec->ColumnName.Get(), c.ColumnName) << where;
        }
    }
    // 865 shares the list of 864, records and all.
    EXPECT_EQ(DefaultColumnsLow(&IDG1, 864, "CSOB"), DefaultColumnsLow(&IDG1, 865, "CSOB"));
    // Neither name is in the list, so both calls get its one fallback record. The comparison is by
    // address, so an equal copy would not do.
    EXPECT_EQ(DefaultColumnsLow(&IDG1, 864, "X"), DefaultColumnsLow(&IDG1, 865, "Y"));
    // 426 and 427 have lists of their own.
    EXPECT_NE(DefaultColumnsLow(&IDG1, 426, "CK"), DefaultColumnsLow(&IDG1, 427, "CK"));
}

// Here neither table answers and both return null. Names are neither folded nor trimmed: "od" and
// "OD " miss the generic "OD".
TEST(DefaultColumns, NoAnswer) {
    struct Case {
        PIDG Desc;
        int Module;
        const char* Name;
    };
    const Case cases[] = {
        {&IDG353, 864, "CSOB"},  // no entries for 353
        {&IDG1, 3, "CSOB"},      // a module without a list
        {&IDG1, 2, "od"},        // names compare exactly
        {&IDG1, 2, "OD "},
        {&IDG60, 864, "CSOB"},   // the list belongs to descriptor 1
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.Desc->Id) + "/" + std::to_string(c.Module) + "/" + c.Name;
        EXPECT_EQ(DefaultColumnsHigh(c.Desc, c.Module, c.Name), nullptr) << where;
        EXPECT_EQ(DefaultColumnsLow(c.Desc, c.Module, c.Name), nullptr) << where;
    }
}

TEST(DefaultColumns, HighTableAnswers) {
    struct Case {
        PIDG Desc;
        int Module;
        const char* Name;
        Layout Expected;
    };
    const Case cases[] = {
        {&IDG1, 5001, "DMSP", {70, -1, 1, 0}},  {&IDG1, 5001, "CSDK", {71, -1, 1, 0}},
        {&IDG1, 5001, "TPDK", {65, -1, 1, 0}},  {&IDG1, 5001, "AD", {64, -1, 1, 0}},
        {&IDG1, 5001, "SADK", {64, -1, 1, 0}},  {&IDG1, 5001, "UHTU", {172, -1, 1, 0}},
        {&IDG60, 5002, "POKUS", {10, 0, 1, 0}},
    };
    for (const Case& c : cases)
        ExpectLayout(DefaultColumnsHigh(c.Desc, c.Module, c.Name), c.Expected,
                     std::to_string(c.Desc->Id) + "/" + std::to_string(c.Module) + "/" + c.Name);
    EXPECT_EQ(DefaultColumnsHigh(&IDG1, 5001, "OD"), nullptr) << "generic names live in the low table";
    // Descriptor and module have to match together: module 5002 is listed under descriptor 60
    // only.
    EXPECT_EQ(DefaultColumnsHigh(&IDG1, 5002, "POKUS"), nullptr);
    EXPECT_EQ(DefaultColumnsHigh(&IDG61, 5002, "POKUS"), nullptr);
    EXPECT_EQ(DefaultColumnsHigh(&IDG1, 5001, "dmsp"), nullptr);
    EXPECT_EQ(DefaultColumnsHigh(nullptr, 5001, "DMSP"), nullptr);
}

TEST(SelectDefaultColumn, MarksAndReturnsTheRecordItFinds) {
    struct Case {
        PIDG Desc;
        int Module;
        const char* Name;
        TCfgColumnRec* Expected;
    };
    // The expected records are looked up before anything is marked, and the pointers lead to the
    // live records, which the loop then changes.
    const Case cases[] = {
        {&IDG1, 5001, "DMSP", DefaultColumnsHigh(&IDG1, 5001, "DMSP")},
        {&IDG1, 5001, "OD", DefaultColumnsLow(&IDG1, 5001, "OD")},
        {&IDG1, 864, "ZZZ", DefaultColumnsLow(&IDG1, 864, "ZZZ")},
        {&IDG60, 5002, "POKUS", DefaultColumnsHigh(&IDG60, 5002, "POKUS")},
        // Unknown everywhere: the descriptor's own record, the standard one.
        {&IDG353, 864, "CSOB", &StandardColumnRec},
        {&IDG155, 9999, "NOCOLUMN", &StandardColumnRec},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.Desc->Id) + "/" + std::to_string(c.Module) + "/" + c.Name;
        ASSERT_NE(c.Expected, nullptr) << where;
        // Gives both texts a value that marking has to replace. Otherwise an empty title would
        // prove nothing.
        c.Expected->Title.Set("Titulek");
        c.Expected->DisplayFormat.Set("0.00");
        // Taken before the call, because the expected record and the returned one are the same
        // object and would always agree afterwards.
        const std::uint32_t width = c.Expected->Width;

        // Marking sets the display format to "Default" and empties the title, but leaves the
        // width. Nothing here undoes it, so these records stay marked for the rest of the run.
        TCfgColumnRec& rec = SelectDefaultColumn(c.Desc, c.Module, c.Name);
        EXPECT_EQ(&rec, c.Expected) << where;
        EXPECT_EQ(rec.DisplayFormat.Get(), "Default") << where;
        EXPECT_EQ(rec.Title.Get(), "") << where;
        EXPECT_EQ(rec.Width, width) << where;
        // A second call finds it marked and hands out the same record.
        EXPECT_EQ(&SelectDefaultColumn(c.Desc, c.Module, c.Name), &rec) << where;
        EXPECT_EQ(ColumnRecToBytes(SelectDefaultColumn(c.Desc, c.Module, c.Name)), ColumnRecToBytes(rec)) << where;
    }
    // The tables hand out the marked record from now on.
    EXPECT_EQ(DefaultColumnsHigh(&IDG1, 5001, "DMSP")->DisplayFormat.Get(), "Default");
}

TEST(SelectDefaultColumn, DescriptorOfAnotherTypeGetsTheStandardRecordUntouched) {
    // An earlier selection may have marked the standard record already, and marking it again would
    // then go unnoticed. With an empty format and the title "T", it would change the bytes.
    StandardColumnRec.DisplayFormat.Set("");
    StandardColumnRec.Title.Set("T");
    const TCfgColumnBytes before = ColumnRecToBytes(StandardColumnRec);
    // The cast is needed because all elements of the braced list must have one type, and a plain
    // nullptr has its own.
    for (PIDG d : {&IDG38, &IDG119, &IDG140, &IDG4, static_cast<PIDG>(nullptr)}) {
        TCfgColumnRec& rec = SelectDefaultColumn(d, 864, "CSOB");
        EXPECT_EQ(&rec, &StandardColumnRec);
        EXPECT_EQ(ColumnRecToBytes(StandardColumnRec), before);
    }
    // The default of this descriptor is a plain number and not a column record. std::get throws if
    // the value held is of another type.
    EXPECT_EQ(std::get<std::int32_t>(IDG38.DefaultValue), 0);
    // Takes the "T" away again, since the standard record is shared with the other tests.
    StandardColumnRec.Title.Clear();
}

}  // namespace
