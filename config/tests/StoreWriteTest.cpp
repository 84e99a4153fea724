// Writing configuration values: the texts stored, insert then update, the
// lock row, when a writer writes nothing, and a write the database refuses.

#include "StoreFixture.h"

#include "DateTime.h"
#include "uBridge.h"
#include "uSqlClause.h"

#include <functional>
#include <string_view>
#include <utility>
#include <variant>

namespace cfgtest {
namespace {

// The unnamed namespace keeps these constants apart from those of the same name in the read tests.
constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
constexpr TCfgScopeFlags ModuleOnly = Flags("ANNNNNNNNNNN");

const TCfgScopeDesc Scope9301{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9301};
const TCfgScopeDesc Scope9302{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9302};
const TCfgScopeDesc Scope9303{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9303};
const TCfgScopeDesc Scope9304{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9304};
const TCfgScopeDesc Scope9305{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9305};
const TCfgScopeDesc Scope9306{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9306};
const TCfgScopeDesc Scope9307{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9307};

// A value equal to what the selection already reads leaves no new row, so a test that expects one
// in an empty table has to write something other than these defaults.
const TIDG Bool9301{.Id = 9301, .Scope = &Scope9301, .DefaultValue = CfgDefBool(false), .DataType = cfgBoolean};
const TIDG Int9302{.Id = 9302, .Scope = &Scope9302, .DefaultValue = CfgDefInt(0), .DataType = cfgInteger};
const TIDG Float9303{.Id = 9303, .Scope = &Scope9303, .DefaultValue = CfgDefFloat(0), .DataType = cfgFloat};
const TIDG Date9304{.Id = 9304, .Scope = &Scope9304, .DefaultValue = CfgDefFloat(0), .DataType = cfgDate};
const TIDG Str9305{.Id = 9305, .Scope = &Scope9305, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG Long9306{.Id = 9306, .Scope = &Scope9306, .DefaultValue = CfgDefText(""), .DataType = cfgLongText};
const TIDG Grid9307{.Id = 9307, .Scope = &Scope9307, .DefaultValue = CfgDefColumn(&StandardColumnRec), .DataType = cfgColumnLayout};

// One parameter under two descriptors with defaults of their own, as 140 is.
const TCfgScopeDesc Scope9308{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9308};
// Both descriptors share Id and scope and so the same rows; only the compiled default can tell
// them apart.
const TIDG Long9308{.Id = 9308, .Scope = &Scope9308, .DefaultValue = CfgDefText("ANN000N"), .DataType = cfgLongText};
const TIDG Long9308_2{.Id = 9308, .Scope = &Scope9308, .DefaultValue = CfgDefText("***AA**A***076"), .DataType = cfgLongText};
const TCfgScopeDesc Scope9309{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9309};
const TIDG Str9309{.Id = 9309, .Scope = &Scope9309, .DefaultValue = CfgDefText("00000"), .DataType = cfgString};
const TIDG Str9309_2{.Id = 9309, .Scope = &Scope9309, .DefaultValue = CfgDefText("11000"), .DataType = cfgString};

// The key of module 1, which Select below always uses: four digits and 36 stars make the 40
// characters of RP.
const std::string Key1 = "0001" + std::string(36, '*');

// Does not filter by RP, so it suits parameters that have a single row.
std::string Dx(int IDG) {
    return testkit::Column0("SELECT DX FROM CFDX WHERE IDG=" + std::to_string(IDG));
}

// Only changes rows that exist, and keeps VE in step with the new text. The object is not told, so
// its cache still holds the old value.
void SetDx(int IDG, const std::string& text) {
    testkit::Exec("UPDATE CFDX SET DX=" + SqlStringLiteral(text) + ", VE=" + std::to_string(text.size()) +
                  " WHERE IDG=" + std::to_string(IDG));
}

std::string LockRow() { return testkit::Column0("SELECT LOCK FROM CFLOCK"); }

class StoreWrite : public ConfigStore {
protected:
    // The module is fixed at 1, so an exact row is always stored under Key1.
    TConfigOvl& Select(PIDG desc) { return Cfg().Param(desc, 1, "", -1, "", ""); }
};

TEST_F(StoreWrite, TextsOfEveryTypeAsStoredAndReadBack) {
    // Each setter writes at once: the rows are checked below without any call to save or commit.
    Select(&Bool9301).SetAsBoolean(true);
    Select(&Int9302).SetAsInteger(-17);
    Select(&Float9303).SetAsFloat(2.5);
    Select(&Date9304).SetAsDate(EncodeDate(2024, 3, 5));
    Select(&Str9305).SetAsString("Žluťoučký kůň");
    // VE is the length of the stored text, such as 3 for "-17" and 8 for "5.3.2024". Day and month
    // are stored without leading zeros.
    EXPECT_EQ(CfdxRows(9301), "N,1,A");
    EXPECT_EQ(CfdxRows(9302), "N,3,-17");
    EXPECT_EQ(CfdxRows(9303), "N,3,2.5");
    EXPECT_EQ(CfdxRows(9304), "N,8,5.3.2024");
    EXPECT_EQ(CfdxRows(9305), "N,13,Žluťoučký kůň");
    EXPECT_EQ(testkit::Column0("SELECT RP FROM CFDX WHERE IDG=9304"), Key1);

    // Without a fresh object the readers could answer from values left by the setters, and the
    // stored texts would never be parsed.
    testkit::FreshConfig();
    EXPECT_TRUE(Select(&Bool9301).GetAsBoolean());
    EXPECT_EQ(Select(&Int9302).GetAsInteger(), -17);
    EXPECT_EQ(Select(&Float9303).GetAsFloat(), 2.5);
    EXPECT_EQ(Select(&Date9304).GetAsDate(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(Select(&Str9305).GetAsString(), "Žluťoučký kůň");
}

TEST_F(StoreWrite, ZeroDateIsNull) {
    // A real date goes in first, so that the zero has to replace a stored text and not merely
    // leave the table empty.
    Select(&Date9304).SetAsDate(EncodeDate(2024, 12, 31));
    Select(&Date9304).SetAsDate(0);
    // The zero date is stored as the four letters NULL, hence VE 4, and the date reader turns that
    // text back into 0.
    EXPECT_EQ(CfdxRows(9304), "N,4,NULL");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Date9304).GetAsDate(), 0);
}

TEST_F(StoreWrite, SecondWriteOfANewKeyUpdatesTheRow) {
    Select(&Str9305).SetAsString("první");
    // Another object knows nothing of the row: its insert meets the key and updates.
    testkit::FreshConfig();
    // VE must follow the text in the update as well: 13 here, then 5 for "třetí". An update of DX
    // alone would leave the old length behind.
    Select(&Str9305).SetAsString("druhá hodnota");
    EXPECT_EQ(CfdxRows(9305), "N,13,druhá hodnota");
    // The same object writes again: its insert meets its own row.
    Select(&Str9305).SetAsString("třetí");
    EXPECT_EQ(CfdxRows(9305), "N,5,třetí");
    // The duplicate key met on the way must not leave the lock row raised.
    EXPECT_EQ(testkit::Column0("SELECT LOCK FROM CFLOCK"), "0");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9305).GetAsString(), "třetí");
}

TEST_F(StoreWrite, LockRowIsMadeWhenMissingAndEndsAtZero) {
    EXPECT_EQ(LockRow(), "0");
    // Takes away the seed row from SetUp, so the next write has to make the lock row itself.
    testkit::Exec("DELETE FROM CFLOCK");
    Select(&Int9302).SetAsInteger(5);
    EXPECT_EQ(LockRow(), "0");
    Select(&Int9302).SetAsInteger(6);  // insert, duplicate key, update
    Select(&Long9306).SetLongText(1, "text");
    EXPECT_EQ(LockRow(), "0");
    // Covers all three writes above, the one that met a duplicate key and the long text included:
    // none may leave its transaction open.
    EXPECT_FALSE(GetACTIVE_TRANSACTION());
}

TEST_F(StoreWrite, EqualValueWritesNothingWhereTheWriterCompares) {
    PutCfdx(9302, Key1, "N", "17");
    PutCfdx(9305, Key1, "N", "abc");
    PutCfdx(9301, Key1, "N", "A");
    PutCfdx(9304, Key1, "N", "5.3.2024");
    // These reads fill the cache that the writers compare with; without them the writers would
    // have nothing to match.
    EXPECT_EQ(Select(&Int9302).GetAsInteger(), 17);
    EXPECT_EQ(Select(&Str9305).GetAsString(), "abc");
    EXPECT_TRUE(Select(&Bool9301).GetAsBoolean());
    EXPECT_EQ(Select(&Date9304).GetAsDate(), EncodeDate(2024, 3, 5));
    // Changed behind the store's back: only a writer that writes is seen.
    SetDx(9302, "18");
    SetDx(9305, "zzz");
    SetDx(9301, "X");
    SetDx(9304, "1.1.2000");
    // The cache still says 17 while the row says 18. Writing 17 matches the cache, so the row
    // keeps 18, which shows that the writer did not go to the database.
    Select(&Int9302).SetAsInteger(17);
    Select(&Str9305).SetAsString("abc");
    Select(&Bool9301).SetAsBoolean(true);
    Select(&Date9304).SetAsDate(EncodeDate(2024, 3, 5));
    EXPECT_EQ(Dx(9302), "18");
    EXPECT_EQ(Dx(9305), "zzz");
    // "X" is no valid boolean, but the writer found true in its cache and never looked at the row.
    EXPECT_EQ(Dx(9301), "X");
    EXPECT_EQ(Dx(9304), "5.3.2024");  // a date is always written
    // 19 differs from the cached 17, so this write goes through and replaces the 18.
    Select(&Int9302).SetAsInteger(19);
    EXPECT_EQ(Dx(9302), "19");
}

TEST_F(StoreWrite, WriterWithoutACachedValueWritesWithoutComparing) {
    PutCfdx(9305, Key1, "N", "stará");
    PutCfdx(9301, Key1, "N", "X");
    testkit::FreshConfig();
    // The empty text equals the compiled default, but the stored row is what reads, so it must be
    // written over. Skipping the write would leave "stará" in force.
    Select(&Str9305).SetAsString("");
    Select(&Bool9301).SetAsBoolean(false);
    // The row stays with an empty text and length 0; clearing a value does not delete it.
    EXPECT_EQ(CfdxRows(9305), "N,0,");
    EXPECT_EQ(Dx(9301), "N");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9305).GetAsString(), "");
}

