/*
 * Builds the fixed list of demo rows, 310 in all, as table name, column names and values in text
 * form. DemoRows is the way in: its first call runs MakeDemoRows, which turns the constant tables
 * below into rows and then lets AddAddresses and AddCards append theirs. Numbers, towns, prices'
 * tax rates and stock limits follow from running counters rather than chance, so every run yields
 * the same rows. The order of the tables and loops therefore decides which number a firm or card
 * gets.
 */
#include "DbDemoData.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// The installation, address series and first stock series of the seed rows.
constexpr std::string_view kInstallation = "001";

// Evidence and Code go together into an RD row, but Code alone becomes the DRDK value. A code must
// therefore be unique over the whole of kSeries, not just within its evidence.
struct TSeries {
    const char* Evidence;
    const char* Code;
    const char* Name;
};

// One series for every evidence, a second for a few; each series is also a
// document kind of the same code.
constexpr TSeries kSeries[] = {
    {"VFA", "FV", "Faktury vydané"},        {"VFA", "ZF", "Zálohové faktury vyd."}, {"PFA", "FP", "Faktury přijaté"},
    {"PFA", "ZP", "Zálohové faktury přij."}, {"OPO", "OP", "Ostatní pohledávky"},   {"OZA", "OZ", "Ostatní závazky"},
    {"PKL", "PK", "Pokladna"},              {"OBD", "OD", "Objednávky došlé"},       {"OBV", "OV", "Objednávky vystavené"},
    {"PDU", "UD", "Účetní doklady"},        {"VYD", "VY", "Výdejky"},                {"PRI", "PR", "Příjemky"},
    {"DOD", "DL", "Dodací listy"},          {"BVY", "BV", "Bankovní výpisy"},        {"BVY", "BE", "Výpisy účtu v EUR"},
    {"PRE", "PV", "Převodky"},              {"PKV", "KV", "Pokladna výdaj"},         {"PKP", "KP", "Pokladna příjem"},
    {"EPU", "PU", "Příkazy k úhradě"},      {"MZD", "MZ", "Mzdové doklady"},         {"EMA", "EM", "Doklady z EMA"},
    {"JDU", "JD", "Daňová evidence"},
};

// The size is written by hand. More entries than 12 do not compile, but fewer would leave null
// pointers, and MakeDemoRows builds a std::string from each one. The cards also use ks, kg, l and
// m, which this list does not create.
constexpr std::array<std::array<const char*, 2>, 12> kUnits = {{
    {"bal", "balení"}, {"pár", "páry"}, {"m2", "metr čtvereční"}, {"m3", "metr krychlový"},
    {"g", "gram"}, {"hod", "hodina"}, {"sada", "sada"}, {"bm", "běžný metr"},
    {"cm", "centimetr"}, {"km", "kilometr"}, {"role", "role"}, {"krab", "krabice"},
}};

// The count of 14 must follow the entries here too, for the same reason as in kUnits.
constexpr std::array<std::array<const char*, 2>, 14> kCurrencies = {{
    {"CZK", "Česká koruna"}, {"SKK", "Slovenská koruna"}, {"PLN", "Polský zlotý"},
    {"HUF", "Maďarský forint"}, {"SEK", "Švédská koruna"}, {"NOK", "Norská koruna"},
    {"DKK", "Dánská koruna"}, {"RUB", "Ruský rubl"}, {"CNY", "Čínský jüan"},
    {"HRK", "Chorvatská kuna"}, {"BGN", "Bulharský lev"}, {"RON", "Rumunský lei"},
    {"NLG", "Nizozemský gulden"}, {"UAH", "Ukrajinská hřivna"},
}};

constexpr const char* kTrades[] = {
    "Agro", "Elektro", "Stavby", "Dřevo", "Kovo", "Textil", "Mlékárna", "Pekárna", "Autodoprava", "Tiskárna",
    "Sklárna", "Papírnictví", "Železářství", "Zahradnictví", "Účetnictví", "Cukrárna", "Lékárna", "Pivovar",
    "Vinařství", "Truhlářství",
};
// AddAddresses pairs each surname with all 20 trades, giving 120 firms. A surname added at the end
// only appends 20 firms, while a new trade shifts the numbers of the firms under every later
// surname.
constexpr const char* kSurnames[] = {"Novák", "Svoboda", "Dvořák", "Černý", "Procházka", "Kučera"};
constexpr const char* kForms[] = {"s.r.o.", "a.s.", "v.o.s.", "spol. s r.o."};

