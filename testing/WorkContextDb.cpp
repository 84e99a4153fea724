// The work database: the template the database builder makes once per state
// of the builder, the rows and the bridges, and its copy for each test
// program on the shared connection.

#include "WorkContextDb.h"

#include "WorkContext.h"

#include "DbBuilder.h"
#include "DbDemoData.h"
#include "FirebirdIsql.h"
#include "TempDir.h"
#include "uScrDf.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace testkit {

namespace fs = std::filesystem;

namespace {

// Bumped when the template changes in a way the digest cannot see.
constexpr const char* kTemplateFormat = "work database 1";
constexpr const char* kTemplateName = "KELWORK";

class TDigest {
public:
    void Add(const std::string& text) {
        for (unsigned char c : text) {
            FValue ^= c;
            FValue *= 1099511628211ull;
        }
        // A separator, so that "ab","c" and "a","bc" differ.
        FValue ^= 0xff;
        FValue *= 1099511628211ull;
    }
    std::string Hex() const {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string hex;
        for (int shift = 60; shift >= 0; shift -= 4)
            hex += kDigits[(FValue >> shift) & 0xf];
        return hex;
    }

private:
    std::uint64_t FValue = 14695981039346656037ull;
};

void AddRows(TDigest& digest, const std::vector<TSeedRow>& rows) {
    for (const TSeedRow& row : rows) {
        digest.Add(row.Table);
        for (std::size_t i = 0; i < row.Columns.size(); ++i) {
            digest.Add(row.Columns[i]);
            digest.Add(row.Values[i]);
        }
    }
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the template is made of: the statements of every company and
// year, every row, the server functions and the bridges that run them.
std::string TemplateDigest(TSqlEngine engine, const std::vector<TRowsOf>& workRows) {
    TDigest digest;
    digest.Add(kTemplateFormat);
    digest.Add(engine == TSqlEngine::Firebird ? "firebird" : "sqlbase");
    const TSchemaModel model = BuildSchemaModel(DemoRows());
    for (int company : kWorkCompanies)
        for (int year : kWorkYears) {
            const TSqlWriter writer(model, engine, company, year);
            for (const TTableSpec& table : model.Tables) {
                digest.Add(writer.CreateTable(table));
                for (const std::string& index : writer.CreateIndexes(table))
                    digest.Add(index);
            }
            for (const std::string& view : model.Views)
                digest.Add(writer.CreateView(view));
        }
    AddRows(digest, model.Rows);
    AddRows(digest, DemoRows());
    for (const TRowsOf& rows : workRows) {
        digest.Add(std::to_string(rows.Company) + "/" + std::to_string(rows.Year));
        AddRows(digest, rows.Rows);
    }
    if (engine == TSqlEngine::Firebird)
        digest.Add(FileText(ServerFunctionsScript()));
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(BinDir(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("libBryUGFnc", 0) != 0 && name.rfind("libSqlWntm", 0) != 0)
            continue;
        digest.Add(name + " " + std::to_string(entry.file_size(error)) + " " +
                   std::to_string(fs::last_write_time(entry.path(), error).time_since_epoch().count()));
    }
    return digest.Hex();
}

fs::path CacheFolder() {
    if (const char* folder = std::getenv("KEL_WORKCTX_CACHE"); folder && *folder)
        return folder;
    // In the build tree, wherever the test program itself lies.
    return KEL_WORKCTX_CACHE_DIR;
}

// An exclusive lock on a file for the scope: one test program at a time
// looks for the template or makes it.
class TFileLock {
public:
    explicit TFileLock(const fs::path& file) : FHandle(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (FHandle < 0 || ::flock(FHandle, LOCK_EX) != 0)
            throw std::runtime_error("cannot lock " + file.string());
    }
    ~TFileLock() { ::close(FHandle); }
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;

private:
    int FHandle;
};

const char* Extension(TSqlEngine engine) { return engine == TSqlEngine::Firebird ? ".FDB" : ".db"; }

TBuildOptions TemplateOptions(TSqlEngine engine, const fs::path& folder) {
    TBuildOptions options;
    options.Engine = engine;
    options.Name = kTemplateName;
    options.Directory = folder.string();
    options.Companies.assign(std::begin(kWorkCompanies), std::end(kWorkCompanies));
    options.Years.assign(std::begin(kWorkYears), std::end(kWorkYears));
    options.Demo = true;
    options.ForcedWrites = false;  // a test database: speed before safety
    if (engine == TSqlEngine::Firebird)
        options.ServerFunctions = ServerFunctionsScript().string();
    return options;
}

}  // namespace

fs::path WorkDatabaseTemplate(TSqlEngine engine) {
    const std::vector<TRowsOf> rows = WorkContextRows();
    const std::string digest = TemplateDigest(engine, rows);
    const fs::path cache = CacheFolder();
    fs::create_directories(cache);
    const std::string prefix = engine == TSqlEngine::Firebird ? "firebird-" : "sqlbase-";
    const fs::path made = cache / (prefix + digest + Extension(engine));
    TFileLock lock(cache / "lock");
    if (fs::exists(made))
        return made;
    // Templates of an earlier state are of no more use.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            fs::remove(entry.path(), error);
    const fs::path scratch = cache / ("making-" + std::to_string(::getpid()));
    fs::remove_all(scratch, error);
    fs::create_directories(scratch);
    try {
        const TBuildOptions options = TemplateOptions(engine, scratch);
        BuildDatabase(options);
        InsertBuiltRows(options, rows);
        fs::rename(scratch / (std::string(kTemplateName) + Extension(engine)), made);
    } catch (...) {
        fs::remove_all(scratch, error);
        throw;
    }
    fs::remove_all(scratch, error);
    return made;
}

}  // namespace testkit
