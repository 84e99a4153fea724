/*
 * Decides which database client this run uses, by looking for the two client libraries and
 * weighing where they lie against the command line switches. GetDbKind caches the answer of
 * DetectDbKind, which searches through FindFileOnSearchPath and, for SQLBase, reads the client's
 * file version to pick the exact kind. Situations without a usable choice go through Fatal, which
 * shows a box and ends the process, while an unsuitable SQLBase client raises an exception. The
 * box is drawn by the installed procedure if there is one, else by the dialog service.
 */
#include "uDbKind.h"

#include "Dialogs.h"
#include "FileFind.h"
#include "KelErrors.h"
#include "WinDirs.h"
#include "WinLibrary.h"
#include "uCmdLine.h"
#include "uRedBoxHook.h"
#include "uSysDir.h"
#include "uVerInfo.h"

#include <cstdlib>
#include <vector>

namespace {

// dbkNone doubles as "not detected yet". When detection throws, the assignment in GetDbKind does
// not happen, so the next call detects again.
TDbKind cachedKind = dbkNone;

// The procedure lives in a function so that it is constructed on first use, even when that happens
// during the static initialisation of another unit.
TShowRedBoxProc& RedBoxProc() {
    static TShowRedBoxProc proc;
    return proc;
}

bool IsDllName(const std::string& name) {
    return name.size() >= 4 && CmdLineUpperCase(name.substr(name.size() - 4)) == ".DLL";
}

void AddFolders(std::vector<std::string>& places, const std::string& list) {
    std::size_t at = 0;
    // The "<=" lets a trailing separator, or an empty list, yield one empty folder. With ":" as
    // separator, "/a::/b" gives "/a", "" and "/b"; the search skips the empty ones.
    while (at <= list.size()) {
        std::size_t end = list.find(PathSep, at);
        if (end == std::string::npos)
            end = list.size();
        places.push_back(list.substr(at, end - at));
        at = end + 1;
    }
}

struct TFatalBox {
    int ErrorCode;
    const char* Lines[3];
    int FontSizes[3];
};

constexpr TFatalBox kFatalBoxes[] = {
    {20839,
     {"Chyba č.20839: Nebyl nalezen databázový klient!", "Pravděpodobně klient nebyl nainstalován.",
      "Program bude ukončen!"},
     {12, 12, 10}},
    {20840,
     {"Chyba č.20840: Program detekoval více různých databázových systémů.", "Jedná se o nepovolenou kombinaci.",
      "Program bude ukončen!"},
     {12, 12, 10}},
    {20841,
     {"Chyba č.20841: Nelze se připojit na server zadaný v parametru aplikace.",
      "Pro explicitně zadaný server nebyl nalezen databázový klient.", "Program bude ukončen!"},
     {12, 10, 10}},
};

// DetectDbKind relies on this never returning: its later steps assume that the situations reported
// here are already excluded.
[[noreturn]] void Fatal(int errorCode) {
    ShowClientDetectionBox(errorCode);
    std::exit(0);
}

TDbKind SqlBaseKind(const std::string& clientPath) {
    std::string version;
    int errorCode = 0;
    if (!GetFileVersion(clientPath, version, errorCode)) {
        if (errorCode == 1)
            throw EKel(20733, clientPath);
        throw EKel(20734, clientPath);
    }
    if (version.rfind("11", 0) == 0)
        return dbkSqlBase11;
    if (version.rfind("10", 0) == 0)
        return dbkSqlBase10;
    if (version.rfind("7.5", 0) == 0)
        return dbkSqlBase75;
    throw EKel(20736, clientPath + ", verze " + version);
}

}  // namespace

void SetShowRedBoxProc(TShowRedBoxProc proc) { RedBoxProc() = std::move(proc); }

const TShowRedBoxProc& ShowRedBoxProc() { return RedBoxProc(); }

