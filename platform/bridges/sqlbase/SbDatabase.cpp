// Databases and the engine: one SQLite connection per database file and
// process, shared by every cursor, with SQLBase's one transaction.

#include "SbCatalog.h"
#include "SbEngine.h"
#include "SbFunctions.h"
#include "SbText.h"

#include "BryUGFncTypes.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace sb {
namespace {

void Exec(sqlite3* db, const char* sql, StatementKind kind = StatementKind::Other) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw MapSqliteError(db, rc, kind);
}

// How long a connection waits for another one's lock (SetTimeout changes it).
constexpr int kBusySeconds = 10;

// The switch to WAL takes the file's exclusive lock; another connection
// doing the same meanwhile is answered busy at once, without the busy
// handler (which would deadlock the two), so the switch is tried again
// until the busy time has passed, as any writer waits.
void SwitchToWal(sqlite3* db, std::chrono::milliseconds busyTime) {
    const auto deadline = std::chrono::steady_clock::now() + busyTime;
    for (;;) {
        int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            throw MapSqliteError(db, rc, StatementKind::Other);
        if (std::chrono::steady_clock::now() >= deadline)
            throw MapSqliteError(db, rc, StatementKind::Other);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// NAME.db in the folder, its name matched without regard to case.
std::filesystem::path FindDatabaseFile(const std::filesystem::path& folder, const std::string& name) {
    std::string wanted = Upper(name) + ".DB";
    std::filesystem::path exact = folder / (name + ".db");
    std::error_code ec;
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && Upper(entry.path().filename().string()) == wanted)
            return entry.path();
    return {};
}

// Whether a file is an SQLite database: a zero-length file or any other is
// no database of ours, and is left as it is.
void CheckDatabaseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[16] = {};
    if (!in)
        throw Error(kBryErrIo, file.filename().string() + " nelze číst");
    in.read(header, sizeof header);
    if (in.gcount() == 0)
        throw Error(kBryErrIo, file.filename().string() + " je prázdný soubor, ne databáze");
    if (in.gcount() < static_cast<std::streamsize>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", sizeof header) != 0)
        throw Error(kBryErrIo, file.filename().string() + " není databáze");
}

// The connection to a database file: for writing where this process may
// write it, else only for reading.
sqlite3* OpenDatabaseFile(const std::filesystem::path& file) {
    CheckDatabaseFile(file);
    // The engine's lock serialises every use; only a stop comes from another
    // thread, and sqlite3_interrupt may.
    auto open = [&](const std::string& name, int flags) {
        sqlite3* handle = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &handle, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(handle, 1);
            // The first read waits, as every later one does, for another
            // connection that holds the file while it switches it to WAL.
            sqlite3_busy_timeout(handle, kBusySeconds * 1000);
            // The first read tells whether the file can be used at all.
            rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            SbError e = MapSqliteError(handle, rc, StatementKind::Other);
            sqlite3_close_v2(handle);
            throw e;
        }
        return handle;
    };
    bool writable = access(file.c_str(), W_OK) == 0 && access(file.parent_path().c_str(), W_OK) == 0;
    if (writable)
        return open(file.string(), SQLITE_OPEN_READWRITE);
    // Without the right to write the folder the journal's files cannot be
    // made: the file is then read as it stands.
    try {
        return open(file.string(), SQLITE_OPEN_READONLY);
    } catch (const SbError&) {
        std::string uri = "file:";
        for (char c : file.string())
            uri += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
        return open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
}

}  // namespace

std::string DatabaseFolder() {
    if (const char* dir = std::getenv("KEL_SQLBASE_DBDIR"); dir && *dir)
        return dir;
    return (ProgramFolder() / "data").string();
}

Database::Database(std::string path, sqlite3* db) : path_(std::move(path)), db_(db), file_(path_) {}

Database::~Database() {
    // Work nobody committed is not kept.
    if (transaction_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

const std::vector<std::pair<std::string, std::string>>& Database::TableColumns(const std::string& table) {
    auto found = columns_.find(table);
    if (found != columns_.end())
        return found->second;
    auto& list = columns_[table];
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt, nullptr) == SQLITE_OK) {
        std::string utf8 = ToUtf8(table);
        sqlite3_bind_text(stmt, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* n = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            list.emplace_back(Upper(ToCp1250(n ? n : "")), ToCp1250(t ? t : ""));
        }
    }
    sqlite3_finalize(stmt);
    return list;
}

void Database::CheckSchema() {
    sqlite3_stmt* stmt = nullptr;
    long long version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (version != schemaVersion_) {
        columns_.clear();
        schemaVersion_ = version;
    }
}

bool Database::BeginWrite() {
    if (transaction_)
        return false;
    // Running selects keep the rows they had; the write lock then starts
    // from the newest state of the file.
    for (Cursor* c : cursors)
        c->Drain();
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw MapSqliteError(db_, rc, StatementKind::Other);
    transaction_ = true;
    return true;
}

