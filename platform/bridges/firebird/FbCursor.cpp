#include "FbCursor.h"

#include "FbDatabase.h"
#include "FbErrors.h"
#include "FbValues.h"

#include <ibase.h>
#include <iberror.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fbbridge {

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1250 = 51;

// The query's data types of bound values.
constexpr int kDtTypedBinary = 8;
constexpr int kDtBinary = 11;

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int CommandTypeOf(unsigned firebirdType) {
    switch (firebirdType) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
        return cmdtype::kSelect;
    case isc_info_sql_stmt_insert:
        return cmdtype::kInsert;
    case isc_info_sql_stmt_update:
        return cmdtype::kUpdate;
    case isc_info_sql_stmt_delete:
        return cmdtype::kDelete;
    case isc_info_sql_stmt_ddl:
    case isc_info_sql_stmt_set_generator:
        return cmdtype::kDdl;
    case isc_info_sql_stmt_exec_procedure:
        return cmdtype::kProcedure;
    case isc_info_sql_stmt_commit:
        return cmdtype::kCommit;
    case isc_info_sql_stmt_rollback:
        return cmdtype::kRollback;
    default:
        return cmdtype::kOther;
    }
}

bool HexToBytes(const std::string& hex, unsigned char* out, std::size_t size) {
    if (hex.size() != size * 2)
        return false;
    for (std::size_t i = 0; i < size; ++i) {
        unsigned value = 0;
        for (int j = 0; j < 2; ++j) {
            char c = hex[2 * i + j];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                value |= static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                value |= static_cast<unsigned>(c - 'a' + 10);
            else
                return false;
        }
        out[i] = static_cast<unsigned char>(value);
    }
    return true;
}

