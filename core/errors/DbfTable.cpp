/*
 * Reads a dBASE table through one open stream and one record buffer. Open parses the header and
 * works out where each field lies in a record, GoToRecord loads a record into FBuffer, and
 * FieldValue cuts a field out of that buffer. The calls must come in that order: before the first
 * GoToRecord the buffer holds zero bytes, so a known field reads as empty text.
 */
#include "DbfTable.h"

#include "Cp1250.h"
#include "KelErrors.h"
#include "SysStrings.h"

#include <filesystem>

namespace {

unsigned Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened before the shift because 0x80 or more would reach the sign bit of an
// int.
std::uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr int DescriptorSize = 32;

}  // namespace

void TDbfTable::ReadError() const { throw EKel(20257, "Chyba čtení DBF souboru: " + FFileName); }

void TDbfTable::Open(const std::string& fileName) {
    // Closing first means that a failed Open leaves no fields or counts of the earlier table
    // behind.
    Close();
    FFileName = fileName;
    FStream.open(std::filesystem::path(text::Cp1250ToUtf8Lossy(fileName)), std::ios::binary);
    if (!FStream)
        ReadError();
    try {
        unsigned char header[DescriptorSize];
        if (!FStream.read(reinterpret_cast<char*>(header), DescriptorSize))
            ReadError();
        const std::uint32_t count = Le32(header + 4);
        const int headerLength = static_cast<int>(Le16(header + 8));
        const int recordLength = static_cast<int>(Le16(header + 10));
        // The count must fit the int FRecordCount. The shortest header is 32 bytes plus the
        // terminator, and a record has at least its deletion mark.
        if (count > 0x7FFFFFFFu || headerLength < DescriptorSize + 1 || recordLength < 1)
            ReadError();
        // Field descriptors follow until the terminator 0x0D.
        std::vector<TDbfField> fields;
        // Byte 0 of a record is the deletion mark, so fields of lengths 5, 40 and 10 start at 1, 6
        // and 46.
        int offset = 1;
        for (int at = DescriptorSize; at + 1 <= headerLength; at += DescriptorSize) {
            unsigned char d[DescriptorSize];
            // The first byte is read alone because the terminator may be the last byte of the
            // file, where reading a whole descriptor would fail.
            if (!FStream.read(reinterpret_cast<char*>(d), 1))
                ReadError();
            if (d[0] == 0x0D)
                break;
            if (!FStream.read(reinterpret_cast<char*>(d) + 1, DescriptorSize - 1))
                ReadError();
            TDbfField field;
            std::size_t len = 0;
            // A name that fills all 11 bytes has no closing zero, hence the bound.
            while (len < 11 && d[len] != 0)
                ++len;
            field.Name.assign(reinterpret_cast<const char*>(d), len);
            field.Type = static_cast<char>(d[11]);
            field.Length = d[16];
            field.Offset = offset;
            offset += field.Length;
            fields.push_back(std::move(field));
        }
        // The offset is now one past the last field, so it may equal the record length but not
        // exceed it.
        if (offset > recordLength)
            ReadError();
        FHeaderLength = headerLength;
        FRecordLength = recordLength;
        FRecordCount = static_cast<int>(count);
        FFields = std::move(fields);
        FBuffer.assign(static_cast<std::size_t>(recordLength) + 1, '\0');
    } catch (...) {
        // The table's members were assigned only after all checks passed, so here the table is
        // still closed.
        FStream.close();
        throw;
    }
    FRecNo = 0;
    FFieldNo = 0;
    FDeleted = false;
    FOpen = true;
}

void TDbfTable::Close() {
    if (FStream.is_open())
        FStream.close();
    FOpen = false;
    FHeaderLength = FRecordLength = FRecordCount = 0;
    FFields.clear();
    FBuffer.clear();
    FRecNo = FFieldNo = 0;
    FDeleted = false;
}

bool TDbfTable::GoToRecord(int recordNo) {
    if (!FOpen)
        return false;
    // The upper bound is applied first; an empty table then gives 0, is raised to 1 and is turned
    // away by the count check below.
    if (recordNo > FRecordCount)
        recordNo = FRecordCount;
    if (recordNo < 1)
        recordNo = 1;
    if (FRecordCount == 0)
        return false;
    // A failed read leaves the stream's error state set, which would make this seek fail too.
    FStream.clear();
    // Widened before multiplying so that large tables do not overflow an int. With a header of 129
    // and records of 56 bytes, record 2 starts at 185.
    const std::streamoff position =
        static_cast<std::streamoff>(FHeaderLength) + static_cast<std::streamoff>(FRecordLength) * (recordNo - 1);
    if (!FStream.seekg(position) || !FStream.read(FBuffer.data(), FRecordLength))
        ReadError();
    FRecNo = recordNo;
    FDeleted = FBuffer[0] == '*';
    return true;
}

// A hit also records the field's 1-based position in FFieldNo, while a miss leaves the earlier
// one. The pointer refers into FFields and ends with the next Open or Close.
const TDbfField* TDbfTable::FindField(const std::string& name) {
    if (!FOpen || FRecordCount == 0)
        return nullptr;
    const std::string wanted = UpperCase(name);
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        if (UpperCase(FFields[i].Name) == wanted) {
            FFieldNo = static_cast<int>(i) + 1;
            return &FFields[i];
        }
    }
    return nullptr;
}

std::string TDbfTable::FieldValue(const std::string& name) {
    const TDbfField* field = FindField(name);
    if (!field)
        throw EKel(FRecordCount == 0 ? 38003 : 38002, name);
    // The record as text ends at its first zero byte.
    const std::string record(FBuffer.c_str());
    // A zero byte inside the record can end the text before this field begins; substr would throw
    // for a start past the end.
    if (static_cast<std::size_t>(field->Offset) >= record.size())
        return std::string();
    return TrimRight(record.substr(static_cast<std::size_t>(field->Offset), static_cast<std::size_t>(field->Length)));
}
