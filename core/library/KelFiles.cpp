/*
 * Checks that a file exists, brings it into the temporary directory and scales sizes from 96
 * pixels per inch to the design resolution.
 */
#include "KelFiles.h"

#include "Conversions.h"
#include "Cp1250.h"
#include "FileFind.h"
#include "FileNames.h"
#include "SysStrings.h"
#include "uSysDir.h"

#include <filesystem>
#include <system_error>

int DesignPixelsPerInch = 96;

bool FileExistsByOpenFile(const std::string& path) { return !path.empty() && FileExists(path); }

bool CopyFileToTempDir(const std::string& path, std::string& result) {
    result.clear();
    if (!FileExistsByOpenFile(path))
        return false;
    const std::string temp = AddBackslash(TempDirectory());
    // Both folders get a trailing backslash and upper case so that spelling differences do not
    // hide a match; copying a file onto itself would fail.
    if (UpperCase(AddBackslash(ExtractFilePath(path))) == UpperCase(temp)) {
        result = path;
        return true;
    }
    result = temp + ExtractFileName(path);
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(text::Cp1250ToUtf8Lossy(path)),
                               std::filesystem::path(text::Cp1250ToUtf8Lossy(result)),
                               std::filesystem::copy_options::overwrite_existing, error);
    // After a failed copy result still names the target, so callers must look at the return value.
    return !error;
}

int ScalePixels(int value) {
    if (DesignPixelsPerInch == 96)
        return value;
    // At 120 pixels per inch a value of 8 becomes 8 * 120 / 96 = 10.
    return MulDiv(value, DesignPixelsPerInch, 96);
}
