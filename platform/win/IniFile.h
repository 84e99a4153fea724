#pragma once
// Read-only INI files of the Windows form, such as TORVAN.INI beside the
// program.
//
// The bytes stand as they are (Windows-1250): no escapes, no conversion.
// "[Section]" lines open sections, "Key=Value" lines give values; section and
// key names match without regard to ASCII case and the first match in the
// file wins. Names and values lose surrounding blanks, and a value enclosed
// in a pair of quotes (" or ') loses them. Lines beginning with ";" and lines
// before the first section are ignored; a line without "=" is a key with an
// empty value. A missing or unreadable file has no sections.

#include <string>
#include <vector>

class TIniFile {
public:
    // Reads the file once; nothing is ever written to it.
    explicit TIniFile(const std::string& FileName);

    const std::string& FileName() const { return fileName_; }
    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
    bool SectionExists(const std::string& Section) const;
    bool ValueExists(const std::string& Section, const std::string& Ident) const;
    // The names of the sections in file order.
    std::vector<std::string> ReadSections() const;

private:
    struct TEntry {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };
    const TEntry* Find(const std::string& Section, const std::string& Ident) const;

    std::string fileName_;
    std::vector<TSection> sections_;
};
