/*
 * Message texts for failed conversions, date and time encoding, and Format.
 */
#pragma once
// The run time's own message texts, with %s for the offending text.

namespace rtlconsts {

inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidDate = "'%s' is not a valid date";
inline constexpr const char* SInvalidTime = "'%s' is not a valid time";
inline constexpr const char* SInvalidDateTime = "'%s' is not a valid date and time";
// The two encode texts hold no %s, so they do not suit a helper that replaces it unchecked.
inline constexpr const char* SDateEncodeError = "Invalid argument to date encode";
inline constexpr const char* STimeEncodeError = "Invalid argument to time encode";
// Format fills in the whole format string here, not just the specifier that failed.
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";

}  // namespace rtlconsts
