/*
 * Compiles one SQL statement on the shared Firebird attachment, describes its columns in the
 * bridge's types, takes bound values and runs it in the database's one transaction. Prepare
 * translates the text, and Describe builds two lists from the engine's answer: the raw message
 * fields and the reported columns, where several fields can form one ROWID. Binds and fetch
 * buffers must follow Prepare, which drops earlier ones. Execute has BuildInput pack the values,
 * then opens a cursor or runs the statement once; LOAD, UNLOAD, COMMIT and ROLLBACK branch off
 * before that.
 */
#include "FbCursor.h"

#include "FbDatabase.h"
#include "FbErrors.h"
#include "FbValues.h"

#include "BryDates.h"
#include "BryErrorTexts.h"

#include <ibase.h>
#include <iberror.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fbbridge {

namespace {

// Firebird's character set numbers. OCTETS marks raw bytes, which the engine stores without
// converting them between character sets.
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1250 = 51;

// The query's data types of bound values.
constexpr int kDtTypedBinary = 8;
constexpr int kDtBinary = 11;

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for the
// negative values that bytes above 127 have where char is signed.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The result steers Describe and Execute: kSelect gets columns and a cursor. SET GENERATOR is
// grouped with DDL and so ends in CommitStructure. SET TRANSACTION falls to kOther, which is why
// Execute tests firebirdType_ for it.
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

// Two digits make one byte, high half first: "0A1F" with size 2 gives 10 and 31. A text of another
// length is refused before out is touched, but a bad digit further on leaves the bytes before it
// already written.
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
    // Case is ignored but spaces are not, so "a" is true and "A " is neither. When false is
    // returned, value keeps what it had.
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

// "nan", "nan(1)", "-inf" and the like: read as a number, yet none a column takes.
bool IsNonFinite(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The three tests work together: "12abc" stops early and "1e999" ends in a range error, so
    // both give false and are left for the engine to judge. "inf" is read whole without an error
    // and is caught.
    return ec == std::errc() && end == text.data() + text.size() && !std::isfinite(value);
}

// A bound value as the engine takes it: numbers with a point, dates and
// times in the ISO form; a date or time that is none is refused here, as
// every bridge refuses it.
std::string BindText(const FbCursor::BindValue& value) {
    const std::string& data = value.Data;
    // The trimmed copy, cut at the first zero byte, serves the number and date types. Other types
    // return data itself, so zero bytes and outer spaces survive.
    std::string text = data.substr(0, data.find('\0'));
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    text = a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
    switch (value.Type) {
    case bbtSmallint:
    case bbtInteger:
    case bbtFloat:
    case bbtDecimal:
        // " +12,50 " ends as "12.50". The plus has to go before IsNonFinite looks, since
        // from_chars accepts no leading plus and would let "+inf" through.
        std::replace(text.begin(), text.end(), ',', '.');
        if (!text.empty() && text.front() == '+')
            text.erase(0, 1);
        if (IsNonFinite(text))
            throw BridgeError(kBryErrOutOfRange, bry::ErrorMessage(kBryErrOutOfRange, text));
        return text;
    case bbtDate:
    case bbtTime:
    case bbtDateTime: {
        // An empty date is no error: BuildInput turns the empty text into NULL.
        if (text.empty())
            return text;
        bry::DateParts parts;
        // A date-time goes straight to ParseAny; a date or a time is tried with ParseLocal first
        // and falls back to ParseAny.
        bry::DateKind kind = value.Type == bbtDateTime ? bry::ParseAny(text, parts) : bry::ParseLocal(text, parts);
        if (kind == bry::DateKind::None)
            kind = bry::ParseAny(text, parts);
        if (kind == bry::DateKind::None)
            throw BridgeError(kBryErrPicture, bry::ErrorMessage(kBryErrPicture, text));
        // A time value is written as a time whatever kind the parser found. The other two types
        // keep the found kind.
        return bry::FormatIso(parts, value.Type == bbtTime ? bry::DateKind::Time : kind);
    }
    default:
        return data;
    }
}

}  // namespace

