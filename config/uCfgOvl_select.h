#pragma once
// The selection of one configuration value and the steps that turn it into
// the stored scope key RP, as far as they need no database: the qualifier
// overrides, the filling and checking of qualifiers, the pattern made from a
// descriptor's flags and the key itself.

#include "uCfgDef.h"

#include <string>

// Widths of the scope parts in RP, in key order; they add up to 40.
inline constexpr int CfgPartWidths[cfgPartCount] = {4, 3, 3, 3, 3, 2, 2, 6, 2, 2, 5, 5};
inline constexpr int CfgScopeKeyLength = 40;
// The names the parts bear in messages.
extern const char* const CfgPartCodes[cfgPartCount];

struct TCfgSelection {
    PIDG Desc = nullptr;
    int IDM = 0;
    int WS = -1;
    int UZ = -1;
    int SB = 0;
    std::string DE;
    int RR = 0;
    std::string RD, OP, RA, RS, TPDK, UN;
    std::string Pattern;      // 12 letters A/N, one per part
    std::string Key;          // RP
    bool DefaultRow = false;  // set only while the default row is looked up
};

// Replaces DE, RR and RD of a few parameters under a few modules ("XXX", 70,
// "XX"), and the user and company of parameters 39 and 68. CurrentUserNo is
// the user number the configuration object holds (0 when none is signed in).
void ApplyParamOverrides(int IDG, int IDM, std::string& DE, int& RR, std::string& RD, int& UZ, int& SB,
                         int CurrentUserNo);

// Fills OP to 6, UN and TPDK to 5 characters with '*' in front; an empty
// TPDK becomes "99999", an empty OP or UN stays empty.
void FillQualifiers(std::string& OP, std::string& TPDK, std::string& UN);

// EConfigError 20038 ("IDG: n RR", " RD", " OP", " RA", " RS", " TPDK", " UN")
// for the first permitted qualifier of the wrong width, or RR outside 0..99.
void CheckQualifiers(const TCfgSelection& Sel);

// The 12 letters of a flag array; EConfigError 20144 ("IDG: n") when the
// descriptor has no such array.
std::string FlagsToPattern(PIDG Desc, const TCfgScopeFlags* Flags);

// The key of the selection: 40 '*' for the default row; otherwise each part's
// value text where the pattern or the always-keyed flags name the part, else
// '*' over its width. EConfigError 20038 ("IDG: n, Délka parametru: WS") when
// a value text has the wrong width.
std::string BuildScopeKey(const TCfgSelection& Sel);