// A value equal to what the selection reads is no row to write, also where
// nothing was cached: an empty default caches nothing.
TEST_F(StoreWrite, AValueEqualToTheOneReadWritesNoRow) {
    // Reads the empty compiled default, and writing the same text back must not create a row.
    EXPECT_EQ(Select(&Str9305).GetAsString(), "");
    Select(&Str9305).SetAsString("");
    Select(&Long9306).SetLongText(1, "");
    EXPECT_EQ(Select(&Long9306).GetLongText(1), "");
    Select(&Long9306).SetLongText(1, "");
    testkit::FreshConfig();
    // The same write on an object that has read nothing yet: the result must not depend on an
    // earlier read.
    Select(&Str9305).SetAsString("");
    EXPECT_EQ(CfdxRows(9305), "");
    EXPECT_EQ(testkit::Rows("SELECT COUNT(*) FROM CFLONGDX WHERE IDG=9306"), "0");
    // The default row of the database is what reads: equal to it, nothing.
    PutCfdx(9305, Stars40, "A", "výchozí");
    testkit::FreshConfig();
    // What counts is the value that reads, here the text of the default row and not the empty
    // compiled default. No exact row is made for it.
    Select(&Str9305).SetAsString("výchozí");
    EXPECT_EQ(CfdxRows(9305), "A,7,výchozí");
    // Equal to the compiled default, yet a row is needed: without one, module 1 would go on
    // reading "výchozí".
    Select(&Str9305).SetAsString("");
    // The default row is listed first because the star sorts before the digits of the exact key.
    EXPECT_EQ(CfdxRows(9305), "A,7,výchozí;N,0,");
}