// The database is not owned and has to outlive the cursor, because the destructor still calls it.
FbCursor::FbCursor(FbDatabase* database) : database_(database) {
    database_->Register(this);
}

FbCursor::~FbCursor() {
    FreeStatement();
    database_->Unregister(this);
}

// The engine reports an error position in the translated text, while the caller knows just the
// text it gave, so the position is mapped back. A negative position means there is none and stays
// as it is.
void FbCursor::Raise(const Firebird::FbException& error) const {
    BridgeError bridgeError = ToBridgeError(FailureOf(error), translated_.Sql, firebirdType_ == isc_info_sql_stmt_delete);
    if (bridgeError.Position >= 0)
        bridgeError.Position = translated_.OriginalPosition(bridgeError.Position);
    throw bridgeError;
}

// Called by Prepare, DropStatement and the destructor, and harmless when nothing is compiled.
// Bound values, the cursor name, the result-set mode and givenSql_ survive it; the columns go, and
// with them the fetch buffers stored in them.
void FbCursor::FreeStatement() {
    // The result belongs to the statement, so it is closed before the statement is freed.
    CloseResult();
    if (statement_) {
        try {
            Status status;
            statement_->free(&status);
            // A successful free also gives up the interface, so the pointer is just cleared; a
            // release here would be one too many.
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

// Ends in one of two states that Compiled accepts: special_ set, with no engine statement, for
// LOAD and UNLOAD, or statement_ set and described. The old statement is gone even when the new
// one fails.
void FbCursor::Prepare(const std::string& sql) {
    FreeStatement();
    // A new statement starts with no value: one left unbound is an error,
    // never the value an earlier statement had.
    ClearBinds();
    givenSql_ = sql;
    translated_ = TranslateSql(sql, [this](const std::string& table) { return database_->TableColumns(table); });
    if (translated_.Load || translated_.Unload) {
        special_ = true;
        commandType_ = translated_.Load ? cmdtype::kLoad : cmdtype::kUnload;
        if (translated_.Unload && translated_.OnClient) {
            Reported line;
            // The lines come from the bridge and not from a Firebird message, so the column has no
            // output field: -1.
            line.Field = -1;
            line.Info = {coltype::kLong, 0, "LINE", 0, 0};
            columns_.push_back(line);
        }
        return;
    }
    // Shared by the first try and the retry. It reads translated_.Sql when called, so the retry
    // sees the new translation. Length 0 means the text ends at its zero byte, 3 is the SQL
    // dialect, and prefetching spares later requests for the metadata.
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
            // Without parameters another translation could not help. This rethrow, like a failure
            // of the second prepare, lands in the outer handler, which raises the bridge's error.
            if (!untyped || translated_.Params.empty())
                throw;
            // The last argument asks for the translation with typed variables. translated_ is
            // replaced as a whole, so that Params and the position mapping fit the text being
            // prepared.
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

// Fills fields_ with one entry per field of the output message and, for a select, columns_ with
// what the caller sees. The two indexes part after a ROWID: when fields 0 to 2 form one, column 2
// reads field 3.
void FbCursor::Describe() {
    Status status;
    try {
        output_ = statement_->getOutputMetadata(&status);
        unsigned count = output_->getCount(&status);
        fields_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            Field& field = fields_[i];
            // The lowest bit of a Firebird type tells just that the field is nullable. With it
            // removed, the type can be compared with the SQL_ constants.
            field.Type = output_->getType(&status, i) & ~1u;
            field.SubType = output_->getSubType(&status, i);
            field.Length = output_->getLength(&status, i);
            field.Scale = output_->getScale(&status, i);
            field.Charset = output_->getCharSet(&status, i);
            field.Offset = output_->getOffset(&status, i);
            field.NullOffset = output_->getNullOffset(&status, i);
        }
        // row_ has the size of one whole output message, since the engine writes a row straight
        // into it at the offsets kept in fields_.
        row_.assign(output_->getMessageLength(&status), 0);
        // A procedure or a RETURNING clause can give output fields. They need fields_ and row_ as
        // a place to land, but no columns are reported for them.
        if (commandType_ != cmdtype::kSelect)
            return;
        std::size_t rowIds = translated_.RowIdItems.size();
        for (unsigned i = 0; i < count; ++i) {
            Reported column;
            column.Field = static_cast<int>(i);
            const Field& field = fields_[i];
            column.Info.Name = output_->getAlias(&status, i);
            // A key followed by a record version is folded into one ROWID column, with the row
            // hash as a third part when its alias comes next. rowIds counts the ROWIDs the
            // translation wrote, so once they are used up, a like pair of fields stays two
            // ordinary columns.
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
                // A byte of an OCTETS column is counted as two characters of text: CHAR(8) is
                // reported with length 16.
                info.Length = static_cast<int32_t>(field.Charset == kCharsetOctets ? field.Length * 2 : field.Length);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                // Firebird keeps NUMERIC and DECIMAL in integer types with a negative scale. Only
                // SMALLINT and INTEGER without a scale stay integers here; a 64-bit value is
                // reported as a decimal even with scale 0.
                if (field.Scale == 0 && field.Type != SQL_INT64) {
                    info.Type = field.Type == SQL_SHORT ? coltype::kSmallint : coltype::kInteger;
                    info.Length = field.Type == SQL_SHORT ? 6 : 11;
                    info.Precision = field.Type == SQL_SHORT ? 5 : 10;
                } else {
                    info.Type = coltype::kDecimal;
                    // The storage type alone does not tell the declared digits. NUMERIC(9,2) gives
                    // precision 9, scale 2 and length 11, with room for a sign and a point; an
                    // undeclared 32-bit expression of the same scale gives 10, 2 and 12.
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

// Numbers count from 1. A statement without reported columns refuses any number.
const ColumnInfo& FbCursor::Column(int number) const {
    if (number < 1 || number > ColumnCount())
        throw BridgeError(kBryErrNoColumn, SqlBaseText(kBryErrNoColumn) + " (" + std::to_string(number) + ")");
    return columns_[static_cast<std::size_t>(number - 1)].Info;
}

std::string FbCursor::IntoName(int number) const {
    if (number < 1 || number > IntoCount())
        throw BridgeError(kBryErrNoColumn, SqlBaseText(kBryErrNoColumn) + " (" + std::to_string(number) + ")");
    return translated_.Into[static_cast<std::size_t>(number - 1)];
}

// Keeps the caller's pointers without copying, so the buffers must live as long as rows are
// fetched into them. They are stored in the column and must be set again after each Prepare.
void FbCursor::SetFetchBuffer(int number, int /*fetchCode*/, char* buffer, int capacity, int32_t* length,
                              unsigned char* status) {
    Column(number);  // checks the number
    Reported& column = columns_[static_cast<std::size_t>(number - 1)];
    // The caller passes only the low byte of the buffer length; a text
    // column is laid out with its described length.
    int described = column.Info.Length;
    // A column described with 300 bytes arrives as 44, the low byte of 300, and gets 300 back. Any
    // other capacity is taken as given.
    if (described > 255 && (described & 0xFF) == capacity)
        capacity = described;
    if (capacity < 0)
        capacity = 0;
    column.Bind = {buffer, capacity, length, status};
}

// Takes effect at the next Execute of a select; a result already open keeps the name it was opened
// with.
void FbCursor::SetCursorName(const std::string& name) {
    cursorName_ = name;
}

// Names are compared exactly. BindByName stores its keys in upper case without the colon, so
// ref.Name has to have that form too. Null means nothing was bound, which differs from a bound
// empty value.
const FbCursor::BindValue* FbCursor::FindBind(const BindRef& ref) const {
    if (ref.ByName) {
        auto found = byName_.find(ref.Name);
        return found == byName_.end() ? nullptr : &found->second;
    }
    auto found = byNumber_.find(ref.Number);
    return found == byNumber_.end() ? nullptr : &found->second;
}

// Needs a compiled statement, since the highest variable number in it is the limit. A null pointer
// or a length of 0 still stores an entry, so the variable counts as bound.
void FbCursor::BindByNumber(int number, const char* data, int length, int type) {
    if (!Compiled())
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    // The file content of a client LOAD is variable 1, though no parameter in the SQL mentions it.
    int highest = HasClientFile() && commandType_ == cmdtype::kLoad ? 1 : 0;
    for (const BindRef& ref : translated_.Params)
        if (!ref.ByName)
            highest = std::max(highest, ref.Number);
    // Just the range is checked: with :1 and :3 in the statement, 2 is accepted too, and no
    // parameter looks it up.
    if (number < 1 || number > highest)
        throw BridgeError(kBryErrBind, bry::ErrorMessage(kBryErrBind, ":" + std::to_string(number)));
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
    // ":name" and "NAME" reach the same entry, and a second bind replaces the first. Unlike a bind
    // by number, the name is not checked against the statement here.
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
    // Works in two passes. The first picks a type and a length for each parameter and builds new
    // metadata; the second writes the values at the offsets of that metadata, as changed lengths
    // move the declared ones. On a normal return the caller owns metadata, which is null when the
    // statement has no parameters.
    Status status;
    Firebird::IMessageMetadata* declared = statement_->getInputMetadata(&status);
    unsigned count = declared->getCount(&status);
    if (count == 0) {
        declared->release();
        metadata = nullptr;
        return;
    }
    // What the first pass decided about one parameter, kept for the second. Type selects which of
    // Bytes, Number and Flag holds the value.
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
            // Engine parameters and Params run in the same order, so the index joins them. A
            // variable used twice has two entries that find the same value.
            if (i < translated_.Params.size()) {
                slot.Value = FindBind(translated_.Params[i]);
                slot.Part = translated_.Params[i].Part;
            }
            // Refused in the first pass, before any BLOB has been created for the other values.
            if (!slot.Value && i < translated_.Params.size()) {
                const BindRef& ref = translated_.Params[i];
                throw BridgeError(kBryErrBind, bry::ErrorMessage(kBryErrBind, ref.ByName ? ":" + ref.Name
                                                                                     : ":" + std::to_string(ref.Number)));
            }
            const std::string data = slot.Value ? BindText(*slot.Value) : std::string();
            if (slot.Part != BindPart::Whole) {
                RowIdValue id;
                unsigned char key[8] = {};
                // An identifier that is no ROWID names no row.
                if (ParseRowId(data, id))
                    HexToBytes(id.KeyHex, key, 8);
                else
                    id.Version = -1;
                // The hash parameter is expected directly behind the version parameter. When the
                // statement compares a hash but the given ROWID has none, the version is made -1
                // so that the row does not match on the version alone.
                bool hashed = i + 1 < count && i + 1 < translated_.Params.size() &&
                              translated_.Params[i + 1].Part == BindPart::RowIdHash;
                if ((slot.Part == BindPart::RowIdVersion && hashed && !id.HasHash))
                    id.Version = -1;
                // The parts of a ROWID are sent as values even for an unusable one; the version -1
                // does the refusing.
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
            // The declared type decides here. Text cannot stand in for a BLOB, whose message slot
            // holds an identifier, so the content waits in Bytes until the second pass creates the
            // BLOB.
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
            // A binary value, or one for an OCTETS column, is marked as raw bytes, so the engine
            // does not convert its characters.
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
        // BridgeErrors thrown above for a missing or unreadable value come this way, past the
        // Firebird handler, and must give back the same two interfaces.
        builder->release();
        declared->release();
        throw;
    }
    builder->release();
    declared->release();

    try {
        // Zero-filled, so a NULL value's slot stays zero and just its null flag is written.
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
                // createBlob fills in the identifier, and that is what goes into the message. The
                // BLOB is made in the shared transaction, which the statement using it runs in as
                // well.
                ISC_QUAD id{};
                Firebird::IBlob* blob =
                    database_->Attachment()->createBlob(&status, database_->Transaction(), &id, 0, nullptr);
                std::size_t done = 0;
                try {
                    while (done < slot.Bytes.size()) {
                        // Content goes out in pieces of at most 32767 bytes: 100000 bytes take
                        // three full pieces and one of 1699. Empty content skips the loop and
                        // gives an empty BLOB.
                        unsigned piece = static_cast<unsigned>(std::min<std::size_t>(slot.Bytes.size() - done, 32767));
                        blob->putSegment(&status, piece, slot.Bytes.data() + done);
                        done += piece;
                    }
                    blob->close(&status);
                } catch (...) {
                    // A successful close has given up the interface itself, so a release is needed
                    // just on the way out with an error.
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
        // The caller gets no metadata to release when this pass fails.
        ReleaseQuietly(metadata);
        Raise(error);
    }
}

// Can be called again for the same prepared statement; bound values stay until ClearBinds or the
// next Prepare.
void FbCursor::Execute() {
    if (!Compiled())
        throw BridgeError(kBryErrNoStatement, SqlBaseText(kBryErrNoStatement));
    // An earlier result of this cursor must be closed before its statement can run again.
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
    // COMMIT and ROLLBACK go to the database object, as the transaction is shared by its cursors.
    // Nothing of this cursor is touched afterwards, because the end of a transaction can drop its
    // statement.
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
    // Runs before the try block: BuildInput turns engine errors into bridge errors and cleans up
    // after itself.
    BuildInput(input, inputBuffer);
    try {
        Status status;
        Firebird::ITransaction* transaction = database_->Transaction();
        if (commandType_ == cmdtype::kSelect) {
            // Result-set mode keeps the rows here as a forward cursor reads
            // them: the engine's own scrollable cursor writes its rows to
            // temporary files (nearly twice a forward fetch at a million
            // rows), and a Firebird 3 server scrolls no remote cursor.
            scrollable_ = resultSetMode_;
            // The mode is taken over at execute. The store needs the message layout before the
            // first row goes in, and it is the one Describe read into fields_.
            if (scrollable_) {
                std::vector<FbRowStore::Field> layout;
                for (const Field& field : fields_)
                    layout.push_back({field.Type, field.Length, field.Offset, field.NullOffset});
                store_.SetLayout(std::move(layout));
            }
            exhausted_ = false;
            // The name has to be known before the cursor opens, so that a positioned UPDATE or
            // DELETE (WHERE CURRENT OF) can refer to it.
            if (!cursorName_.empty())
                statement_->setCursorName(&status, cursorName_.c_str());
            result_ = statement_->openCursor(&status, transaction, input, input ? inputBuffer.data() : nullptr,
                                             output_, 0);
            // A server opens the cursor when the next request reaches it:
            // asking it the record counts now makes execute wait for the
            // open, so that a sort or an aggregate runs (and can be broken)
            // within execute, as it does embedded.
            if (database_->Remote())
                statement_->getAffectedRecords(&status);
            // The new result starts before its first row: position_ counts from 1, so 0 is no row,
            // while nextRow_ counts from 0. Values left from an earlier result would misplace the
            // first fetch.
            atEnd_ = false;
            onRow_ = false;
            position_ = 0;
            nextRow_ = 0;
            rowCount_ = -1;
            readUpTo_ = 0;
        } else {
            // Output of a procedure or a RETURNING clause goes into row_ in the same call; without
            // output fields both pointers are null.
            statement_->execute(&status, transaction, input, input ? inputBuffer.data() : nullptr,
                                fields_.empty() ? nullptr : output_, fields_.empty() ? nullptr : row_.data());
            rowsAffected_ = static_cast<int32_t>(statement_->getAffectedRecords(&status));
            // Firebird completes a change of structure at commit, so DDL goes to CommitStructure
            // at once. Other statements are just noted as pending work of the shared transaction.
            if (commandType_ == cmdtype::kDdl)
                database_->CommitStructure();
            else
                database_->MarkPendingWork();
        }
    } catch (const Firebird::FbException& error) {
        // Both are given up before Raise, which does not return; a half-opened result would
        // otherwise make HasResult true.
        ReleaseQuietly(input);
        ReleaseQuietly(result_);
        Raise(error);
    }
    ReleaseQuietly(input);
    // A statement that checks a ROWID and touched no row means the row has changed or is gone, and
    // the caller gets an error instead of a silent 0. A checked statement that changed one row
    // passes.
    if (translated_.RowIdChecked && rowsAffected_ == 0)
        throw BridgeError(kBryErrRowChanged, SqlBaseText(kBryErrRowChanged));
}

}  // namespace fbbridge
