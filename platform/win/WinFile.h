#pragma once
// File handles, folders and deletion as the Windows calls offer them. Names
// are Windows-1250; failures set the last error.
//
// Sharing modes are accepted and not enforced: this platform does not lock
// files against other openers.

#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

using HANDLE = std::intptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Tells the system that the file is read from start to end.
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;
// Reads and writes pass the system's file cache: a read brings the medium's
// bytes, a write has reached the medium when it returns. Buffers, sizes and
// positions that are multiples of NoBufferingAlignment transfer directly
// where the file system allows it; any other request goes through the cache
// with the file's cached pages written back and dropped around it, which
// costs more but keeps the promise. FlushFileBuffers drops the file's pages.
// The setting KEL_DIRECT_IO=0 turns direct transfers off. With
// FILE_FLAG_SEQUENTIAL_SCAN, a file opened for reading only is streamed
// instead where its cached pages can all be let go at the open: read ahead
// from the medium, the pages behind each read dropped.
inline constexpr DWORD FILE_FLAG_NO_BUFFERING = 0x20000000u;
inline constexpr std::size_t NoBufferingAlignment = 4096;
// A scratch file of this user: a file it creates is readable by nobody else.
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

HANDLE CreateFile(const std::string& fileName, DWORD desiredAccess, DWORD shareMode, DWORD creationDisposition,
                  DWORD flags = 0);
// Reads up to toRead bytes; read is 0 at the end of the file.
bool ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD& read);
// Writes all bytes unless an error stops it (written tells how many went).
bool WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD& written);
bool SetFilePointerEx(HANDLE file, std::int64_t distance, std::int64_t* newPosition, DWORD moveMethod);
bool GetFileSizeEx(HANDLE file, std::int64_t& size);
bool FlushFileBuffers(HANDLE file);
bool CloseHandle(HANDLE file);
// Cuts (or extends) the file at the current position.
bool SetEndOfFile(HANDLE file);

inline constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x1;
inline constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x2;
// Locks the whole file for this handle, against every other handle of it in
// this process and in others; the lock ends with UnlockFileEx or the close.
// Only openers that lock are kept out. Without LOCKFILE_FAIL_IMMEDIATELY the
// call waits for the lock; with it, ERROR_LOCK_VIOLATION while another
// handle holds a lock that conflicts.
bool LockFileEx(HANDLE file, DWORD flags);
bool UnlockFileEx(HANDLE file);

// One folder; its parent must exist. ERROR_ALREADY_EXISTS when it does.
bool CreateDirectory(const std::string& pathName);
bool DeleteFile(const std::string& fileName);

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
// Renames a file in one step: a replaced target is never seen half written.
// MOVEFILE_WRITE_THROUGH returns once the rename is on the medium.
bool MoveFileEx(const std::string& existingFileName, const std::string& newFileName, DWORD flags);
