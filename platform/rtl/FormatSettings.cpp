/*
 * Defines the shared settings object; CzechFormatSettings builds a fresh default copy.
 */
#include "FormatSettings.h"

TFormatSettings FormatSettings;

TFormatSettings CzechFormatSettings() { return TFormatSettings(); }
