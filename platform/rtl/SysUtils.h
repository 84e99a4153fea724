#pragma once
// The run time's routines in one include.

#include "Conversions.h"
#include "DateTime.h"
#include "FileNames.h"
#include "Format.h"
#include "FormatSettings.h"
#include "SysExceptions.h"
#include "SysStrings.h"
