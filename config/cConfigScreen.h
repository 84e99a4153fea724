#pragma once
// The screen registry as the configuration object offers it: the
// configuration screen of a configuration group, created with the group's
// scope qualifiers, shown modally and freed. The screens stand above the
// store, so the store reaches them only through the procedure variable
// below, which the configuration screens fill at the program's start.

#include "uCfgDef.h"

#include <functional>
#include <string>

// The change callback of a configuration screen's opener: the descriptor of
// the value the screen has just stored.
using TConfigScreenChanged = std::function<void(PIDG Descriptor)>;

// IDM is the group id; DE, RR (-1: no year), RD, OP, RA, RS, TPDK and UN the
// qualifiers the screen addresses its values with.
using TShowConfigScreenProc = void (*)(int IDM, const std::string& DE, int RR, const std::string& RD,
                                       const std::string& OP, const std::string& RA, const std::string& RS,
                                       const std::string& TPDK, const std::string& UN,
                                       const TConfigScreenChanged& OnValueStored);
// Empty until the configuration screens' start fills it: then no group has a
// screen, and TConfig::ShowConfigScreen opens nothing.
extern TShowConfigScreenProc ShowConfigScreenProc;
