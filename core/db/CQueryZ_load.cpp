// LOAD and UNLOAD statements that name a file of the client.

#include "CQueryZ.h"

#include "Cp1250.h"
#include "KelErrors.h"
#include "uBridgeCalls.h"
#include "uMemory.h"

#include <fstream>
#include <iterator>

namespace {

constexpr int kUnloadPiece = 1025;

// Whether the statement names a client file, and which.
bool ClientFile(TQueryCursor cursor, std::string& name) {
    std::string answer;
    if (const int code = bridge::gfsqlget(cursor, 3031, answer)) {
        bridge::RaiseSqlError(code, cursor);
        return false;
    }
    // An empty answer, or one that starts with a zero byte or the digit 0, means that no client
    // file is named; the callers then just execute the statement.
    if (answer.empty() || answer[0] == '\0' || answer[0] == '0')
        return false;
    if (const int code = bridge::gfsqlget(cursor, 3032, name)) {
        bridge::RaiseSqlError(code, cursor);
        return false;
    }
    return true;
}

}  // namespace

void TGuptaQueryZakl::LoadStatement() {
    const TQueryCursor cursor = GetCursor();
    std::string fileName;
    if (!ClientFile(cursor, fileName)) {
        bridge::gfSqlExecute(cursor);
        return;
    }
    std::ifstream file(text::Cp1250ToUtf8Lossy(fileName), std::ios::binary);
    if (!file)
        throw EQueryError(20023, " Zdrojový soubor: " + fileName);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file)
        throw EQueryError(20024);
    std::unique_ptr<char[]> buffer = AllocZeroed(static_cast<std::size_t>(size) + 1, 20590, 20591);
    // An empty file skips the read and is bound with length 0.
    if (size > 0 && !file.read(buffer.get(), size))
        throw EQueryError(20024);
    // Binding has to come before the execute, and buffer stays in scope until that has returned,
    // since the parameter is given its address.
    ParamByNumber(1).BindBinary(buffer.get(), static_cast<int>(size));
    bridge::gfSqlExecute(cursor);
}

void TGuptaQueryZakl::UnloadStatement() {
    const TQueryCursor cursor = GetCursor();
    std::string fileName;
    if (!ClientFile(cursor, fileName)) {
        bridge::gfSqlExecute(cursor);
        return;
    }
    // Opened before the statement runs, so a target that cannot be created stops it early; an
    // existing file is emptied at this point.
    std::ofstream file(text::Cp1250ToUtf8Lossy(fileName), std::ios::binary | std::ios::trunc);
    if (!file)
        throw EQueryError(20025, " Cílový soubor: " + fileName);
    bridge::gfSqlExecute(cursor);
    char piece[kUnloadPiece];
    while (bridge::gfSqlFetch(cursor) == 0) {
        // The long value in column 1 is read until nothing more comes: 2500 bytes may arrive as
        // 1025, 1025 and 450. It is closed before the next fetch, and the rows follow one another
        // in the file without a separator.
        while (true) {
            std::int32_t got = 0;
            if (const int code = bridge::gfReadLongCode(cursor, 1, piece, kUnloadPiece, got)) {
                bridge::RaiseSqlError(code, cursor);
                break;
            }
            if (got < 1)
                break;
            file.write(piece, got);
        }
        bridge::gfEndLongCode(cursor);  // its answer does not matter
    }
}
