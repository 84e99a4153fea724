/*
 * Reads and writes flag texts by character position and turns the card search settings into one
 * text of key=value items and back. Writing collects the values in a fixed order and pours them
 * into a pattern; reading splits the text at the semicolons and finds each field by its key, so
 * the order of items matters for writing but not for reading. The extended record reuses both
 * paths and adds its two fields around them.
 */
#include "KelFlags.h"

#include "Conversions.h"
#include "CzText.h"
#include "Format.h"
#include "KelConvert.h"
#include "KelErrors.h"
#include "SysStrings.h"

namespace {

// Indexed by TCardSearchColumn, so the names must keep the order of that enumeration. Reading
// looks for them by substring search, hence no name may be contained in another.
constexpr const char* kColumnNames[cscCount] = {"KDSK", "TIKA0", "TIKA1", "NZKA", "CK", "PNKA"};

// The fourteen places are filled by position from Values; a key added or moved here needs the same
// change there, and a branch in SetField for reading it back.
constexpr const char* kPattern =
    "DOHLKAR=%s;DOHLVAL=%s;PZKDSK=%s;PZTIKA0=%s;PZTIKA1=%s;PZNZKA=%s;PZCK=%s;PZPNKA=%s;POUZERS=%s;POUZEKDSK=%s;"
    "NOVAKAR=%s;POTVRNOVAKAR=%s;PRIDCN=%s;ZOBRCISKAR=%s";
// The space before DIRIMP does no harm when the text is read back, because ReadItems trims each
// item before looking for its key.
constexpr const char* kPatternEx =
    "DOHLKAR=%s;DOHLVAL=%s;PZKDSK=%s;PZTIKA0=%s;PZTIKA1=%s;PZNZKA=%s;PZCK=%s;PZPNKA=%s;POUZERS=%s;POUZEKDSK=%s;"
    "NOVAKAR=%s;POTVRNOVAKAR=%s;PRIDCN=%s;ZOBRCISKAR=%s;DIREXP=%s; DIRIMP=%s";

bool CharacterIsOne(const std::string& text, std::size_t index) { return index < text.size() && text[index] == '1'; }

std::string Bit(bool value) { return value ? "1" : "0"; }

// Joins the names of the switched-on columns with commas: flags 0 and 3 give "KDSK,NZKA", and no
// flag gives an empty text.
std::string SearchedColumns(const TCardSearchParams& p) {
    std::string names;
    for (int i = 0; i < cscCount; ++i) {
        if (!p.DOHLVAL[i])
            continue;
        if (!names.empty())
            names += ",";
        names += kColumnNames[i];
    }
    return names;
}

std::vector<TVarRec> Values(const TCardSearchParams& p) {
    return {Bit(p.DOHLKAR),       SearchedColumns(p),     IntToStr(p.PZKDSK),     IntToStr(p.PZTIKA0),
            IntToStr(p.PZTIKA1),  IntToStr(p.PZNZKA),     IntToStr(p.PZCK),       IntToStr(p.PZPNKA),
            p.POUZERS,            p.POUZEKDSK,            Bit(p.NOVAKAR),         Bit(p.POTVRNOVAKAR),
            Bit(p.PRIDCN),        Bit(p.ZOBRCISKAR)};
}

// Sets the field of the key; false for a key the plain record lacks.
bool SetField(TCardSearchParams& p, const std::string& key, const std::string& value) {
    // Pointers and keys are parallel arrays: entry i of one belongs to entry i of the other, so
    // both must grow together. A value other than "1" counts as false.
    bool* flags[] = {&p.DOHLKAR, &p.NOVAKAR, &p.POTVRNOVAKAR, &p.PRIDCN, &p.ZOBRCISKAR};
    const char* flagKeys[] = {"DOHLKAR", "NOVAKAR", "POTVRNOVAKAR", "PRIDCN", "ZOBRCISKAR"};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        if (key == flagKeys[i]) {
            *flags[i] = value == "1";
            return true;
        }
    int* numbers[] = {&p.PZKDSK, &p.PZTIKA0, &p.PZTIKA1, &p.PZNZKA, &p.PZCK, &p.PZPNKA};
    const char* numberKeys[] = {"PZKDSK", "PZTIKA0", "PZTIKA1", "PZNZKA", "PZCK", "PZPNKA"};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        if (key == numberKeys[i]) {
            *numbers[i] = StrToIntSafe(value);
            return true;
        }
    if (key == "DOHLVAL") {
        // Each column is set or cleared by whether its name occurs in the value, so the order of
        // the names and the separator between them do not matter.
        for (int i = 0; i < cscCount; ++i)
            p.DOHLVAL[i] = value.find(kColumnNames[i]) != std::string::npos;
        return true;
    }
    if (key == "POUZERS") {
        p.POUZERS = value;
        return true;
    }
    if (key == "POUZEKDSK") {
        p.POUZEKDSK = value;
        return true;
    }
    return false;
}

// Splits the text into its items and hands each key and value to the setter.
template <class Setter>
void ReadItems(const std::string& text, Setter set) {
    const int count = ListItemCount(';', text);
    for (int i = 0; i < count; ++i) {
        std::string item;
        GetListItem(i, ';', text, item);
        item = Trim(item);
        const std::size_t equals = item.find('=');
        // The split is at the first "=", so a value may itself contain that character. The setter
        // runs last, after the item is known to have a key part, and its false for an unknown key
        // ends in the same error.
        if (item.empty() || equals == std::string::npos || !set(item.substr(0, equals), item.substr(equals + 1)))
            throw EKel(24489, item);
    }
}

}  // namespace

