#pragma once
// The run time's format settings: one settable object, Czech by default and
// never read from the host's locale. Texts are Windows-1250.

#include <array>
#include <string>

struct TFormatSettings {
    int CurrencyFormat = 3;     // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 8;      // 8 "-1 $"; the others as the run time numbers them
    char ThousandSeparator = '\xA0';  // no-break space, as Czech Windows has it
    char DecimalSeparator = ',';
    int CurrencyDecimals = 2;
    char DateSeparator = '.';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    std::string CurrencyString = "Kč";
    std::string ShortDateFormat = "d.M.yyyy";
    std::string LongDateFormat = "d. MMMM yyyy";
    std::string TimeAMString = "dop.";
    std::string TimePMString = "odp.";
    std::string ShortTimeFormat = "H:mm";
    std::string LongTimeFormat = "H:mm:ss";
    std::array<std::string, 12> ShortMonthNames{"led", "úno", "bře", "dub", "kvě", "čvn",
                                                "čvc", "srp", "zář", "říj", "lis", "pro"};
    std::array<std::string, 12> LongMonthNames{"leden",    "únor",  "březen", "duben",
                                               "květen",   "červen", "červenec", "srpen",
                                               "září",     "říjen", "listopad", "prosinec"};
    // Sunday first, as the run time counts days of the week.
    std::array<std::string, 7> ShortDayNames{"ne", "po", "út", "st", "čt", "pá", "so"};
    std::array<std::string, 7> LongDayNames{"neděle", "pondělí", "úterý", "středa",
                                            "čtvrtek", "pátek",   "sobota"};
    // A two-digit year falls within this many years before the current year
    // and the rest of its century window; 0 puts it in the current century.
    int TwoDigitYearCenturyWindow = 50;
};

// The settings in use. Changing a field takes effect at once everywhere.
extern TFormatSettings FormatSettings;

// The Czech defaults above.
TFormatSettings CzechFormatSettings();

// Restores FormatSettings, as they were at construction, on destruction.
class TFormatSettingsSaver {
public:
    TFormatSettingsSaver() : saved_(FormatSettings) {}
    ~TFormatSettingsSaver() { FormatSettings = saved_; }
    TFormatSettingsSaver(const TFormatSettingsSaver&) = delete;
    TFormatSettingsSaver& operator=(const TFormatSettingsSaver&) = delete;

private:
    TFormatSettings saved_;
};
