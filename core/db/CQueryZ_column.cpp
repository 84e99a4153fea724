// Result columns, bind variables and row copies.

#include "CQueryZ.h"

#include "Conversions.h"
#include "CzText.h"
#include "FormatSettings.h"
#include "KelDates.h"
#include "KelErrors.h"
#include "SqlLiterals.h"
#include "SysStrings.h"
#include "uBridgeCalls.h"
#include "uDbKind.h"
#include "uMemory.h"

#include <cmath>
#include <cstring>

namespace {

std::string FieldNameText(const TGuptaColumn& column) {
    return "FieldName: " + column.Name;
}

// The date or the time part of a date-time text ("dd.mm.yyyy hh:mm:ss...").
std::string DateTimePart(const std::string& text, bool date) {
    const std::size_t blank = text.find(' ');
    // Without a blank the whole text counts as the date and the time part is empty; "15.03.2024
    // 08:05:09" splits into "15.03.2024" and "08:05:09".
    if (blank == std::string::npos)
        return date ? text : std::string();
    return date ? text.substr(0, blank) : text.substr(blank + 1);
}

}  // namespace

// TGuptaColumn

TGuptaColumn::~TGuptaColumn() = default;

std::string TGuptaColumn::BufferText() const {
    std::string text;
    AssignBufferText(text);
    return text;
}

namespace {

// Appended to the emptied text: the buffer is never the text itself, and
// an append needs no overlap check.
inline void AssignView(std::string& Text, std::string_view View) {
    Text.clear();
    Text.append(View.data(), View.size());
}

}  // namespace

void TGuptaColumn::AssignBufferText(std::string& Text) const { AssignView(Text, BufferView()); }

// Replaces the buffer and drops its content. One byte more than size is allocated, so text that
// fills the buffer still ends in a zero byte: size 10 takes 11 bytes while BufferSize is 10.
// Resetting both members first leaves the column consistently empty when size is not positive or
// the allocation throws.
void TGuptaColumn::AllocateBuffer(int size, int nilCode, int otherCode) {
    FBuffer.reset();
    BufferSize = 0;
    if (size <= 0)
        return;
    FBuffer = AllocZeroed(static_cast<std::size_t>(size) + 1, nilCode, otherCode);
    BufferSize = size;
}

void TGuptaColumn::ClearBuffer() {
    if (FBuffer)
        std::memset(FBuffer.get(), 0, static_cast<std::size_t>(BufferSize) + 1);
}

// Hands the cursor the addresses of the buffer, FetchedLength and FetchStatus, so the column must
// stay in place while fetches run. The arguments are kept so that EnsureBufferSize can repeat the
// binding for a new buffer.
void TGuptaColumn::BindFetchBuffer(TQueryCursor Cursor, std::uint8_t ColumnNo, std::uint8_t FetchCode) {
    bridge::gfSetFetchBuffer(Cursor, ColumnNo, FetchCode, FBuffer.get(), BufferSize, &FetchedLength, &FetchStatus);
    FBoundCursor = Cursor;
    FBoundColumn = ColumnNo;
    FFetchCode = FetchCode;
}

// Grows the buffer but never shrinks it, and keeps the old content. A pointer from an earlier call
// is stale once the buffer has grown. When n fits, nothing changes, FetchedLength included.
char* TGuptaColumn::EnsureBufferSize(int n) {
    if (n > BufferSize) {
        std::unique_ptr<char[]> grown = AllocZeroed(static_cast<std::size_t>(n) + 1, 20576, 20574);
        if (FBuffer)
            std::memcpy(grown.get(), FBuffer.get(), static_cast<std::size_t>(BufferSize) + 1);
        FBuffer = std::move(grown);
        BufferSize = n;
        FetchedLength = n;
        // The cursor still holds the old address, so a bound column is bound again at once;
        // otherwise the next fetch would write into freed memory. Cursor 0 means there is no
        // binding to repeat.
        if (FBoundCursor != 0)
            BindFetchBuffer(FBoundCursor, FBoundColumn, FFetchCode);
    }
    return FBuffer.get();
}

// A long text column can have its length in DataLength alone, so it is null only when both lengths
// are 0.
bool TGuptaColumn::IsNull() {
    if (DataType == dtLongVarChar)
        return FetchedLength == 0 && DataLength == 0;
    return FetchedLength == 0;
}

std::uint8_t TGuptaColumn::SqlKind() {
    switch (FetchStatus) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    case 3: return 3;
    default: return 0;
    }
}

char* TGuptaColumn::LongData() {
    if (DataLength == 0)
        return nullptr;
    return FBuffer.get();
}