// One index picks the whole entry, so a town keeps its own post code and dialling code. PostCode
// holds its space and is written as it stands.
struct TCity {
    const char* Name;
    const char* PostCode;
    const char* Dialling;
};
constexpr TCity kCities[] = {
    {"Praha", "110 00", "2"},          {"Brno", "602 00", "54"},          {"Ostrava", "702 00", "59"},
    {"Plzeň", "301 00", "37"},         {"Liberec", "460 01", "48"},       {"Olomouc", "779 00", "58"},
    {"České Budějovice", "370 01", "38"}, {"Hradec Králové", "500 02", "49"}, {"Ústí nad Labem", "400 01", "47"},
    {"Pardubice", "530 02", "46"},     {"Zlín", "760 01", "57"},          {"Jihlava", "586 01", "56"},
    {"Karlovy Vary", "360 01", "35"},  {"Kladno", "272 01", "31"},        {"Třebíč", "674 01", "56"},
};
constexpr const char* kStreets[] = {
    "Masarykova", "Nádražní", "Husova", "Palackého", "Komenského", "Žižkova", "Havlíčkova", "Smetanova",
    "Jiráskova", "Tyršova", "Školní", "Polní", "Sokolská", "Lidická", "Riegrova",
};

// For goods whose unit and rate vary from item to item. Unit is the code written to KDMJ, not the
// unit's full name.
struct TGoods {
    const char* Name;
    const char* Unit;
    int Rate;  // VAT in per cent
};

constexpr TGoods kTools[] = {
    {"Kladivo zámečnické", "ks", 19}, {"Šroubovák křížový", "ks", 19}, {"Šroubovák plochý", "ks", 19},
    {"Kleště kombinované", "ks", 19}, {"Pilka na železo", "ks", 19},   {"Metr skládací", "ks", 19},
    {"Vodováha 60 cm", "ks", 19},     {"Špachtle nerezová", "ks", 19}, {"Štětec plochý 50 mm", "ks", 19},
    {"Váleček malířský", "ks", 19},   {"Pracovní rukavice", "pár", 19}, {"Ochranné brýle", "ks", 19},
    {"Respirátor FFP2", "ks", 19},    {"Páska izolační", "role", 19},  {"Silikon sanitární", "ks", 19},
    {"Lepidlo na dlažbu", "bal", 19}, {"Montážní pěna", "ks", 19},     {"Hmoždinka 8 mm", "bal", 19},
    {"Vrták do betonu 8 mm", "ks", 19}, {"Vrták do dřeva 10 mm", "ks", 19}, {"Kotouč řezný 125 mm", "ks", 19},
    {"Brusný papír P120", "bal", 19}, {"Žebřík hliníkový", "ks", 19},  {"Kolečko stavební", "ks", 19},
    {"Lopata", "ks", 19},             {"Krumpáč", "ks", 19},           {"Hrábě", "ks", 19},
    {"Zahradní hadice", "m", 19},     {"Konev 10 l", "ks", 19},        {"Kbelík 12 l", "ks", 19},
    {"Semena trávy", "kg", 9},        {"Rašelina", "bal", 9},          {"Sadba brambor", "kg", 9},
    {"Hnojivo univerzální", "kg", 19}, {"Zámek vložkový", "ks", 19},   {"Kování dveřní", "sada", 19},
};

constexpr const char* kColours[] = {"bílá", "černá", "červená", "modrá", "zelená",
                                    "žlutá", "šedá", "hnědá", "oranžová", "fialová"};

// Pads with zeros on the left: 10 in width 5 gives 00010. A longer number is kept whole, not cut,
// and the value must not be negative, since the zeros would land before the minus sign.
std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// A Czech company number with its check digit.
std::string CompanyNumber(int serial) {
    // The remainder is taken before the addition, so the body stays between 2500000 and 9499999
    // and always has seven digits. Serial 1 gives 2507919; up to serial 883 nothing wraps, so the
    // 120 firms get different numbers.
    const std::string body = Digits(2500000 + serial * 7919 % 7000000, 7);
    int sum = 0;
    // The weights run from 8 for the first digit down to 2 for the seventh. For 2507919 the sum is
    // 16+35+0+35+36+3+18 = 143.
    for (int i = 0; i < 7; ++i)
        sum += (body[static_cast<std::size_t>(i)] - '0') * (8 - i);
    // The outer remainder by 10 keeps the check digit to one character: a remainder of 0 gives 11
    // and so 1, a remainder of 1 gives 10 and so 0. The sum 143 leaves 0, hence 25079191.
    return body + std::to_string((11 - sum % 11) % 10);
}

