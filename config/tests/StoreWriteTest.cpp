// Writing configuration values: the texts stored, insert then update, the
// lock row, when a writer writes nothing, and a write the database refuses.

#include "StoreFixture.h"

#include "DateTime.h"
#include "uBridge.h"
#include "uSqlClause.h"

namespace cfgtest {
namespace {

constexpr TCfgScopeFlags NoParts = Flags("NNNNNNNNNNNN");
constexpr TCfgScopeFlags ModuleOnly = Flags("ANNNNNNNNNNN");

const TCfgScopeDesc Scope9301{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9301};
const TCfgScopeDesc Scope9302{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9302};
const TCfgScopeDesc Scope9303{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9303};
const TCfgScopeDesc Scope9304{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9304};
const TCfgScopeDesc Scope9305{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9305};
const TCfgScopeDesc Scope9306{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9306};
const TCfgScopeDesc Scope9307{'A', &ModuleOnly, &NoParts, &ModuleOnly, 9307};

const TIDG Bool9301{.Id = 9301, .Scope = &Scope9301, .DefaultValue = CfgDefBool(false), .DataType = cfgBoolean};
const TIDG Int9302{.Id = 9302, .Scope = &Scope9302, .DefaultValue = CfgDefInt(0), .DataType = cfgInteger};
const TIDG Float9303{.Id = 9303, .Scope = &Scope9303, .DefaultValue = CfgDefFloat(0), .DataType = cfgFloat};
const TIDG Date9304{.Id = 9304, .Scope = &Scope9304, .DefaultValue = CfgDefFloat(0), .DataType = cfgDate};
const TIDG Str9305{.Id = 9305, .Scope = &Scope9305, .DefaultValue = CfgDefText(""), .DataType = cfgString};
const TIDG Long9306{.Id = 9306, .Scope = &Scope9306, .DefaultValue = CfgDefText(""), .DataType = cfgLongText};
const TIDG Grid9307{.Id = 9307, .Scope = &Scope9307, .DefaultValue = CfgDefColumn(&StandardColumnRec), .DataType = cfgColumnLayout};

const std::string Key1 = "0001" + std::string(36, '*');

std::string Dx(int IDG) {
    return testkit::Column0("SELECT DX FROM CFDX WHERE IDG=" + std::to_string(IDG));
}

void SetDx(int IDG, const std::string& text) {
    testkit::Exec("UPDATE CFDX SET DX=" + SqlStringLiteral(text) + ", VE=" + std::to_string(text.size()) +
                  " WHERE IDG=" + std::to_string(IDG));
}

std::string LockRow() { return testkit::Column0("SELECT LOCK FROM CFLOCK"); }

class StoreWrite : public ConfigStore {
protected:
    TConfigOvl& Select(PIDG desc) { return Cfg().Param(desc, 1, "", -1, "", ""); }
};

TEST_F(StoreWrite, TextsOfEveryTypeAsStoredAndReadBack) {
    Select(&Bool9301).SetAsBoolean(true);
    Select(&Int9302).SetAsInteger(-17);
    Select(&Float9303).SetAsFloat(2.5);
    Select(&Date9304).SetAsDate(EncodeDate(2024, 3, 5));
    Select(&Str9305).SetAsString("Žluťoučký kůň");
    EXPECT_EQ(CfdxRows(9301), "N,1,A");
    EXPECT_EQ(CfdxRows(9302), "N,3,-17");
    EXPECT_EQ(CfdxRows(9303), "N,3,2.5");
    EXPECT_EQ(CfdxRows(9304), "N,8,5.3.2024");
    EXPECT_EQ(CfdxRows(9305), "N,13,Žluťoučký kůň");
    EXPECT_EQ(testkit::Column0("SELECT RP FROM CFDX WHERE IDG=9304"), Key1);

    testkit::FreshConfig();
    EXPECT_TRUE(Select(&Bool9301).GetAsBoolean());
    EXPECT_EQ(Select(&Int9302).GetAsInteger(), -17);
    EXPECT_EQ(Select(&Float9303).GetAsFloat(), 2.5);
    EXPECT_EQ(Select(&Date9304).GetAsDate(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(Select(&Str9305).GetAsString(), "Žluťoučký kůň");
}

TEST_F(StoreWrite, ZeroDateIsNull) {
    Select(&Date9304).SetAsDate(EncodeDate(2024, 12, 31));
    Select(&Date9304).SetAsDate(0);
    EXPECT_EQ(CfdxRows(9304), "N,4,NULL");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Date9304).GetAsDate(), 0);
}

TEST_F(StoreWrite, SecondWriteOfANewKeyUpdatesTheRow) {
    Select(&Str9305).SetAsString("první");
    // Another object knows nothing of the row: its insert meets the key and updates.
    testkit::FreshConfig();
    Select(&Str9305).SetAsString("druhá hodnota");
    EXPECT_EQ(CfdxRows(9305), "N,13,druhá hodnota");
    // The same object writes again: its insert meets its own row.
    Select(&Str9305).SetAsString("třetí");
    EXPECT_EQ(CfdxRows(9305), "N,5,třetí");
    EXPECT_EQ(testkit::Column0("SELECT LOCK FROM CFLOCK"), "0");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9305).GetAsString(), "třetí");
}

