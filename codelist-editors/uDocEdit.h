#pragma once
// What the editors of document types, kinds and series share: their edits
// with a label above, the load error of a stored entry, the Czech
// upper-case comparison of a code with the key, and one transaction around
// the writes of an OK.

#include "ActionCode.h"

#include <exception>
#include <functional>
#include <string>

class TFrmMainCiselnik;
class TGuptaEdit;

// An edit of the column kind on Panel1 at its place and tab order, its
// label above it.
TGuptaEdit* AddDocEdit(TFrmMainCiselnik* Form, const char* Name, TActionCode Kind, int Left, int Top, int Width,
                       int Height, int TabOrder, const char* LabelName, const char* Caption);
// Read-only with the button-face colour and out of the tab order, or back.
void LockEdit(TGuptaEdit* Edit);
void UnlockEdit(TGuptaEdit* Edit);

// The box "SQL Error <number> ERR_READ_OLD_VALUE_FROM_CISELNIK", then EKel 21026.
[[noreturn]] void ThrowLoadError(const std::exception& Cause);

// The code differs from the key in Czech upper case.
bool CodeChanged(const std::string& Code, const std::string& Key);

// The writes run with commit off on the shared connection: committed when
// they answered true, rolled back when they answered false or raised (the
// error passes on).
bool InOneTransaction(const std::function<bool()>& Writes);

// A text as an SQL string literal, its quotes doubled.
std::string SqlText(const std::string& Value);

class TGuptaQueryZakl;
// A query's auto-commit off for a scope and on again on every way out.
class TAutoCommitOff {
public:
    explicit TAutoCommitOff(TGuptaQueryZakl& Query);
    ~TAutoCommitOff();
    TAutoCommitOff(const TAutoCommitOff&) = delete;
    TAutoCommitOff& operator=(const TAutoCommitOff&) = delete;

private:
    TGuptaQueryZakl& FQuery;
};
