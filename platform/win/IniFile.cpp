/*
 * Parses the whole file in the constructor into sections_, a list of sections with their entries
 * in file order; the queries then work on that copy and don't see later changes to the file.
 * ReadString and ValueExists both go through Find, so they agree on which entry counts.
 */
#include "IniFile.h"

#include "WinInternal.h"

#include <fstream>

namespace {

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Unquoted(const std::string& value) {
    // The size check keeps a lone quote, which is its own front and back, from counting as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

TIniFile::TIniFile(const std::string& FileName) : fileName_(FileName) {
    std::ifstream in(winimpl::ToLocalName(FileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Binary reading leaves the CR of a CR LF ending in the line, and Trim takes off only
        // blanks and tabs.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trim(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            // Text after the bracket is dropped: "[ A ]x" opens "A". Without a closing bracket the
            // rest of the line is the name.
            sections_.push_back({Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
            continue;
        }
        if (sections_.empty())
            continue;
        // Only the first "=" divides, so "A=b=c" gives "A" the value "b=c". Trimming comes before
        // unquoting, so blanks inside quotes stay.
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            sections_.back().Entries.push_back({line, {}});
        else
            sections_.back().Entries.push_back({Trim(line.substr(0, equals)), Unquoted(Trim(line.substr(equals + 1)))});
    }
}

// A section that occurs twice is searched on: a key absent from the first "[A]" is still found in
// the second. The pointer leads into sections_, so it must not outlive this object.
const TIniFile::TEntry* TIniFile::Find(const std::string& Section, const std::string& Ident) const {
    for (const TSection& section : sections_) {
        if (!winimpl::SameTextNoCase(section.Name, Section))
            continue;
        for (const TEntry& entry : section.Entries)
            if (winimpl::SameTextNoCase(entry.Key, Ident))
                return &entry;
    }
    return nullptr;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
    const TEntry* entry = Find(Section, Ident);
    return entry ? entry->Value : Default;
}

bool TIniFile::SectionExists(const std::string& Section) const {
    for (const TSection& section : sections_)
        if (winimpl::SameTextNoCase(section.Name, Section))
            return true;
    return false;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
    return Find(Section, Ident) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const TSection& section : sections_)
        names.push_back(section.Name);
    return names;
}