// Lower-case ASCII for a mail or web address.
std::string AddressWord(std::string_view text) {
    // The two strings match by position, so a letter added to one needs its plain form at the same
    // place in the other. The search goes byte by byte and relies on one byte per accented letter,
    // as in Windows-1250.
    static constexpr std::string_view kAccented = "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
    static constexpr std::string_view kPlain = "acdeeinorstuuyzacdeeinorstuuyz";
    std::string word;
    for (char c : text) {
        // Accented letters are looked up first, as the ASCII ranges below would drop them. Other
        // signs vanish, and a run of spaces becomes one hyphen, never at the start: "Hradec
        // Králové" gives hradec-kralove.
        const std::size_t accented = kAccented.find(c);
        if (accented != std::string_view::npos)
            word += kPlain[accented];
        else if (c >= 'A' && c <= 'Z')
            word += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            word += c;
        else if (c == ' ' && !word.empty() && word.back() != '-')
            word += '-';
    }
    return word;
}

// Columns and values pair up by position and no check is made here, so both lists must have the
// same length and order. They are taken by value and moved into the row.
void AddRow(std::vector<TSeedRow>& rows, const char* table, std::vector<std::string> columns,
            std::vector<std::string> values) {
    rows.push_back({table, std::move(columns), std::move(values)});
}

void AddAddresses(std::vector<TSeedRow>& rows) {
    int serial = 0;
    for (const char* surname : kSurnames) {
        for (const char* trade : kTrades) {
            ++serial;
            // Serial starts at 1, so the first firm gets the second town. The remainders make
            // every list wrap round, whatever its length.
            const TCity& city = kCities[serial % std::size(kCities)];
            const std::string firm = std::string(trade) + " " + surname;
            const std::string ico = CompanyNumber(serial);
            // Taken from the name without its legal form, which keeps that form out of the
            // addresses. Trade and surname pair up once each, so the domains differ.
            const std::string domain = AddressWord(firm) + ".cz";
            // For serial 1 the number is 100001, the house number 1 + 37 = 38 and the phone part
            // 004513. The street index steps by 7, which shares no factor with the 15 streets, so
            // all of them come up.
            AddRow(rows, "AD",
                   {"RA", "AD", "INSTITUCE", "ULICE", "CSULICE", "MESTO", "PSC", "STAT", "KDZE", "ICO", "DIC",
                    "TELEFON", "EMAIL", "WWW"},
                   {"01", Digits(100000 + serial, 6), firm + " " + kForms[serial % std::size(kForms)],
                    kStreets[(serial * 7) % std::size(kStreets)], std::to_string(1 + serial * 37 % 2400), city.Name,
                    city.PostCode, "Česká republika", "CZ", ico, "CZ" + ico,
                    std::string("+420 ") + city.Dialling + " " + Digits(serial * 4513 % 1000000, 6),
                    "info@" + domain, "www." + domain});
        }
    }
}

