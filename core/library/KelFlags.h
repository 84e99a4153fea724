#pragma once
// Short flag texts ("101": one "1" or "0" per flag) and the stock-card search
// settings stored as one text.

#include <cstdint>
#include <string>

// Flag sets are bytes of the flags 1, 2 and 4.
inline constexpr std::uint8_t kFlag1 = 1;
inline constexpr std::uint8_t kFlag2 = 2;
inline constexpr std::uint8_t kFlag4 = 4;

// The set of one flag: its character is "1"; any other set is false.
bool MaskFlagSet(const std::string& FlagText, std::uint8_t Flags);
// Place 0 is the first character, place 1 the second; other places false.
bool FlagSet(const std::string& FlagText, int Place);
// That character as a number, 0 when it is none or the place is another.
int FlagDigit(const std::string& FlagText, int Place);
// "1" or "0" for the flags 1, 2 and 4, in this order.
std::string FlagBitsToText(std::uint8_t Flags);

// A price-column flag text (FLDP, FLVA: one "A"/"N" per price column)
// filled up with "N" to nine characters; a longer text stays as it is.
void PadFlagString(const std::string& S, std::string& Result);

// The searchable columns of the stock-card search, in their order.
enum TCardSearchColumn : int { cscKDSK, cscTIKA0, cscTIKA1, cscNZKA, cscCK, cscPNKA, cscCount };

struct TCardSearchParams {
    bool DOHLKAR = false;
    bool DOHLVAL[cscCount] = {};
    int PZKDSK = 0;
    int PZTIKA0 = 0;
    int PZTIKA1 = 0;
    int PZNZKA = 0;
    int PZCK = 0;
    int PZPNKA = 0;
    std::string POUZERS;
    std::string POUZEKDSK;
    bool NOVAKAR = false;
    bool POTVRNOVAKAR = false;
    bool PRIDCN = false;
    bool ZOBRCISKAR = false;
};

struct TCardSearchParamsEx : TCardSearchParams {
    std::string DIREXP;
    std::string DIRIMP;
};

// "DOHLKAR=1;DOHLVAL=KDSK,NZKA;PZKDSK=0;..." as the settings store it.
std::string CardSearchParamsToText(const TCardSearchParams& Params);
std::string CardSearchParamsExToText(const TCardSearchParamsEx& Params);
// Every field cleared, then set from the items of the text; EKel 24489 for
// an empty item, an item without "=" or a key the record does not have.
void TextToCardSearchParams(const std::string& Text, TCardSearchParams& Params);
void TextToCardSearchParamsEx(const std::string& Text, TCardSearchParamsEx& Params);
