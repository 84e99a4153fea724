#include "uRestart.h"

#include "ApplicationServices.h"
#include "BryUGFncTypes.h"
#include "KelErrors.h"
#include "WinDirs.h"
#include "WinError.h"
#include "WinLibrary.h"
#include "WinProcess.h"
#include "cKelDb.h"
#include "cQueryG.h"
#include "uBridge.h"

#include <vector>

namespace {

constexpr TSqlCursor kLastCursor = 255;
// SQLBase's answer for a cursor that is not open; our bridges answer with
// their own number for it.
constexpr int kSqlCursorNotOpen = 135;

bool CursorWasNotOpen(int code) { return code == kSqlCursorNotOpen || code == kBryErrInvalidCursor; }

}  // namespace

void StartProgramWithDatabase(const std::string& DatabaseName) {
    const std::string program = GetModuleFileName(nullptr);
    std::vector<std::string> arguments{"-applmt=" + std::to_string(RestartApplmtValue), "-database=" + DatabaseName};
    const std::vector<std::string> given = GetProgramArguments();
    if (!given.empty() && !given.front().empty())
        arguments.push_back(given.front());
    PROCESS_INFORMATION info;
    if (!CreateProcess(program, arguments, false, "", info)) {
        const DWORD error = GetLastError();
        throw EKel(21318, program + ". Systémová chyba č. " + std::to_string(error) + ": " + SysErrorMessage(error));
    }
}

void RestartOnDatabase(const std::string& DatabaseName) {
    std::string name = DatabaseName;
    if (name.empty()) {
        TqrWrk work;
        name = work.Database->GetSqlDatabase();
    }
    // The successor starts first: when it cannot, this run goes on with every
    // query usable. It connects only after its own start-up, by which time
    // this run has closed its cursors (the embedded engine lets the file go
    // with the last one).
    StartProgramWithDatabase(name);
    for (TSqlCursor cursor = 1; cursor <= kLastCursor; ++cursor) {
        try {
            gfSqlDisConnect(cursor);
        } catch (const ESqlError& e) {
            if (!CursorWasNotOpen(e.Code))
                throw EKel(21317, e);
        }
    }
    SetSqlErrorsSuppressed(true);
    ApplicationServices().Terminate();
}

void RestartProgram() { RestartOnDatabase(""); }
