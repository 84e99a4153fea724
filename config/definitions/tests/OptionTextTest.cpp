/*
 * Tests the option texts of the print parameters, the application kind and the configuration
 * errors. The error tests fix what handlers rely on: the base classes that catch an error, and the
 * order in which a chained error lists its entries.
 */
#include "uCfgDef.h"

#include <gtest/gtest.h>

namespace {

TEST(GetParamOptionText, TextsOfEveryParameterAndValue) {
    struct Case {
        int Param;
        const char* Value;
        const char* Text;
    };
    // Accented letters compare byte for byte, so the texts match only while this file and their
    // definition share one encoding.
    const Case cases[] = {
        {653, "1", "Zakázat tisk rozpracovaných dokladů"},
        {653, "2", "Povolit tisk rozpracovaných dokladů bez znehodnocení dokladu"},
        {653, "3", "Povolit tisk rozpracovaných dokladů se znehodnocením tisku"},
        {654, "2", "Povolit tisk rozpracovaných dokladů bez znehodnocení dokladu"},
        {655, "1", "Zakázat tisk rozpracovaných dokladů"},
        {655, "3", "Povolit tisk rozpracovaných dokladů se znehodnocením tisku"},
        {657, "1", "Umožnit obsluze změnu nabízeného datumu"},
        {657, "2", "Neumožnit osbluze změnu nabízeného datumu"},
        {658, "1", "Datum přepsat novým datumem bez možnosti změny uživatelem"},
        {658, "2", "Datum přepsat novým datumem s možností změny uživatelem"},
        {658, "3", "Ponechávat původní datum bez možnosti změny uživatelem"},
        {658, "4", "Ponechávat původní datum s možností změny uživatelem"},
        {659, "1", "Datum z SQL serveru"},
        {659, "2", "Datum nastavené v programu TORVAN jako aktuální datum"},
        {659, "3", "Aktuální datum z počítače (stanice)"},
        // Nothing else has a text; the value compares as exact text.
        {656, "1", ""},
        {653, "4", ""},
        {657, "3", ""},
        {659, "4", ""},
        {653, " 1", ""},
        {653, "1 ", ""},
        {653, "01", ""},
        {653, "", ""},
        {652, "1", ""},
        {660, "1", ""},
        {0, "1", ""},
    };
    // The quotes in the message make " 1" and "1 " distinguishable in a failure report.
    for (const Case& c : cases)
        EXPECT_EQ(GetParamOptionText(c.Param, c.Value), c.Text) << c.Param << " '" << c.Value << "'";
}

// Covers the pairs absent from the table above: 654 with "1" and "3", 655 with "2". Two empty
// texts would also be equal, but the table's rows for 653 rule that out.
TEST(GetParamOptionText, SharedTextsOf654And655AreThoseOf653) {
    for (const char* value : {"1", "2", "3"}) {
        EXPECT_EQ(GetParamOptionText(654, value), GetParamOptionText(653, value)) << value;
        EXPECT_EQ(GetParamOptionText(655, value), GetParamOptionText(653, value)) << value;
    }
}

// Holds only while nothing in the test program has called SetApplicationKind with another value.
TEST(GetApplicationKind, IsZero) { EXPECT_EQ(GetApplicationKind(), 0); }

TEST(ConfigErrors, CompanyNotSetIsCaughtAsConfigurationErrorAndAsEKel) {
    try {
        throw ESbNotSet(20085);
    } catch (const EConfigError& e) {
        EXPECT_EQ(e.Code, 20085);
        // An error made from a number alone leaves the parentheses empty.
        EXPECT_EQ(e.Message, "Chyba 20085()");
    }
    try {
        throw ERRNotExist(20091);
    } catch (const EKel& e) {
        EXPECT_NE(dynamic_cast<const EConfigError*>(&e), nullptr);
        EXPECT_EQ(e.Code, 20091);
    }
}

TEST(ConfigErrors, TextAndChainedForms) {
    const EConfigError withText(20034, "IDG: 197 Invalid DataType");
    // An assertion that stops the test, because the next line indexes the entries.
    ASSERT_EQ(withText.Entries.size(), 1u);
    EXPECT_EQ(withText.Entries[0], (TErrData{20034, "IDG: 197 Invalid DataType", -1}));

    // Each error takes over the entries of the one passed to it and appends its own. The order is
    // therefore 2, 1, 20028, oldest first, and Code is that of the last entry.
    const EKel first(2);
    const EKel prior(1, "a", first);
    ASSERT_EQ(prior.Entries.size(), 2u);
    const EConfigError chained(20028, "x", prior);
    ASSERT_EQ(chained.Entries.size(), 3u);
    EXPECT_EQ(chained.Entries[0], (TErrData{2, "", -1}));
    EXPECT_EQ(chained.Entries[1], (TErrData{1, "a", -1}));
    EXPECT_EQ(chained.Entries[2], (TErrData{20028, "x", -1}));
    EXPECT_EQ(chained.Code, 20028);
}

}  // namespace
