#pragma once
// The dialect rewrite: the system writes SQLBase's SQL; for Firebird the "@"
// functions become Firebird built-ins or functions of the server library,
// and on every engine the date token ~dn is replaced. String literals and
// quoted names are left alone, and a source text is replaced only where it
// stands as a whole word.

#include "uDbKind.h"

#include <string>

// Rewrites the text for the engine of this run (GetDbKind).
void TranslateSqlDialect(std::string& Sql);
// The same for a given kind.
void TranslateSqlDialect(std::string& Sql, TDbKind Kind);