// The bridge's yes and no: the system's "A" and "N", and the usual spellings.
bool ParseBoolean(const std::string& text, bool& value) {
    std::string t = Upper(text);
    if (t == "A" || t == "ANO" || t == "1" || t == "T" || t == "TRUE" || t == "Y" || t == "YES") {
        value = true;
        return true;
    }
    if (t == "N" || t == "NE" || t == "0" || t == "F" || t == "FALSE" || t == "NO") {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

FbCursor::FbCursor(FbDatabase* database) : database_(database) {
    database_->Register(this);
}

FbCursor::~FbCursor() {
    FreeStatement();
    database_->Unregister(this);
}

void FbCursor::Raise(const Firebird::FbException& error) const {
    BridgeError bridgeError = ToBridgeError(FailureOf(error), translated_.Sql, firebirdType_ == isc_info_sql_stmt_delete);
    if (bridgeError.Position >= 0)
        bridgeError.Position = translated_.OriginalPosition(bridgeError.Position);
    throw bridgeError;
}

void FbCursor::FreeStatement() {
    CloseResult();
    if (statement_) {
        try {
            Status status;
            statement_->free(&status);
            statement_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(statement_);  // a statement of a lost connection needs no freeing
        }
    }
    ReleaseQuietly(output_);
    columns_.clear();
    fields_.clear();
    row_.clear();
    commandType_ = 0;
    special_ = false;
}

void FbCursor::Prepare(const std::string& sql) {
    FreeStatement();
    givenSql_ = sql;
    translated_ = TranslateSql(sql, [this](const std::string& table) { return database_->TableColumns(table); });
    if (translated_.Load || translated_.Unload) {
        special_ = true;
        commandType_ = translated_.Load ? cmdtype::kLoad : cmdtype::kUnload;
        if (translated_.Unload && translated_.OnClient) {
            Reported line;
            line.Field = -1;
            line.Info = {coltype::kLong, 0, "LINE", 0, 0};
            columns_.push_back(line);
        }
        return;
    }
    auto prepare = [&] {
        Status status;
        statement_ = database_->Attachment()->prepare(&status, database_->Transaction(), 0,
                                                      translated_.Sql.c_str(), 3,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        firebirdType_ = static_cast<int>(statement_->getType(&status));
    };
    try {
        try {
            prepare();
        } catch (const Firebird::FbException& error) {
            // A bind variable whose type nothing around it tells (SELECT :1)
            // is taken as text.
            ReleaseQuietly(statement_);
            FbFailure failure = FailureOf(error);
            bool untyped = std::find(failure.Codes.begin(), failure.Codes.end(),
                                     static_cast<long>(isc_dsql_datatype_err)) != failure.Codes.end();
            if (!untyped || translated_.Params.empty())
                throw;
            translated_ = TranslateSql(sql, [this](const std::string& table) { return database_->TableColumns(table); },
                                       true);
            prepare();
        }
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(statement_);
        Raise(error);
    }
    commandType_ = CommandTypeOf(static_cast<unsigned>(firebirdType_));
    Describe();
}

void FbCursor::Describe() {
    Status status;
    try {
        output_ = statement_->getOutputMetadata(&status);
        unsigned count = output_->getCount(&status);
        fields_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            Field& field = fields_[i];
            field.Type = output_->getType(&status, i) & ~1u;
            field.SubType = output_->getSubType(&status, i);
            field.Length = output_->getLength(&status, i);
            field.Scale = output_->getScale(&status, i);
            field.Charset = output_->getCharSet(&status, i);
            field.Offset = output_->getOffset(&status, i);
            field.NullOffset = output_->getNullOffset(&status, i);
        }
        row_.assign(output_->getMessageLength(&status), 0);
        if (commandType_ != cmdtype::kSelect)
            return;
        std::size_t rowIds = translated_.RowIdItems.size();
        for (unsigned i = 0; i < count; ++i) {
            Reported column;
            column.Field = static_cast<int>(i);
            const Field& field = fields_[i];
            column.Info.Name = output_->getAlias(&status, i);
            if (rowIds > 0 && i + 1 < count && std::strcmp(output_->getField(&status, i), "DB_KEY") == 0 &&
                std::strcmp(output_->getField(&status, i + 1), "RDB$RECORD_VERSION") == 0) {
                --rowIds;
                column.VersionField = static_cast<int>(i + 1);
                ++i;
                if (i + 1 < count && std::strcmp(output_->getAlias(&status, i + 1), kRowHashAlias) == 0) {
                    column.HashField = static_cast<int>(i + 1);
                    ++i;
                }
                column.Info = {coltype::kVarchar, 58, "ROWID", 0, 0};
                columns_.push_back(column);
                continue;
            }
            ColumnInfo& info = column.Info;
            switch (field.Type) {
            case SQL_TEXT:
            case SQL_VARYING:
                info.Type = field.Type == SQL_TEXT ? coltype::kChar : coltype::kVarchar;
                info.Length = static_cast<int32_t>(field.Charset == kCharsetOctets ? field.Length * 2 : field.Length);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                if (field.Scale == 0 && field.Type != SQL_INT64) {
                    info.Type = field.Type == SQL_SHORT ? coltype::kSmallint : coltype::kInteger;
                    info.Length = field.Type == SQL_SHORT ? 6 : 11;
                    info.Precision = field.Type == SQL_SHORT ? 5 : 10;
                } else {
                    info.Type = coltype::kDecimal;
                    int declared = database_->DeclaredPrecision(output_->getRelation(&status, i),
                                                                output_->getField(&status, i));
                    // An expression has no declaration: the storage's digits.
                    info.Precision = declared > 0 ? declared
                                                  : field.Type == SQL_SHORT ? 5 : field.Type == SQL_LONG ? 10 : 19;
                    info.Scale = -field.Scale;
                    info.Length = info.Precision + 2;
                }
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                info.Type = coltype::kFloat;
                info.Length = 32;
                info.Precision = 15;
                break;
            case SQL_TYPE_DATE:
                info.Type = coltype::kDate;
                info.Length = 10;
                break;
            case SQL_TYPE_TIME:
                info.Type = coltype::kTime;
                info.Length = 12;
                break;
            case SQL_TIMESTAMP:
                info.Type = coltype::kDateTime;
                info.Length = 23;
                break;
            case SQL_BLOB:
                info.Type = coltype::kLong;
                info.Length = 0;
                break;
            case SQL_BOOLEAN:
                info.Type = coltype::kChar;
                info.Length = 1;
                break;
            case SQL_NULL:
                info.Type = coltype::kVarchar;
                info.Length = 0;
                break;
            default:
                info.Type = 0;  // arrays and other kinds the query cannot show
                info.Length = 0;
                break;
            }
            columns_.push_back(column);
        }
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
}

const ColumnInfo& FbCursor::Column(int number) const {
    if (number < 1 || number > ColumnCount())
        throw BridgeError(kBryErrNoColumn, SqlBaseText(kBryErrNoColumn) + " " + std::to_string(number));
    return columns_[static_cast<std::size_t>(number - 1)].Info;
}

std::string FbCursor::IntoName(int number) const {
    if (number < 1 || number > IntoCount())
        throw BridgeError(kBryErrNoColumn, SqlBaseText(kBryErrNoColumn) + " " + std::to_string(number));
    return translated_.Into[static_cast<std::size_t>(number - 1)];
}

void FbCursor::SetFetchBuffer(int number, int /*fetchCode*/, char* buffer, int capacity, int32_t* length,
                              unsigned char* status) {
    Column(number);  // checks the number
    Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    // The caller passes only the low byte of the buffer length; a text
    // column is laid out with its described length.
    int described = column.Info.Length;
    if (described > 255 && (described & 0xFF) == capacity)
        capacity = described;
    if (capacity < 0)
        capacity = 0;
    column.Bind = {buffer, capacity, length, status};
}

void FbCursor::SetCursorName(const std::string& name) {
    cursorName_ = name;
}

const FbCursor::BindValue* FbCursor::FindBind(const BindRef& ref) const {
    if (ref.ByName) {
        auto found = byName_.find(ref.Name);
        return found == byName_.end() ? nullptr : &found->second;
    }
    auto found = byNumber_.find(ref.Number);
    return found == byNumber_.end() ? nullptr : &found->second;
}

void FbCursor::BindByNumber(int number, const char* data, int length, int type) {
    BindValue value;
    if (data && length > 0)
        value.Data.assign(data, static_cast<std::size_t>(length));
    value.Type = type;
    byNumber_[number] = std::move(value);
}

void FbCursor::BindByName(const std::string& name, const char* data, int length, int type) {
    BindValue value;
    if (data && length > 0)
        value.Data.assign(data, static_cast<std::size_t>(length));
    value.Type = type;
    std::string key = Upper(name);
    if (!key.empty() && key[0] == ':')
        key.erase(0, 1);
    byName_[key] = std::move(value);
}

void FbCursor::ClearBinds() {
    byNumber_.clear();
    byName_.clear();
}

// The input message: every value goes as text and the engine converts it,
// except BLOBs, BOOLEANs, binary texts and the parts of a ROWID.
void FbCursor::BuildInput(Firebird::IMessageMetadata*& metadata, std::vector<unsigned char>& buffer) {
    Status status;
    Firebird::IMessageMetadata* declared = statement_->getInputMetadata(&status);
    unsigned count = declared->getCount(&status);
    if (count == 0) {
        declared->release();
        metadata = nullptr;
        return;
    }
    struct Slot {
        const BindValue* Value = nullptr;
        BindPart Part = BindPart::Whole;
        unsigned Type = 0;
        bool Null = true;
        std::string Bytes;  // what goes into the message (texts), or the BLOB's content
        int64_t Number = 0;
        bool Flag = false;
    };
    std::vector<Slot> slots(count);
    Firebird::IMetadataBuilder* builder = declared->getBuilder(&status);
    try {
        for (unsigned i = 0; i < count; ++i) {
            Slot& slot = slots[i];
            unsigned type = declared->getType(&status, i) & ~1u;
            unsigned charset = declared->getCharSet(&status, i);
            if (i < translated_.Params.size()) {
                slot.Value = FindBind(translated_.Params[i]);
                slot.Part = translated_.Params[i].Part;
            }
            const std::string data = slot.Value ? slot.Value->Data : std::string();
            if (slot.Part != BindPart::Whole) {
                RowIdValue id;
                unsigned char key[8] = {};
                // An identifier that is no ROWID names no row.
                if (ParseRowId(data, id))
                    HexToBytes(id.KeyHex, key, 8);
                else
                    id.Version = -1;
                bool hashed = i + 1 < count && i + 1 < translated_.Params.size() &&
                              translated_.Params[i + 1].Part == BindPart::RowIdHash;
                if ((slot.Part == BindPart::RowIdVersion && hashed && !id.HasHash))
                    id.Version = -1;
                slot.Null = false;
                if (slot.Part == BindPart::RowIdKey) {
                    slot.Type = SQL_TEXT;
                    slot.Bytes.assign(reinterpret_cast<const char*>(key), 8);
                    builder->setType(&status, i, SQL_TEXT | 1);
                    builder->setLength(&status, i, 8);
                    builder->setCharSet(&status, i, kCharsetOctets);
                } else {
                    slot.Type = SQL_INT64;
                    slot.Number = slot.Part == BindPart::RowIdHash ? id.Hash : id.Version;
                    builder->setType(&status, i, SQL_INT64 | 1);
                    builder->setLength(&status, i, 8);
                    builder->setScale(&status, i, 0);
                }
                continue;
            }
            bool binary = slot.Value && (slot.Value->Type == kDtTypedBinary || slot.Value->Type == kDtBinary);
            // An empty value is NULL, as SQLBase stores it; a binary one keeps
            // its bytes even when they are none.
            slot.Null = !slot.Value || (data.empty() && !binary);
            if (type == SQL_BLOB) {
                slot.Type = SQL_BLOB;
                slot.Bytes = data;
                builder->setType(&status, i, SQL_BLOB | 1);
                continue;
            }
            if (type == SQL_BOOLEAN) {
                slot.Type = SQL_BOOLEAN;
                if (!slot.Null && !ParseBoolean(data, slot.Flag))
                    throw BridgeError(kBryErrBind, SqlBaseText(kBryErrBind) + " (" + data + ")");
                builder->setType(&status, i, SQL_BOOLEAN | 1);
                continue;
            }
            slot.Type = SQL_VARYING;
            slot.Bytes = data;
            builder->setType(&status, i, SQL_VARYING | 1);
            builder->setLength(&status, i, data.empty() ? 1u : static_cast<unsigned>(data.size()));
            builder->setCharSet(&status, i, charset == kCharsetOctets || binary ? kCharsetOctets : kCharsetWin1250);
            builder->setSubType(&status, i, 0);
            builder->setScale(&status, i, 0);
        }
        metadata = builder->getMetadata(&status);
    } catch (const Firebird::FbException& error) {
        builder->release();
        declared->release();
        Raise(error);
    } catch (...) {
        builder->release();
        declared->release();
        throw;
    }
    builder->release();
    declared->release();

    try {
        buffer.assign(metadata->getMessageLength(&status), 0);
        for (unsigned i = 0; i < count; ++i) {
            const Slot& slot = slots[i];
            unsigned char* data = buffer.data() + metadata->getOffset(&status, i);
            auto* nullFlag = reinterpret_cast<int16_t*>(buffer.data() + metadata->getNullOffset(&status, i));
            *nullFlag = slot.Null ? -1 : 0;
            if (slot.Null)
                continue;
            switch (slot.Type) {
            case SQL_TEXT:
                std::memcpy(data, slot.Bytes.data(), slot.Bytes.size());
                break;
            case SQL_INT64:
                std::memcpy(data, &slot.Number, sizeof(slot.Number));
                break;
            case SQL_BOOLEAN:
                *data = slot.Flag ? 1 : 0;
                break;
            case SQL_BLOB: {
                ISC_QUAD id{};
                Firebird::IBlob* blob =
                    database_->Attachment()->createBlob(&status, database_->Transaction(), &id, 0, nullptr);
                std::size_t done = 0;
                try {
                    while (done < slot.Bytes.size()) {
                        unsigned piece = static_cast<unsigned>(std::min<std::size_t>(slot.Bytes.size() - done, 32767));
                        blob->putSegment(&status, piece, slot.Bytes.data() + done);
                        done += piece;
                    }
                    blob->close(&status);
                } catch (...) {
                    blob->release();
                    throw;
                }
                std::memcpy(data, &id, sizeof(id));
                break;
            }
            default: {
                auto length = static_cast<uint16_t>(slot.Bytes.size());
                std::memcpy(data, &length, sizeof(length));
                std::memcpy(data + sizeof(length), slot.Bytes.data(), slot.Bytes.size());
                break;
            }
            }
        }
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(metadata);
        Raise(error);
    }
}

void FbCursor::Execute() {
    if (!Compiled())
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    CloseResult();
    rowsAffected_ = 0;
    if (commandType_ == cmdtype::kLoad) {
        ExecuteLoad();
        return;
    }
    if (commandType_ == cmdtype::kUnload) {
        ExecuteUnload();
        return;
    }
    if (commandType_ == cmdtype::kCommit) {
        database_->Commit();
        return;
    }
    if (firebirdType_ == isc_info_sql_stmt_start_trans) {
        // The cursors of a database share the one transaction the bridge keeps.
        throw BridgeError(kBryErrSyntax, SqlBaseText(kBryErrSyntax) +
                                             " (SET TRANSACTION: transakci spravuje most, COMMIT a ROLLBACK ji končí)");
    }
    if (commandType_ == cmdtype::kRollback) {
        database_->Rollback();
        return;
    }
    Firebird::IMessageMetadata* input = nullptr;
    std::vector<unsigned char> inputBuffer;
    BuildInput(input, inputBuffer);
    try {
        Status status;
        Firebird::ITransaction* transaction = database_->Transaction();
        if (commandType_ == cmdtype::kSelect) {
            scrollable_ = resultSetMode_;
            cached_ = scrollable_ && !database_->CanScroll();
            cache_.clear();
            exhausted_ = false;
            if (!cursorName_.empty())
                statement_->setCursorName(&status, cursorName_.c_str());
            result_ = statement_->openCursor(&status, transaction, input, input ? inputBuffer.data() : nullptr,
                                             output_,
                                             scrollable_ && !cached_ ? Firebird::IStatement::CURSOR_TYPE_SCROLLABLE
                                                                     : 0);
            atEnd_ = false;
            onRow_ = false;
            position_ = 0;
            nextRow_ = 0;
            rowCount_ = -1;
            readUpTo_ = 0;
            readAgain_.clear();
        } else {
            statement_->execute(&status, transaction, input, input ? inputBuffer.data() : nullptr,
                                fields_.empty() ? nullptr : output_, fields_.empty() ? nullptr : row_.data());
            rowsAffected_ = static_cast<int32_t>(statement_->getAffectedRecords(&status));
            if (commandType_ == cmdtype::kDdl)
                database_->CommitStructure();
            else
                database_->MarkPendingWork();
        }
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(input);
        ReleaseQuietly(result_);
        Raise(error);
    }
    ReleaseQuietly(input);
    if (translated_.RowIdChecked && rowsAffected_ == 0)
        throw BridgeError(kBryErrRowChanged, SqlBaseText(kBryErrRowChanged));
}

void FbCursor::CloseResult() {
    CloseLong();
    if (result_) {
        try {
            Status status;
            result_->close(&status);
            result_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(result_);  // a cursor the transaction's end closed already
        }
    }
    onRow_ = false;
    atEnd_ = false;
    cache_.clear();
    cached_ = false;
    readUpTo_ = 0;
    readAgain_.clear();
    linesResult_ = false;
    lines_.clear();
    lineIndex_ = -1;
}

bool FbCursor::CacheUpTo(int32_t index) {
    Status status;
    while (static_cast<int32_t>(cache_.size()) <= index && !exhausted_) {
        std::vector<unsigned char> row(row_.size());
        if (result_->fetchNext(&status, row.data()) != Firebird::IStatus::RESULT_OK) {
            exhausted_ = true;
            break;
        }
        cache_.push_back(std::move(row));
    }
    return index >= 0 && index < static_cast<int32_t>(cache_.size());
}

int FbCursor::FetchStep(int direction) {
    Status status;
    int answer = Firebird::IStatus::RESULT_NO_DATA;
    try {
        if (cached_) {
            int32_t index = direction > 0 ? nextRow_ : position_ - 2;
            if (!CacheUpTo(index))
                return Firebird::IStatus::RESULT_NO_DATA;
            row_ = cache_[static_cast<std::size_t>(index)];
            position_ = index + 1;
            return Firebird::IStatus::RESULT_OK;
        }
        if (!scrollable_) {
            answer = result_->fetchNext(&status, row_.data());
        } else if (direction > 0) {
            int32_t target = nextRow_ + 1;
            answer = position_ > 0 && position_ + 1 == target ? result_->fetchNext(&status, row_.data())
                                                              : result_->fetchAbsolute(&status, target, row_.data());
            if (answer == Firebird::IStatus::RESULT_OK)
                position_ = target;
        } else {
            int32_t target = position_ - 1;
            if (target < 1)
                return Firebird::IStatus::RESULT_NO_DATA;
            answer = result_->fetchAbsolute(&status, target, row_.data());
            if (answer == Firebird::IStatus::RESULT_OK)
                position_ = target;
        }
    } catch (const Firebird::FbException& error) {
        onRow_ = false;
        Raise(error);
    }
    return answer;
}

int FbCursor::Fetch() {
    if (linesResult_) {
        lineRead_ = 0;
        if (lineIndex_ + 1 >= static_cast<int32_t>(lines_.size())) {
            lineIndex_ = static_cast<int32_t>(lines_.size());
            return 1;
        }
        ++lineIndex_;
        nextRow_ = lineIndex_ + 1;
        return 0;
    }
    if (!result_)
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    CloseLong();
    if (!scrollable_ && atEnd_)
        return 1;
    if (FetchStep(1) != Firebird::IStatus::RESULT_OK) {
        onRow_ = false;
        atEnd_ = true;
        if (scrollable_)
            position_ = -1;  // after the end; the next fetch positions again
        return 1;
    }
    if (!scrollable_)
        ++position_;
    nextRow_ = position_;
    onRow_ = true;
    if (fetchThrough_ && scrollable_ && position_ <= readUpTo_)
        return ReadThrough();
    readUpTo_ = std::max(readUpTo_, position_);
    FillBuffers();
    return 0;
}

bool FbCursor::SameRow(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) const {
    for (const Field& field : fields_) {
        int16_t nullA = 0, nullB = 0;
        std::memcpy(&nullA, a.data() + field.NullOffset, sizeof nullA);
        std::memcpy(&nullB, b.data() + field.NullOffset, sizeof nullB);
        if ((nullA != 0) != (nullB != 0))
            return false;
        if (nullA != 0)
            continue;
        std::size_t length = field.Length;
        if (field.Type == SQL_VARYING) {
            uint16_t varying = 0;
            std::memcpy(&varying, a.data() + field.Offset, sizeof varying);
            length = sizeof varying + varying;
        }
        if (std::memcmp(a.data() + field.Offset, b.data() + field.Offset, length) != 0)
            return false;
    }
    return true;
}

int FbCursor::ReadThrough() {
    // The statement runs again on a statement of its own, in the shared
    // transaction, and the row at the same position is taken.
    Firebird::IStatement* again = nullptr;
    Firebird::IResultSet* rows = nullptr;
    Firebird::IMessageMetadata* input = nullptr;
    std::vector<unsigned char> inputBuffer;
    std::vector<unsigned char> fresh(row_.size());
    bool found = false;
    try {
        Status status;
        again = database_->Attachment()->prepare(&status, database_->Transaction(), 0, translated_.Sql.c_str(), 3,
                                                 0);
        BuildInput(input, inputBuffer);
        rows = again->openCursor(&status, database_->Transaction(), input, input ? inputBuffer.data() : nullptr,
                                 output_, 0);
        int32_t place = 0;
        while (place < position_ && rows->fetchNext(&status, fresh.data()) == Firebird::IStatus::RESULT_OK)
            ++place;
        found = place == position_;
        rows->close(&status);
        rows = nullptr;
        again->free(&status);
        again = nullptr;
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(input);
        ReleaseQuietly(rows);
        ReleaseQuietly(again);
        onRow_ = false;
        Raise(error);
    }
    ReleaseQuietly(input);
    if (!found) {
        onRow_ = false;
        return kBryFetchRowDeleted;
    }
    const std::vector<unsigned char>* before = &row_;
    if (auto known = readAgain_.find(position_); known != readAgain_.end())
        before = &known->second;
    const bool changed = !SameRow(*before, fresh);
    row_ = fresh;
    if (cached_)
        cache_[static_cast<std::size_t>(position_ - 1)] = fresh;
    else
        readAgain_[position_] = std::move(fresh);
    FillBuffers();
    return changed ? kBryFetchRowUpdated : kBryFetchRow;
}

int FbCursor::FetchBack() {
    if (!result_)
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    if (!scrollable_)
        return 1;
    CloseLong();
    if (position_ < 0) {
        // After the end the row before is the last one.
        position_ = ResultSetRowCount() + 1;
    }
    if (FetchStep(-1) != Firebird::IStatus::RESULT_OK)
        return 1;
    nextRow_ = position_;
    onRow_ = true;
    if (fetchThrough_)
        return ReadThrough();
    FillBuffers();
    return 0;
}

void FbCursor::MoveTo(int32_t row) {
    if ((!scrollable_ && !resultSetMode_) || row < 0)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet) + " " + std::to_string(row));
    nextRow_ = row;
}

int32_t FbCursor::ResultSetRowCount() {
    if (!result_ || !scrollable_)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet));
    if (rowCount_ >= 0)
        return rowCount_;
    CloseLong();
    if (cached_) {
        try {
            CacheUpTo(INT32_MAX - 1);
        } catch (const Firebird::FbException& error) {
            Raise(error);
        }
        rowCount_ = static_cast<int32_t>(cache_.size());
        return rowCount_;
    }
    // A scrollable cursor tells no count: the last existing position is
    // found by doubling and halving.
    std::vector<unsigned char> scratch(row_.size());
    Status status;
    auto exists = [&](int32_t position) {
        return result_->fetchAbsolute(&status, position, scratch.data()) == Firebird::IStatus::RESULT_OK;
    };
    try {
        int32_t low = 0;  // known to exist (0: nothing known)
        int32_t high = 1;
        while (exists(high)) {
            low = high;
            if (high > (1 << 29))
                break;
            high *= 2;
        }
        while (high - low > 1) {
            int32_t middle = low + (high - low) / 2;
            if (exists(middle))
                low = middle;
            else
                high = middle;
        }
        rowCount_ = low;
        // The server's cursor moved; the next fetch positions it again.
        if (onRow_ && position_ > 0) {
            if (result_->fetchAbsolute(&status, position_, row_.data()) != Firebird::IStatus::RESULT_OK)
                onRow_ = false;
        } else {
            position_ = -1;
        }
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    return rowCount_;
}

