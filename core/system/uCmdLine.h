#pragma once
// Switches and options of the program's command line, and the keyboard state.
//
// The arguments are read blank-free and in Czech upper case. An argument that
// begins with "-" or "/" starts an option. An argument that begins with "=",
// the one right after a trailing "=", and any further plain argument of an
// option that has its "=" continue it: "-DATABASE = x" given as three
// arguments is the option DATABASE=X. Other plain arguments stand apart.

#include <string>

// True when an option is exactly the switch Name ("-GUPTA", "/gupta"), alone
// or with a value ("-database=x" is the switch DATABASE).
bool HasParamSwitch(const std::string& Name);
// The value of the first option "-Name=..." (else "/Name=..."), whole:
// "-database=ucto-2004" gives UCTO-2004. Empty when there is none.
std::string GetParamValue(const std::string& Name);

// The Czech upper case the command line compares in: that of the common
// library (CzUpperCase), which builds on this unit and so cannot serve it.
std::string CmdLineUpperCase(const std::string& Text);

// The Ctrl key is down.
bool CtrlKeyDown();
// Backspace, a digit, a letter or a keypad digit is down.
bool EditKeyDown();