std::string TGuptaColumn::TimeText() {
    if (GetDbKind() == dbkFirebird)
        return BufferText();
    return bridge::gfSqlExtTimeToPicture(FBuffer.get(), FetchedLength, "hh:mi:ss");
}

std::string TGuptaColumn::DateTimeText() {
    if (GetDbKind() == dbkFirebird)
        return BufferText();
    // The three parts are joined into a text like "15.03.2024 08:05:09.123". DateTimePart later
    // splits it at the blank and AsTime cuts the fraction at the dot, so both separators must
    // stay.
    const std::string date = bridge::gfSqlExtDateToPicture(FBuffer.get(), FetchedLength, "dd.mm.yyyy");
    const std::string time = bridge::gfSqlExtTimeToPicture(FBuffer.get(), FetchedLength, "hh:mi:ss");
    const std::string fraction = bridge::gfSqlExtTimeToPicture(FBuffer.get(), FetchedLength, "999");
    return date + " " + time + "." + fraction;
}

// Inline: the console's text output reads every value it prints through it.
inline bool TGuptaColumn::AssignPlainText(std::string& Text) const {
    // PlainKindOf tells by type whether the buffer text can be used nearly as it is. For other
    // types the result is false with Text untouched, and the conversion is left to the switch in
    // GetAsString.
    const TPlainKind Kind = PlainKindOf(DataType);
    if (Kind == TPlainKind::None)
        return false;
    AssignView(Text, BufferView());
    if (Kind == TPlainKind::Decimal)
        DotToDecimalSeparatorInPlace(Text);
    return true;
}

void TGuptaColumn::AssignAsString(std::string& Text) {
    if (IsNull())
        Text.clear();
    else if (!AssignPlainText(Text))
        Text = GetAsString();
}

std::string TGuptaColumn::GetAsString() {
    if (IsNull())
        return std::string();
    if (std::string text; AssignPlainText(text))
        return text;
    switch (DataType) {
    case dtDate: {
        const std::string raw = BufferText();
        const std::string sep(1, FormatSettings.DateSeparator);
        // Firebird text has the day first, so "15.03.2024" is cut at positions 1, 4 and 7, counted
        // from 1. Otherwise the year leads, and "2024-03-15" is cut at 9, 6 and 1. Both give
        // "15.03.2024" when the separator is a dot.
        if (GetDbKind() == dbkFirebird)
            return Copy(raw, 1, 2) + sep + Copy(raw, 4, 2) + sep + Copy(raw, 7, 4);
        return Copy(raw, 9, 2) + sep + Copy(raw, 6, 2) + sep + Copy(raw, 1, 4);
    }
    case dtTime:
        return TimeText();
    case dtDateTime:
        return DateTimeText();
    case dtLongVarChar: {
        // A handler, when set, supplies the whole long text. Without one DataLength decides how
        // many bytes are taken, so zero bytes inside the data are kept.
        if (OnLongText) {
            std::string text;
            OnLongText(this, text);
            return text;
        }
        if (BufferSize >= 1 && FBuffer)
            return std::string(FBuffer.get(), static_cast<std::size_t>(DataLength > 0 ? DataLength : 0));
        return std::string();
    }
    default:
        return std::string();
    }
}

// True is a text that starts with A in either case, which fits the "A" and "N" that SetAsBoolean
// binds; null is false.
bool TGuptaColumn::AsBoolean() {
    if (IsNull())
        return false;
    const std::string text = GetAsString();
    return !text.empty() && (text[0] == 'A' || text[0] == 'a');
}

TDateTime TGuptaColumn::AsDate() {
    if (IsNull())
        return 0;
    std::string text = GetAsString();
    if (DataType == dtDateTime)
        text = DateTimePart(text, true);
    if (text.empty())
        return 0;
    try {
        return TextToDate(text);
    } catch (const std::exception& e) {
        throw EQueryError(20001, FieldNameText(*this), e);
    }
}

TDateTime TGuptaColumn::AsDateTime() {
    if (IsNull())
        return 0;
    // An EKel from the conversion passes with its own code, while other exceptions are wrapped as
    // 20001 with the field name. Handlers are tried in order, so the EKel one has to stand first.
    try {
        return TextToDateTime(GetAsString());
    } catch (const EKel&) {
        throw;
    } catch (const std::exception& e) {
        throw EQueryError(20001, FieldNameText(*this), e);
    }
}

char TGuptaColumn::AsChar() {
    if (IsNull())
        return '\0';
    const std::string text = GetAsString();
    if (text.size() != 1)
        throw EKel(20214);
    return text[0];
}

double TGuptaColumn::AsFloat() {
    if (IsNull())
        return 0;
    const std::string text = GetAsString();
    try {
        return SqlFloatTextToFloat(text);
    } catch (const std::exception& e) {
        throw EQueryError(20007, "Convert error: value=\"" + text + "\", fieldName: " + Name, e);
    }
}

