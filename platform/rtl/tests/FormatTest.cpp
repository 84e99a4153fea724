/*
 * Checks Format, which fills a percent-style template from a list of typed arguments, under the
 * Czech settings that the fixture installs before each test. One table covers the conversions with
 * their width, precision, index and star forms; a second test covers the calls that must raise
 * EConvertError. Decimal commas, no-break spaces and the currency sign in the expected texts come
 * from the global FormatSettings.
 */
#include "Format.h"
#include "FormatSettings.h"
#include "SysExceptions.h"

#include <gtest/gtest.h>

namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings = CzechFormatSettings(); }
    TFormatSettingsSaver saver_;
};

// Some rows are easy to misread. An explicit index also moves the position, so "%1:s %0:s %s" ends
// with argument 1 again. A star takes its number from the list before the value. A 32-bit -1
// prints as eight hex digits, not sixteen, and exponents are filled up to three digits in "%g" as
// well.
TEST_F(FormatTest, Conversions) {
    struct Case {
        const char* name;
        std::string result;
        std::string expected;
    };
    // Gives "%p" a real address. Its value differs between runs, so that row checks only the
    // length of the text.
    int x = 0;
    // The Format calls run while the table is being built, so one that throws ends the test before
    // any row is compared.
    const Case cases[] = {
        {"d", Format("%d", {42}), "42"},
        {"d neg", Format("%d", {-42}), "-42"},
        {"d width", Format("[%5d]", {42}), "[   42]"},
        {"d left", Format("[%-5d]", {42}), "[42   ]"},
        {"d prec", Format("%.5d", {-42}), "-00042"},
        {"d int64", Format("%d", {9000000000LL}), "9000000000"},
        {"u", Format("%u", {-1}), "4294967295"},
        {"x", Format("%x", {255}), "FF"},
        {"x prec", Format("%.4x", {255}), "00FF"},
        {"x neg", Format("%x", {-1}), "FFFFFFFF"},
        {"s", Format("%s-%s", {"a", std::string("b")}), "a-b"},
        {"s prec", Format("%.3s", {"abcdef"}), "abc"},
        {"s width", Format("[%6s]", {"ab"}), "[    ab]"},
        {"s char", Format("%s", {'c'}), "c"},
        {"f", Format("%f", {1.5}), "1,50"},
        {"f prec", Format("%.3f", {2.0 / 3}), "0,667"},
        {"f zero prec", Format("%.0f", {2.5}), "3"},
        {"f neg", Format("%.2f", {-2.675}), "-2,68"},
        {"n", Format("%n", {1234567.891}), "1\xA0" "234\xA0" "567,89"},
        {"n prec", Format("%.0n", {-1234.5}), "-1\xA0" "235"},
        {"m", Format("%m", {1234.5}), "1\xA0" "234,50 Kč"},
        {"m neg", Format("%m", {-5.0}), "-5,00 Kč"},
        {"e", Format("%e", {1.0}), "1,00000000000000E+000"},
        {"e prec", Format("%.3e", {1234.5}), "1,23E+003"},
        {"e neg exp", Format("%.2e", {0.00012}), "1,2E-004"},
        {"g", Format("%g", {0.5}), "0,5"},
        {"g big", Format("%g", {1e20}), "1E020"},
        {"g prec", Format("%.3g", {1234.5}), "1,23E003"},
        {"index", Format("%1:s %0:s %s", {"a", "b", "c"}), "b a b"},
        {"star", Format("[%*d]", {4, 7}), "[   7]"},
        {"star prec", Format("%.*f", {1, 2.25}), "2,3"},
        {"percent", Format("100%%", {}), "100%"},
        {"upper type", Format("%D %S", {5, "x"}), "5 x"},
        {"p", Format("%p", {static_cast<const void*>(&x)}).size() >= 8 ? std::string("ok") : std::string(), "ok"},
        {"czech", Format("Text číslo %d nenalezen !", {7}), "Text číslo 7 nenalezen !"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
}

TEST_F(FormatTest, WrongOrMissingArgumentsRaiseTheConversionError) {
    // Argument types are not converted to suit the letter: a whole number is refused for "%f" just
    // as a fraction is for "%d".
    EXPECT_THROW(Format("%d", {"x"}), EConvertError);
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%f", {1}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    // Too few arguments, an unknown letter and a lone percent sign at the end raise the same
    // exception type.
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("abc %", {1}), EConvertError);
    // The message quotes the whole template, not only the specifier that found no argument.
    try {
        Format("%d %d", {1});
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "No argument for format '%d %d'");
    }
    // A wrong type has a different wording from a missing argument, so a log tells the two apart.
    try {
        Format("%d", {"x"});
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Format '%d' invalid or incompatible with argument");
    }
}

}  // namespace