// Writes the current row's text into one column's form; the result is the
// length, -1 for NULL. Long values are read into longText.
int FbCursor::TextOf(const Reported& column, char* out, std::string& longText, const char** direct) const {
    const Field& field = fields_[static_cast<std::size_t>(column.Field)];
    const unsigned char* row = row_.data();
    if (*reinterpret_cast<const int16_t*>(row + field.NullOffset) != 0)
        return -1;
    const unsigned char* data = row + field.Offset;
    if (column.VersionField >= 0) {
        auto number = [&](int index) {
            const Field& f = fields_[static_cast<std::size_t>(index)];
            long long value = 0;
            if (f.Type == SQL_INT64) {
                int64_t stored = 0;
                std::memcpy(&stored, row + f.Offset, sizeof(stored));
                value = stored;
            }
            return value;
        };
        long long version = number(column.VersionField);
        long long hash = column.HashField >= 0 ? number(column.HashField) : 0;
        std::string id = FormatRowId(data, version, column.HashField >= 0 ? &hash : nullptr);
        std::memcpy(out, id.data(), id.size());
        return static_cast<int>(id.size());
    }
    switch (field.Type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const unsigned char* text = data;
        unsigned length = field.Length;
        if (field.Type == SQL_VARYING) {
            uint16_t varying = 0;
            std::memcpy(&varying, data, sizeof(varying));
            length = varying;
            text = data + sizeof(varying);
        }
        if (field.Charset == kCharsetOctets) {
            longText = HexOf(text, length);
            return -2;
        }
        if (field.Type == SQL_TEXT) {
            // SQLBase keeps no padding.
            while (length > 0 && text[length - 1] == ' ')
                --length;
        }
        *direct = reinterpret_cast<const char*>(text);
        return static_cast<int>(length);
    }
    case SQL_SHORT: {
        int16_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_LONG: {
        int32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_INT64: {
        int64_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatScaled(value, field.Scale, out);
    }
    case SQL_FLOAT: {
        float value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDouble(value, out);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDouble(value, out);
    }
    case SQL_TYPE_DATE: {
        int32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatDate(value, out);
    }
    case SQL_TYPE_TIME: {
        uint32_t value;
        std::memcpy(&value, data, sizeof(value));
        return FormatTime(value, out);
    }
    case SQL_TIMESTAMP: {
        int32_t date;
        uint32_t time;
        std::memcpy(&date, data, sizeof(date));
        std::memcpy(&time, data + sizeof(date), sizeof(time));
        return FormatTimestamp(date, time, out);
    }
    case SQL_BOOLEAN:
        out[0] = *data ? 'A' : 'N';
        return 1;
    default:
        return -1;
    }
}

void FbCursor::FillBuffers() {
    char text[64];
    std::string longText;
    for (Reported& column : columns_) {
        Binding& bind = column.Bind;
        if (!bind.Buffer)
            continue;
        const char* source = text;
        int length = TextOf(column, text, longText, &source);
        if (length == -2) {
            source = longText.data();
            length = static_cast<int>(longText.size());
        }
        if (length < 0)
            length = 0;
        if (length > bind.Capacity)
            length = bind.Capacity;
        std::memcpy(bind.Buffer, source, static_cast<std::size_t>(length));
        bind.Buffer[length] = 0;
        if (bind.Length)
            *bind.Length = length;
        if (bind.Status)
            *bind.Status = 0;
    }
}

bool FbCursor::ValueText(int number, std::string& text) {
    Column(number);
    const Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    if (!onRow_)
        return false;
    if (column.Info.Type == coltype::kLong) {
        int32_t size = LongSize(number);
        text.assign(static_cast<std::size_t>(size), 0);
        int32_t done = 0;
        while (done < size) {
            int32_t got = ReadLong(number, text.data() + done, size - done);
            if (got == 0)
                break;
            done += got;
        }
        text.resize(static_cast<std::size_t>(done));
        EndLong();
        return size > 0 || !*reinterpret_cast<const int16_t*>(row_.data() + fields_[static_cast<std::size_t>(column.Field)].NullOffset);
    }
    char buffer[64];
    std::string longText;
    const char* source = buffer;
    int length = TextOf(column, buffer, longText, &source);
    if (length == -1)
        return false;
    if (length == -2)
        text = longText;
    else
        text.assign(source, static_cast<std::size_t>(length));
    return true;
}

void FbCursor::OpenLong(int number) {
    Column(number);
    const Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    if (column.Info.Type != coltype::kLong)
        throw BridgeError(kBryErrNoColumn, SqlBaseText(kBryErrNoColumn) + " " + std::to_string(number));
    CloseLong();
    blobColumn_ = number;
    blobRead_ = 0;
    if (!onRow_)
        return;
    const Field& field = fields_[static_cast<std::size_t>(column.Field)];
    if (*reinterpret_cast<const int16_t*>(row_.data() + field.NullOffset) != 0)
        return;
    ISC_QUAD id;
    std::memcpy(&id, row_.data() + field.Offset, sizeof(id));
    try {
        Status status;
        blob_ = database_->Attachment()->openBlob(&status, database_->Transaction(), &id, 0, nullptr);
    } catch (const Firebird::FbException& error) {
        ReleaseQuietly(blob_);
        Raise(error);
    }
}

void FbCursor::CloseLong() {
    if (blob_) {
        try {
            Status status;
            blob_->close(&status);
            blob_ = nullptr;
        } catch (const Firebird::FbException&) {
            ReleaseQuietly(blob_);  // reading is over either way
        }
    }
    blobColumn_ = 0;
    blobRead_ = 0;
}

int32_t FbCursor::LongSize(int number) {
    if (linesResult_) {
        Column(number);
        lineRead_ = 0;
        bool on = lineIndex_ >= 0 && lineIndex_ < static_cast<int32_t>(lines_.size());
        return on ? static_cast<int32_t>(lines_[static_cast<std::size_t>(lineIndex_)].size()) : 0;
    }
    OpenLong(number);
    if (!blob_)
        return 0;
    const unsigned char items[] = {isc_info_blob_total_length};
    unsigned char buffer[32] = {};
    try {
        Status status;
        blob_->getInfo(&status, sizeof(items), items, sizeof(buffer), buffer);
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    if (buffer[0] != isc_info_blob_total_length)
        return 0;
    int length = isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 1), 2);
    return isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(buffer + 3), static_cast<short>(length));
}

