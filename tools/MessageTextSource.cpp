/*
 * Reads numbered UTF-8 texts and writes them as two dBASE III tables with fixed-width records.
 * ParseMessageTexts checks and converts each line into a map ordered by number,
 * WriteMessageTextTables splits that map at 50000 and renumbers the upper part, and WriteTextTable
 * lays out header and records byte by byte. The writer does not check the texts again: it relies
 * on the parser's 254-byte limit to fit the field width into a single header byte.
 */
#include "MessageTextSource.h"

#include "Cp1250.h"
#include "KelTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

// The last number of the first table: text 50000 is its record 50000, and text 50001 is record 1
// of the second.
constexpr int kFirstTableTexts = 50000;
constexpr std::size_t kFieldRoom = 254;  // the widest character field of dBASE III

// Stores the low byte first, as dBASE expects on any host: 65 becomes 0x41 0x00. The caller must
// have sized the buffer, as nothing here extends it.
void Put16(std::string& out, std::size_t at, unsigned value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Converts before it measures, because the limit counts Windows-1250 bytes: "č" takes two bytes in
// UTF-8 but one in the table.
std::string CheckedText(int line, std::string_view utf8) {
    std::string text;
    try {
        text = text::Utf8ToCp1250(utf8);
    } catch (const text::EncodingError&) {
        throw EMessageTextSource(line, "the text is no UTF-8 or holds a character that Windows-1250 lacks");
    }
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw EMessageTextSource(line, "the text holds a control character");
    if (text.size() > kFieldRoom)
        throw EMessageTextSource(line, "the text is longer than " + std::to_string(kFieldRoom) + " bytes");
    if (!text.empty() && text.back() == ' ')
        throw EMessageTextSource(line, "the text ends in a blank, which the table drops");
    return text;
}

}  // namespace

EMessageTextSource::EMessageTextSource(int line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), FLine(line) {}

std::map<int, std::string> ParseMessageTexts(std::string_view source) {
    std::map<int, std::string> texts;
    int line = 0;
    while (!source.empty()) {
        ++line;
        const std::size_t end = source.find('\n');
        std::string_view row = source.substr(0, end);
        // A last line without a line break is still read; the source then becomes empty and ends
        // the loop.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        // Skipped lines have already been counted, so the line numbers in errors match those of an
        // editor.
        if (row.empty() || row.front() == '#')
            continue;
        const std::size_t tab = row.find('\t');
        if (tab == std::string_view::npos)
            throw EMessageTextSource(line, "no tab between the number and the text");
        int number = 0;
        const std::string_view digits = row.substr(0, tab);
        const auto [rest, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole part before the tab must be digits: "12x" leaves a rest, " 12" does not parse,
        // and a number too large for int reports a fault. "-5" does parse and is caught by the
        // next check.
        if (fault != std::errc() || rest != digits.data() + digits.size() || digits.empty())
            throw EMessageTextSource(line, "\"" + std::string(digits) + "\" is no text number");
        if (number < 1)
            throw EMessageTextSource(line, "text numbers start at 1");
        std::string text = CheckedText(line, row.substr(tab + 1));
        // emplace leaves an existing entry alone and reports it, so a repeated number is refused
        // instead of replacing the earlier text.
        if (!texts.emplace(number, std::move(text)).second)
            throw EMessageTextSource(line, "text " + std::to_string(number) + " is given twice");
    }
    return texts;
}

void WriteTextTable(const std::string& fileName, const std::map<int, std::string>& texts) {
    // Starts at 1 so that the field has a valid width even when there are no texts or only empty
    // ones.
    std::size_t width = 1;
    for (const auto& [number, text] : texts)
        width = std::max(width, text.size());
    // The map is ordered, so its last key is the highest number. Texts 1 and 4 give four records,
    // with 2 and 3 blank.
    const int records = texts.empty() ? 0 : texts.rbegin()->first;
    constexpr std::size_t kHeader = 32 + 32 + 1;  // the table's part, one field, the terminator

    std::string header(kHeader, '\0');
    header[0] = 0x03;  // dBASE III without memo
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    // tm_year counts from 1900: 2024 is 124 and is stored as 24.
    header[1] = static_cast<char>(today.tm_year % 100);
    header[2] = static_cast<char>(today.tm_mon + 1);
    header[3] = static_cast<char>(today.tm_mday);
    Put32(header, 4, static_cast<std::uint32_t>(records));
    Put16(header, 8, static_cast<unsigned>(kHeader));
    // The record length includes the deletion flag, so a width of 40 is stored as 41.
    Put16(header, 10, static_cast<unsigned>(1 + width));
    header[29] = static_cast<char>(0xC8);  // the language driver of Windows-1250
    header.replace(32, 3, "TXT");
    // The field's descriptor starts at byte 32; its type is at offset 11 and its width at offset
    // 16.
    header[32 + 11] = 'C';
    header[32 + 16] = static_cast<char>(width);
    header[kHeader - 1] = 0x0D;

    const std::filesystem::path target(fileName);
    std::filesystem::path partial = target;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << header;
        std::string record;
        for (int n = 1; n <= records; ++n) {
            const auto found = texts.find(n);
            record.assign(1, ' ');  // not deleted
            if (found != texts.end())
                record += found->second;
            record.resize(1 + width, ' ');
            out << record;
        }
        out.put(0x1A);  // end of file
        // Closing flushes the buffer, so the test below also sees an error in the last write,
        // before the rename can put the file in place.
        out.close();
        if (!out)
            throw std::runtime_error("cannot write " + partial.string());
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error)
        throw std::runtime_error("cannot write " + target.string() + ": " + error.message());
}

void WriteMessageTextTables(const std::map<int, std::string>& texts, const std::string& folder) {
    std::map<int, std::string> first, second;
    for (const auto& [number, text] : texts)
        (number <= kFirstTableTexts ? first[number] : second[number - kFirstTableTexts]) = text;
    const std::filesystem::path dir(folder);
    WriteTextTable((dir / kFirstTextTableFile).string(), first);
    WriteTextTable((dir / kSecondTextTableFile).string(), second);
}
