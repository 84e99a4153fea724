#pragma once
// The module windows of the process as a whole: the frame's window menu,
// and the change notices and bar codes that the configuration store hands to
// them.

#include "uCfgDef.h"

#include <string>

class TCustomForm;
class TMenuItem;

// The frame's window menu lists its children and is enabled only while one
// is open.
void MergeChildMenus(TCustomForm* Frame, TMenuItem* WindowMenu);
// ConfigChanged of every open module window, the screen's forms in order,
// their count taken once.
void NotifyModuleWindows(TParamChanged Kind);
// BarcodeRead of the active form when it is a module window.
void BarcodeToActiveWindow(const std::string& Code);
