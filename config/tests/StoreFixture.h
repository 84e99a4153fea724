#pragma once
// What the configuration tests on a database share: descriptors of their
// own, a fixture with fresh tables and a fresh configuration object, and
// helpers to look at the stored rows behind the store's back.

#include "ConfigTestEnv.h"
#include "KelErrors.h"
#include "cConfig.h"
#include "uCfgDef.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cfgtest {

// Flags from a pattern text ("ANNA..."), in key order.
constexpr TCfgScopeFlags Flags(const char (&pattern)[13]) {
    TCfgScopeFlags flags{};
    for (int i = 0; i < cfgPartCount; ++i)
        flags[i] = pattern[i] == 'A';
    return flags;
}

inline const std::string Stars40(40, '*');

// The number and last entry text of the configuration error a call raises;
// 0 when it raises none.
struct Raised {
    int Code = 0;
    std::string Text;
    std::string Message;
};
Raised RaisedBy(const std::function<void()>& f);

// The DF, VE and DX of the rows of CFDX of a parameter, "DF,VE,DX;...".
std::string CfdxRows(int IDG);
// A row written behind the store's back, as another workstation writes it.
void PutCfdx(int IDG, const std::string& RP, const std::string& DF, const std::string& DX);
void PutPattern(const char* Table, int TP, const std::string& Pattern);
// From now on the database refuses every new CFDX row whose value begins
// with "refused".
void RefuseNewValues();

// Fresh configuration tables (CFLOCK with its seed row) and a fresh
// configuration object for company 1 and user 7.
class ConfigStore : public ::testing::Test {
protected:
    void SetUp() override;
    // The configuration object of the moment; a test may make a fresh one.
    TConfig& Cfg() { return *Config(); }
};

}  // namespace cfgtest
