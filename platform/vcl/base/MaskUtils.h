#pragma once
// Edit masks: one reading of a mask text, used by FormatMaskText and by the
// masked edit while the user types.
//
// A mask text has up to three fields separated by ';': the mask itself;
// whether the literal characters belong to the text ("0": they do not;
// anything else, or no field: they do); the blank character that unfilled
// positions show ('_' when there is no field).
//
// In the mask: '!' aligns the text to the right, so optional positions that
// stay empty lead; '>' turns what follows to upper case, '<' to lower case,
// "<>" ends either; '\' makes the next character a literal. Positions the
// user fills: L a letter, l a letter or nothing; A a letter or a digit, a the
// same or nothing; C any character, c any or nothing; 0 a digit, 9 a digit or
// nothing; # a digit, a sign or nothing. ':' and '/' stand for the time and
// date separators of the format settings, '_' for a blank; every other
// character is a literal.

#include <string>
#include <vector>

enum class TMaskCharCase { None, Upper, Lower };

struct TMaskPosition {
    char Literal = 0;  // the literal shown, for a position the user does not fill
    char Kind = 0;     // L l A a C c 0 9 #, for a position the user fills; 0 for a literal
    TMaskCharCase Case = TMaskCharCase::None;

    bool IsLiteral() const { return Kind == 0; }
    // The user must fill it for the text to be complete.
    bool Required() const { return Kind == 'L' || Kind == 'A' || Kind == 'C' || Kind == '0'; }
};

class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(const std::string& EditMask);

    // No positions: the edit takes any text.
    bool Empty() const { return FPositions.empty(); }
    // Positions of the edit text, literals included.
    int Length() const { return static_cast<int>(FPositions.size()); }
    const TMaskPosition& Position(int index) const { return FPositions[static_cast<std::size_t>(index)]; }
    bool SaveLiterals() const { return FSaveLiterals; }
    char Blank() const { return FBlank; }
    bool Reverse() const { return FReverse; }

    // The character c becomes at a position the user fills (its case rule
    // applied), or 0 when it does not fit there.
    char Accept(int index, char c) const;

    // The first position at or after index that the user fills, Length()
    // when none; the last one before index, -1 when none.
    int NextInput(int index) const;
    int PreviousInput(int index) const;

    // The value laid into the positions: literals at their places, the
    // value's characters in the positions to fill (from the right with '!'),
    // blank where the value runs out. With withLiterals the value holds the
    // literals itself, and a literal found at its place is taken as that
    // literal. Characters beyond the positions stay at the far end.
    std::string Place(const std::string& value, bool withLiterals, char blank) const;

    // What an edit text stands for: without the literals, the unfilled end
    // (the start with '!') cut off, blanks as spaces.
    std::string Strip(const std::string& editText) const;
    // The text property of an edit text: stripped, and with the literals
    // again when the mask keeps them.
    std::string TextOf(const std::string& editText) const;
    // The edit text of a text property, exactly Length() characters, spaces
    // in positions to fill shown as the blank character.
    std::string EditTextOf(const std::string& text) const;

    // Typing c with the caret at caret: c fills the first position to fill
    // from the caret on, or, being a literal ahead, moves the caret past that
    // literal. Returns the new caret, -1 when c is refused (the text stays).
    int Type(std::string& editText, int caret, char c) const;
    // Positions to fill in [from, to) become blank.
    void Clear(std::string& editText, int from, int to) const;
    // Every required position is filled.
    bool Complete(const std::string& editText) const;

private:
    std::vector<TMaskPosition> FPositions;
    bool FSaveLiterals = true;
    char FBlank = '_';
    bool FReverse = false;
};

// Value shown through the mask, with blanks as spaces: as the masked edit
// shows a text of its own, for display where there is no edit.
std::string FormatMaskText(const std::string& EditMask, const std::string& Value);