// Each descriptor of a parameter reads its own compiled default, whichever
// reads first; a row written under either is the value of both.
TEST_F(StoreWrite, TwoDescriptorsOfOneParameterKeepTheirOwnDefaults) {
    // Both orders are tried because a cache that went by the parameter number alone would give the
    // second reader the default of the first.
    for (const bool firstFirst : {true, false}) {
        SCOPED_TRACE(firstFirst ? "first descriptor first" : "second descriptor first");
        // The second pass needs empty tables and a fresh object, or it would read the "AAA076" and
        // "10100" written by the first.
        testkit::Exec("DELETE FROM CFLONGDX");
        testkit::Exec("DELETE FROM CFDX");
        testkit::FreshConfig();
        PIDG texts[] = {&Long9308, &Long9308_2};
        PIDG strings[] = {&Str9309, &Str9309_2};
        if (!firstFirst) {
            std::swap(texts[0], texts[1]);
            std::swap(strings[0], strings[1]);
        }
        for (PIDG desc : texts)
            EXPECT_EQ(Select(desc).GetLongText(0), std::get<std::string_view>(desc->DefaultValue));
        for (PIDG desc : strings)
            EXPECT_EQ(Select(desc).GetAsString(), std::get<std::string_view>(desc->DefaultValue));
        // Each writes back its own default: no row.
        for (PIDG desc : texts)
            Select(desc).SetLongText(0, std::string(std::get<std::string_view>(desc->DefaultValue)));
        for (PIDG desc : strings)
            Select(desc).SetAsString(std::string(std::get<std::string_view>(desc->DefaultValue)));
        EXPECT_EQ(testkit::Rows("SELECT COUNT(*) FROM CFLONGDX WHERE IDG=9308"), "0");
        EXPECT_EQ(CfdxRows(9309), "");
        // Written under one, read under both.
        Select(texts[1]).SetLongText(0, "AAA076");
        Select(strings[1]).SetAsString("10100");
        for (PIDG desc : texts)
            EXPECT_EQ(Select(desc).GetLongText(0), "AAA076");
        for (PIDG desc : strings)
            EXPECT_EQ(Select(desc).GetAsString(), "10100");
        // One row serves both descriptors, since they share the key.
        EXPECT_EQ(CfdxRows(9309), "N,5,10100");
    }
}

