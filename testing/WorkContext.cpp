#include "WorkContext.h"

#include "WorkContextDb.h"

#include "DateTime.h"
#include "ScratchSql.h"
#include "TempDir.h"
#include "WinDirs.h"
#include "cConfig.h"
#include "cGuptaDb.h"
#include "cQueryG.h"
#include "uAppStart.h"
#include "uDbKind.h"
#include "uPeriods.h"
#include "uScrDf.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testkit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseName = "KELWORK";
constexpr const char* kSqlBaseDbDirVariable = "KEL_SQLBASE_DBDIR";
// The shared work database a child program takes: folder, name and server,
// separated by tabs.
constexpr const char* kDatabaseAtVariable = "KEL_WORK_DATABASE_AT";

struct TPart {
    std::string Name;
    std::function<void(const WorkContext&)> Apply;
    std::function<void()> Clear;
};

struct TState {
    WorkEngine Engine = WorkEngine::SqlBase;
    std::unique_ptr<TempDir> Folder;
    std::optional<std::string> PreviousDbDir;
    bool InForce = false;
    WorkContext Current{.Company = 0, .User = 0};
    std::vector<TPart> Parts;
    std::vector<CapturedNotice> Notices;
    // A cursor kept open for the program's life, as the programs keep
    // theirs: the bridge then opens the database once instead of for each
    // scratch query.
    std::unique_ptr<TqrWrk> Keeper;
    std::filesystem::path Template;
    std::string Name = "KELWORK";  // of the copy in use
    int Copies = 1;
};

TState& State() {
    static TState state;
    return state;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "work context: %s\n", what.c_str());
    std::abort();
}

TSqlEngine Engine() { return WorkOnFirebird() ? TSqlEngine::Firebird : TSqlEngine::SqlBase; }

const char* Extension() { return WorkOnFirebird() ? ".FDB" : ".db"; }

// The database of the name becomes the shared connection's, with the
// cursor that keeps it open.
void UseDatabase(const std::string& name) {
    TState& s = State();
    // The connection's own cursor, which statements run directly take,
    // would stay with the database before.
    GetSharedDatabase().SetConnect(false);
    GetSharedDatabase().SetSqlDatabase(name);
    s.Name = name;
    s.Keeper = std::make_unique<TqrWrk>();
    s.Keeper->Query->SetSQL("SELECT CSKPDB FROM LUMOXSYS");
    s.Keeper->Query->Execute();
    s.Keeper->Query->SetOpen(false);
}


std::optional<WorkDatabaseAt> DatabaseAtOfEnvironment() {
    const char* text = std::getenv(kDatabaseAtVariable);
    if (!text || !*text)
        return std::nullopt;
    const std::string value = text;
    const std::size_t first = value.find('\t');
    const std::size_t second = first == std::string::npos ? first : value.find('\t', first + 1);
    if (second == std::string::npos)
        Fail(std::string("malformed ") + kDatabaseAtVariable);
    return WorkDatabaseAt{value.substr(0, first), value.substr(first + 1, second - first - 1),
                          value.substr(second + 1)};
}

// Points the connection at the folder (and server) of a database, before
// its name is used.
void PointAt(const WorkDatabaseAt& at) {
    if (WorkOnFirebird()) {
        GetSharedDatabase().SetDbDir(at.Folder);
        GetSharedDatabase().SetIP(at.Server);
    } else {
        // The bridge reads its folder when it connects.
        setenv(kSqlBaseDbDirVariable, at.Folder.c_str(), 1);
    }
}

// A copy of the template under the name, in the program's own folder,
// becomes the shared connection's database.
void UseCopy(const std::string& name) {
    TState& s = State();
    fs::copy_file(s.Template, s.Folder->File(name + Extension()));
    GetSharedDatabase().SetConnect(false);
    PointAt({s.Folder->Path().string(), name, ""});
    UseDatabase(name);
}

class WorkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        TState& s = State();
        const bool firebird = WorkOnFirebird();
        // The kind is decided once per process: pin it before anything asks.
        SetProgramArguments({firebird ? "-FIREBIRD" : "-GUPTA"});
        std::string path;
        bool inProgramDir = false;
        if (!FindFileOnSearchPath(firebird ? "Gds32.dll" : "SqlWntm.dll", path, inProgramDir))
            Fail("the database client of the engine is missing");
        if ((GetDbKind() == dbkFirebird) != firebird)
            Fail("wrong database kind");
        try {
            s.Template = WorkDatabaseTemplate(Engine());
            s.Folder = std::make_unique<TempDir>();
        } catch (const std::exception& e) {
            Fail(std::string("no work database: ") + e.what());
        }
        if (!firebird) {
            // The SQLite bridge finds NAME.db in the folder of this setting.
            if (const char* previous = std::getenv(kSqlBaseDbDirVariable))
                s.PreviousDbDir = previous;
            setenv(kSqlBaseDbDirVariable, s.Folder->Path().c_str(), 1);
        }
        if (firebird)
            GetSharedDatabase().SetDbDir(s.Folder->Path().string());
        InitConfigHooks();
        ChangeNoticeWatch = &CaptureNotice;
        if (const std::optional<WorkDatabaseAt> at = DatabaseAtOfEnvironment()) {
            PointAt(*at);
            UseDatabase(at->Name);
        } else {
            UseCopy(kDatabaseName);
        }
    }

    void TearDown() override {
        TState& s = State();
        ChangeNoticeWatch = nullptr;
        FinalizeConfig();
        FreeAppStart();
        s.Keeper.reset();
        FreeSharedDatabase();
        if (s.PreviousDbDir)
            setenv(kSqlBaseDbDirVariable, s.PreviousDbDir->c_str(), 1);
        else if (!WorkOnFirebird())
            unsetenv(kSqlBaseDbDirVariable);
        s.Folder.reset();
    }
};

// Puts the context into the singletons of the programs.
void Apply(const WorkContext& c) {
    FinalizeConfig();
    ForgetConfigCreation();
    // The level is the program's from its start: the configuration object
    // made below decides by it, its change register among others.
    AppStart().SetLevel(c.Level);
    TConfig& config = *Config();
    config.SetCompanyId(c.Company);
    config.SetCompanyVariant(c.CompanyVariant);
    std::string name = c.UserName;
    if (name.empty() && c.User != 0) {
        const std::string rows = WorkRows("SELECT JMUZ FROM SEUZ WHERE IDUZ = " + std::to_string(c.User));
        name = rows;
    }
    config.SetUser(c.User, name);
    config.SetWorkDate(c.WorkDate != 0 ? c.WorkDate : EncodeDate(c.Year, 6, 15));
    SetApplicationKind(c.ApplicationKind);
    for (const TPart& part : State().Parts)
        part.Apply(c);
}

// No context in force: no configuration object, level and kind 0.
void Clear() {
    for (auto part = State().Parts.rbegin(); part != State().Parts.rend(); ++part)
        part->Clear();
    FinalizeConfig();
    ForgetConfigCreation();
    AppStart().SetLevel(0);
    SetApplicationKind(0);
}

// The configuration object, its keeper and the periods let go of the
// database in force, before another one takes its place.
TState& LeaveWorkDatabase() {
    TState& s = State();
    if (!s.Folder)
        throw std::logic_error("the work database is made when the tests start");
    FinalizeConfig();
    ForgetConfigCreation();
    s.Keeper.reset();
    FreePeriodList();
    if (GetSharedDatabase().QueryCount() != 0)
        throw std::logic_error("a query is still open on the work database");
    return s;
}

}  // namespace

bool RegisterWorkContextEnvironment(WorkEngine Engine) {
    State().Engine = Engine;
    ::testing::AddGlobalTestEnvironment(new WorkEnvironment);
    return true;
}

WorkEngine WorkContextEngine() { return State().Engine; }

