// A second workstation for the two-process test: writes rows into table T
// of a database through the bridge, committing every batch.
// usage: kel_sqlbase_writer DATABASE ROWS BATCH

#include "BryUGFncTypes.h"
#include "WinLibrary.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Loads the bridge at run time, looks up the exports it needs and inserts numbered rows over one
// connection. Bind and Check end the program at the first trouble, so the exit code tells the
// parent where it stopped: 1 for wrong arguments, 2 for the library or an export, 3 for a failed
// database call.
template <class F>
F Bind(HMODULE library, const char* name) {
    auto f = reinterpret_cast<F>(GetProcAddress(library, name));
    if (!f) {
        std::fprintf(stderr, "no export %s\n", name);
        std::exit(2);
    }
    return f;
}

void Check(std::int32_t err, const char* what) {
    if (err != 0) {
        std::fprintf(stderr, "%s failed with %d\n", what, err);
        std::exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 1;
    HMODULE library = LoadLibrary("BryUGFnc75.dll");
    if (!library)
        return 2;
    // Every export is looked up before the connect, so a library lacking one is reported before
    // the database is touched.
    auto connect = Bind<TBry_gfSqlConnect>(library, "gfSqlConnect");
    auto prepare = Bind<TBry_gfSqlPrepare>(library, "gfSqlPrepare");
    auto bind = Bind<TBry_gfBindDataByNummber>(library, "gfBindDataByNummber");
    auto execute = Bind<TBry_gfSqlExecute>(library, "gfSqlExecute");
    auto commit = Bind<TBry_gfSqlCommit>(library, "gfSqlCommit");
    auto disconnect = Bind<TBry_gfSqlDisConnect>(library, "gfSqlDisConnect");
    int rows = std::atoi(argv[2]), batch = std::atoi(argv[3]);
    std::int32_t err = 0;
    TBryCursor cursor = 0;
    connect(err, cursor, argv[1], "SYSADM", "QUELTR");
    Check(err, "connect");
    for (int i = 0; i < rows; ++i) {
        prepare(err, cursor, "INSERT INTO T (ID, W) VALUES (:1, 'zápis')");
        Check(err, "prepare");
        std::string id = std::to_string(i);
        bind(err, cursor, 1, id.data(), static_cast<std::int32_t>(id.size()), bbtInteger);
        execute(err, cursor);
        Check(err, "insert");
        // Stretches the run, so that other processes meet half-written batches.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // With 200 rows and batches of 10, commits follow rows 9, 19 and so on to 199. ROWS should
        // be a multiple of BATCH, so that the last rows are committed too, and BATCH, as the
        // divisor, must not be 0.
        if ((i + 1) % batch == 0) {
            commit(err, cursor);
            Check(err, "commit");
        }
    }
    disconnect(err, cursor);
    return 0;
}
