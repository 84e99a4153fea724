#pragma once
// The help viewer: the topic of a context number is the page "<number>.htm"
// of a help folder, shown in one help window of the process that stays
// open on its own and shows the next topic asked of it.

#include <string>

// The help window: non-null once it shows a topic.
using THelpWindow = void*;

// Shows the topic Context of the help folder Folder (Windows-1250 path);
// null when the folder has no page for it (the window is left as it was).
THelpWindow HtmlHelpContext(const std::string& Folder, int Context);
void SetHelpWindowTitle(THelpWindow Window, const std::string& Title);

// What the help window shows: its title and the path of its page (both
// Windows-1250, empty without a window), whether it is shown; and closing
// it. For tests and the screenshot.
std::string HelpWindowTitle();
std::string HelpWindowPage();
std::string HelpWindowText();
bool HelpWindowShown();
void CloseHelpWindow();
// The help window as a PNG picture; false without a window.
bool SaveHelpWindowImage(const std::string& Path);