// A stored text that does not read as the writer's type is written over by
// every typed writer, whether it was read before or not.
TEST_F(StoreWrite, ATextThatDoesNotReadAsTheTypeIsWrittenOver) {
    const auto readInteger = [](TConfigOvl& c) { c.GetAsInteger(); };
    const auto readFloat = [](TConfigOvl& c) { c.GetAsFloat(); };
    // Some stored texts would look equal under a lenient conversion: "" taken as 0 before writing
    // 0, or "3.5" cut to 3 before writing 3. Such a writer would skip the write and leave the bad
    // text in place. The date 31.2.2024 has the right form but no such day.
    struct Case {
        PIDG Desc;
        const char* Stored;
        std::function<void(TConfigOvl&)> Read;
        std::function<void(TConfigOvl&)> Write;
        const char* Written;
    } const cases[] = {
        {&Int9302, "abc", readInteger, [](TConfigOvl& c) { c.SetAsInteger(22); }, "22"},
        {&Int9302, "", readInteger, [](TConfigOvl& c) { c.SetAsInteger(0); }, "0"},
        {&Int9302, "3.5", readInteger, [](TConfigOvl& c) { c.SetAsInteger(3); }, "3"},
        {&Float9303, "abc", readFloat, [](TConfigOvl& c) { c.SetAsFloat(2.5); }, "2.5"},
        {&Float9303, "", readFloat, [](TConfigOvl& c) { c.SetAsFloat(0); }, "0"},
        {&Bool9301, "X", [](TConfigOvl& c) { c.GetAsBoolean(); }, [](TConfigOvl& c) { c.SetAsBoolean(true); }, "A"},
        {&Date9304, "31.2.2024", [](TConfigOvl& c) { c.GetAsDate(); },
         [](TConfigOvl& c) { c.SetAsDate(EncodeDate(2024, 2, 29)); }, "29.2.2024"},
    };
    // Without a read the writer meets the bad text itself; with one, the failed read must leave
    // nothing behind that makes the writer skip.
    for (const bool readFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Stored) + (readFirst ? ", read first" : ""));
            testkit::Exec("DELETE FROM CFDX");
            PutCfdx(static_cast<int>(c.Desc->Id), Key1, "N", c.Stored);
            // Several cases share a descriptor and module, so a value cached by the case before
            // would hide the newly stored text.
            testkit::FreshConfig();
            if (readFirst) {
                // Proves that the text really is unreadable, so the case tests what it claims to.
                EXPECT_NE(RaisedBy([&] { c.Read(Select(c.Desc)); }).Code, 0);
            }
            c.Write(Select(c.Desc));
            EXPECT_EQ(Dx(static_cast<int>(c.Desc->Id)), c.Written);
        }
    // Errors of another kind pass on: the type check comes first.
    EXPECT_EQ(RaisedBy([&] { Select(&Str9305).SetAsInteger(1); }).Code, 20034);
}

