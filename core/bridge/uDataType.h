#pragma once
// The data type of a query column or bind value; its number is also the type
// code handed to the bridge when a value is bound, so the order is fixed.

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