void AddCards(std::vector<TSeedRow>& rows) {
    int card = 0;
    // Each call takes the next card number, so goods inserted in the middle renumber all later
    // cards and change their codes and limits. Card 1 gets SK00010, minimum 5 * 2 = 10 and maximum
    // 100 * 2 = 200. The minimum stays within 5 to 20 and the maximum within 100 to 500, so they
    // never cross.
    auto add = [&](const std::string& name, const char* unit, int rate) {
        ++card;
        AddRow(rows, "SKLKARS",
               {"RS", "IDKA", "NZKA", "CK", "KDMJ", "SZDP", "FLAKHI", "FLSPKA", "SAKA", "KZFH", "KZMJ", "MISAMJ",
                "MXSAMJ"},
               {"01", std::to_string(card), name, "SK" + Digits(card * 10, 5), unit, std::to_string(rate), "A", "N",
                "A", "0", "0", std::to_string(5 * (1 + card % 4)), std::to_string(100 * (1 + card % 5))});
    };
    // Five sizes by three lengths make cards 1 to 15, from M4x20 to M10x40.
    for (int size : {4, 5, 6, 8, 10})
        for (int length : {20, 30, 40})
            add("Šroub zápustný M" + std::to_string(size) + "x" + std::to_string(length), "ks", 19);
    for (int size : {4, 5, 6, 8, 10}) {
        add("Matice šestihranná M" + std::to_string(size), "ks", 19);
        add("Podložka M" + std::to_string(size), "ks", 19);
    }
    for (int length : {30, 40, 50, 60, 80})
        add("Hřebík " + std::to_string(length) + " mm", "kg", 19);
    for (const char* colour : kColours)
        add(std::string("Barva email ") + colour, "l", 19);
    for (const char* gloss : {"matný", "lesklý", "pololesklý"})
        add(std::string("Lak na dřevo ") + gloss, "l", 19);
    for (const char* section : {"3x1,5", "3x2,5", "5x1,5", "5x2,5", "4x10"})
        add(std::string("Kabel CYKY ") + section, "m", 19);
    for (int diameter : {12, 15, 18, 22, 28})
        add("Trubka měděná " + std::to_string(diameter) + " mm", "bm", 19);
    // Pipe and elbow are added in the same pass, so every diameter has both.
    for (int diameter : {32, 40, 50, 110}) {
        add("Trubka PVC " + std::to_string(diameter) + " mm", "bm", 19);
        add("Koleno PVC " + std::to_string(diameter) + " mm", "ks", 19);
    }
    for (int thickness : {18, 24, 32})
        add("Prkno smrkové " + std::to_string(thickness) + " mm", "m3", 19);
    // Kept as text because the names need a decimal comma, which std::to_string would not give.
    for (const char* thickness : {"12,5", "15"})
        add(std::string("Sádrokarton ") + thickness + " mm", "m2", 19);
    for (const char* size : {"30x30", "40x40", "60x60"})
        add(std::string("Dlažba keramická ") + size, "m2", 19);
    for (int watts : {25, 40, 60, 75, 100})
        add("Žárovka " + std::to_string(watts) + " W", "ks", 19);
    for (int amps : {10, 16, 20, 25})
        add("Jistič " + std::to_string(amps) + " A", "ks", 19);
    for (const char* kind : {"portlandský", "struskový"})
        add(std::string("Cement ") + kind + " 25 kg", "bal", 19);
    for (const char* grade : {"5W-30", "10W-40", "15W-40"})
        add(std::string("Olej motorový ") + grade, "l", 19);
    // These come last, as cards 84 to 119, and are the only ones that bring in the 9 per cent
    // rate.
    for (const TGoods& goods : kTools)
        add(goods.Name, goods.Unit, goods.Rate);
}

std::vector<TSeedRow> MakeDemoRows() {
    std::vector<TSeedRow> rows;
    // Only series 02 is made here; the addresses and cards below carry 01 in their series column.
    AddRow(rows, "RS", {"RS", "FIFO", "II", "NZRS"}, {"02", "A", std::string(kInstallation), "Sklad materiálu"});
    for (const TSeries& series : kSeries)
        AddRow(rows, "RD", {"DE", "RD", "II", "NZRD"},
               {series.Evidence, series.Code, std::string(kInstallation), series.Name});
    // A second pass, so that all RD rows stand before the DRDK rows that repeat their evidence,
    // code and installation.
    for (const TSeries& series : kSeries)
        AddRow(rows, "DRDK", {"DRDK", "DE", "RD", "II"},
               {series.Code, series.Evidence, series.Code, std::string(kInstallation)});
    for (const auto& [code, name] : kUnits)
        AddRow(rows, "KDMJ", {"KDMJ", "NZKDMJ"}, {code, name});
    for (const auto& [code, name] : kCurrencies)
        AddRow(rows, "KDME", {"KDME", "NZKDME"}, {code, name});
    AddAddresses(rows);
    // Follows the units, so that the unit codes made here stand in the list before the cards that
    // use them.
    AddCards(rows);
    return rows;
}

}  // namespace

// The list is built at the first call and kept until the program ends, so callers may hold the
// reference. The language makes that first build happen once even when threads call together.
const std::vector<TSeedRow>& DemoRows() {
    static const std::vector<TSeedRow> rows = MakeDemoRows();
    return rows;
}
