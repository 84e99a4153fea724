#pragma once
// The warning box and the progress meter of the data-entry controls as the
// code-list engine's renames show them; the program's start installs them.

void InstallCodeListWindows();
void RemoveCodeListWindows();
