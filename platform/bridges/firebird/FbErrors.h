#pragma once
// Errors of the bridge as its callers know them: SQLBase error numbers,
// each with a text, and the position in the statement where one is known.

#include "BryUGFnc.h"

#include <stdexcept>
#include <string>

namespace fbbridge {

struct FbFailure;

class BridgeError : public std::runtime_error {
public:
    BridgeError(int code, const std::string& text, int position = -1)
        : std::runtime_error(text), Code(code), Position(position) {}
    int Code;
    int Position;  // 0-based offset in the statement text, -1 when unknown
};

// The SQLBase number of a Firebird failure; deleting tells a foreign key
// failure of a DELETE from one of an INSERT or UPDATE.
int SqlBaseNumberOf(const FbFailure& failure, bool deleting = false);

// The fixed text of a SQLBase number the bridge answers with.
std::string SqlBaseText(int code);

// A BridgeError for a failed Firebird call: the number, the number's text
// and Firebird's own message; position from Firebird's line and column in
// the statement text.
BridgeError ToBridgeError(const FbFailure& failure, const std::string& statement = {}, bool deleting = false);

}  // namespace fbbridge
