#pragma once
// The source of the numbered texts and the two dBASE tables written from it.
//
// The source is UTF-8, a text a line: its number, a tab, the text; "#" starts
// a comment line. The tables hold the texts in Windows-1250 in the character
// field "TXT": the first record n = text n (1 to 50000), the second record
// n = text 50000 + n.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

// A fault of the source, with its line (from 1).
class EMessageTextSource : public std::runtime_error {
public:
    EMessageTextSource(int line, const std::string& what);
    int Line() const { return FLine; }

private:
    int FLine;
};

// The texts by number, Windows-1250. Refuses a line without number and tab,
// a number below 1 or given twice, a text the code page cannot hold, one
// longer than a character field (254 bytes), one with a control character or
// ending in a blank (the table would lose it).
std::map<int, std::string> ParseMessageTexts(std::string_view source);

// Writes a dBASE III table of one character field "TXT" as long as the
// longest text: record n holds texts[n], blank where there is none, up to the
// highest number. Written beside the file first, so that a failed write
// leaves no half table. Throws std::runtime_error when the file cannot be
// written.
void WriteTextTable(const std::string& fileName, const std::map<int, std::string>& texts);

// Both tables into the folder under their names of the catalogue.
void WriteMessageTextTables(const std::map<int, std::string>& texts, const std::string& folder);
