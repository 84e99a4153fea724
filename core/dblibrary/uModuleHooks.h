#pragma once
// Routines one module publishes for the others: procedure variables that
// the publishing module's start fills; empty until then.

#include "DateTime.h"

#include <string>

// Lets the user change the processing code of one document series of the
// year; true when it was saved, the new code in Processing.
using TEditSeriesProcessingProc = bool (*)(int Year, const std::string& ModuleCode, const std::string& SeriesCode,
                                           std::string& Processing);
inline TEditSeriesProcessingProc EditSeriesProcessingProc = nullptr;

// Lets the user enter the daily rate of the currency on the date; true when
// it was saved.
using TEditDailyRateProc = bool (*)(const std::string& CurrencyCode, TDateTime Date);
inline TEditDailyRateProc EditDailyRateProc = nullptr;
