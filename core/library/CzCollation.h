#pragma once
// Czech collation: texts ordered as the database engines order them in
// ORDER BY. "ch" is one letter between h and i, accented letters follow their
// base letter, č ř š ž (and ď ť ň) are letters of their own; Firebird puts
// lower case first, SQLBase upper case first. Texts are Windows-1250.

#include <string>

// The engine whose order a comparison follows.
enum class TCzCollation { SqlBase, Firebird };

// The character that stands for "ch" during a comparison.
inline constexpr char ChDigraphPlaceholder = '\xFE';

// 1-based place of the character in the engine's order, 0 when absent.
int CollationIndex(char c, TCzCollation collation);
// Base letter of Á Â Ä É Ë Ě Í Ó Ô Ö Ů Ú Ü Ý and their small forms.
void StripDiacritic(char& c);
bool DiffersWithoutDiacritics(char a, char b);

// Every ch, Ch, cH and CH becomes the placeholder, in place.
void ReplaceChDigraph(char* buffer);
// Digraphs from the start, up to the first character at or beyond position
// n (from 1) that is no c, so that a digraph at letter n counts.
int CountChDigraphs(const char* text, int n);

// Compares buffers of lenA and lenB bytes (each zero-terminated at its
// length) and rewrites them while doing so: callers pass copies. Accents
// count only right of the last place where the base letters differ, and only
// for texts of one length when ignoreDiacritics is false.
int CzCollationCompare(char* a, char* b, int lenA, bool ignoreDiacritics, int lenB, TCzCollation collation);

// Without regard to case first; case decides only between texts equal so.
int CzCompareText(const char* a, const char* b, TCzCollation collation);
// The first n letters (a ch is one letter) without regard to case; accents
// are ignored when the whole texts differ in length.
int CzCompareTextLen(const char* a, const char* b, int n, TCzCollation collation);

// CzCompareText over whole strings, for collations that hand texts over with
// their lengths (embedded zero bytes end the text, as for the others).
int CzCompareStrings(const std::string& a, const std::string& b, TCzCollation collation);

// The same, in the order of the engine of this run (GetDbKind): Firebird for
// kind 5, SQLBase for every other kind.
TCzCollation CurrentCzCollation();
int CollationIndex(char c);
int CzCollationCompare(char* a, char* b, int lenA, bool ignoreDiacritics, int lenB);
int CzCompareText(const char* a, const char* b);
int CzCompareTextLen(const char* a, const char* b, int n);

extern "C" {
// The same comparison for C callers: Windows-1250 texts with their byte
// lengths; firebird nonzero for the Firebird order, else SQLBase.
int KelCzCompareCp1250(const char* a, int lenA, const char* b, int lenB, int firebird);
}
