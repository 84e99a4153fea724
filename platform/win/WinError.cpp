/*
 * Keeps a last error number and a loader message for each thread, turns numbers into Czech
 * sentences and translates POSIX errno values into Windows numbers. Calls of this layer store
 * their outcome with SetLastError, and GetLastError on the same thread reads it back. The two
 * translators in winimpl only return a number; storing it is left to their caller.
 */
#include "WinError.h"

#include "WinInternal.h"

namespace {

// One copy per thread, so a failing call on one thread cannot overwrite the result that another
// thread is about to read.
thread_local DWORD lastError = ERROR_SUCCESS;
thread_local std::string lastLoaderMessage;

struct ErrorText {
    DWORD Code;
    const char* Text;
};

constexpr ErrorText kTexts[] = {
    {ERROR_SUCCESS, "Operace byla úspěšně dokončena."},
    {ERROR_FILE_NOT_FOUND, "Systém nemůže nalézt uvedený soubor."},
    {ERROR_PATH_NOT_FOUND, "Systém nemůže nalézt uvedenou cestu."},
    {ERROR_ACCESS_DENIED, "Přístup byl odepřen."},
    {ERROR_INVALID_HANDLE, "Neplatný popisovač."},
    {ERROR_NOT_ENOUGH_MEMORY, "Pro zpracování tohoto příkazu není dostatek paměti."},
    {ERROR_BAD_FORMAT, "Byl proveden pokus o zavedení programu s nesprávným formátem."},
    {ERROR_NO_MORE_FILES, "Nejsou k dispozici žádné další soubory."},
    {ERROR_WRITE_PROTECT, "Médium je chráněno proti zápisu."},
    {ERROR_WRITE_FAULT, "Na zadané zařízení nelze zapisovat."},
    {ERROR_READ_FAULT, "Ze zadaného zařízení nelze číst."},
    {ERROR_FILE_EXISTS, "Soubor existuje."},
    {ERROR_INVALID_PARAMETER, "Parametr není správný."},
    {ERROR_DISK_FULL, "Na disku není dost místa."},
    {ERROR_INSUFFICIENT_BUFFER, "Oblast dat předaná systémovému volání je příliš malá."},
    {ERROR_INVALID_NAME, "Syntaxe názvu souboru, adresáře nebo jmenovky svazku není správná."},
    {ERROR_MOD_NOT_FOUND, "Zadaný modul nebyl nalezen."},
    {ERROR_PROC_NOT_FOUND, "Zadaná procedura nebyla nalezena."},
    {ERROR_DIR_NOT_EMPTY, "Adresář není prázdný."},
    {ERROR_ALREADY_EXISTS, "Nelze vytvořit soubor, který již existuje."},
    {ERROR_BAD_EXE_FORMAT, "Soubor není platnou sdílenou knihovnou ani programem."},
    {ERROR_ENVVAR_NOT_FOUND, "Systém nemůže nalézt zadanou proměnnou prostředí."},
    {ERROR_DIRECTORY, "Název adresáře není platný."},
    {ERROR_DLL_INIT_FAILED, "Inicializace knihovny se nezdařila."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "Zadaný soubor neobsahuje oddíl prostředků."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "Soubor nemá informace o verzi."},
};

}  // namespace

DWORD GetLastError() { return lastError; }

void SetLastError(DWORD code) { lastError = code; }

// Searches the table from the front and stops at the first match. A miss puts the number into the
// sentence, so 9999 gives "Neznámá chyba 9999."
std::string SysErrorMessage(DWORD code) {
    for (const ErrorText& entry : kTexts)
        if (entry.Code == code)
            return entry.Text;
    return "Neznámá chyba " + std::to_string(code) + ".";
}

std::string LastLoaderMessage() { return lastLoaderMessage; }

namespace winimpl {

void SetLoaderMessage(std::string message) { lastLoaderMessage = std::move(message); }

// Several errno values share one number, so there is no unique way back: EACCES, EPERM and EISDIR
// all give 5. A value without a case becomes ERROR_INVALID_PARAMETER. ENOENT means a missing file
// here; a caller that knows the folder is missing sets ERROR_PATH_NOT_FOUND itself.
DWORD ErrorOfErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EIO: return ERROR_READ_FAULT;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    default: return ERROR_INVALID_PARAMETER;
    }
}

// Only EIO differs, 29 here against 30 from ErrorOfErrno; ENOSPC gives 112 from both.
DWORD ErrorOfWriteErrno(int error) { return error == EIO ? ERROR_WRITE_FAULT : ErrorOfErrno(error); }

}  // namespace winimpl
