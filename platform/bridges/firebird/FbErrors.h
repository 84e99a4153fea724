#pragma once
// Errors of the bridge as its callers know them: SQLBase error numbers,
// each with a text, and the position in the statement where one is known.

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

// SQLBase numbers the bridge answers with.
namespace sqlerr {
inline constexpr int kNotConnected = 3;         // the cursor is not connected
inline constexpr int kNameTooLong = 130;        // database name too long
inline constexpr int kNoStatement = 201;        // no statement compiled on the cursor
inline constexpr int kSyntax = 1;               // statement does not compile
inline constexpr int kUnknownObject = 601;      // table, view or column unknown
inline constexpr int kMissingParent = 382;      // insert or update without a parent row
inline constexpr int kRowInUse = 383;           // delete of a row that child rows name
inline constexpr int kLogin = 401;              // user or password refused
inline constexpr int kDuplicateKey = 805;       // duplicate value of a unique key
inline constexpr int kRowChanged = 806;         // the row changed since it was read
inline constexpr int kLockTimeout = 9268;       // lock wait ended without the lock
inline constexpr int kNotInResultSet = 1421;    // result-set operation outside result-set mode
inline constexpr int kBadColumn = 1801;         // column number out of range
inline constexpr int kBadBind = 1805;           // bind variable missing or unknown
inline constexpr int kDatabaseNotFound = 2212;  // the database cannot be opened
inline constexpr int kGeneral = 367;            // any other failure of the engine
}  // namespace sqlerr

// The SQLBase number of a Firebird failure.
int SqlBaseNumberOf(const FbFailure& failure);

// The fixed text of a SQLBase number the bridge answers with.
std::string SqlBaseText(int code);

// A BridgeError for a failed Firebird call: the number, the number's text
// and Firebird's own message; position from Firebird's line and column in
// the statement text.
BridgeError ToBridgeError(const FbFailure& failure, const std::string& statement = {});

}  // namespace fbbridge
