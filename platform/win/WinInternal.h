#pragma once
// Helpers shared by the sources of this layer; not part of its interface.

#include "WinTypes.h"

#include <cerrno>
#include <optional>
#include <string>

namespace winimpl {

void SetLoaderMessage(std::string message);
// The Windows error that stands for a POSIX errno value.
DWORD ErrorOfErrno(int error);
// The same for a failed write, whose EIO is a write fault, not a read one.
DWORD ErrorOfWriteErrno(int error);

// ASCII case-insensitive equality, as Windows compares names.
bool SameTextNoCase(const std::string& a, const std::string& b);
bool EndsWithNoCase(const std::string& text, const std::string& tail);

// The entry of folder whose name equals name without regard to case, the
// exact spelling first; the full path of it.
std::optional<std::string> FindInFolderNoCase(const std::string& folder, const std::string& name);

// Local (UTF-8) file names to and from the system's Windows-1250 names.
std::string ToLocalName(const std::string& cp1250);
std::string FromLocalName(const std::string& local);

}  // namespace winimpl
