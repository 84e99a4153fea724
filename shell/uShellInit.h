#pragma once
// The shell's part of the program's start, before the first window: the
// layers beneath show their warnings in the shell's warning box, and the
// configuration's changes and barcode readings reach the module windows,
// and the grid's refused values are told in the hint bubble.

void InitializeShell();

// The grid's editor tells a refused value in the controls' hint bubble.
void InstallGridHintBubble();
