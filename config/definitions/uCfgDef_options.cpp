// Option texts of the print parameters and the application kind.

#include "uCfgDef.h"

namespace {

// The views point at string literals, which live as long as the program, so the table owns no
// text.
struct TOptionText {
    int Param;
    std::string_view Value;
    std::string_view Text;
};

// 654 and 655 share the texts of 653; 656 has none.
const TOptionText OptionTexts[] = {
    {653, "1", "Zakázat tisk rozpracovaných dokladů"},
    {654, "1", "Zakázat tisk rozpracovaných dokladů"},
    {655, "1", "Zakázat tisk rozpracovaných dokladů"},
    {653, "2", "Povolit tisk rozpracovaných dokladů bez znehodnocení dokladu"},
    {654, "2", "Povolit tisk rozpracovaných dokladů bez znehodnocení dokladu"},
    {655, "2", "Povolit tisk rozpracovaných dokladů bez znehodnocení dokladu"},
    {653, "3", "Povolit tisk rozpracovaných dokladů se znehodnocením tisku"},
    {654, "3", "Povolit tisk rozpracovaných dokladů se znehodnocením tisku"},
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
};

// Stays 0 until SetApplicationKind is called, so a reader that comes earlier gets 0.
std::uint8_t ApplicationKind = 0;

}  // namespace

// Searches the table from the top and answers a copy of the first text whose number and value both
// match. Values are compared as text, not as numbers: 658 with "3" gives "Ponechávat původní datum
// bez možnosti změny uživatelem", while "03" matches nothing.
std::string GetParamOptionText(int paramNo, const std::string& value) {
    for (const TOptionText& option : OptionTexts)
        if (option.Param == paramNo && option.Value == value)
            return std::string(option.Text);
    // An unlisted pair, such as 656 with a value or 657 with "3", gives an empty string and not an
    // error, so callers must allow for it.
    return {};
}

std::uint8_t GetApplicationKind() { return ApplicationKind; }

void SetApplicationKind(std::uint8_t Kind) { ApplicationKind = Kind; }