TEST_F(StoreWrite, StringOfMoreThanAHundredCharactersIsRefusedFirst) {
    // Exactly 100 characters is the longest text accepted; one more raises 20035.
    const std::string hundred(100, 'x');
    Select(&Str9305).SetAsString(hundred);
    EXPECT_EQ(CfdxRows(9305), "N,100," + hundred);
    const Raised onString = RaisedBy([&] { Select(&Str9305).SetAsString(hundred + "y"); });
    EXPECT_EQ(onString.Code, 20035);
    EXPECT_EQ(onString.Text, "IDG: 9305");
    // Before the check of the type.
    EXPECT_EQ(RaisedBy([&] { Select(&Int9302).SetAsString(hundred + "y"); }).Code, 20035);
    EXPECT_EQ(RaisedBy([&] { Select(&Int9302).SetAsString("1"); }).Code, 20034);
    // The refused text has neither replaced nor shortened the stored one.
    EXPECT_EQ(CfdxRows(9305), "N,100," + hundred);
}

TEST_F(StoreWrite, LongTextsOfAnyLengthByNumber) {
    std::string longText;
    // Far longer than the hundred characters SetAsString allows, with line breaks that must come
    // back unchanged.
    for (int i = 0; i < 300; ++i)
        longText += "řádek " + std::to_string(i) + "\n\r";
    Select(&Long9306).SetLongText(1, longText);
    Select(&Long9306).SetLongText(2, "krátký");
    // Each number has a row of its own, and VE stays 0 whatever the length of the text.
    EXPECT_EQ(testkit::Rows("SELECT DF,VE,CSCF FROM CFLONGDX WHERE IDG=9306 ORDER BY CSCF"), "N,0,1;N,0,2");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Long9306).GetLongText(1), longText);
    EXPECT_EQ(Select(&Long9306).GetLongText(2), "krátký");
    // Rewrites number 2 alone; the checks below see that number 1 keeps its text.
    Select(&Long9306).SetLongText(2, "jiný");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Long9306).GetLongText(2), "jiný");
    EXPECT_EQ(Select(&Long9306).GetLongText(1), longText);
}

TEST_F(StoreWrite, GridColumnFromTheDefaultsIsDroppedOnWrite) {
    // No row exists, so this reference points to a cached copy made from the default, which the
    // write below replaces.
    const TCfgColumnRec& before = Select(&Grid9307).GetColumnRecord("Z", 0);
    EXPECT_EQ(before.DisplayFormat.Get(), "Default");
    TCfgColumnRec mine = MakeColumnRec(90, 3, 1, cfgEditSkipped, "Z");
    Select(&Grid9307).SetColumnRecord("Z", 0, mine);
    // Has to be the new record: if the default's copy stayed in the cache, the written width 90
    // would not be seen.
    const TCfgColumnRec& after = Select(&Grid9307).GetColumnRecord("Z", 0);
    EXPECT_EQ(ColumnRecToBytes(after), ColumnRecToBytes(mine));
    // The record handed out before stays readable.
    EXPECT_EQ(before.Width, 64u);
    EXPECT_EQ(testkit::Rows("SELECT DF,VE,JMCO,CSCF FROM CFDXGRID WHERE IDG=9307"), "N,100,Z,0");
}

