#pragma once
// The run time's Variant for the values the system hands around untyped:
// empty, Boolean, integer, floating number, date and text. Conversions
// follow the run time: texts are read and written with the format settings,
// a text that does not convert raises EVariantError.

#include "DateTime.h"

#include <cstdint>
#include <string>

class Variant {
public:
    enum TVarType : std::uint8_t { varEmpty, varBoolean, varInteger, varDouble, varDate, varString };

    Variant() = default;
    Variant(bool value) : FType(varBoolean), FInteger(value ? 1 : 0) {}
    Variant(int value) : FType(varInteger), FInteger(value) {}
    Variant(std::int64_t value) : FType(varInteger), FInteger(value) {}
    Variant(double value) : FType(varDouble), FDouble(value) {}
    Variant(std::string value) : FType(varString), FText(std::move(value)) {}
    Variant(const char* value) : FType(varString), FText(value ? value : "") {}
    static Variant FromDate(TDateTime value);

    TVarType VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }

    bool AsBoolean() const;
    std::int64_t AsInt64() const;
    int AsInteger() const;  // EVariantError also outside the 32-bit range
    double AsDouble() const;
    TDateTime AsDate() const;
    std::string AsString() const;

private:
    [[noreturn]] void CannotConvert(const char* target) const;

    TVarType FType = varEmpty;
    std::int64_t FInteger = 0;
    double FDouble = 0;
    std::string FText;
};