bool MaskFlagSet(const std::string& FlagText, std::uint8_t Flags) {
    // The byte is compared as a whole, not tested bit by bit: a combined set such as 5 reaches the
    // default and gives false.
    switch (Flags) {
    case kFlag1: return CharacterIsOne(FlagText, 0);
    case kFlag2: return CharacterIsOne(FlagText, 1);
    case kFlag4: return CharacterIsOne(FlagText, 2);
    default: return false;
    }
}

bool FlagSet(const std::string& FlagText, int Place) {
    return (Place == 0 || Place == 1) && CharacterIsOne(FlagText, static_cast<std::size_t>(Place));
}

int FlagDigit(const std::string& FlagText, int Place) {
    if (Place != 0 && Place != 1)
        return 0;
    // Copy counts characters from 1 and Place from 0, hence the + 1.
    return StrToIntDef(Copy(FlagText, Place + 1, 1), 0);
}

std::string FlagBitsToText(std::uint8_t Flags) {
    // The set 5 holds the flags 1 and 4 and gives "101", the layout whose characters MaskFlagSet
    // reads.
    return Bit(Flags & kFlag1) + Bit(Flags & kFlag2) + Bit(Flags & kFlag4);
}

void PadFlagString(const std::string& S, std::string& Result) {
    constexpr std::size_t kPriceColumns = 9;
    Result = S;
    if (Result.size() < kPriceColumns)
        Result.append(kPriceColumns - Result.size(), 'N');
}

std::string CardSearchParamsToText(const TCardSearchParams& Params) { return Format(kPattern, Values(Params)); }

std::string CardSearchParamsExToText(const TCardSearchParamsEx& Params) {
    std::vector<TVarRec> values = Values(Params);
    // These two must follow the plain values in this order, matching the last two places of
    // kPatternEx.
    values.emplace_back(Params.DIREXP);
    values.emplace_back(Params.DIRIMP);
    return Format(kPatternEx, values);
}

void TextToCardSearchParams(const std::string& Text, TCardSearchParams& Params) {
    // Starting from a fresh record gives defaults to the fields whose keys are absent. When a
    // later item raises the error, the fields set before it stay set.
    Params = TCardSearchParams();
    ReadItems(Text, [&](const std::string& key, const std::string& value) { return SetField(Params, key, value); });
}

void TextToCardSearchParamsEx(const std::string& Text, TCardSearchParamsEx& Params) {
    Params = TCardSearchParamsEx();
    // The two extra keys are tried first and the rest go to SetField. The plain reader lacks this
    // step, so it refuses a text that contains DIREXP or DIRIMP.
    ReadItems(Text, [&](const std::string& key, const std::string& value) {
        if (key == "DIREXP")
            Params.DIREXP = value;
        else if (key == "DIRIMP")
            Params.DIRIMP = value;
        else
            return SetField(Params, key, value);
        return true;
    });
}