void Database::AbandonTransaction() {
    if (!transaction_)
        return;
    // A failing ROLLBACK leaves SQLite without a transaction as well.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    transaction_ = !sqlite3_get_autocommit(db_);
}

void Database::EndTransaction(bool commit) {
    for (Cursor* c : cursors)
        c->TransactionEnded(commit);
    if (transaction_) {
        int rc = sqlite3_exec(db_, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            SbError e = MapSqliteError(db_, rc, StatementKind::Other);
            if (sqlite3_get_autocommit(db_))
                transaction_ = false;
            throw e;
        }
        transaction_ = false;
    }
}

void Database::Commit() {
    if (file_.Removed()) {
        try {
            EndTransaction(false);
        } catch (const SbError&) {
            // The removed file is what the caller must learn of.
        }
        throw Error(kBryErrIo, std::filesystem::path(path_).filename().string() +
                                   ": soubor databáze byl odstraněn, změny nebyly uloženy");
    }
    EndTransaction(true);
}

void Database::Rollback() {
    EndTransaction(false);
}

void Database::SetTimeout(int seconds) {
    sqlite3_busy_timeout(db_, seconds < 0 ? 0 : seconds * 1000);
}

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

std::uint16_t Engine::Connect(const std::string& name) {
    if (name.size() > 8)
        throw Error(kBryErrDbNameTooLong, name);
    bool valid = !name.empty();
    for (char c : name)
        valid = valid && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#');
    if (!valid)
        throw Error(kBryErrLogin, "databáze " + name);
    std::filesystem::path file = FindDatabaseFile(DatabaseFolder(), name);
    if (file.empty())
        throw Error(kBryErrLogin, "databáze " + name + " nenalezena");
    std::error_code ec;
    std::string key = std::filesystem::canonical(file, ec).string();
    if (ec)
        key = file.string();
    Database* db = nullptr;
    auto found = databases_.find(key);
    if (found != databases_.end()) {
        db = found->second.get();
    } else {
        auto owned = std::make_unique<Database>(key, OpenDatabaseFile(file));
        sqlite3* handle = owned->Handle();
        owned->SetTimeout(kBusySeconds);
        // A database only this process may not write is read as it is.
        if (!sqlite3_db_readonly(handle, "main"))
            SwitchToWal(handle, std::chrono::seconds(kBusySeconds));
        Exec(handle, "PRAGMA foreign_keys=ON");
        if (RegisterFunctions(handle) != SQLITE_OK)
            throw MapSqliteError(handle, SQLITE_ERROR, StatementKind::Other);
        CreateCatalogViews(handle);
        db = owned.get();
        databases_.emplace(key, std::move(owned));
    }
    // Handles 1 to 65535, the lowest free one first after the last given.
    std::uint16_t handle = 0;
    for (int tries = 0; tries < 65535; ++tries) {
        std::uint16_t candidate = nextHandle_;
        nextHandle_ = static_cast<std::uint16_t>(nextHandle_ == 65535 ? 1 : nextHandle_ + 1);
        if (!cursors_.count(candidate)) {
            handle = candidate;
            break;
        }
    }
    if (handle == 0)
        throw Error(kBryErrInvalidCursor, "žádný volný kurzor");
    auto cursor = std::make_unique<Cursor>(handle, db);
    db->cursors.insert(cursor.get());
    cursors_.emplace(handle, std::move(cursor));
    {
        std::lock_guard<std::mutex> guard(handlesLock_);
        handles_[handle] = db->Handle();
    }
    return handle;
}

void Engine::Disconnect(std::uint16_t handle) {
    Cursor& cursor = Get(handle);
    Database* db = cursor.Db();
    db->cursors.erase(&cursor);
    {
        std::lock_guard<std::mutex> guard(handlesLock_);
        handles_.erase(handle);
    }
    cursors_.erase(handle);
    if (db->cursors.empty())
        databases_.erase(db->Path());
}

Cursor& Engine::Get(std::uint16_t handle) {
    Cursor* cursor = Find(handle);
    if (!cursor)
        throw Error(kBryErrInvalidCursor, "kurzor " + std::to_string(handle));
    return *cursor;
}

Cursor* Engine::Find(std::uint16_t handle) {
    auto found = cursors_.find(handle);
    return found == cursors_.end() ? nullptr : found->second.get();
}

Cursor* Engine::FindNamed(Database* db, const std::string& name) {
    for (Cursor* c : db->cursors)
        if (!c->name.empty() && Upper(c->name) == Upper(name))
            return c;
    return nullptr;
}

bool Engine::AnyTransaction() const {
    for (const auto& [key, db] : databases_)
        if (db->InTransaction())
            return true;
    return false;
}

void Engine::Interrupt(std::uint16_t cursor) {
    std::lock_guard<std::mutex> guard(handlesLock_);
    auto found = handles_.find(cursor);
    if (found != handles_.end())
        sqlite3_interrupt(found->second);
}

}  // namespace sb
