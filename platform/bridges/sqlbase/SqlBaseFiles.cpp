#include "SqlBaseFiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace sqlbase {

void CreateDatabaseFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    // Switching to WAL writes the file's header: from then on it is a database.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    std::string reason = rc == SQLITE_OK ? std::string() : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot create the database " + path + ": " + reason);
}

void CreateBuiltDatabaseFile(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL", nullptr,
                          nullptr, nullptr);
    std::string reason = rc == SQLITE_OK ? std::string() : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot create the database " + path + ": " + reason);
}

namespace {

void Sync(const std::string& path, int flags, const std::string& what) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        const std::string reason = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("cannot write " + what + " " + path + " to the disk: " + reason);
    }
    close(fd);
}

}  // namespace

void KeepHeapWhileBuilding() {
    // The heap grows in steps of 64 MiB of address space (pages are taken
    // only when used) and is never trimmed: a demo database's build took
    // some 29,000 page faults with the defaults, 3,000 so.
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void PlaceBuiltDatabaseFile(const std::string& built, const std::string& target) {
    Sync(built, O_RDONLY, "the database");
    if (std::rename(built.c_str(), target.c_str()) != 0)
        throw std::runtime_error("cannot move " + built + " to " + target + ": " + std::strerror(errno));
    std::string folder = std::filesystem::path(target).parent_path().string();
    Sync(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY, "the folder");
}

}  // namespace sqlbase
