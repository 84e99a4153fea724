/*
 * Judges user text against a column type at three moments: a single character, the whole text, and
 * a value about to be displayed. The character check sees one character without its neighbours, so
 * "1-2" passes it for dtInteger and only CheckValueByType refuses it. Display formatting converts
 * the text itself and falls back to the raw text, so it needs no earlier check.
 */
#include "uTypeCheck.h"

#include "Conversions.h"
#include "DateTime.h"
#include "FormatSettings.h"
#include "KelDates.h"
#include "KelErrors.h"

#include <cctype>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsCharValidForType(char& Ch, TDataType Type) {
    switch (Type) {
    case dtString:
    case dtLongVarChar:
        return true;
    case dtSmallint:
    case dtInteger:
        return Ch == '+' || Ch == '-' || IsDigit(Ch);
    case dtFloat:
    case dtDecimal:
        if (Ch == '+' || Ch == '-' || IsDigit(Ch))
            return true;
        if (Ch == '.' || Ch == ',') {
            // With a comma as DecimalSeparator, a typed "." leaves here as ",".
            Ch = FormatSettings.DecimalSeparator;
            return true;
        }
        return Ch == FormatSettings.DecimalSeparator;
    case dtBoolean:
        // Both cases pass here, but CheckValueByType accepts only the capitals.
        return Ch == 'A' || Ch == 'N' || Ch == 'a' || Ch == 'n';
    case dtDate:
        return IsDigit(Ch) || Ch == FormatSettings.DateSeparator;
    case dtTime:
        return IsDigit(Ch) || Ch == FormatSettings.TimeSeparator;
    case dtDateTime:
        return IsDigit(Ch) || Ch == FormatSettings.TimeSeparator || Ch == FormatSettings.DateSeparator;
    default:
        return false;
    }
}

// Only the success of the conversion counts; the converted value is dropped. Lenient matters for
// dtDate and dtDateTime and is ignored for the other types.
bool CheckValueByType(const std::string& Text, TDataType Type, bool Lenient) {
    switch (Type) {
    case dtString:
        return true;
    case dtSmallint:
    case dtInteger: {
        int value = 0;
        return TryStrToInt(Text, value);
    }
    case dtFloat:
    case dtDecimal: {
        double value = 0;
        return TryStrToFloat(Text, value);
    }
    case dtBoolean:
        return Text == "A" || Text == "N";
    case dtDate:
    case dtDateTime:
        try {
            if (Lenient)
                TextToDateLenient(Text);
            else
                TextToDate(Text);
            return true;
        } catch (const std::exception&) {
            // A text that does not convert is the answer false.
            return false;
        }
    case dtTime: {
        TDateTime time = 0;
        return TryStrToTime(Text, time);
    }
    default:
        throw EKel(24160);
    }
}

// Types without a numeric, date or time conversion here, such as dtString and dtBoolean, come back
// unchanged whatever the format.
std::string FormatValueByType(const std::string& Format, const std::string& Text, TDataType Type) {
    if (Format.empty() || Text.empty())
        return Text;
    try {
        switch (Type) {
        case dtSmallint:
        case dtInteger:
            return FormatFloat(Format, static_cast<double>(StrToInt(Text)));
        case dtFloat:
        case dtDecimal:
            return FormatFloat(Format, StrToFloat(Text));
        case dtDate:
        case dtDateTime:
            return FormatDateTime(Format, TextToDate(Text));
        case dtTime:
            return FormatDateTime(Format, StrToTime(Text));
        default:
            return Text;
        }
    } catch (const std::exception&) {
        // A value the format cannot show is shown as it is.
        return Text;
    }
}
