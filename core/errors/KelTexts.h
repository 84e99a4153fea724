#pragma once
// The numbered user-interface texts, read from two dBASE tables and kept for
// the rest of the run.

#include "Format.h"

#include <initializer_list>
#include <string>
#include <vector>

class TDbfTable;

// Texts 1 to 50000 (record n holds text n) and texts from 50001 on (record n
// holds text 50000 + n); both with the character field "txt".
TDbfTable& FirstTextTable();
TDbfTable& SecondTextTable();

// The files of the two tables, as the build writes them beside the programs.
inline constexpr const char* kFirstTextTableFile = "MessageTexts1.dbf";
inline constexpr const char* kSecondTextTableFile = "MessageTexts2.dbf";

// Opens both tables from the folder (with or without its trailing "/"). A
// table that cannot be read stays closed, so that its numbers answer as
// numbers the catalogue lacks; once both are tried, the reader's errors of
// those tables are raised as one EKel, an entry per table.
void OpenTextTables(const std::string& folder);
// Closes both tables and forgets every text read.
void CloseTextTables();

// The text with that number, every backslash-r turned into a line break (LF
// CR). A number the tables lack shows "Text číslo <n> nenalezen !" and gives
// the empty text.
std::string GetText(int number);
// GetText of the number used as the format of Format.
std::string GetTextFmt(int number, const std::vector<TVarRec>& args);
inline std::string GetTextFmt(int number, std::initializer_list<TVarRec> args) {
    return GetTextFmt(number, std::vector<TVarRec>(args));
}

// Forgets every text read so far (the tables stay as they are).
void ClearTextCache();
