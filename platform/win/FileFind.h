#pragma once
// File existence and directory searches with Windows wildcards and attributes.
//
// Attributes on this platform: faDirectory for folders, faHidden for names
// beginning with ".", faReadOnly without write permission for the owner,
// faSysFile for devices, pipes and sockets, faArchive for ordinary files.
// Wildcards "*" and "?" and names match without regard to ASCII case; "*.*"
// matches every name. Names are Windows-1250.

#include "WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct TFindState;

struct TSearchRec {
    int Time = 0;  // last change, as a DOS date and time (local)
    std::int64_t Size = 0;
    int Attr = 0;
    std::string Name;
    int ExcludeAttr = 0;
    std::shared_ptr<TFindState> FindHandle;
};

// 0 with the first entry of Path (a folder and a name pattern) whose
// attributes the mask allows: hidden, system and folder entries only when
// their attribute is in the mask. Otherwise ERROR_FILE_NOT_FOUND, or
// ERROR_PATH_NOT_FOUND when the folder does not exist.
int FindFirst(const std::string& path, int attr, TSearchRec& found);
// 0 with the next entry; ERROR_NO_MORE_FILES at the end.
int FindNext(TSearchRec& found);
void FindClose(TSearchRec& found);

bool FileExists(const std::string& fileName);       // an existing non-folder
bool DirectoryExists(const std::string& dirName);   // an existing folder
