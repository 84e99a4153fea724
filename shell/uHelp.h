#pragma once
// Context help of module windows: the topic of a screen number from the
// help folder beside the program ("bryhelp", an HTML page per topic), read
// from its copy in the work directory.

#include <string>

// The help folder beside the program.
std::string HelpFolderPath();
// Shows the topic, or an error box when the help or the topic is missing.
void ShowHelpContext(int HelpContext);
// The same from another help folder (the tests' own).
void ShowHelpContextFrom(const std::string& HelpPath, int HelpContext);