TEST_F(StoreWrite, LockRowIsMadeWhenMissingAndEndsAtZero) {
    EXPECT_EQ(LockRow(), "0");
    testkit::Exec("DELETE FROM CFLOCK");
    Select(&Int9302).SetAsInteger(5);
    EXPECT_EQ(LockRow(), "0");
    Select(&Int9302).SetAsInteger(6);  // insert, duplicate key, update
    Select(&Long9306).SetLongText(1, "text");
    EXPECT_EQ(LockRow(), "0");
    EXPECT_FALSE(GetACTIVE_TRANSACTION());
}

TEST_F(StoreWrite, EqualValueWritesNothingWhereTheWriterCompares) {
    PutCfdx(9302, Key1, "N", "17");
    PutCfdx(9305, Key1, "N", "abc");
    PutCfdx(9301, Key1, "N", "A");
    PutCfdx(9304, Key1, "N", "5.3.2024");
    EXPECT_EQ(Select(&Int9302).GetAsInteger(), 17);
    EXPECT_EQ(Select(&Str9305).GetAsString(), "abc");
    EXPECT_TRUE(Select(&Bool9301).GetAsBoolean());
    EXPECT_EQ(Select(&Date9304).GetAsDate(), EncodeDate(2024, 3, 5));
    // Changed behind the store's back: only a writer that writes is seen.
    SetDx(9302, "18");
    SetDx(9305, "zzz");
    SetDx(9301, "X");
    SetDx(9304, "1.1.2000");
    Select(&Int9302).SetAsInteger(17);
    Select(&Str9305).SetAsString("abc");
    Select(&Bool9301).SetAsBoolean(true);
    Select(&Date9304).SetAsDate(EncodeDate(2024, 3, 5));
    EXPECT_EQ(Dx(9302), "18");
    EXPECT_EQ(Dx(9305), "zzz");
    EXPECT_EQ(Dx(9301), "X");
    EXPECT_EQ(Dx(9304), "5.3.2024");  // a date is always written
    Select(&Int9302).SetAsInteger(19);
    EXPECT_EQ(Dx(9302), "19");
}

TEST_F(StoreWrite, WriterWithoutACachedValueWritesWithoutComparing) {
    PutCfdx(9305, Key1, "N", "stará");
    PutCfdx(9301, Key1, "N", "X");
    testkit::FreshConfig();
    Select(&Str9305).SetAsString("");
    Select(&Bool9301).SetAsBoolean(false);
    EXPECT_EQ(CfdxRows(9305), "N,0,");
    EXPECT_EQ(Dx(9301), "N");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Str9305).GetAsString(), "");
}

TEST_F(StoreWrite, StringOfMoreThanAHundredCharactersIsRefusedFirst) {
    const std::string hundred(100, 'x');
    Select(&Str9305).SetAsString(hundred);
    EXPECT_EQ(CfdxRows(9305), "N,100," + hundred);
    const Raised onString = RaisedBy([&] { Select(&Str9305).SetAsString(hundred + "y"); });
    EXPECT_EQ(onString.Code, 20035);
    EXPECT_EQ(onString.Text, "IDG: 9305");
    // Before the check of the type.
    EXPECT_EQ(RaisedBy([&] { Select(&Int9302).SetAsString(hundred + "y"); }).Code, 20035);
    EXPECT_EQ(RaisedBy([&] { Select(&Int9302).SetAsString("1"); }).Code, 20034);
    EXPECT_EQ(CfdxRows(9305), "N,100," + hundred);
}

