#pragma once
// The code-list entry editors' part of a program's start.

// The code-list engine reaches the entry dispatcher: its hook gets the
// dispatcher's factory.
void InitializeCodeListEditors();
// What the editors keep for the whole run (the country list, the VAT-code
// table), freed at the program's end while the shared connection is still
// there.
void FinalizeCodeListEditors();
