#pragma once
// The field table of the stock-card editor, shared by its units.

#include "ActionCode.h"
#include "fNovaKar.h"

#include <span>
#include <string>

// Where a value edit stands: the upper or the lower panel of the first
// sheet, the second sheet, or the Intrastat group there.
enum TKartaPlace { kpUpperPanel, kpLowerPanel, kpSecondSheet, kpIntrastat };

// A value edit; a row names the fields it sets, the others keep the defaults
// below.
struct TKartaField {
    TGuptaEditDavOpr* TKartaForm::* Member;
    const char* Name;
    const char* Column = "";  // empty: shown, never stored
    TActionCode Kind;
    const char* Label = "";
    TKartaPlace Place;
    // The label at Left, Top, the edit under it as wide as Width.
    int Left;
    int Top;
    int Width;
    bool Number = false;  // the value is a number
};

std::span<const TKartaField> KartaFields();
// The field of a stored column, nullptr for none.
const TKartaField* KartaFieldOf(const std::string& Column);
// The physical table of the stock cards.
std::string CardTableName();
