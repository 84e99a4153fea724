#pragma once
// The bridges' dates and times, as the SQLite bridge names them.

#include "BryDates.h"

namespace sb {

using bry::CivilFromDays;
using bry::DateKind;
using bry::DateParts;
using bry::DaysFromCivil;
using bry::FormatIso;
using bry::FormatPicture;
using bry::FromDayNumber;
using bry::Now;
using bry::ParseAny;
using bry::ParseIso;
using bry::ParseLocal;
using bry::ParsePicture;
using bry::ToDayNumber;
using bry::ValidDate;

}  // namespace sb
