/*
 * Reads the server address, the database directory and the login from the ini file beside the
 * program. Each public function builds its own ini object and keeps nothing afterwards. The login
 * parts go through Setting, which lets the environment win over the file and the file over the
 * built-in default.
 */
#include "uGuptaDb.h"

#include "IniFile.h"
#include "SysStrings.h"
#include "WinDirs.h"
#include "uSysDir.h"

namespace {

constexpr const char* kIniName = "TORVAN.INI";
constexpr const char* kServerSection = "BRYINTERB";
constexpr const char* kLoginSection = "LOGIN";

TIniFile ProgramIni() { return TIniFile(ProgramDirectory() + kIniName); }

std::string Setting(const char* variable, const TIniFile& ini, const char* key, const char* fallback) {
    std::string value;
    if (GetEnvironmentVariable(variable, value))
        return value;
    return ini.ReadString(kLoginSection, key, fallback);
}

}  // namespace

std::string ReadIniIP() { return ProgramIni().ReadString(kServerSection, "IP", ""); }

std::string ReadIniDbDir() { return ProgramIni().ReadString(kServerSection, "DBDIR", "C:\\FDB"); }

// One ini object serves both keys. Only the directory is trimmed; ReadIniDbDir returns the same
// key untrimmed.
void ReadIniServerSettings(std::string& IP, std::string& DbDir) {
    const TIniFile ini = ProgramIni();
    IP = ini.ReadString(kServerSection, "IP", "");
    DbDir = Trim(ini.ReadString(kServerSection, "DBDIR", "C:\\FDB"));
}

TDefaultLogin DefaultLogin(TDbKind Kind) {
    const TIniFile ini = ProgramIni();
    const bool firebird = Kind == dbkFirebird;
    TDefaultLogin login;
    // Name and password are looked up separately, so one may come from the environment and the
    // other from the file.
    login.UserName = Setting("KEL_DB_USER", ini, "USER", firebird ? "SYSDBA" : "SYSADM");
    login.Password = Setting("KEL_DB_PASSWORD", ini, "PASSWORD", firebird ? "vorpaldun" : "QUELTR");
    return login;
}
