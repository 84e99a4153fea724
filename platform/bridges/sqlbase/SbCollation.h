#pragma once
// The server's Czech order and upper case for the SQLBase kinds, on
// Windows-1250 texts: "ch" is a letter between h and i, accents count only
// where the base letters agree, upper case before lower.

#include <cstddef>
#include <string>

namespace sb {

char CzUpper(char c);
void CzUpperInPlace(std::string& text);
// Whole texts: without regard to case first, case decides between texts
// otherwise equal.
int CzCompare(const char* a, std::size_t lenA, const char* b, std::size_t lenB);
// The same order of two UTF-8 texts (as SQLite keeps them), by their
// Windows-1250 forms; its sign is CzCompare's.
int CzCompareUtf8(const char* a, std::size_t lenA, const char* b, std::size_t lenB);

}  // namespace sb
