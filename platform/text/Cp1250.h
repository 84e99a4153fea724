#pragma once
// Windows-1250 text at the edges of the system: Qt, SQLite, terminals, logs.
//
// The mapping is read from the C library's iconv converter once; the five
// bytes that Windows-1250 leaves undefined (0x81 0x83 0x88 0x90 0x98) and
// characters outside the code page are errors in the strict forms.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace text {

class EncodingError : public std::runtime_error {
public:
    EncodingError(const std::string& what, std::size_t position);
    // Byte offset in the input where conversion failed.
    std::size_t Position() const { return position_; }

private:
    std::size_t position_;
};

// Strict conversions: EncodingError on an undefined byte, a character the
// code page lacks, or malformed UTF-8/UTF-16.
std::string Cp1250ToUtf8(std::string_view cp1250);
std::string Utf8ToCp1250(std::string_view utf8);
std::u16string Cp1250ToUtf16(std::string_view cp1250);
std::string Utf16ToCp1250(std::u16string_view utf16);

// Lossy conversions for display: undefined bytes become U+FFFD, characters
// the code page lacks become the replacement byte.
std::string Cp1250ToUtf8Lossy(std::string_view cp1250);
std::u16string Cp1250ToUtf16Lossy(std::string_view cp1250);
std::string Utf8ToCp1250Lossy(std::string_view utf8, char replacement = '?');
std::string Utf16ToCp1250Lossy(std::u16string_view utf16, char replacement = '?');

// Unicode code point of a Windows-1250 byte, or -1 when the byte is undefined.
int Cp1250CodePoint(unsigned char byte);
// Windows-1250 byte of a code point, or -1 when the code page lacks it.
int Cp1250ByteOf(char32_t codePoint);

}  // namespace text
