#pragma once
// The code-list entry editors' part of a program's start.

// The code-list engine reaches the entry dispatcher: its hook gets the
// dispatcher's factory.
void InitializeCodeListEditors();