TEST_F(StoreWrite, GridColumnWrittenOverInPlace) {
    TCfgColumnRec first = MakeColumnRec(90, 3, 1, cfgEditNormal, "A");
    first.DisplayFormat.Set("0.00");
    Select(&Grid9307).SetColumnRecord("A", 0, first);
    // Makes the next read load the record from its row, so the cached one is not a default that a
    // write would drop.
    testkit::FreshConfig();
    TCfgColumnRec& cached = Select(&Grid9307).GetColumnRecord("A", 0);
    ASSERT_EQ(cached.Width, 90u);
    // The very record handed out: nothing is written.
    cached.Width = 999;
    // The setter gets its own cached record back, so there is nothing to copy. The 999 stays in
    // memory and does not reach the row.
    Select(&Grid9307).SetColumnRecord("A", 0, cached);
    // Another record: written, and copied over the cached one.
    TCfgColumnRec second = first;
    second.Width = 150;
    Select(&Grid9307).SetColumnRecord("A", 0, second);
    // The address is the same as before, so callers holding the earlier reference see the new
    // width as well.
    EXPECT_EQ(&Select(&Grid9307).GetColumnRecord("A", 0), &cached);
    EXPECT_EQ(cached.Width, 150u);
    // Reading through a fresh object shows that the row itself holds 150, not only the cached
    // record.
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Grid9307).GetColumnRecord("A", 0).Width, 150u);
}

TEST_F(StoreWrite, RefusedWriteKeepsTheCacheAndReleasesTheLockRow) {
    RefuseNewValues();
    Select(&Str9305).SetAsString("platná");
    EXPECT_EQ(Select(&Str9305).GetAsString(), "platná");
    // Empties the table behind the store's back, so the check at the end can tell that the refused
    // write left no row.
    testkit::Exec("DELETE FROM CFDX");
    const Raised refused = RaisedBy([&] { Select(&Str9305).SetAsString("refused"); });
    EXPECT_NE(refused.Code, 0);
    // The cache keeps what the database keeps.
    EXPECT_EQ(Select(&Str9305).GetAsString(), "platná");
    // The transaction that held the lock row has ended.
    EXPECT_FALSE(GetACTIVE_TRANSACTION());
    // The lock row must be back at zero even though the write failed between taking and releasing
    // it.
    EXPECT_EQ(LockRow(), "0");
    EXPECT_EQ(CfdxRows(9305), "");
}

TEST_F(StoreWrite, SecretsAreStoredAsOtherWorkstationsReadThemAndNeverShown) {
    RefuseNewValues();
    // The apostrophe would end the SQL literal early if it were not doubled, so this value also
    // checks the quoting on the way in.
    const std::string password = "tajné'heslo";
    Cfg().Param(&IDG849, 1, "", -1, "", "").SetAsString(password);
    EXPECT_EQ(Dx(849), password);
    testkit::FreshConfig();
    EXPECT_EQ(Cfg().Param(&IDG849, 1, "", -1, "", "").GetAsString(), password);
    testkit::Exec("DELETE FROM CFDX");
    // Starts with "refused" to set off the trigger and contains "tajné", the part searched for in
    // the message.
    const std::string refusedPassword = "refused-tajné";
    const Raised refused = RaisedBy([&] { Cfg().Param(&IDG849, 1, "", -1, "", "").SetAsString(refusedPassword); });
    EXPECT_NE(refused.Code, 0);
    // A database error can quote the value or the statement that failed, so the message the user
    // would see must not contain the text.
    EXPECT_EQ(refused.Message.find("tajné"), std::string::npos) << refused.Message;
}

}  // namespace
}  // namespace cfgtest
