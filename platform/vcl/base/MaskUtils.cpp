/*
 * Parses an edit mask into a row of positions, each a literal or an input kind, and uses that row
 * to convert, edit and check text. The constructor sets the positions, the blank character, the
 * fill direction and whether literals are saved; the other methods only read them. Position i of
 * the mask describes character i of the edit text. EditTextOf turns a stored value into edit text,
 * Type and Clear change it in place, and TextOf turns it back.
 */
#include "MaskUtils.h"

#include "FormatSettings.h"
#include "SysStrings.h"

namespace {

bool IsLetter(char c) { return AnsiUpperChar(c) != AnsiLowerChar(c) || c == '\xDF'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsInputKind(char c) {
    switch (c) {
    case 'L': case 'l': case 'A': case 'a': case 'C': case 'c': case '0': case '9': case '#': return true;
    default: return false;
    }
}

// Where the fields of a mask text part: the mask ends at the first ';' that
// no '\' escapes.
std::size_t FieldEnd(const std::string& text) {
    // Skipping the character after a backslash keeps an escaped ';' in the mask: "00\;0;1" ends at
    // index 5, not 3.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == ';')
            return i;
    }
    return text.size();
}

}  // namespace

TEditMask::TEditMask(const std::string& EditMask) {
    const std::size_t end = FieldEnd(EditMask);
    if (end < EditMask.size()) {
        const std::string rest = EditMask.substr(end + 1);
        // Only a leading '0' turns literal saving off; an empty field leaves it on. For
        // "00-00;0;_" rest is "0;_", so literals are not saved and the blank is '_'.
        FSaveLiterals = rest.empty() || rest[0] != '0';
        const std::size_t second = rest.find(';');
        if (second != std::string::npos && second + 1 < rest.size())
            FBlank = rest[second + 1];
    }
    TMaskCharCase charCase = TMaskCharCase::None;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = EditMask[i];
        TMaskPosition position;
        // The case in force is copied into each position, so a '>' or '<' affects only the
        // positions after it.
        position.Case = charCase;
        if (c == '!') {
            FReverse = true;
            continue;
        }
        // This pair must be tested before the single signs, or "<>" would be read as lower and
        // then upper case.
        if (c == '<' && i + 1 < end && EditMask[i + 1] == '>') {
            charCase = TMaskCharCase::None;
            ++i;
            continue;
        }
        if (c == '>' || c == '<') {
            charCase = c == '>' ? TMaskCharCase::Upper : TMaskCharCase::Lower;
            continue;
        }
        if (c == '\\') {
            // A backslash that ends the mask has nothing to escape and adds no position.
            if (++i >= end)
                break;
            position.Literal = EditMask[i];
        } else if (IsInputKind(c)) {
            position.Kind = c;
        } else if (c == ':') {
            // The separator is copied now, so a later change of FormatSettings does not reach a
            // mask already built.
            position.Literal = FormatSettings.TimeSeparator;
        } else if (c == '/') {
            position.Literal = FormatSettings.DateSeparator;
        } else if (c == '_') {
            position.Literal = ' ';
        } else {
            position.Literal = c;
        }
        FPositions.push_back(position);
    }
}

char TEditMask::Accept(int index, char c) const {
    if (index < 0 || index >= Length())
        return 0;
    const TMaskPosition& position = Position(index);
    if (position.IsLiteral())
        return 0;
    // Case is converted before the kind is tested, and the converted character is what the caller
    // gets back.
    if (position.Case == TMaskCharCase::Upper)
        c = AnsiUpperChar(c);
    else if (position.Case == TMaskCharCase::Lower)
        c = AnsiLowerChar(c);
    // A space may stand in a position that is not required even if its kind refuses spaces.
    const bool blank = c == ' ' && !position.Required();
    bool fits = false;
    switch (position.Kind) {
    case 'L': case 'l': fits = IsLetter(c); break;
    case 'A': case 'a': fits = IsLetter(c) || IsDigit(c); break;
    case 'C': case 'c': fits = static_cast<unsigned char>(c) >= 32; break;
    case '0': case '9': fits = IsDigit(c); break;
    case '#': fits = IsDigit(c) || c == '+' || c == '-'; break;
    }
    return fits || blank ? c : 0;
}

// The search includes index itself, while PreviousInput starts one before it. Length() means no
// input position is left; Accept answers 0 for it.
int TEditMask::NextInput(int index) const {
    for (int i = index < 0 ? 0 : index; i < Length(); ++i)
        if (!Position(i).IsLiteral())
            return i;
    return Length();
}

int TEditMask::PreviousInput(int index) const {
    for (int i = (index > Length() ? Length() : index) - 1; i >= 0; --i)
        if (!Position(i).IsLiteral())
            return i;
    return -1;
}

