/*
 * Checks the Windows library calls on top of this platform's loader: name mapping, loading,
 * looking up exports, and the error number and text after a failure. Control runs from
 * LoadLibrary, which maps the Windows name, through GetProcAddress to FreeLibrary. CallProbe shows
 * that a returned handle leads to working code, and GetModuleFileName that it belongs to the
 * expected file.
 */
#include "TempDir.h"
#include "WinError.h"
#include "WinLibrary.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(LibraryFileName, MapsWindowsNamesToLibrariesOfThisPlatform) {
    // The folder and the case of the name stay, .dll in either case goes, and lib and .so are put
    // around the rest. Gds32 and fbclient are special and both give libfbclient.so.2; names that
    // already end in .so or .so.0 pass unchanged.
    struct Case {
        const char* Windows;
        const char* Local;
    } cases[] = {
        {"Gds32.dll", "libfbclient.so.2"},
        {"GDS32.DLL", "libfbclient.so.2"},
        {"fbclient.dll", "libfbclient.so.2"},
        {"SqlWntm.dll", "libSqlWntm.so"},
        {"BryUGFnc75.dll", "libBryUGFnc75.so"},
        {"RNDMATH.DLL", "libRNDMATH.so"},
        {"BryUGFnc10", "libBryUGFnc10.so"},
        {"/opt/kel/SqlWntm.dll", "/opt/kel/libSqlWntm.so"},
        {"/opt/kel/Gds32.dll", "/opt/kel/libfbclient.so.2"},
        {"libsqlite3.so.0", "libsqlite3.so.0"},
        {"/usr/lib/libx.so", "/usr/lib/libx.so"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LibraryFileName(c.Windows), c.Local) << c.Windows;
}

using ProbeFunction = int (*)(int);

// Answers 41 for the probe library, from 20 * 2 + 1, and -1 when the export is not found.
int CallProbe(HMODULE module) {
    FARPROC proc = GetProcAddress(module, "KelProbeAnswer");
    return proc ? reinterpret_cast<ProbeFunction>(proc)(20) : -1;
}

TEST(LoadLibrary, BareWindowsNameIsFoundInTheProgramFolderWithoutRegardToCase) {
    for (const char* name : {"KelWinProbe.dll", "KELWINPROBE.DLL", "kelwinprobe"}) {
        HMODULE module = LoadLibrary(name);
        ASSERT_NE(module, nullptr) << name << ": " << LastLoaderMessage();
        EXPECT_EQ(CallProbe(module), 41) << name;
        EXPECT_EQ(GetModuleFileName(module), KEL_PROBE_LIBRARY) << name;
        EXPECT_TRUE(FreeLibrary(module));
    }
}

TEST(LoadLibrary, FullPathWithWindowsNameLoadsTheMappedFile) {
    testkit::TempDir dir;
    // The copy has the mapped name while the load asks for SqlWntm.dll, so success proves that the
    // mapping applies to full paths too.
    std::filesystem::copy_file(KEL_PROBE_LIBRARY, dir.File("libSqlWntm.so"));
    HMODULE module = LoadLibrary(dir.File("SqlWntm.dll").string());
    ASSERT_NE(module, nullptr) << LastLoaderMessage();
    EXPECT_EQ(CallProbe(module), 41);
    EXPECT_EQ(GetModuleFileName(module), dir.File("libSqlWntm.so").string());
    FreeLibrary(module);
}

TEST(LoadLibrary, FailuresSetTheWindowsErrorAndItsText) {
    testkit::TempDir dir;
    testkit::WriteFile(dir.File("libNotElf.so"), "MZ this is no library\n");
    // The file has the ELF mark and nothing after it, so looking at the mark alone would not be
    // enough to refuse it.
    testkit::WriteFile(dir.File("libShort.so"), "\x7f" "ELF");
    struct Case {
        std::string Name;
        DWORD Error;
    } cases[] = {
        {dir.File("Missing.dll").string(), ERROR_MOD_NOT_FOUND},
        {"KelNoSuchLibraryAnywhere.dll", ERROR_MOD_NOT_FOUND},
        {dir.File("NotElf.dll").string(), ERROR_BAD_EXE_FORMAT},
        {dir.File("Short.dll").string(), ERROR_BAD_EXE_FORMAT},
    };
    for (const Case& c : cases) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibrary(c.Name), nullptr) << c.Name;
        EXPECT_EQ(GetLastError(), c.Error) << c.Name;
        EXPECT_FALSE(LastLoaderMessage().empty()) << c.Name;
        // "Neznámá" begins the fallback text for unknown numbers, so its absence shows that the
        // error has a message of its own.
        EXPECT_EQ(SysErrorMessage(GetLastError()).find("Neznámá"), std::string::npos) << c.Name;
    }
}

TEST(GetProcAddress, MissingExportAndMissingModule) {
    HMODULE module = LoadLibrary("KelWinPlain.dll");
    ASSERT_NE(module, nullptr) << LastLoaderMessage();
    EXPECT_NE(GetProcAddress(module, "KelPlainAnswer"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "KelProbeAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(nullptr, "KelPlainAnswer"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(SysErrorMessage, KnownAndUnknownNumbers) {
    EXPECT_EQ(SysErrorMessage(ERROR_MOD_NOT_FOUND), "Zadaný modul nebyl nalezen.");
    EXPECT_EQ(SysErrorMessage(ERROR_RESOURCE_TYPE_NOT_FOUND), "Soubor nemá informace o verzi.");
    EXPECT_EQ(SysErrorMessage(987654), "Neznámá chyba 987654.");
}

TEST(GetModuleFileName, OfTheProgramIsTheRunningTest) {
    std::string path = GetModuleFileName(nullptr);
    EXPECT_EQ(std::filesystem::path(path).filename(), "kel_win_tests");
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
