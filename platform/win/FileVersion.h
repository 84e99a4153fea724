#pragma once
// Version resources of files, read without running them.
//
// Our libraries and programs carry the resource that VersionResource.h puts
// into them; any other file (a foreign library, a text file) has none.
// File names are Windows-1250.

#include "WinTypes.h"

#include <string>
#include <vector>

// The fixed part: the file and product versions as two double words each,
// the high word of the most significant first.
struct TFixedFileInfo {
    DWORD FileVersionMS = 0;
    DWORD FileVersionLS = 0;
    DWORD ProductVersionMS = 0;
    DWORD ProductVersionLS = 0;
};

struct TVerTranslation {
    WORD Language = 0;
    WORD CodePage = 0;
};

// Size of the file's version resource; 0 when there is none, with GetLastError
// ERROR_FILE_NOT_FOUND (no such file), ERROR_RESOURCE_TYPE_NOT_FOUND (no
// resource), ERROR_BAD_FORMAT (not a library or program of this machine) or
// the error of reading it.
DWORD GetFileVersionInfoSize(const std::string& fileName);
// Reads the resource into block, which then holds Size bytes.
bool GetFileVersionInfo(const std::string& fileName, std::string& block);

// Queries of a block read above; sub-blocks are compared without regard to case.
// "\": the fixed part.
bool VerQueryValue(const std::string& block, const std::string& subBlock, TFixedFileInfo& info);
// "\VarFileInfo\Translation": the translations in their order.
bool VerQueryValue(const std::string& block, const std::string& subBlock, std::vector<TVerTranslation>& translations);
// "\StringFileInfo\<key>\<name>": a string entry.
bool VerQueryValue(const std::string& block, const std::string& subBlock, std::string& value);

// The platform's name of a language number (Windows-1250).
std::string VerLanguageName(WORD language);
