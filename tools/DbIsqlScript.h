#pragma once
// Statements of a script written for Firebird's isql: SET TERM changes the
// terminator, comments and the terminators themselves are dropped, quoted
// texts are kept whole, and line breaks outside them become blanks.

#include <string>
#include <string_view>
#include <vector>

// The statements in order, without their terminators and surrounding blanks;
// SET TERM commands are taken, not returned. A statement left without its
// terminator at the end is returned too.
std::vector<std::string> SplitIsqlScript(std::string_view Script);
