#pragma once
// The character classes that data-entry edits accept, by input kind 0 to 40.

#include <string>

inline constexpr int kHighestInputKind = 40;

// The character when the kind accepts it, else the character 0; EKel 24282
// for a kind outside 0 to 40.
char CharAllowedForKind(char Character, int InputKind);
// True for the empty text, else every character is accepted.
bool TextAllowedForKind(const std::string& Text, int InputKind);
