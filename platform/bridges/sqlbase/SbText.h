#pragma once
// Windows-1250 to and from the UTF-8 that SQLite stores, on the fetch path.
// The tables come from platform/text once; characters the code page lacks
// become '?'.

#include <cstddef>
#include <string>
#include <string_view>

namespace sb {

// Appends the Windows-1250 form of UTF-8 text.
void AppendCp1250(std::string& out, const char* utf8, std::size_t length);
std::string ToCp1250(std::string_view utf8);
// Writes at most capacity bytes of the Windows-1250 form; answers the whole
// length the text has in Windows-1250.
std::size_t WriteCp1250(char* out, std::size_t capacity, const char* utf8, std::size_t length);
// Length of the Windows-1250 form.
std::size_t Cp1250Length(const char* utf8, std::size_t length);
// The Windows-1250 character of the UTF-8 sequence at utf8[i] (i < length),
// as the conversions above make it; i moves past the sequence.
char NextCp1250Wide(const char* utf8, std::size_t length, std::size_t& i);
inline char NextCp1250(const char* utf8, std::size_t length, std::size_t& i) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80)
        return utf8[i++];
    return NextCp1250Wide(utf8, length, i);
}

std::string ToUtf8(std::string_view cp1250);
// Bytes that are text: no zero byte, every byte defined in Windows-1250.
bool IsCp1250Text(std::string_view bytes);

// ASCII letters in upper case; SQLite folds no other letters in names.
std::string Upper(std::string s);
// A name in double quotes for SQLite, its own quotes doubled.
std::string QuoteName(const std::string& name);

}  // namespace sb
