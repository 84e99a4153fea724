#pragma once
// The field table of the stock-card editor, shared by its units.

#include "ActionCode.h"
#include "fNovaKar.h"

#include <span>
#include <string>

struct TKartaField {
    TGuptaEditDavOpr* TKartaForm::* Member;
    const char* Name;
    const char* Column;  // empty: shown, never stored
    TActionCode Kind;
    const char* Label;
    int Place;  // 0 upper panel, 1 lower panel, 2 second sheet, 3 Intrastat group
    int Left;
    int Top;
    int Width;
    bool Number;
};

std::span<const TKartaField> KartaFields();
// The field of a stored column, nullptr for none.
const TKartaField* KartaFieldOf(const std::string& Column);
// The physical table of the stock cards.
std::string CardTableName();
