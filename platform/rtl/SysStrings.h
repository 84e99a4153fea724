#pragma once
// Text helpers of the run time over Windows-1250 bytes. Positions count from 1
// as the system's code counts them.

#include <string>

// Remove characters up to and including the blank (control characters too).
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

// ASCII letters only.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
// Every letter of the code page, by the Unicode case mapping of each
// character (š to Š, ł to Ł); characters without a Windows-1250 pair stay.
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);

// Byte comparisons: below 0, 0 or above 0. CompareText ignores ASCII case.
int CompareStr(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);

// Position of sub in s from 1, 0 when absent; PosEx starts at offset.
int Pos(const std::string& sub, const std::string& s);
int PosEx(const std::string& sub, const std::string& s, int offset);
// Count characters from index (from 1); indexes outside the text are clamped.
std::string Copy(const std::string& s, int index, int count);
void Delete(std::string& s, int index, int count);
void Insert(const std::string& what, std::string& s, int index);
std::string StringOfChar(char c, int count);
// Every occurrence (or only the first) of from replaced by to.
std::string StringReplace(const std::string& s, const std::string& from, const std::string& to, bool all = true);
