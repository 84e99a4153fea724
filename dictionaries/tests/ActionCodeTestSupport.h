#pragma once
// Shared by the dictionary's tests: the display format a row names ("@AMT",
// "@SDM", ...) as the dictionary must give it under the settings in force, and
// a guard that restores the settings the tests change.

#include "ActionCode.h"
#include "FormatSettings.h"

#include <ostream>
#include <string>

// Readable failure messages; texts go out as their bytes.
inline void PrintTo(const TActionCodeInfo& i, std::ostream* os) {
    *os << "{class " << int(i.CharClass) << ", case " << int(i.CharCase) << ", type " << int(i.DataType) << ", format \""
        << i.DisplayFormat << "\", required " << i.Required << ", field \"" << i.FieldName << "\", length " << i.MaxLength
        << ", title \"" << i.Title << "\", description \"" << i.Description << "\", list " << i.HasCodeList << ", align "
        << int(i.Alignment) << "}";
}

namespace actest {

inline std::string ExpectedFormat(const std::string& token) {
    const char d = FormatSettings.DateSeparator;
    const char t = FormatSettings.TimeSeparator;
    const std::string date = std::string("DD") + d + "MM" + d + "YYYY";
    const std::string shortDate = std::string("DD") + d + "MM" + d + "YY";
    const std::string time = std::string("HH") + t + "NN" + t + "SS";
    if (token == "@AMT") return AmountDisplayFormat;
    if (token == "@WHOLE") return WholeNumberDisplayFormat;
    if (token == "@EXCH") return ExchangeRateDisplayFormat;
    if (token == "@DM") return date;
    if (token == "@SDM") return shortDate;
    if (token == "@DTM") return date + " " + time;
    if (token == "@SDTM") return shortDate + " " + time;
    if (token == "@MY") return std::string("MM") + d + "YYYY";
    if (token == "@TM") return time;
    if (token == "@DDMM") return std::string("DD") + d + "MM";
    return token;
}

// Restores the format settings and the shared display formats.
class SettingsGuard {
public:
    SettingsGuard()
        : amount_(AmountDisplayFormat), whole_(WholeNumberDisplayFormat), rate_(ExchangeRateDisplayFormat) {}
    ~SettingsGuard() {
        AmountDisplayFormat = amount_;
        WholeNumberDisplayFormat = whole_;
        ExchangeRateDisplayFormat = rate_;
    }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    TFormatSettingsSaver settings_;
    std::string amount_, whole_, rate_;
};

inline TActionCodeInfo Info(TActionCode kind, bool* found = nullptr) {
    TActionCodeInfo info;
    const bool ok = GetActionCodeInfo(kind, info);
    if (found) *found = ok;
    return info;
}

}  // namespace actest
