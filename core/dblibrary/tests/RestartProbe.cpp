// A program that restarts itself, for the restart tests.
//
// Started by the restart (with -applmt): writes its arguments, one a line
// between "<" and ">", then its current directory, into the file named by
// KEL_RESTART_REPORT, and ends.
// Otherwise: connects to the database KEL_RESTART_DB (in the folder
// KEL_RESTART_DBDIR on Firebird), opens a query and restarts:
// KEL_RESTART_MODE "current" on its database, "named" on the database
// KEL_RESTART_TO, "unstartable" after taking the execute permission off its
// own file. Then prints what the restart left: "code=<EKel number or 0>
// terminated=<0|1> suppressed=<0|1> query=<the first fetch status of the
// query run again, or the number of the error that refuses it>".

#include "ApplicationServices.h"
#include "KelErrors.h"
#include "WinDirs.h"
#include "WinLibrary.h"
#include "cGuptaDb.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uBridge.h"
#include "uCmdLine.h"
#include "uDbKind.h"
#include "uRestart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

int Report() {
    const std::string report = Env("KEL_RESTART_REPORT");
    {
        std::ofstream out(report + ".part", std::ios::binary);
        for (const std::string& argument : GetProgramArguments())
            out << "<" << argument << ">\n";
        out << std::filesystem::current_path().string() << "\n";
    }
    std::filesystem::rename(report + ".part", report);
    return 0;
}

}  // namespace

int main() {
    if (HasParamSwitch("APPLMT"))
        return Report();
    const std::string mode = Env("KEL_RESTART_MODE");
    GetSharedDatabase().SetSqlDatabase(Env("KEL_RESTART_DB"));
    if (!Env("KEL_RESTART_DBDIR").empty())
        GetSharedDatabase().SetDbDir(Env("KEL_RESTART_DBDIR"));
    TKelDatabase db(nullptr);
    TGuptaQuery query(nullptr);
    query.SetDatabase(&db);
    query.SetSQL(GetDbKind() == dbkFirebird ? "SELECT COUNT(*) FROM RDB$DATABASE"
                                            : "SELECT COUNT(*) FROM SYSADM.SYSTABLES");
    query.Execute();
    if (mode == "unstartable") {
        std::filesystem::permissions(std::filesystem::path(GetModuleFileName(nullptr)),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    int code = 0;
    try {
        if (mode == "named")
            RestartOnDatabase(Env("KEL_RESTART_TO"));
        else
            RestartProgram();
    } catch (const EKel& e) {
        code = e.Code;
    }
    const bool terminated = ApplicationServices().Terminated();
    const bool suppressed = SqlErrorsSuppressed();
    // The query run again tells whether its cursor is still open.
    int answer = 0;
    SetSqlErrorsSuppressed(false);
    try {
        query.SetOpen(false);
        answer = query.Execute();
    } catch (const ESqlError& e) {
        answer = e.Code;
    }
    SetSqlErrorsSuppressed(true);
    std::printf("code=%d terminated=%d suppressed=%d query=%d\n", code, terminated ? 1 : 0, suppressed ? 1 : 0,
                answer);
    std::fflush(stdout);
    return 0;
}
