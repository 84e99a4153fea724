/*
 * Upper-cases Windows-1250 text through a 256-entry lookup table and supplies small helpers for
 * delimited lists, character removal and raw buffers. The upper-casing functions share that table,
 * built at first use and only read afterwards, so they agree on a character. Nothing else is kept
 * between calls: a list item is found by scanning from the start of the text. Functions that write
 * to a raw buffer rely on the caller for its room; StrToBufferChecked alone compares the text with
 * a capacity first.
 */
#include "CzText.h"

#include "KelErrors.h"
#include "SysStrings.h"

#include <array>
#include <cstring>
#include <new>

namespace {

// Lower-case letters and their capitals at the same places.
constexpr const char* LowerLetters = "ěéëęšśčçřŕžźďťţňńíîýáâäăóôöőúůüűĺľ";
// UpperTable pairs the two strings by index, so a letter added to one needs its partner at the
// same index in the other, and a letter must compile to a single byte.
constexpr const char* UpperLetters = "ĚÉËĘŠŚČÇŘŔŽŹĎŤŢŇŃÍÎÝÁÂÄĂÓÔÖŐÚŮÜŰĹĽ";

const std::array<char, 256>& UpperTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : static_cast<char>(b);
        // The cast to unsigned char keeps accented letters, negative where char is signed, from
        // indexing before the table.
        for (std::size_t i = 0; LowerLetters[i]; ++i)
            t[static_cast<unsigned char>(LowerLetters[i])] = UpperLetters[i];
        return t;
    }();
    return table;
}

}  // namespace

char CzUpCaseChar(char letter) { return UpperTable()[static_cast<unsigned char>(letter)]; }

std::string CzUpperCase(const std::string& text) {
    try {
        std::string result = text;
        for (char& c : result)
            c = CzUpCaseChar(c);
        return result;
    } catch (const std::bad_alloc& e) {
        throw EKel(24585, e);
    }
}

char* CzUpperBuffer(char* buffer) {
    for (char* p = buffer; *p; ++p)
        *p = CzUpCaseChar(*p);
    return buffer;
}

bool GetListItem(int n, char delimiter, const std::string& text, std::string& item) {
    item.clear();
    if (n < 0)
        return false;
    try {
        std::size_t start = 0;
        // Skips n delimiters, so items count from 0: in "a;;c" item 1 starts at 2, where the next
        // delimiter also stands, and is empty.
        for (int i = 0; i < n; ++i) {
            const auto at = text.find(delimiter, start);
            if (at == std::string::npos)
                return false;
            start = at + 1;
        }
        const auto end = text.find(delimiter, start);
        item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        return true;
    } catch (const std::bad_alloc& e) {
        throw EKel(24582, e);
    }
}

int ListItemCount(char delimiter, const std::string& text) {
    if (text.empty())
        return 0;
    int count = 1;
    for (char c : text)
        if (c == delimiter)
            ++count;
    return count;
}

bool ReplaceFirst(std::string& text, const std::string& oldText, const std::string& newText) {
    // An empty search text would match at 0 and put newText in front.
    if (oldText.empty())
        return false;
    const auto at = text.find(oldText);
    if (at == std::string::npos)
        return false;
    text.replace(at, oldText.size(), newText);
    return true;
}

std::string RemoveSpaces(const std::string& text) {
    std::string r;
    for (char c : text)
        if (c != ' ')
            r += c;
    return r;
}

std::string RemoveBlanks(const std::string& text) { return RemoveSpaces(text); }

std::string RemoveApostrophes(const std::string& text) {
    std::string r;
    for (char c : text)
        if (c != '\'')
            r += c;
    return r;
}

void StrToBuffer(char* buffer, const std::string& text) {
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

char* StrToBufferChecked(const std::string& text, char* buffer, int capacity) {
    // The negative test comes first, since the cast would turn -1 into a huge capacity.
    if (capacity < 0 || text.size() > static_cast<std::size_t>(capacity))
        throw EKel(20059);
    StrToBuffer(buffer, text);
    return buffer;
}

std::string AppendWithBlank(const std::string& a, const std::string& b) {
    if (b.empty())
        return a;
    return Trim(a) + " " + b;
}

bool StringsContainExact(const std::string& text, const std::vector<std::string>& strings) {
    for (const auto& s : strings)
        if (s == text)
            return true;
    return false;
}

int MinInt(int a, int b) { return a < b ? a : b; }
int MaxInt(int a, int b) { return a > b ? a : b; }

void FillLongs(std::uint32_t* buffer, int highIndex, std::uint32_t value) {
    // highIndex is included: 3 writes four words, -1 none.
    for (int i = 0; i <= highIndex; ++i)
        buffer[i] = value;
}

void FillBytes(void* buffer, unsigned char value, int count) {
    if (count > 0)
        std::memset(buffer, value, static_cast<std::size_t>(count));
}
