/*
 * Tests the filter that decides which characters an input field of a given kind takes. One table
 * lists, for each kind, samples that must pass and samples that must not, and a single loop puts
 * them through both the character check and the text check. The samples sit mostly at the borders
 * of the allowed ranges, so they do not list a kind's whole set.
 */
#include "KelErrorCode.h"
#include "KelInputKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// For every input kind, characters it accepts and characters it refuses.
struct Case {
    int Kind;
    std::string Accepted;
    std::string Refused;
};

// kCases below is built from this string while the program starts. Objects at this level are
// initialised in the order they are written, so it has to stay above the table.
const std::string kCzech = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
const std::string kTab = "\t";

// Kinds with the same set of characters stand next to each other, so the numbers are not in order.
const Case kCases[] = {
    {0, " !aZ09&:{}§\xFF" + kCzech, "';~\t\x1F"},
    {1, "ANan", "BbY1 á"},
    {2, "09AZaz", " -_á."},
    {29, "09AZaz", " -_á."},
    {3, "KLRklr", "PMA1"},
    {4, "KLPklp", "RMA1"},
    {5, "MPmp", "KLA1"},
    {6, "1234", "05a"},
    {7, "-19", "0+a"},
    {8, "-.09AZaz", " _,á"},
    {9, "!#$()*+,-./09<=>?@AZ[\\]az{}§", " \"%&':;^_`|~á"},
    {10, " !#$(9<]a{}§", "\"%&':;^_`|~á"},
    {11, " !#$(9<]a{}§", "\"%&':;^_`|~á"},
    {12, " '~;\xFF" + kCzech, "\t\x01\x1F"},
    {13, " 09AZaz", "-_.á"},
    {34, " 09AZaz", "-_.á"},
    {14, "09IViv", "XxA "},
    {15, "\t\x01 \xFF" + kCzech, "';~"},
    {19, "\t\x01 \xFF" + kCzech, "';~"},
    {16, "0123456789", " -a"},
    {18, "09", "a."},
    {30, "09", "a."},
    {31, "09", "a."},
    {33, "09", "a."},
    {17, "PVpv", "AKa1"},
    {20, "\t\x01';~\xFF" + kCzech, ""},
    {21, "#%-.09?AZ_az", " !$/á@"},
    {22, " -.09AZ_az" + kCzech, "#/\\:ł"},
    {23, " -.09:AZ\\_az", "/#á;"},
    {24, "/09", "-a."},
    {25, "/123", "04-"},
    {26, "-/09", ".+a"},
    {27, "AZaz", "09 á"},
    {28, "09AZ", "az á"},
    {32, "09AFaf", "GgZ "},
    {35, " 09", "a-"},
    {36, "AZaz" + kCzech, " 09-ł"},
    {37, " +-./AZ\\az" + kCzech, "09,_"},
    {38, " 09AZaz" + kCzech, "-./"},
    {39, " +-./09AZ\\az" + kCzech, ",_:"},
    {40, " +-./09AZ\\az", ",_:á"},
};

TEST(InputKinds, EveryKindAcceptsItsCharactersOnly) {
    for (const Case& c : kCases) {
        // An accepted character comes back as itself and a refused one as '\0'. The cast in the
        // message prints \xFF as 255 even where char is signed.
        for (char ch : c.Accepted)
            EXPECT_EQ(CharAllowedForKind(ch, c.Kind), ch) << "kind " << c.Kind << " code " << int(static_cast<unsigned char>(ch));
        for (char ch : c.Refused)
            EXPECT_EQ(CharAllowedForKind(ch, c.Kind), '\0')
                << "kind " << c.Kind << " code " << int(static_cast<unsigned char>(ch));
        EXPECT_TRUE(TextAllowedForKind(c.Accepted, c.Kind)) << c.Kind;
        // Kind 20 has no refused samples, so there is nothing to append.
        if (!c.Refused.empty()) {
            // One refused character at the end must spoil a text that passed without it.
            EXPECT_FALSE(TextAllowedForKind(c.Accepted + c.Refused.substr(0, 1), c.Kind)) << c.Kind;
        }
    }
    // Kinds count from 0, so the table needs one row more than the highest number. A new kind
    // fails here until it has its row.
    EXPECT_EQ(std::size(kCases), static_cast<std::size_t>(kHighestInputKind + 1));
}

TEST(InputKinds, KindsOutsideTheTableAreRefused) {
    EXPECT_EQ(testkit::ErrorCode([] { CharAllowedForKind('a', 41); }), 24282);
    EXPECT_EQ(testkit::ErrorCode([] { TextAllowedForKind("a", 41); }), 24282);
    // An empty text has no character to check, so even an unknown kind raises no error.
    EXPECT_TRUE(TextAllowedForKind("", 41));
    EXPECT_TRUE(TextAllowedForKind("", 1));
}

}  // namespace
