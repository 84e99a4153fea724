#pragma once
// Date and time pictures of the bridge ("dd.mm.yyyy", "hh:mi:ss", nines for
// the milliseconds, as many digits as nines) over the internal value: days since 30 December 1899 with
// the time of day as the fraction.

#include <string>

namespace fbbridge {

// Formats the internal value by the picture.
std::string FormatByPicture(double value, const std::string& picture);
// Reads a text by the picture; false when it does not fit.
bool ParseByPicture(const std::string& text, const std::string& picture, double& value);
// Reads a date, time or date-time text as the bridge writes it
// (dd.mm.yyyy, hh:mm:ss[.mmm], or both with a blank between); false when
// it is none of them.
bool ParseValueText(const std::string& text, double& value);

}  // namespace fbbridge
