#pragma once
// Files and screen sizes of the common library.

#include <string>

// The pixels per inch the forms were designed at; nothing changes it.
extern int DesignPixelsPerInch;

// False for the empty path; else the file exists (a folder is no file).
bool FileExistsByOpenFile(const std::string& path);
// Brings the file into the temporary directory (overwriting an older copy)
// unless it lies there already; result is the path to use, empty when the
// file does not exist. False when it is missing or the copy failed.
bool CopyFileToTempDir(const std::string& path, std::string& result);
// Value scaled from 96 to the design resolution, rounded.
int ScalePixels(int value);