int32_t FbCursor::ReadLong(int number, char* buffer, int32_t length) {
    if (!buffer && length > 0)
        throw BridgeError(kBryErrLongValue, SqlBaseText(kBryErrLongValue));
    if (linesResult_) {
        Column(number);
        if (lineIndex_ < 0 || lineIndex_ >= static_cast<int32_t>(lines_.size()) || length <= 0)
            return 0;
        const std::string& line = lines_[static_cast<std::size_t>(lineIndex_)];
        std::size_t piece = std::min<std::size_t>(static_cast<std::size_t>(length), line.size() - lineRead_);
        std::memcpy(buffer, line.data() + lineRead_, piece);
        lineRead_ += piece;
        return static_cast<int32_t>(piece);
    }
    if (blobColumn_ != number)
        OpenLong(number);
    if (!blob_ || length <= 0)
        return 0;
    int32_t done = 0;
    try {
        Status status;
        while (done < length) {
            unsigned got = 0;
            unsigned piece = static_cast<unsigned>(std::min<int32_t>(length - done, 65535));
            int answer = blob_->getSegment(&status, piece, buffer + done, &got);
            if (answer == Firebird::IStatus::RESULT_NO_DATA)
                break;
            done += static_cast<int32_t>(got);
        }
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    blobRead_ += done;
    return done;
}

void FbCursor::EndLong() {
    lineRead_ = 0;
    CloseLong();
}

}  // namespace fbbridge
