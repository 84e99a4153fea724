#pragma once
// The shell's part of the program's start, before the first window: the
// layers beneath show their warnings in the shell's warning box, the
// configuration's changes and barcode readings reach the module windows,
// the grid's refused values are told in the hint bubble, and the in-memory
// query shows the hourglass while it counts its source's rows and lays the
// active module window out again after its filter dialog.

void InitializeShell();

// The grid's editor tells a refused value in the controls' hint bubble.
void InstallGridHintBubble();

// The in-memory query's window side: the hourglass and the layout after the
// filter dialog.
void InstallMemQueryWindowHooks();
