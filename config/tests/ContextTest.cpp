// The configuration object: the singleton, workstation, company and user,
// the work date, server time, time constants, generated names and the
// procedure variables.

#include "StoreFixture.h"

#include "DateTime.h"
#include "Forms.h"
#include "SqlLiterals.h"
#include "cQueryG.h"
#include "uAppStart.h"
#include "uCfgHooks.h"
#include "uScrDf.h"
#include "uSysDir.h"

#include <vector>

namespace cfgtest {
namespace {

// The protected steps, for the tests.
class ConfigProbe : public TConfig {
public:
    using TConfig::RegisterWorkstation;
    using TConfig::TConfig;
};

// Drops the current configuration object before creating the probe, because constructing a second
// one raises 20351. The probe becomes the process-wide object, so a reference from an earlier call
// must not be used after the next call. Company and user are set here since a bare object has
// neither.
ConfigProbe& FreshProbe() {
    testkit::DropConfig();
    auto* probe = Create<ConfigProbe>(nullptr);
    probe->SetCompanyId(testkit::kTestCompany);
    probe->SetUser(7, "Tester");
    return *probe;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Context : public ConfigStore {};

TEST_F(Context, OneObjectPerProcess) {
    // The fixture's object already exists, so a second construction must fail. The check after it
    // shows that the failed attempt leaves the first object in place.
    EXPECT_EQ(RaisedBy([] { Create<TConfig>(nullptr); }).Code, 20351);
    EXPECT_EQ(ConfigOrNull(), &Cfg());
    FinalizeConfig();
    // Asking through ConfigOrNull never creates an object, which is what makes it usable for
    // checking the state after the release.
    EXPECT_EQ(ConfigOrNull(), nullptr);
    // Recreated after it was freed, by any forwarding function.
    EXPECT_EQ(RaisedBy([] { Config(); }).Code, 20351);
    EXPECT_EQ(RaisedBy([] { WorkstationId(); }).Code, 20351);
    // The refused calls above must not leave a half-made object behind.
    EXPECT_EQ(ConfigOrNull(), nullptr);
}

TEST_F(Context, WorkstationIsRegisteredOnceWithTheNextNumber) {
    const std::string name = GetComputerNameText();
    ASSERT_FALSE(name.empty());
    // The catalogue's seed rows hold numbers 1 and 2.
    EXPECT_EQ(Cfg().GetWorkstationId(), 3);
    // The rollback comes before the table is read, so the new row shows up only if registration
    // committed it on its own.
    Cfg().ConfigQuery().Rollback();
    EXPECT_EQ(testkit::Rows("SELECT JMWS,IDWS FROM SEWS ORDER BY IDWS"), "V_PEXO,1;PEXO,2;" + name + ",3");
    // A new object has to find this computer's row by name instead of adding another: the number
    // stays 3 and the table still holds three rows.
    testkit::FreshConfig();
    EXPECT_EQ(WorkstationId(), 3);
    EXPECT_EQ(testkit::Column0("SELECT COUNT(*) FROM SEWS"), "3");

    // With no rows left, numbering starts again at 1. The next number is therefore derived from
    // the table's content and not from a counter kept elsewhere.
    testkit::Exec("DELETE FROM SEWS");
    testkit::FreshConfig();
    EXPECT_EQ(WorkstationId(), 1);
}

TEST_F(Context, WorkstationNamesAsGiven) {
    ConfigProbe& probe = FreshProbe();
    // The apostrophe has to survive the trip into SQL, both when the row is inserted and when the
    // second call looks it up. The number is 3 because this test has not registered the computer's
    // own name.
    EXPECT_EQ(probe.RegisterWorkstation("O'Neil"), 3);
    EXPECT_EQ(probe.RegisterWorkstation("O'Neil"), 3);
    EXPECT_EQ(probe.RegisterWorkstation("PEXO"), 2);
    // A leading space makes a different name: " PEXO" does not match the seed row 2 and gets the
    // next number, 4.
    EXPECT_EQ(probe.RegisterWorkstation(" PEXO"), 4);
    // A blank name touches no table.
    testkit::DropConfig();
    testkit::DropSystemTable("SEWS");
    // With the table gone, a lookup or an insert would raise, so the result 0 proves that neither
    // was tried. Spaces alone count as blank, although a space before text is kept.
    EXPECT_EQ(FreshProbe().RegisterWorkstation("   "), 0);
    EXPECT_EQ(FreshProbe().RegisterWorkstation(""), 0);
}

TEST_F(Context, CompanyUserAndVariantWhileUnset) {
    struct Case {
        const char* Name;
        // Members that a row does not name keep the defaults of ConfigContext, so each row unsets
        // just what it tests.
        testkit::ConfigContext Context;
        std::function<void(TConfig&)> Call;
        int Code;
    };
    // Unset is 0 for company and user but -1 for the variant, where 0 is a real value. Asking for
    // the variant without a company gives 20342, the variant's own code, and not the company's
    // 20085, even when a variant was supplied.
    const Case cases[] = {
        {"company", {.Company = 0}, [](TConfig& c) { c.GetCompanyId(); }, 20085},
        {"table name", {.Company = 0}, [](TConfig& c) { std::string r; c.PhysicalTableName("RR", -1, r); }, 20085},
        {"variant", {.CompanyVariant = -1}, [](TConfig& c) { c.GetCompanyVariant(); }, 20342},
        {"variant without company", {.Company = 0, .CompanyVariant = 1}, [](TConfig& c) { c.GetCompanyVariant(); },
         20342},
        {"user", {.User = 0}, [](TConfig& c) { int id; std::string n; c.GetUser(id, n); }, 20087},
        {"user id", {.User = 0}, [](TConfig&) { UserId(); }, 20087},
        {"current user", {.User = 0}, [](TConfig&) { int id; CurrentUser(id); }, 20087},
    };
    for (const Case& c : cases) {
        // Each row gets a new object, so nothing set for one case can satisfy the next. The calls
        // that ignore their parameter reach this same object through the forwarding functions.
        TConfig& config = testkit::FreshConfig(c.Context);
        EXPECT_EQ(RaisedBy([&] { c.Call(config); }).Code, c.Code) << c.Name;
    }
    // Callers can catch the unset state by its class as well as by its code.
    EXPECT_THROW(testkit::FreshConfig({.Company = 0}).GetCompanyId(), ESbNotSet);
    TConfig& set = testkit::FreshConfig({.Company = 4, .User = 9, .UserName = "Novák", .CompanyVariant = 0});
    int id = 0;
    std::string name;
    set.GetUser(id, name);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(name, "Novák");
    EXPECT_EQ(UserId(), 9);
    EXPECT_EQ(CompanyId(), 4);
    EXPECT_EQ(set.GetCompanyVariant(), 0);
    std::string table;
    // The forwarding function takes the company from the current object: company 4 is padded to
    // three digits, which turns "RR" into "RR004".
    PhysicalTableName("RR", -1, table);
    EXPECT_EQ(table, PhysicalTableNameOf("RR", 4, -1));
    EXPECT_EQ(table, "RR004");
}

// Records the messages of the main form; the hook records the notices.
class NoticeForm : public TForm {
public:
    explicit NoticeForm(TComponent* owner) : TForm(owner) {}
    // Counts the message and still passes it on, so the form otherwise behaves as usual.
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_WORKDATECHANGED)
            ++DateMessages;
        TForm::WndProc(message);
    }
    int DateMessages = 0;
};

// Lives outside the hook object so that the lambda needs no capture and the tests can read the
// list directly.
std::vector<TParamChanged> Notices;

// Installs the hook for one scope. The list is emptied on entry, and the destructor clears the
// hook even when an ASSERT leaves the test early, so later tests do not record into it.
struct NoticeHook {
    NoticeHook() {
        Notices.clear();
        ConfigChangedHook = [](TParamChanged kind) { Notices.push_back(kind); };
    }
    ~NoticeHook() { ConfigChangedHook = nullptr; }
};

TEST_F(Context, WorkDateIsTodayUntilSetAndEveryChangeIsAnnounced) {
    NoticeHook hook;
    auto form = std::make_unique<NoticeForm>(nullptr);
    TCustomForm* mainBefore = Application->MainForm();
    // The form must be the main form before the first read of the work date, because that read
    // already sends a message.
    Application->SetMainForm(form.get());

    // Reading an unset work date sets it to today, and this counts as a change: one notice and one
    // message.
    EXPECT_EQ(Cfg().GetWorkDate(), Date());
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0], pchSelDate);
    EXPECT_EQ(form->DateMessages, 1);

    // Setting the date it already has is no change, so both counts stay at 1.
    Cfg().SetWorkDate(Date());
    EXPECT_EQ(WorkDate(), Date());
    EXPECT_EQ(Notices.size(), 1u);
    EXPECT_EQ(form->DateMessages, 1);

    Cfg().SetWorkDate(EncodeDate(2024, 2, 29));
    EXPECT_EQ(WorkDate(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(Notices.size(), 2u);
    EXPECT_EQ(form->DateMessages, 2);
    // The former main form goes back before the local form is destroyed; otherwise the application
    // would keep a pointer to a dead form.
    Application->SetMainForm(mainBefore);
}

TEST_F(Context, ServerDateAndTime) {
    testkit::CreateSystemTables({"LUMOXSYS"}, false);
    // The table exists but is empty, and without a row there is no time to return, hence 20118.
    EXPECT_EQ(RaisedBy([&] { Cfg().GetServerDateTime(); }).Code, 20118);
    testkit::Exec("INSERT INTO LUMOXSYS (CSKPDB) VALUES ('1')");
    const TDateTime server = Cfg().GetServerDateTime();
    // TDateTime counts in days, so 2.0 / 24 / 60 is two minutes, the difference allowed between
    // the server's clock and this one.
    EXPECT_LT(std::abs(server - Now()), 2.0 / 24 / 60) << FormatDateTime("dd.mm.yyyy hh:nn:ss", server);
    EXPECT_GT(server - static_cast<int>(server), 0);  // with the time of day

    testkit::DropConfig();
    testkit::DropSystemTable("LUMOXSYS");
    // Caught by hand because the test looks at the exception's entries. A missing table gives the
    // same code as an empty one, but with more than one entry.
    try {
        testkit::FreshConfig().GetServerDateTime();
        FAIL() << "no error";
    } catch (const EConfigError& e) {
        EXPECT_EQ(e.Code, 20118);
        EXPECT_GT(e.Entries.size(), 1u);
    }
}

class TimeConstants : public ConfigStore {
protected:
    void SetUp() override {
        // The base fixture goes first, since the table and its rows are added to what it prepares.
        ConfigStore::SetUp();
        testkit::CreateSystemTables({"TIMECONS"}, false);
        // Each row is a value valid from 1 January of its year. Id 1 changes from 100 to 150 in
        // 2023; ids 11 and 12 serve the tests of variant 1.
        const struct {
            int Id, Year, Value;
        } rows[] = {{1, 2020, 100}, {1, 2023, 150}, {2, 2020, 50}, {11, 2020, 200}, {12, 2021, 300}};
        for (const auto& row : rows)
            testkit::Exec("INSERT INTO TIMECONS (IDTC, DMOD, HOTC) VALUES (" + std::to_string(row.Id) + ", " +
                          DateToSqlLiteral(EncodeDate(row.Year, 1, 1)) + ", " + std::to_string(row.Value) + ")");
    }
};

TEST_F(TimeConstants, NeedTheCompanyVariant) {
    // The fixture's context leaves the variant unset, and both calls refuse to guess it even
    // though rows for id 1 exist.
    EXPECT_EQ(RaisedBy([&] { Cfg().GetTimeConstant(1, EncodeDate(2024, 1, 1)); }).Code, 20342);
    EXPECT_EQ(RaisedBy([&] { Cfg().HasTimeConstantValue(1, 100, EncodeDate(2024, 1, 1)); }).Code, 20342);
}

TEST_F(TimeConstants, ValueValidAtTheDate) {
    testkit::FreshConfig({.CompanyVariant = 0});
    struct Case {
        int Id;
        TDateTime Date;
        double Value;
        int Code;
    } const cases[] = {
        {1, EncodeDate(2022, 6, 1), 100, 0},   {1, EncodeDate(2023, 1, 1), 150, 0},
        {1, EncodeDate(2030, 1, 1), 150, 0},   {2, EncodeDate(2024, 1, 1), 50, 0},
        {1, EncodeDate(2019, 12, 31), 0, 20061}, {5, EncodeDate(2024, 1, 1), 0, 20061},
        {40000, EncodeDate(2024, 1, 1), 0, 20060}, {-1, EncodeDate(2024, 1, 1), 0, 20060},
    };
    // The newest row not later than the date wins: June 2022 gives 100 from 2020, and 1 January
    // 2023 already gives 150. A date before the first row, or an id without rows, raises 20061;
    // the ids 40000 and -1 are rejected with 20060.
    for (const Case& c : cases) {
        double value = 0;
        const Raised r = RaisedBy([&] { value = TimeConstant(c.Id, c.Date); });
        EXPECT_EQ(r.Code, c.Code) << c.Id << " " << DateToStr(c.Date);
        if (c.Code == 0) {
            EXPECT_EQ(value, c.Value) << c.Id << " " << DateToStr(c.Date);
        }
    }
    const Raised early = RaisedBy([] { TimeConstant(1, EncodeDate(2019, 12, 31)); });
    EXPECT_EQ(early.Text, "IDTC: 1, Datum: 31.12.2019");
    // The rows of an id are read once.
    testkit::Exec("DELETE FROM TIMECONS");
    // The loop above already read id 1 through this same object, so the value 150 comes from
    // memory although the table is now empty.
    EXPECT_EQ(TimeConstant(1, EncodeDate(2024, 1, 1)), 150);
}

TEST_F(TimeConstants, VariantOneReadsTheRowsOfElevenAndTwelve) {
    testkit::FreshConfig({.CompanyVariant = 1});
    // Variant 1 shifts the id by 10: asking for 1 reads the row of 11 and asking for 2 reads that
    // of 12.
    EXPECT_EQ(TimeConstant(1, EncodeDate(2024, 1, 1)), 200);
    EXPECT_EQ(TimeConstant(2, EncodeDate(2024, 1, 1)), 300);
    EXPECT_TRUE(HasTimeConstantValue(1, 200, EncodeDate(2024, 1, 1)));
    // The value 100 belongs to the row stored under id 1 itself, which variant 1 does not look at.
    EXPECT_FALSE(HasTimeConstantValue(1, 100, EncodeDate(2024, 1, 1)));
}

TEST_F(TimeConstants, AnyValidRowHasTheValue) {
    testkit::FreshConfig({.CompanyVariant = 0});
    // Unlike TimeConstant, which would return 150 here, this also accepts an older value that a
    // later row has replaced.
    EXPECT_TRUE(HasTimeConstantValue(1, 100, EncodeDate(2024, 1, 1)));
    EXPECT_TRUE(HasTimeConstantValue(1, 150, EncodeDate(2024, 1, 1)));
    // In 2022 the row with 150 is not valid yet, so the value does not count.
    EXPECT_FALSE(HasTimeConstantValue(1, 150, EncodeDate(2022, 1, 1)));
    EXPECT_FALSE(HasTimeConstantValue(1, 999, EncodeDate(2024, 1, 1)));
    // An id without rows is simply false here, where TimeConstant raises 20061.
    EXPECT_FALSE(HasTimeConstantValue(3, 100, EncodeDate(2024, 1, 1)));
}

TEST_F(Context, GeneratedNamesUpToSixCharacters) {
    std::string name;
    NextComponentName(name);
    EXPECT_EQ(name, "C0");
    // The method and the forwarding function draw from one counter, so the numbers continue from
    // C0 to C1.
    Cfg().NextComponentName(name);
    EXPECT_EQ(name, "C1");
    // Uses up the remaining numbers, 2 to 99999; the last name, C99999, is exactly six characters
    // long.
    for (int i = 2; i < 100000; ++i)
        Cfg().NextComponentName(name);
    EXPECT_EQ(name, "C99999");
    EXPECT_EQ(RaisedBy([&] { Cfg().NextComponentName(name); }).Code, 20237);
    // Asked twice because the counter must stay exhausted: a failed call neither wraps round to C0
    // nor lets a seven-character name through.
    EXPECT_EQ(RaisedBy([&] { Cfg().NextComponentName(name); }).Code, 20237);
}

TEST_F(Context, ProcedureVariablesHoldTheForwardingFunctions) {
    // The functions have different signatures, so both sides are cast to untyped pointers to fit
    // one table.
    const std::pair<const void*, const void*> wired[] = {
        {reinterpret_cast<const void*>(PhysicalTableNameHook), reinterpret_cast<const void*>(&PhysicalTableName)},
        {reinterpret_cast<const void*>(CompanyIdHook), reinterpret_cast<const void*>(&CompanyId)},
        {reinterpret_cast<const void*>(CfgGetIntegerHook), reinterpret_cast<const void*>(&CfgGetInteger)},
        {reinterpret_cast<const void*>(CfgGetBooleanHook), reinterpret_cast<const void*>(&CfgGetBoolean)},
        {reinterpret_cast<const void*>(CfgGetStringHook), reinterpret_cast<const void*>(&CfgGetString)},
        {reinterpret_cast<const void*>(CfgGetLongTextHook), reinterpret_cast<const void*>(&CfgGetLongText)},
        {reinterpret_cast<const void*>(CfgGetDateHook), reinterpret_cast<const void*>(&CfgGetDate)},
        {reinterpret_cast<const void*>(CfgSetIntegerHook), reinterpret_cast<const void*>(&CfgSetInteger)},
        {reinterpret_cast<const void*>(CfgSetBooleanHook), reinterpret_cast<const void*>(&CfgSetBoolean)},
        {reinterpret_cast<const void*>(CfgSetStringHook), reinterpret_cast<const void*>(&CfgSetString)},
        {reinterpret_cast<const void*>(CfgSetLongTextHook), reinterpret_cast<const void*>(&CfgSetLongText)},
        {reinterpret_cast<const void*>(CfgSetDateHook), reinterpret_cast<const void*>(&CfgSetDate)},
        {reinterpret_cast<const void*>(CfgGetIntegerForHook), reinterpret_cast<const void*>(&CfgGetIntegerFor)},
        {reinterpret_cast<const void*>(CfgGetBooleanForHook), reinterpret_cast<const void*>(&CfgGetBooleanFor)},
        {reinterpret_cast<const void*>(CfgGetStringForHook), reinterpret_cast<const void*>(&CfgGetStringFor)},
        {reinterpret_cast<const void*>(CfgGetLongTextForHook), reinterpret_cast<const void*>(&CfgGetLongTextFor)},
        {reinterpret_cast<const void*>(CfgSetIntegerForHook), reinterpret_cast<const void*>(&CfgSetIntegerFor)},
        {reinterpret_cast<const void*>(CfgSetBooleanForHook), reinterpret_cast<const void*>(&CfgSetBooleanFor)},
        {reinterpret_cast<const void*>(CfgSetStringForHook), reinterpret_cast<const void*>(&CfgSetStringFor)},
        {reinterpret_cast<const void*>(CfgSetLongTextForHook), reinterpret_cast<const void*>(&CfgSetLongTextFor)},
        {reinterpret_cast<const void*>(WorkDateHook), reinterpret_cast<const void*>(&WorkDate)},
        {reinterpret_cast<const void*>(AccountingYearHook), reinterpret_cast<const void*>(&AccountingYear)},
        {reinterpret_cast<const void*>(HasTimeConstantValueHook), reinterpret_cast<const void*>(&HasTimeConstantValue)},
        {reinterpret_cast<const void*>(NotifyChangeHook), reinterpret_cast<const void*>(&NotifyChangeProc)},
        {reinterpret_cast<const void*>(TimeConstantHook), reinterpret_cast<const void*>(&TimeConstant)},
        {reinterpret_cast<const void*>(ToggleTableLockHook), reinterpret_cast<const void*>(&ToggleTableLock)},
        {reinterpret_cast<const void*>(CurrentUserHook), reinterpret_cast<const void*>(&CurrentUser)},
        {reinterpret_cast<const void*>(InstallationCodeHook), reinterpret_cast<const void*>(&InstallationCode)},
        {reinterpret_cast<const void*>(SbDateDMMZPOHook), reinterpret_cast<const void*>(&SbDateDMMZPO)},
        {reinterpret_cast<const void*>(SbDateDMMZUZHook), reinterpret_cast<const void*>(&SbDateDMMZUZ)},
        {reinterpret_cast<const void*>(SbDateDMMZZAHook), reinterpret_cast<const void*>(&SbDateDMMZZA)},
        {reinterpret_cast<const void*>(WorkstationIdHook), reinterpret_cast<const void*>(&WorkstationId)},
        {reinterpret_cast<const void*>(UserIdHook), reinterpret_cast<const void*>(&UserId)},
    };
    int index = 0;
    for (const auto& [hook, function] : wired) {
        EXPECT_EQ(hook, function) << "variable " << index;
        ++index;
    }
    // Must be raised together with the table when a variable is added to it.
    EXPECT_EQ(index, 33);

    // Through the variables, as the common library calls them.
    std::string table;
    PhysicalTableNameHook("RR", -1, table);
    EXPECT_EQ(table, "RR001");
    EXPECT_EQ(CompanyIdHook(), 1);
    std::string code;
    InstallationCodeHook(code);
    EXPECT_EQ(code, "001");
    // Written and read back with the same scope arguments, which shows that the two variables
    // reach the same store.
    CfgSetStringHook(&IDG197, 0, "", -1, "", "", "077");
    EXPECT_EQ(CfgGetStringHook(&IDG197, 0, "", -1, "", ""), "077");

    // The start context takes its database name from here.
    ASSERT_NE(AppStartDatabaseNameHook, nullptr);
    std::string name;
    AppStartDatabaseNameHook(name);
    std::string direct;
    Cfg().GetDatabaseName(direct);
    EXPECT_EQ(name, direct);
}

}  // namespace
}  // namespace cfgtest
