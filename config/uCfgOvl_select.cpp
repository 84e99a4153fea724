/*
 * Builds the fixed-width key under which a configuration value is stored. The qualifiers first
 * pass through overrides that replace some of them, then through padding with '*', then through a
 * check that raises an error for a wrong width. The key is put together last, one part after
 * another in the order of CfgPartCodes. Padding has to come before the check and the key, because
 * both compare exact widths.
 */
#include "uCfgOvl_select.h"

#include <cstdlib>
#include <utility>
#include <vector>

const char* const CfgPartCodes[cfgPartCount] = {"IDM", "WS", "UZ", "SB", "DE", "RR",
                                                "RD",  "OP", "RA", "RS", "TPDK", "UN"};

namespace {

// One override rule: the parameters and module ranges it covers, and which of the three qualifiers
// it replaces.
struct TOverride {
    std::vector<int> Params;
    std::vector<std::pair<int, int>> Modules;
    bool DE, RR, RD;
};

const std::vector<TOverride>& Overrides() {
    static const std::vector<TOverride> overrides{
#include "uCfgOvl_overrides.inc"
    };
    return overrides;
}

bool Contains(const TOverride& o, int idg, int idm) {
    bool param = false;
    for (int p : o.Params)
        param = param || p == idg;
    if (!param)
        return false;
    // Both ends of a range belong to it, so a single module is written with equal ends. A rule
    // without ranges matches nothing.
    for (const auto& [from, to] : o.Modules)
        if (idm >= from && idm <= to)
            return true;
    return false;
}

std::string IdgText(PIDG desc) { return "IDG: " + std::to_string(desc ? desc->Id : 0); }

// Leading zeros to the width, a minus sign in front: -1 in "000" is "-001".
std::string Digits(int value, int width) {
    // Widened before abs, since the magnitude of the smallest int does not fit an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// "12" at width 6 becomes "****12". Longer text is left as it is, for CheckQualifiers to reject.
void PadFront(std::string& s, std::size_t width) {
    if (!s.empty() && s.size() < width)
        s.insert(0, width - s.size(), '*');
}

const TCfgScopeDesc& ScopeOf(PIDG desc) {
    if (!desc || !desc->Scope)
        throw EConfigError(20144, IdgText(desc));
    return *desc->Scope;
}

const TCfgScopeFlags& FlagsOf(PIDG desc, const TCfgScopeFlags* flags) {
    if (!flags)
        throw EConfigError(20144, IdgText(desc));
    return *flags;
}

}  // namespace

void ApplyParamOverrides(int IDG, int IDM, std::string& DE, int& RR, std::string& RD, int& UZ, int& SB,
                         int CurrentUserNo) {
    // The loop does not stop at a match, so several rules can add up. Their order does not matter,
    // as the replacements are constants.
    for (const TOverride& o : Overrides()) {
        if (!Contains(o, IDG, IDM))
            continue;
        if (o.DE)
            DE = "XXX";
        if (o.RR)
            RR = 70;
        if (o.RD)
            RD = "XX";
    }
    // 39, the user of the login dialog: the signed-in user, 1 while none is.
    if (IDG == 39) {
        UZ = CurrentUserNo > 0 ? CurrentUserNo : 1;
        SB = -1;
    }
    // 68, the last company, is no value of a company.
    if (IDG == 68)
        SB = 0;
}

void FillQualifiers(std::string& OP, std::string& TPDK, std::string& UN) {
    PadFront(OP, 6);
    PadFront(UN, 5);
    if (TPDK.empty())
        TPDK = "99999";
    else
        PadFront(TPDK, 5);
}

void CheckQualifiers(const TCfgSelection& Sel) {
    const TCfgScopeFlags& permitted = FlagsOf(Sel.Desc, ScopeOf(Sel.Desc).Permitted);
    const auto fail = [&](const char* part) { throw EConfigError(20038, IdgText(Sel.Desc) + " " + part); };
    // RR is tested by range because Digits later writes it with two places: 7 becomes "07".
    if (permitted[cfgPartRR] && (Sel.RR < 0 || Sel.RR > 99))
        fail("RR");
    const std::pair<int, const std::string*> texts[] = {
        {cfgPartRD, &Sel.RD}, {cfgPartOP, &Sel.OP},     {cfgPartRA, &Sel.RA},
        {cfgPartRS, &Sel.RS}, {cfgPartTPDK, &Sel.TPDK}, {cfgPartUN, &Sel.UN},
    };
    for (const auto& [part, text] : texts)
        if (permitted[part] && static_cast<int>(text->size()) != CfgPartWidths[part])
            fail(CfgPartCodes[part]);
}

std::string FlagsToPattern(PIDG Desc, const TCfgScopeFlags* Flags) {
    std::string pattern;
    for (bool flag : FlagsOf(Desc, Flags))
        pattern += flag ? 'A' : 'N';
    return pattern;
}

std::string BuildScopeKey(const TCfgSelection& Sel) {
    // Returns before the descriptor is looked at, so the default row needs no flags.
    if (Sel.DefaultRow)
        return std::string(CfgScopeKeyLength, '*');
    const TCfgScopeFlags& fixed = FlagsOf(Sel.Desc, ScopeOf(Sel.Desc).AlwaysKeyed);
    const std::string values[cfgPartCount] = {
        Digits(Sel.IDM, 4), Digits(Sel.WS, 3), Digits(Sel.UZ, 3), Digits(Sel.SB, 3), Sel.DE,   Digits(Sel.RR, 2),
        Sel.RD,             Sel.OP,            Sel.RA,            Sel.RS,            Sel.TPDK, Sel.UN,
    };
    std::string key;
    for (int part = 0; part < cfgPartCount; ++part) {
        // Parts past the end of a short pattern count as not named; the always-keyed flags can
        // still key them.
        const bool keyed = (static_cast<std::size_t>(part) < Sel.Pattern.size() && Sel.Pattern[part] == 'A') || fixed[part];
        if (!keyed) {
            key.append(CfgPartWidths[part], '*');
            continue;
        }
        // The exact width keeps each part at its fixed position. A keyed WS of -1 gives "-001",
        // four characters for three, and ends here.
        if (static_cast<int>(values[part].size()) != CfgPartWidths[part])
            throw EConfigError(20038, IdgText(Sel.Desc) + ", Délka parametru: " + CfgPartCodes[part]);
        key += values[part];
    }
    return key;
}
