/*
 * Loads shared libraries by Windows names on top of the dlopen family. LoadLibrary maps the name,
 * settles where to look and returns the loader's handle as an HMODULE, which the other calls pass
 * back to the loader. Failures leave a number in the last error, and those of loading and symbol
 * lookup also leave the loader's text.
 */
#include "WinLibrary.h"

#include "WinError.h"
#include "WinInternal.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

struct KnownLibrary {
    const char* WindowsName;
    const char* FileName;
};

constexpr KnownLibrary kKnown[] = {
    {"Gds32.dll", "libfbclient.so.2"},
    {"fbclient.dll", "libfbclient.so.2"},
};

// The table goes first, since the general rule would turn "fbclient.dll" into "libfbclient.so"
// without the version. "Report.DLL" and "Report" both become "libReport.so"; "x.so.2" has a dot
// and stays as it is.
std::string MapBaseName(const std::string& base) {
    for (const KnownLibrary& known : kKnown)
        if (winimpl::SameTextNoCase(base, known.WindowsName))
            return known.FileName;
    if (winimpl::EndsWithNoCase(base, ".dll"))
        return "lib" + base.substr(0, base.size() - 4) + ".so";
    if (!base.empty() && base.find('.') == std::string::npos)
        return "lib" + base + ".so";
    return base;
}

bool FileExistsLocal(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The loader explains a failure only in words, so the number is chosen by searching its text. The
// first match wins, and text that fits no test gives ERROR_DLL_INIT_FAILED.
DWORD ErrorOfLoaderMessage(const std::string& message) {
    if (message.find("No such file") != std::string::npos)
        return ERROR_MOD_NOT_FOUND;
    if (message.find("undefined symbol") != std::string::npos)
        return ERROR_PROC_NOT_FOUND;
    if (message.find("ELF") != std::string::npos || message.find("file too short") != std::string::npos)
        return ERROR_BAD_EXE_FORMAT;
    return ERROR_DLL_INIT_FAILED;
}

std::string ProgramPathLocal() {
    std::vector<char> buffer(4096);
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminating zero, so the length has to come from n.
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string LibraryFileName(const std::string& name) {
    std::size_t slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return MapBaseName(name);
    return name.substr(0, slash + 1) + MapBaseName(name.substr(slash + 1));
}

HMODULE LoadLibrary(const std::string& fileName) {
    std::string local = winimpl::ToLocalName(LibraryFileName(fileName));
    std::string target = local;
    if (local.find('/') == std::string::npos) {
        std::string program = ProgramPathLocal();
        // Keeps the final slash: "/opt/app/main" gives "/opt/app/". A match found there has a
        // slash in its path, so dlopen loads exactly that file; otherwise target stays bare and
        // dlopen searches.
        std::string folder = program.substr(0, program.find_last_of('/') + 1);
        if (auto inProgramDir = winimpl::FindInFolderNoCase(folder, local))
            target = *inProgramDir;
    } else if (!FileExistsLocal(local)) {
        winimpl::SetLoaderMessage(local + ": No such file");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NOW resolves functions at once, so a missing symbol fails here and not at its first
    // call. RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded later.
    void* handle = ::dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        std::string message = why ? why : "";
        winimpl::SetLoaderMessage(message);
        SetLastError(ErrorOfLoaderMessage(message));
        return nullptr;
    }
    winimpl::SetLoaderMessage({});
    SetLastError(ERROR_SUCCESS);
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, const std::string& procName) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ::dlerror();
    // The dlerror call before this discards an older message, so the text read after a failure
    // belongs to this lookup. A symbol whose address is null leaves no message and gets the
    // substitute text.
    void* symbol = ::dlsym(module, procName.c_str());
    if (!symbol) {
        const char* why = ::dlerror();
        winimpl::SetLoaderMessage(why ? why : procName + ": no such export");
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

// The loader counts loads of the same library, so one successful call undoes one LoadLibrary and
// may leave the library in memory.
bool FreeLibrary(HMODULE module) {
    if (!module || ::dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

std::string GetModuleFileName(HMODULE module) {
    if (!module)
        return winimpl::FromLocalName(ProgramPathLocal());
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    return winimpl::FromLocalName(map->l_name);
}