// Fills the input positions from value without checking their kinds. Surplus characters are kept,
// so the result can exceed Length(): "12345" in "00-00" gives "12-345".
std::string TEditMask::Place(const std::string& value, bool withLiterals, char blank) const {
    const int n = static_cast<int>(value.size());
    std::string result(static_cast<std::size_t>(Length()), blank);
    if (!FReverse) {
        int taken = 0;
        for (int i = 0; i < Length(); ++i) {
            const TMaskPosition& position = Position(i);
            if (position.IsLiteral()) {
                result[i] = position.Literal;
                // With withLiterals set, a value character equal to the literal is consumed here,
                // so "12-34" does not put its '-' into the next input position.
                if (withLiterals && taken < n && value[taken] == position.Literal)
                    ++taken;
            } else if (taken < n) {
                result[i] = value[taken++];
            }
        }
        return result + value.substr(static_cast<std::size_t>(taken));
    }
    // A reversed mask fills from the right: "123" in "!00-00" with blank '_' gives "_1-23", and
    // surplus goes in front.
    int left = n;
    for (int i = Length() - 1; i >= 0; --i) {
        const TMaskPosition& position = Position(i);
        if (position.IsLiteral()) {
            result[i] = position.Literal;
            if (withLiterals && left > 0 && value[left - 1] == position.Literal)
                --left;
        } else if (left > 0) {
            result[i] = value[--left];
        }
    }
    return value.substr(0, static_cast<std::size_t>(left)) + result;
}

std::string TEditMask::Strip(const std::string& editText) const {
    std::string result;
    for (int i = 0; i < static_cast<int>(editText.size()); ++i)
        if (i >= Length() || !Position(i).IsLiteral())
            result += editText[i];
    // Blanks are trimmed only on the side where Place leaves padding; inner ones become spaces to
    // hold their place. In "00-00" with blank '_', "1_-3_" becomes "1 3".
    if (FReverse) {
        const std::size_t first = result.find_first_not_of(FBlank);
        result.erase(0, first == std::string::npos ? result.size() : first);
    } else {
        const std::size_t last = result.find_last_not_of(FBlank);
        result.erase(last == std::string::npos ? 0 : last + 1);
    }
    for (char& c : result)
        if (c == FBlank)
            c = ' ';
    return result;
}

std::string TEditMask::TextOf(const std::string& editText) const {
    const std::string stripped = Strip(editText);
    // Strip has removed the literals, so withLiterals is false; otherwise an entered character
    // equal to a literal would be swallowed.
    return FSaveLiterals ? Place(stripped, false, ' ') : stripped;
}

std::string TEditMask::EditTextOf(const std::string& text) const {
    std::string placed = Place(text, FSaveLiterals, FBlank);
    // The cut drops the end where Place put the surplus, leaving exactly Length() characters.
    if (static_cast<int>(placed.size()) > Length())
        placed = FReverse ? placed.substr(placed.size() - static_cast<std::size_t>(Length()))
                          : placed.substr(0, static_cast<std::size_t>(Length()));
    // Stored text marks gaps with spaces, so they are turned back into the blank character.
    for (int i = 0; i < Length(); ++i)
        if (!Position(i).IsLiteral() && placed[i] == ' ')
            placed[i] = FBlank;
    return placed;
}

int TEditMask::Type(std::string& editText, int caret, char c) const {
    // Text of another length is rebuilt first, so that indexes match mask positions; this change
    // stays even if c is then refused.
    if (static_cast<int>(editText.size()) != Length())
        editText = EditTextOf(TextOf(editText));
    const int input = NextInput(caret);
    // Returns the new caret, or -1 when c is refused. In "00-00" with the caret at 1, typing '-'
    // fails the digit test, then matches the literal at 2 and moves the caret to 3.
    if (const char stored = Accept(input, c)) {
        editText[input] = stored == ' ' ? FBlank : stored;
        return NextInput(input + 1);
    }
    // A separator typed ahead of its place skips what is left before it.
    for (int i = caret < 0 ? 0 : caret; i < Length(); ++i)
        if (Position(i).IsLiteral() && Position(i).Literal == c)
            return NextInput(i + 1);
    return -1;
}

void TEditMask::Clear(std::string& editText, int from, int to) const {
    // The range excludes to, and literals inside it stay.
    for (int i = from < 0 ? 0 : from; i < to && i < Length() && i < static_cast<int>(editText.size()); ++i)
        if (!Position(i).IsLiteral())
            editText[i] = FBlank;
}

bool TEditMask::Complete(const std::string& editText) const {
    // A required position counts as unfilled when it holds the blank character or lies past the
    // end of a shorter text.
    for (int i = 0; i < Length(); ++i)
        if (Position(i).Required() && (i >= static_cast<int>(editText.size()) || editText[i] == FBlank))
            return false;
    return true;
}

std::string FormatMaskText(const std::string& EditMask, const std::string& Value) {
    const TEditMask mask(EditMask);
    // Unlike EditTextOf, this does not cut surplus characters, and unfilled positions show as
    // spaces.
    return mask.Place(Value, mask.SaveLiterals(), ' ');
}
