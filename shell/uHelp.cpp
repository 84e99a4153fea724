#include "uHelp.h"

#include "Cp1250.h"
#include "HtmlHelp.h"
#include "KelMessages.h"
#include "FileNames.h"
#include "SysStrings.h"
#include "uCmdLine.h"
#include "uSysDir.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path FsPath(const std::string& path) { return fs::path(text::Cp1250ToUtf8Lossy(path)); }

// Each file is written beside its target and renamed over it: another
// program copying the same help at once, or showing it, never meets a page
// cut short.
void CopyTreeReplacingEachFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    for (fs::directory_iterator entry(from, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path target = to / entry->path().filename();
        if (entry->is_directory(error)) {
            CopyTreeReplacingEachFile(entry->path(), target);
            continue;
        }
        fs::path staged = target;
        staged += ".~" + std::to_string(::getpid());
        std::error_code fileError;
        if (fs::copy_file(entry->path(), staged, fs::copy_options::overwrite_existing, fileError))
            fs::rename(staged, target, fileError);
        if (fileError)
            fs::remove(staged, fileError);
    }
}

// The folder's copy in the work directory, made afresh over an older one;
// the folder itself when it lies there already; empty when it is missing.
// A copy that fails still names the copy, which the open test then misses.
std::string CopyFolderToWorkDir(const std::string& folder) {
    std::error_code error;
    if (!fs::is_directory(FsPath(folder), error))
        return std::string();
    const std::string temp = AddBackslash(TempDirectory());
    if (UpperCase(AddBackslash(ExtractFilePath(folder))) == UpperCase(temp))
        return folder;
    const std::string copy = temp + ExtractFileName(folder);
    CopyTreeReplacingEachFile(FsPath(folder), FsPath(copy));
    return copy;
}

bool FolderOpens(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_directory(FsPath(folder), error) &&
           fs::directory_iterator(FsPath(folder), error) != fs::directory_iterator();
}

}  // namespace

std::string HelpFolderPath() { return ProgramDirectory() + "bryhelp"; }

void ShowHelpContext(int HelpContext) { ShowHelpContextFrom(HelpFolderPath(), HelpContext); }

void ShowHelpContextFrom(const std::string& helpPath, int HelpContext) {
    const std::string localPath = CopyFolderToWorkDir(helpPath);
    if (!FolderOpens(localPath)) {
        ShowErrorMessage("Soubor nápovědy " + helpPath + " nenalezen!", "Nápověda");
        return;
    }
    const bool showNumber = HasParamSwitch("EDH");
    THelpWindow window = HtmlHelpContext(localPath, HelpContext);
    if (!window) {
        ShowErrorMessage(showNumber ? "Nápověda IDM = " + std::to_string(HelpContext) + " neexistuje!"
                                    : std::string("Nápověda k této obrazovce neexistuje!"),
                         "Chyba nápovědy");
        return;
    }
    SetHelpWindowTitle(window, showNumber ? "Nápověda k IDM = " + std::to_string(HelpContext)
                                          : std::string("Nápověda k programu Torvan"));
}
