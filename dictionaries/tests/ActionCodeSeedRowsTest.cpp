// The column kinds against the values the database really holds: every seed
// row of the definition script fits the length of its column's kind, and the
// kinds of identifiers and codes hold values of their real formats.

#include "ActionCode.h"
#include "definitions/uDefScript.h"
#include "definitions/uDefTarget.h"
#include "uScrDf.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct SeedValue {
    std::string Table;
    std::string Column;
    std::string Value;
};

class SeedRowCollector : public TDefinitionTarget {
public:
    void InsertRow(std::string_view Table, TColumns Columns, TValues Values) override {
        std::size_t i = 0;
        for (TFldDf column : Columns) {
            if (column == TFldDf::fdNone) continue;
            if (i < Values.size()) Rows.push_back({std::string(Table), FieldNameOf(column), std::string(Values[i])});
            ++i;
        }
    }
    std::vector<SeedValue> Rows;
};

const std::vector<SeedValue>& SeedValues() {
    static const std::vector<SeedValue> values = [] {
        SeedRowCollector collector;
        RunDefinitionStep(collector, 600);
        return collector.Rows;
    }();
    return values;
}

// A kind's length limits what its column holds; dates are stored as dates, so
// their mask's length says nothing about the script's text of them.
bool LimitsTheText(const TActionCodeInfo& info) {
    return info.MaxLength > 0 && info.DataType != dtDate && info.DataType != dtTime && info.DataType != dtDateTime;
}

TEST(ActionCodeSeedRows, EverySeedValueFitsTheLengthOfItsColumnsKind) {
    ASSERT_GT(SeedValues().size(), 1000u);
    std::map<std::string, std::string> misfits;  // kind -> first misfit
    int checked = 0;
    for (const SeedValue& seed : SeedValues()) {
        if (seed.Value.empty()) continue;
        const int value = ActionCodeValue("ac" + seed.Column);
        TActionCodeInfo info;
        if (value < 0 || !GetActionCodeInfo(static_cast<TActionCode>(value), info) || !LimitsTheText(info)) continue;
        ++checked;
        if (static_cast<int>(seed.Value.size()) <= info.MaxLength) continue;
        const std::string kind(EnumName(static_cast<TActionCode>(value)));
        misfits.emplace(kind, seed.Table + "." + seed.Column + " \"" + seed.Value + "\" (" +
                                  std::to_string(seed.Value.size()) + " > " + std::to_string(info.MaxLength) + ")");
    }
    EXPECT_GT(checked, 1000);
    for (const auto& [kind, misfit] : misfits) ADD_FAILURE() << kind << ": " << misfit;
}

// Values of the formats the columns hold in practice.
TEST(ActionCodeSeedRows, IdentifiersAndCodesFitTheirKinds) {
    struct Case {
        const char* kind;
        const char* value;
    };
    const Case cases[] = {
        {"acDIC", "CZ1234567890"},     {"acDIC", "NL123456789B01"},  {"acDUDIC", "CZ1234567890"},
        {"acDUDICDZ", "CZ1234567890"}, {"acDICSH", "1234567890"},    {"acIC", "12345678"},
        {"acICO", "12345678"},         {"acISP_PREICO", "12345678"}, {"acISP_ZAMICO", "12345678"},
        {"acPSC", "110 00"},           {"acISPV_A_PSC", "110 00"},   {"acKDZE", "CZE"},
        {"acKDZE_AD", "CZ"},           {"acKDZE2U", "DEU"},          {"acKDME_CISELNIK", "EUR"},
        {"acKDMETG", "EUR"},           {"acKDMJ", "krab"},           {"acMJ", "krab"},
        {"acOMJ", "sada"},             {"acKS", "0308"},             {"acSWIFT", "KOMBCZPPXXX"},
        {"acIBAN", "CZ6508000000192000145399"},                      {"acMAAD", "ucetni.oddeleni@example.cz"},
        {"acPMZM", "Novotná-Dvořáková"},                             {"acPMVO", "Novotná-Dvořáková"},
        {"acTELEFON", "+420 123 456 789"},                           {"acEMAIL", "ucetni.oddeleni@example.cz"},
    };
    for (const Case& c : cases) {
        const int value = ActionCodeValue(c.kind);
        ASSERT_GE(value, 0) << c.kind;
        TActionCodeInfo info;
        ASSERT_TRUE(GetActionCodeInfo(static_cast<TActionCode>(value), info)) << c.kind;
        EXPECT_GE(info.MaxLength, static_cast<int>(std::string(c.value).size())) << c.kind << " \"" << c.value << "\"";
    }
}

}  // namespace