TCurrency TGuptaColumn::AsCurrency() {
    if (IsNull())
        return TCurrency{};
    double value = 0;
    try {
        value = SqlFloatTextToFloat(GetAsString());
    } catch (const std::exception& e) {
        throw EQueryError(20319, "Convert error, fieldName: " + Name, e);
    }
    // TCurrency counts ten-thousandths: 12.5 becomes 125000. Halves round away from zero. The
    // limit lies just under the largest 64-bit integer, about 9.223e18, and together with the
    // finite test keeps the cast below defined.
    const double scaled = std::round(value * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw EQueryError(20319, "Convert error, fieldName: " + Name);
    return TCurrency{static_cast<std::int64_t>(scaled)};
}

int TGuptaColumn::AsInteger() {
    if (IsNull())
        return 0;
    try {
        return StrToInt(GetAsString());
    } catch (const std::exception& e) {
        throw EQueryError(20002, "Konvert AsInteger FieldName: " + Name, e);
    }
}

TDateTime TGuptaColumn::AsTime() {
    if (IsNull())
        return 0;
    std::string text = GetAsString();
    if (DataType == dtDateTime)
        text = DateTimePart(text, false);
    std::string hours, minutes, seconds;
    if (!GetListItem(0, ':', text, hours) || !GetListItem(1, ':', text, minutes) ||
        !GetListItem(2, ':', text, seconds))
        throw EQueryError(20000, FieldNameText(*this));
    try {
        std::string milliseconds = "0";
        // The fraction still hangs on the seconds: "09.123" becomes 9 seconds and 123
        // milliseconds, and without a dot the milliseconds stay 0.
        const std::size_t dot = seconds.find('.');
        if (dot != std::string::npos) {
            milliseconds = seconds.substr(dot + 1);
            seconds.resize(dot);
        }
        return EncodeTime(StrToInt(hours), StrToInt(minutes), StrToInt(seconds), StrToInt(milliseconds));
    } catch (const std::exception& e) {
        throw EQueryError(20000, FieldNameText(*this), e);
    }
}

// TBindBuffer

std::unique_ptr<TBindBuffer> TBindBuffer::CreateByName(const std::string& Name, TQueryCursor Cursor) {
    // A bind buffer serves one variable of one cursor. The SetAs methods turn a value into text,
    // SetValue stores and binds that text, and BindData picks the bridge call by Kind, which is 0
    // for a name and 1 for a number.
    std::unique_ptr<TBindBuffer> b(new TBindBuffer);
    b->Kind = 0;
    b->Name = UpperCase(Name);
    b->Cursor = Cursor;
    return b;
}

std::unique_ptr<TBindBuffer> TBindBuffer::CreateByNumber(int Number, TQueryCursor Cursor) {
    std::unique_ptr<TBindBuffer> b(new TBindBuffer);
    b->Kind = 1;
    b->Number = Number;
    b->Cursor = Cursor;
    return b;
}

void TBindBuffer::StoreValue(int n) {
    if (n < 0)
        n = 0;
    // A value of the same length reuses the memory, which SetValue then overwrites in full. An
    // empty value without a buffer still gets one byte, so there is a valid address to bind.
    if (Buffer && n == Size)
        return;
    Buffer = AllocZeroed(static_cast<std::size_t>(n) + 1, Buffer ? 20581 : 20575, Buffer ? 20573 : 20575);
    Size = n;
}

// Binds last because StoreValue may have moved the buffer; the bound length leaves out the closing
// zero byte.
void TBindBuffer::SetValue(const std::string& Text, TDataType ADataType) {
    DataType = ADataType;
    StoreValue(static_cast<int>(Text.size()));
    std::memcpy(Buffer.get(), Text.data(), Text.size());
    Buffer[Text.size()] = '\0';
    Bind(ADataType);
}

void TBindBuffer::Bind(TDataType ADataType) {
    BindData(Buffer.get(), Size, ADataType);
}

void TBindBuffer::BindData(const void* Data, int Length, TDataType ADataType) {
    if (Kind == 0)
        bridge::gfBindDataByName(Cursor, Name, Data, Length, ADataType);  // a bind by name reports nothing
    else
        bridge::gfBindDataByNummber(Cursor, Number, Data, Length, ADataType);
}

// Passes the caller's memory on without a copy in Buffer, so GetAsString does not show it.
// LoadStatement keeps its data alive until the statement has run.
void TBindBuffer::BindBinary(const void* Data, int Length) {
    BindData(Data, Length, dtTypedBinary);
}

std::string TBindBuffer::GetAsString() const {
    if (!Buffer)
        return std::string();
    return std::string(Buffer.get(), static_cast<std::size_t>(Size));
}

void TBindBuffer::SetAsString(const std::string& s) { SetValue(s, dtString); }

void TBindBuffer::SetAsChar(char Ch) { SetValue(std::string(1, Ch), dtString); }

void TBindBuffer::SetAsInteger(int i) { SetValue(IntToStr(i), dtInteger); }

void TBindBuffer::SetAsFloat(double x) {
    if (!std::isfinite(x))
        throw EQueryError(20006);
    std::string text;
    try {
        text = FloatToSqlText(x);
    } catch (const std::exception& e) {
        throw EQueryError(20006, e);
    }
    SetValue(text, dtFloat);
}

void TBindBuffer::SetAsDate(TDateTime d) {
    std::string text;
    // Date 0 stands for no date and is bound as an empty text. SetAsTimeLocal makes no such
    // exception, as 0 there is midnight.
    if (d != 0) {
        try {
            text = FormatDateTime("dd.mm.yyyy", d);
        } catch (const std::exception& e) {
            throw EQueryError(20004, e);
        }
    }
    SetValue(text, dtDate);
}

void TBindBuffer::SetAsTimeLocal(TDateTime t) {
    std::string text;
    try {
        text = FormatDateTime(FormatSettings.LongTimeFormat, t);
    } catch (const std::exception& e) {
        throw EQueryError(20003, e);
    }
    SetValue(text, dtTime);
}

void TBindBuffer::SetAsDateTime(TDateTime t) {
    std::string text;
    try {
        // These two get a date text, in which nn is the minutes because mm is the month, and
        // milliseconds are dropped. Other kinds get the day number with its fraction, where .5 is
        // noon.
        if (GetDbKind() == dbkOracle || GetDbKind() == dbkFirebird)
            text = FormatDateTime("dd.mm.yyyy hh:nn:ss", t);
        else
            text = FloatToSqlText(t);
    } catch (const std::exception& e) {
        throw EQueryError(20006, e);
    }
    SetValue(text, dtDateTime);
}

void TBindBuffer::SetAsBoolean(bool b) { SetValue(b ? "A" : "N", dtBoolean); }

void TBindBuffer::SetAsLongString(const std::string& s) { SetValue(s, dtLongVarChar); }

// TARow

TARow::TARow(TGuptaQueryZakl* AOwner) : Owner(AOwner) {}

// The values go back through the owner's FreeList, so a non-null owner must still exist when the
// row is destroyed.
TARow::~TARow() {
    if (Owner)
        Owner->FreeList(Values);
}

void TARow::LoadFromQuery() {
    if (!Owner->Active)
        throw EQueryError(20097);
    // Copies are gathered in a local list and replace Values at the end, so an exception on the
    // way leaves the earlier row intact. Later fetches do not reach the copies, but pointers from
    // Fields or FindField must not be kept across a load.
    TColumnList copies;
    for (int i = 0; i < Owner->ColumnCount(); ++i) {
        TGuptaColumn* from = Owner->Columns(i);
        std::unique_ptr<TGuptaColumn> to = Owner->CreateColumn();
        to->Precision = from->Precision;
        to->Scale = from->Scale;
        to->Name = from->Name;
        // DataLength and FetchedLength are both needed, because IsNull on the copy reads them.
        to->DataLength = from->DataLength;
        to->DataType = from->DataType;
        to->Picture = from->Picture;
        to->FetchedLength = from->FetchedLength;
        to->OnLongText = from->OnLongText;
        if (from->BufferSize > 0) {
            to->AllocateBuffer(from->BufferSize, 20577, 20578);
            std::memcpy(to->Buffer(), from->Buffer(), static_cast<std::size_t>(from->BufferSize));
        }
        copies.push_back(std::move(to));
    }
    Owner->FreeList(Values);
    Values = std::move(copies);
}

TGuptaColumn* TARow::Fields(int i) const {
    if (i < 0 || i >= Count())
        throw EListError("List index out of bounds (" + IntToStr(i) + ")");
    return Values[static_cast<std::size_t>(i)].get();
}

// Names match without regard to case, and of several equal names the first column wins. A missing
// name gives null here, while FieldByName raises 20011.
TGuptaColumn* TARow::FindField(const std::string& Name) const {
    for (const auto& column : Values)
        if (SameText(column->Name, Name))
            return column.get();
    return nullptr;
}

TGuptaColumn& TARow::FieldByName(const std::string& Name) const {
    TGuptaColumn* column = FindField(Name);
    if (!column)
        throw EQueryError(20011, "ERROR TARow.FieldByName! FieldName: " + Name);
    return *column;
}
