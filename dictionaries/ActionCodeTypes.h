#pragma once
// Value types that a column kind is described with. The query layer and the
// VCL layer own these types; they live here until those layers declare them,
// and the numbering is theirs (the data type is also the bridge's type code).

#include <cstdint>

enum TDataType : std::uint8_t {
    dtString = 0,
    dtSmallint = 1,
    dtInteger = 2,
    dtFloat = 3,
    dtDecimal = 4,
    dtBoolean = 5,
    dtDate = 6,
    dtTime = 7,
    dtTypedBinary = 8,
    dtLongVarChar = 9,
    dtDateTime = 10,
    dtBinary = 11,
};

enum TEditCharCase : std::uint8_t { ecNormal, ecUpperCase, ecLowerCase };

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