bool WorkOnFirebird() { return State().Engine == WorkEngine::FirebirdEmbedded; }

std::string WorkDatabaseName() { return State().Name; }

void RenewWorkDatabase() {
    TState& s = LeaveWorkDatabase();
    // Database names of the SQLBase kind have at most eight characters.
    UseCopy("KELW" + std::to_string(++s.Copies));
    if (s.InForce)
        Apply(s.Current);
}

WorkDatabaseAt ShareWorkDatabase(const std::string& Name, const fs::path& ServerFolder, const std::string& Server) {
    TState& s = State();
    if (!s.Folder)
        throw std::logic_error("the work database is made when the tests start");
    const fs::path folder = WorkOnFirebird() && !Server.empty() ? ServerFolder : s.Folder->Path();
    fs::copy_file(s.Template, folder / (Name + Extension()), fs::copy_options::overwrite_existing);
    return {folder.string(), Name, WorkOnFirebird() ? Server : std::string()};
}

void UseWorkDatabaseAt(const WorkDatabaseAt& At) {
    TState& s = LeaveWorkDatabase();
    GetSharedDatabase().SetConnect(false);
    PointAt(At);
    UseDatabase(At.Name);
    if (s.InForce)
        Apply(s.Current);
}

std::pair<std::string, std::string> WorkDatabaseAtEnvironment(const WorkDatabaseAt& At) {
    return {kDatabaseAtVariable, At.Folder + "\t" + At.Name + "\t" + At.Server};
}

fs::path WorkDatabaseFolder() {
    if (!State().Folder)
        throw std::logic_error("the work database is made when the tests start");
    return State().Folder->Path();
}

std::string WorkTable(const std::string& Table, int Company, int FullYear) {
    return MakePhysicalTableName(Table, Company, FullYear);
}

void WorkExec(const std::string& Sql) { ScratchExec(Sql); }

std::string WorkRows(const std::string& Sql) { return ScratchRows(Sql); }

ScopedWorkContext::ScopedWorkContext(const WorkContext& Context)
    : FContext(Context), FHadPrevious(State().InForce), FPrevious(State().Current) {
    if (FContext.WorkDate != 0) {
        int year = 0, month = 0, day = 0;
        DecodeDate(FContext.WorkDate, year, month, day);
        if (year != FContext.Year)
            throw std::invalid_argument("the work date lies outside the year " + std::to_string(FContext.Year));
    }
    Apply(FContext);
    State().Current = FContext;
    State().InForce = true;
}

ScopedWorkContext::~ScopedWorkContext() {
    try {
        if (FHadPrevious)
            Apply(FPrevious);
        else
            Clear();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the work context could not be put back: " << e.what();
    }
    State().Current = FPrevious;
    State().InForce = FHadPrevious;
}

const WorkContext& CurrentWorkContext() { return State().Current; }

void AddWorkContextPart(const std::string& Name, std::function<void(const WorkContext&)> Apply,
                        std::function<void()> Clear) {
    State().Parts.push_back({Name, std::move(Apply), std::move(Clear)});
}

const std::vector<CapturedNotice>& CapturedNotices() { return State().Notices; }

std::vector<TParamChanged> CapturedNoticeKinds() {
    std::vector<TParamChanged> kinds;
    for (const CapturedNotice& notice : State().Notices)
        kinds.push_back(notice.Kind);
    return kinds;
}

void ClearCapturedNotices() { State().Notices.clear(); }

void CaptureNotice(TParamChanged Kind, const std::string& Payload) { State().Notices.push_back({Kind, Payload}); }

void WorkContextTest::SetUp() {
    // The periods a test before read are not this test's, even in its company.
    FreePeriodList();
    FContext = std::make_unique<ScopedWorkContext>(TestContext());
    // What setting the context announced is not the test's.
    ClearCapturedNotices();
}

void WorkContextTest::TearDown() {
    FContext.reset();
    ClearCapturedNotices();
}

}  // namespace testkit