TEST_F(StoreWrite, LongTextsOfAnyLengthByNumber) {
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "řádek " + std::to_string(i) + "\n\r";
    Select(&Long9306).SetLongText(1, longText);
    Select(&Long9306).SetLongText(2, "krátký");
    EXPECT_EQ(testkit::Rows("SELECT DF,VE,CSCF FROM CFLONGDX WHERE IDG=9306 ORDER BY CSCF"), "N,0,1;N,0,2");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Long9306).GetLongText(1), longText);
    EXPECT_EQ(Select(&Long9306).GetLongText(2), "krátký");
    Select(&Long9306).SetLongText(2, "jiný");
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Long9306).GetLongText(2), "jiný");
    EXPECT_EQ(Select(&Long9306).GetLongText(1), longText);
}

TEST_F(StoreWrite, GridColumnFromTheDefaultsIsDroppedOnWrite) {
    const TCfgColumnRec& before = Select(&Grid9307).GetColumnRecord("Z", 0);
    EXPECT_EQ(before.DisplayFormat.Get(), "Default");
    TCfgColumnRec mine = MakeColumnRec(90, 3, 1, cfgEditSkipped, "Z");
    Select(&Grid9307).SetColumnRecord("Z", 0, mine);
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
    testkit::FreshConfig();
    TCfgColumnRec& cached = Select(&Grid9307).GetColumnRecord("A", 0);
    ASSERT_EQ(cached.Width, 90u);
    // The very record handed out: nothing is written.
    cached.Width = 999;
    Select(&Grid9307).SetColumnRecord("A", 0, cached);
    // Another record: written, and copied over the cached one.
    TCfgColumnRec second = first;
    second.Width = 150;
    Select(&Grid9307).SetColumnRecord("A", 0, second);
    EXPECT_EQ(&Select(&Grid9307).GetColumnRecord("A", 0), &cached);
    EXPECT_EQ(cached.Width, 150u);
    testkit::FreshConfig();
    EXPECT_EQ(Select(&Grid9307).GetColumnRecord("A", 0).Width, 150u);
}

TEST_F(StoreWrite, RefusedWriteKeepsTheCacheAndReleasesTheLockRow) {
    RefuseNewValues();
    Select(&Str9305).SetAsString("platná");
    EXPECT_EQ(Select(&Str9305).GetAsString(), "platná");
    testkit::Exec("DELETE FROM CFDX");
    const Raised refused = RaisedBy([&] { Select(&Str9305).SetAsString("refused"); });
    EXPECT_NE(refused.Code, 0);
    // The cache keeps what the database keeps.
    EXPECT_EQ(Select(&Str9305).GetAsString(), "platná");
    // The transaction that held the lock row has ended.
    EXPECT_FALSE(GetACTIVE_TRANSACTION());
    EXPECT_EQ(LockRow(), "0");
    EXPECT_EQ(CfdxRows(9305), "");
}

TEST_F(StoreWrite, SecretsAreStoredAsOtherWorkstationsReadThemAndNeverShown) {
    RefuseNewValues();
    const std::string password = "tajné'heslo";
    Cfg().Param(&IDG849, 1, "", -1, "", "").SetAsString(password);
    EXPECT_EQ(Dx(849), password);
    testkit::FreshConfig();
    EXPECT_EQ(Cfg().Param(&IDG849, 1, "", -1, "", "").GetAsString(), password);
    testkit::Exec("DELETE FROM CFDX");
    const std::string refusedPassword = "refused-tajné";
    const Raised refused = RaisedBy([&] { Cfg().Param(&IDG849, 1, "", -1, "", "").SetAsString(refusedPassword); });
    EXPECT_NE(refused.Code, 0);
    EXPECT_EQ(refused.Message.find("tajné"), std::string::npos) << refused.Message;
}

}  // namespace
}  // namespace cfgtest
