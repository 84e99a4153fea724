// An inserted row joining the kept result of a cursor: Firebird has no
// insert that adjusts a cursor, so the program names the new row by its key
// after the insert, and the row is read by the cursor's own statement.

#include "FbCursor.h"

#include "FbDatabase.h"
#include "FbErrors.h"

#include <climits>

namespace fbbridge {

int FbCursor::KeyColumn() {
    int first = -1;
    Status status;
    try {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Reported& column = columns_[c];
            if (column.VersionField >= 0 || column.Info.Type == coltype::kLong)
                continue;
            if (first < 0)
                first = static_cast<int>(c);
            const auto field = static_cast<unsigned>(column.Field);
            const std::string relation = output_->getRelation(&status, field);
            if (relation.empty())
                continue;
            const std::vector<std::string>& key = database_->PrimaryKey(relation);
            if (key.size() == 1 && key[0] == output_->getField(&status, field))
                return static_cast<int>(c);
        }
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    return first;
}

bool FbCursor::HasKey(const unsigned char* row, int column, const std::string& key) const {
    char text[64];
    std::string longText;
    const char* source = text;
    const int length = TextOf(columns_[static_cast<std::size_t>(column)], row, text, longText, &source);
    if (length == -1)
        return false;
    if (length == -2)
        return longText == key;
    return key.compare(0, std::string::npos, source, static_cast<std::size_t>(length)) == 0;
}

void FbCursor::AddInsertedRow(const std::string& key) {
    // SQLBase adjusts only a named cursor's result that outlives a commit,
    // and the query counts the row in only then.
    if (!result_ || !scrollable_ || !resultSetMode_ || cursorName_.empty() || !preserved_)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet) + " (kurzor nemá přizpůsobovaný výsledek)");
    const int column = KeyColumn();
    if (column < 0)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet) + " (výsledek nemá klíčový sloupec)");
    CloseLong();
    // The rest of the result comes first: the new row goes after it, unless
    // the engine met it there (a cursor sees its transaction's inserts ahead
    // of where it reads). The kept rows of this key are told from the new
    // ones by their values, so that a key the select shows more than once
    // adds only what is new.
    std::vector<std::vector<unsigned char>> kept;
    try {
        CacheUpTo(INT32_MAX - 1);
    } catch (const Firebird::FbException& error) {
        Raise(error);
    }
    std::vector<unsigned char> probe(row_.size());
    for (int32_t r = 0; r < store_.Rows(); ++r) {
        store_.Read(r, probe.data());
        if (HasKey(probe.data(), column, key))
            kept.push_back(probe);
    }
    bool found = false;
    ReadAgain([&](const std::vector<unsigned char>& fresh) {
        if (!HasKey(fresh.data(), column, key))
            return true;
        found = true;
        for (auto old = kept.begin(); old != kept.end(); ++old) {
            if (SameRow(*old, fresh)) {
                kept.erase(old);
                return true;
            }
        }
        store_.Append(fresh.data());
        return true;
    });
    rowCount_ = store_.Rows();
    if (!found)
        throw BridgeError(kBryErrResultSet, SqlBaseText(kBryErrResultSet) + " (žádný řádek s klíčem '" + key + "')");
}

}  // namespace fbbridge