bool FindFileOnSearchPath(const std::string& FileName, std::string& FullPath, bool& InProgramDir) {
    std::string name = IsDllName(FileName) ? LibraryFileName(FileName) : FileName;
    // The program directory must stay first, because InProgramDir is derived from index 0 below.
    // The first hit wins, so the order also decides which of several copies is used.
    std::vector<std::string> places{ProgramDirectory(), CurrentDirectory(), WindowsDirectory(), SystemDirectory()};
    AddFolders(places, SearchPath());
    AddFolders(places, LibrarySearchPath());
    FullPath.clear();
    InProgramDir = false;
    for (std::size_t i = 0; i < places.size(); ++i) {
        // An empty place would name the file relative to whatever the
        // current directory is by then; the current directory has its turn.
        if (places[i].empty())
            continue;
        std::string candidate = AddBackslash(places[i]) + name;
        if (FileExists(candidate)) {
            FullPath = candidate;
            InProgramDir = i == 0;
            return true;
        }
    }
    return false;
}

int ShowClientDetectionBox(int ErrorCode) {
    const TFatalBox* box = nullptr;
    for (const TFatalBox& candidate : kFatalBoxes)
        if (candidate.ErrorCode == ErrorCode)
            box = &candidate;
    // A code without an entry in kFatalBoxes is raised as an exception instead of being shown.
    if (!box)
        throw EKel(ErrorCode);
    std::vector<std::string> lines(std::begin(box->Lines), std::end(box->Lines));
    if (const TShowRedBoxProc& proc = ShowRedBoxProc()) {
        // The lists run in parallel, one entry per line of text, so a box with another number of
        // lines needs all of them changed together.
        return proc(lines, {10, 40, 70}, {box->FontSizes[0], box->FontSizes[1], box->FontSizes[2]},
                    {rbcRed, rbcBlack, rbcBlue}, {rbsUnderline, 0, 0}, {2}, 0, std::string(), 1, 200, 380, true);
    }
    TMessageBoxRequest request;
    request.Caption = RedBoxCaption;
    request.Text = lines[0] + "\n\r" + lines[1] + "\n\r" + lines[2];
    request.Kind = TMsgDlgType::mtError;
    return DialogService().ShowMessageBox(request);
}

TDbKind DetectDbKind() {
    std::string gdsPath, sqlPath;
    bool gdsInProgramDir = false, sqlInProgramDir = false;
    bool gds = FindFileOnSearchPath("Gds32.dll", gdsPath, gdsInProgramDir);
    bool sql = FindFileOnSearchPath("SqlWntm.dll", sqlPath, sqlInProgramDir);
    if (!gds && !sql)
        Fatal(20839);

    TDbKind chosen = dbkNone;
    // GUPTA is tested first and therefore wins when both switches are given. The kind set here
    // only stands for SQLBase in general and is replaced by the result of SqlBaseKind at the end.
    if (HasParamSwitch("GUPTA"))
        chosen = dbkSqlBase75;  // SQLBase; its version decides below
    else if (HasParamSwitch("FIREBIRD"))
        chosen = dbkFirebird;

    // Without a switch, two clients are ambiguous when both lie in the program directory or both
    // lie outside it. If just one lies there, that one is preferred.
    if (chosen == dbkNone && gds && sql && gdsInProgramDir == sqlInProgramDir)
        Fatal(20840);
    if ((chosen == dbkSqlBase75 && !sql) || (chosen == dbkFirebird && !gds))
        Fatal(20841);
    if (chosen == dbkNone && gds && sql && sqlInProgramDir)
        chosen = dbkSqlBase75;
    // What remains is a single client, or two of which only the Firebird one lies in the program
    // directory; in both cases gds gives the right answer.
    if (chosen == dbkNone)
        chosen = gds ? dbkFirebird : dbkSqlBase75;

    if (chosen == dbkFirebird)
        return dbkFirebird;
    return SqlBaseKind(sqlPath);
}

TDbKind GetDbKind() {
    if (cachedKind == dbkNone)
        cachedKind = DetectDbKind();
    return cachedKind;
}
