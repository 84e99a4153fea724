#pragma once
// A dBASE III table file read record by record, read-only.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct TDbfField {
    std::string Name;
    char Type = 'C';
    int Length = 0;
    int Offset = 0;  // from the start of the record; the first field is at 1
};

class TDbfTable {
public:
    TDbfTable() = default;
    ~TDbfTable() = default;
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;

    // Reads the header and the field descriptors; EKel 20257 when the file
    // cannot be read or is no dBASE table.
    void Open(const std::string& fileName);
    void Close();
    bool Active() const { return FOpen; }

    // Reads the record (clamped into 1..RecordCount) into the buffer; false
    // when the table is closed or empty. EKel 20257 on a read failure.
    bool GoToRecord(int recordNo);
    // The field of that name, ignoring ASCII case; nullptr when there is none
    // or the table holds no records.
    const TDbfField* FindField(const std::string& name);
    // The field's text in the current record without trailing blanks and
    // control characters. EKel 38002 for an unknown field, 38003 when the
    // table holds no records.
    std::string FieldValue(const std::string& name);

    const std::string& FileName() const { return FFileName; }
    int RecordCount() const { return FRecordCount; }
    int HeaderLength() const { return FHeaderLength; }
    int RecordLength() const { return FRecordLength; }
    const std::vector<TDbfField>& Fields() const { return FFields; }
    int RecNo() const { return FRecNo; }
    int FieldNo() const { return FFieldNo; }
    bool Deleted() const { return FDeleted; }

private:
    [[noreturn]] void ReadError() const;

    std::string FFileName;
    std::ifstream FStream;
    bool FOpen = false;
    int FHeaderLength = 0;
    int FRecordLength = 0;
    int FRecordCount = 0;
    std::vector<TDbfField> FFields;
    std::string FBuffer;  // record-length bytes and a zero byte
    int FRecNo = 0;
    int FFieldNo = 0;
    bool FDeleted = false;
};
