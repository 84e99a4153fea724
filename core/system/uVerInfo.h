#pragma once
// The version information of one file, read once.

#include <string>

class TVerInfo {
public:
    explicit TVerInfo(const std::string& FileName);

    std::string FileName;
    bool Exists = false;
    bool HasVersionInfo = false;
    bool Loaded = false;
    // The fixed file version in decimal, most significant part first.
    std::string Major, Minor, Release, Build;
    std::string LanguageName;
    std::string FileDescription, FileVersion, InternalName, LegalCopyright, LegalTrademarks, ProductName,
        ProductVersion, Comments, CompanyName, OriginalFileName;
};

// ErrorCode 1: no such file, 2: no version resource, 0: Version is the
// FileVersion string and the result is true. Version is untouched otherwise.
bool GetFileVersion(const std::string& FileName, std::string& Version, int& ErrorCode);
