#pragma once
// File-name parts as the run time splits them. On this platform "/" is the
// path delimiter; a backslash, as system code writes it, delimits too.

#include <string>

inline constexpr char PathDelim = '/';

// The folder part with its trailing delimiter ("" when there is none).
std::string ExtractFilePath(const std::string& fileName);
// The name after the last delimiter.
std::string ExtractFileName(const std::string& fileName);
// The extension with its dot ("" when the name has none).
std::string ExtractFileExt(const std::string& fileName);
// The name with its extension replaced (extension given with its dot).
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
