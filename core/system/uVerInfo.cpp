/*
 * Reads a file's version resource into plain strings. The TVerInfo constructor does all the work
 * in stages and stops at the first that fails, leaving the flags to tell how far it came: Exists,
 * then HasVersionInfo, then Loaded. GetFileVersion builds such an object and translates the first
 * two flags into error codes.
 */
#include "uVerInfo.h"

#include "FileFind.h"
#include "FileVersion.h"

#include <cstdio>
#include <vector>

namespace {

std::string Hex4(unsigned value) {
    // The mask limits the value to four digits, so the text and its terminating zero fit the
    // buffer.
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

std::string StringEntry(const std::string& block, const std::string& key, const char* name) {
    std::string value;
    if (!VerQueryValue(block, "\\StringFileInfo\\" + key + "\\" + name, value))
        return {};
    return value;
}

}  // namespace

TVerInfo::TVerInfo(const std::string& FileName_) : FileName(FileName_) {
    Exists = FileExists(FileName);
    if (!Exists)
        return;
    HasVersionInfo = GetFileVersionInfoSize(FileName) != 0;
    if (!HasVersionInfo)
        return;
    std::string block;
    if (!GetFileVersionInfo(FileName, block))
        return;  // the file changed since its size was asked: nothing is loaded

    TFixedFileInfo fixed;
    if (VerQueryValue(block, "\\", fixed)) {
        Major = std::to_string(HIWORD(fixed.FileVersionMS));
        Minor = std::to_string(LOWORD(fixed.FileVersionMS));
        Release = std::to_string(HIWORD(fixed.FileVersionLS));
        Build = std::to_string(LOWORD(fixed.FileVersionLS));
    }

    std::string key;
    std::vector<TVerTranslation> translations;
    if (VerQueryValue(block, "\\VarFileInfo\\Translation", translations)) {
        // String tables are keyed by language and code page in hexadecimal: language 0x0409 with
        // code page 0x04B0 gives "040904B0".
        key = Hex4(translations.front().Language) + Hex4(translations.front().CodePage);
        LanguageName = VerLanguageName(translations.front().Language).substr(0, 100);
    }
    std::string probe;
    // FileDescription serves as the probe for whether the table exists under this key. If it is
    // not found for US English Unicode, the strings are taken from the table for code page 0x04E4
    // (1252) instead; other keys are kept as they are.
    if (!VerQueryValue(block, "\\StringFileInfo\\" + key + "\\FileDescription", probe) && key == "040904B0")
        key = "040904E4";

    FileDescription = StringEntry(block, key, "FileDescription");
    FileVersion = StringEntry(block, key, "FileVersion");
    InternalName = StringEntry(block, key, "InternalName");
    LegalCopyright = StringEntry(block, key, "LegalCopyright");
    LegalTrademarks = StringEntry(block, key, "LegalTrademarks");
    ProductName = StringEntry(block, key, "ProductName");
    ProductVersion = StringEntry(block, key, "ProductVersion");
    Comments = StringEntry(block, key, "Comments");
    CompanyName = StringEntry(block, key, "CompanyName");
    OriginalFileName = StringEntry(block, key, "OriginalFileName");
    // Loaded means that the block was read; single strings may still be empty because their
    // entries are absent.
    Loaded = true;
}

bool GetFileVersion(const std::string& FileName, std::string& Version, int& ErrorCode) {
    TVerInfo info(FileName);
    if (!info.Exists) {
        ErrorCode = 1;
        return false;
    }
    if (!info.HasVersionInfo) {
        ErrorCode = 2;
        return false;
    }
    ErrorCode = 0;
    Version = info.FileVersion;
    return true;
}
