// The rows the work context adds to the builder's seed and demo rows (the
// demo rows fill company 1: addresses, stock cards, series, units and
// currencies). Company 2 gets a few rows of its own in the same lists, so
// that a test sees which company it reads.

#include "WorkContext.h"
#include "WorkContextDb.h"
#include "uScrDf.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace testkit {

namespace {

using TRows = std::vector<TSeedRow>;

void Add(TRows& rows, const char* table, std::vector<std::string> columns, std::vector<std::string> values) {
    rows.push_back({table, std::move(columns), std::move(values)});
}

std::string Year(int fullYear) { return std::to_string(fullYear); }

// The tables without company: the companies, the program's own row, the
// users with their group and their rights.
TRows SharedRows() {
    TRows rows;
    Add(rows, "LUMOXSYS", {"CSKPDB"}, {"1"});
    Add(rows, "SB", {"SB", "IDUP", "NZSB", "DMMZZA", "DMMZUZ", "DMMZPO", "JAVE"},
        {"1", "1", "Stavebniny Novák s.r.o.", "01.01.2024", "31.01.2024", "29.02.2024", "0"});
    Add(rows, "SB", {"SB", "IDUP", "NZSB", "DMMZZA", "DMMZUZ", "DMMZPO", "JAVE"},
        {"2", "2", "Truhlářství Dvořák a.s.", "01.02.2024", "29.02.2024", "31.03.2024", "0"});
    Add(rows, "SEUZ", {"IDUZ", "JMUZ", "FLAKUZ"}, {std::to_string(kAdminUser), "Správce", "A"});
    Add(rows, "SEUZ", {"IDUZ", "JMUZ", "FLAKUZ"}, {std::to_string(kNormalUser), "Novák", "A"});
    Add(rows, "SEUZ", {"IDUZ", "JMUZ", "FLAKUZ"}, {std::to_string(kGuestUser), "Host", "A"});
    Add(rows, "SESK", {"IDSK", "NZSK"}, {std::to_string(kUserGroup), "Účetní"});
    Add(rows, "SESK", {"IDSK", "NZSK"}, {"51", "Skladníci"});
    Add(rows, "SKUZ", {"IDSK", "IDUZ"}, {std::to_string(kUserGroup), std::to_string(kNormalUser)});
    // Grants: a single blank allows any value of its parameter.
    struct TGrant {
        const char* Right;
        const char* ToGroup;  // FLSK
        int Receiver;
        const char* Module;
        const char* WS;
        const char* SB;
        const char* RR;
        const char* RD;
        const char* RA;
        const char* RS;
        const char* TPDK;
    };
    const TGrant grants[] = {
        // To Novák himself: stock cards of series 01 in company 1, addresses
        // of series 01 in every company, units everywhere.
        {"1", "N", kNormalUser, "SKA", " ", "1", " ", " ", " ", "01", " "},
        {"1", "N", kNormalUser, "AD", " ", " ", " ", " ", "01", " ", " "},
        {"1", "N", kNormalUser, "KMJ", " ", " ", " ", " ", " ", " ", " "},
        // To his group: stock cards and series everywhere, the invoices of
        // series FV in company 2 in 2024.
        {"5", "A", kUserGroup, "SKA", " ", " ", " ", " ", " ", " ", " "},
        {"15", "A", kUserGroup, "RS", " ", " ", " ", " ", " ", " ", " "},
        {"7", "A", kUserGroup, "VFA", " ", "2", "24", "FV", " ", " ", " "},
        // To a group without members.
        {"1", "A", 51, "SKC", " ", " ", " ", " ", " ", " ", " "},
    };
    for (const TGrant& g : grants)
        Add(rows, "PRAVO", {"IDP", "FLSK", "SKUZ", "DE", "PRWS", "PRSB", "PRRR", "PRRD", "PRRA", "PRRS", "PRTPDK"},
            {g.Right, g.ToGroup, std::to_string(g.Receiver), g.Module, g.WS, g.SB, g.RR, g.RD, g.RA, g.RS, g.TPDK});
    return rows;
}

// The row marking of company 1: a stock series of kMarkedCards cards, all
// unmarked, and the mark catalogue of the stock cards: series 80 with its
// sixteen marks named, mark 3 owned by Novák and mark 5 by the
// administrator; series 01 with the marks 0 to 9 only.
void AddMarkingRows(TRows& rows) {
    Add(rows, "RS", {"RS", "FIFO", "II", "NZRS"}, {kMarkedSeries, "N", "001", "Sklad označování"});
    for (int card = 1; card <= kMarkedCards; ++card)
        Add(rows, "SKLKARS",
            {"RS", "IDKA", "NZKA", "CK", "KDMJ", "SZDP", "FLAKHI", "FLSPKA", "SAKA", "KZFH", "KZMJ"},
            {kMarkedSeries, std::to_string(card), "Karta " + std::to_string(card), "OZ" + std::to_string(10000 + card),
             "ks", "21", "A", "N", "A", "0", "0"});
    const std::string cards = MakePhysicalTableName("SKLKARS", 1, kWorkYears[1]);
    for (int mark = 0; mark < 16; ++mark) {
        std::vector<std::string> columns = {"NZTB", "RD", "CSOZ", "NZOZ"};
        std::vector<std::string> values = {cards, kMarkedSeries, std::to_string(mark), "Značka " + std::to_string(mark)};
        if (mark == kNovakMark || mark == kAdminMark) {
            columns.push_back("VLOZ");
            values.push_back(std::to_string(mark == kNovakMark ? kNormalUser : kAdminUser));
        }
        Add(rows, "SEOZ", std::move(columns), std::move(values));
    }
    for (int mark = 0; mark < 10; ++mark)
        Add(rows, "SEOZ", {"NZTB", "RD", "CSOZ", "NZOZ"}, {cards, "01", std::to_string(mark), "Výběr " + std::to_string(mark)});
}

// The stock cards' price lists of company 1, in series kPriceSeries: the
// groups, the price lists with their flag texts (nine characters, one short
// FLDP) and currencies (one blank), which list covers which group (list 1
// both MO and VO), the cards with their quantities, weights, sizes and
// texts, their rows with prices, the unit conversion pairs in both stored
// orientations and a pair whose second card is gone; the discount methods
// of series 01.
void AddPriceListRows(TRows& rows) {
    const std::string rs = kPriceSeries;
    Add(rows, "RS", {"RS", "FIFO", "II", "NZRS"}, {rs, "N", "001", "Sklad ceníků"});
    for (const auto& [code, name] :
         {std::pair{"MO", "Maloobchod"}, {"VO", "Velkoobchod"}, {"EX", "Export"}, {"NA", "Nezařazené"}})
        Add(rows, "CNSK", {"RS", "CNSK", "NZCNSK"}, {rs, code, name});
    Add(rows, "SKLCN", {"RS", "IDCN", "NZCN", "FLAKCN", "FLDP", "FLVA", "KDME1", "KDME2"},
        {rs, "1", "Maloobchodní ceník", "A", "AAAAAAAAA", "NNNNNNNNN", "CZK", "EUR"});
    Add(rows, "SKLCN", {"RS", "IDCN", "NZCN", "FLAKCN", "FLDP", "FLVA", "KDME1", "KDME2", "KDME3"},
        {rs, "2", "Velkoobchodní ceník", "A", "AN", "NANNNNNNN", "CZK", "EUR", " "});
    Add(rows, "SKLCN", {"RS", "IDCN", "NZCN", "FLAKCN", "FLDP", "FLVA", "KDME1"},
        {rs, "3", "Exportní ceník", "A", "NNNNNNNNN", "AAAAAAAAA", "EUR"});
    for (const auto& [group, list] : {std::pair{"MO", "1"}, {"VO", "1"}, {"VO", "2"}, {"EX", "3"}})
        Add(rows, "CNSKCN", {"RS", "CNSK", "IDCN"}, {rs, group, list});
    struct TCard {
        const char* Name;
        const char* Unit;
        const char* Group;  // "": none
        const char* Quantity;
        const char* Value;
        const char* Archived;  // FLOR
        const char* Gross;
        const char* Packing;
        const char* Length;
        const char* Width;
        const char* Height;
        const char* Info;  // INOD
        const char* Note;  // INPN
    };
    const TCard cards[] = {
        {"Cement pytel 25 kg", "bal", "MO", "10", "1234,56789", "N", "26", "1", "0,4", "0,3", "0,1", "", ""},
        {"Cement paleta", "pal", "VO", "2", "5000", "N", "30", "20", "1,2", "1", "1,1", "", ""},
        {"Cement volně ložený", "kg", "NA", "0", "0", "N", "12", "0", "0,1", "0,1", "5", "", ""},
        {"Kabel vyřazený", "m", "MO", "3", "30", "A", "5", "1", "1", "1", "1", "", ""},
        {"Sádra štuková", "kg", "EX", "5", "50", "N", "28", "14", "0,2", "2", "0,2", "Skladovat v suchu",
         "Dodavatel Gypsum"},
        {"Vápno hašené", "kg", "", "1", "7", "N", "0", "0", "0", "0", "0", "", ""},
    };
    int card = 0;
    for (const TCard& c : cards) {
        ++card;
        std::vector<std::string> columns = {"RS",   "IDKA", "NZKA", "CK",   "KDMJ", "SZDP", "FLAKHI", "FLSPKA",
                                            "SAKA", "KZFH", "KZMJ", "FLOR", "HMBR", "HMOB", "RODE",   "ROSI",
                                            "ROVY", "MISAMJ", "MXSAMJ", "TIKA0", "TIKA1"};
        std::vector<std::string> values = {rs, std::to_string(card), c.Name, "CN" + std::to_string(600 + card), c.Unit,
                                           "21", "A", "N", "A", c.Value, c.Quantity, c.Archived, c.Gross, c.Packing,
                                           c.Length, c.Width, c.Height, "4", "50", "SKP" + std::to_string(card),
                                           "ID-" + std::to_string(card)};
        const std::pair<const char*, const char*> optional[] = {{"CNSK", c.Group}, {"INOD", c.Info}, {"INPN", c.Note}};
        for (const auto& [column, value] : optional) {
            if (*value == 0)
                continue;
            columns.push_back(column);
            values.push_back(value);
        }
        Add(rows, "SKLKARS", std::move(columns), std::move(values));
    }
    // Cards in price lists: 1 and 4 (MO) and 2 (VO) in list 1, 2 in list 2,
    // 5 (EX) in list 3; the nine prices of card 1 in list 1.
    Add(rows, "SKLKACN",
        {"RS", "IDCN", "IDKA", "FLVA", "FLDP", "ZD1", "ZD2", "ZD3", "ZD4", "ZD5", "ZD6", "ZD7", "ZD8", "ZD9"},
        {rs, "1", "1", "N", "A", "150", "145", "140", "135", "130", "125", "120", "115", "110"});
    for (const auto& [list, idka, price] :
         {std::tuple{"1", "2", "5900"}, {"1", "4", "12,5"}, {"2", "2", "5500"}, {"3", "5", "3,5"}})
        Add(rows, "SKLKACN", {"RS", "IDCN", "IDKA", "FLVA", "FLDP", "ZD1"}, {rs, list, idka, "N", "N", price});
    // Conversion pairs: card 1 stored as card 1 against card 2, as card 2
    // against card 3; card 5 against a card that does not exist.
    for (const auto& [first, second, coefficient] :
         {std::tuple{"1", "2", "40"}, {"3", "1", "25"}, {"5", "99", "2"}})
        Add(rows, "PRKFMJ", {"RS1", "IDKA1", "RS2", "IDKA2", "KOEF"}, {rs, first, rs, second, coefficient});
    for (const auto& [code, name] :
         {std::pair{"S1", "Sleva 10 %"}, {"V5", "Velkoobchod 5 %"}, {"AK", "Akční sleva"}})
        Add(rows, "SKLMESL", {"RS", "MESL", "NZMESL", "RDG1", "RDG2", "RDG3", "SLCN", "ZMSL"},
            {"01", code, name, "0", "0", "0", "1", "0"});
}

// The tables of a company: its accounting periods, a second address
// series, a price list, and for company 2 its own addresses and cards.
TRows CompanyRows(int company) {
    TRows rows;
    for (int fullYear : kWorkYears) {
        // Company 2 names its periods with letters, company 1 by the year.
        const std::string name = (company == 1 ? std::to_string(fullYear % 100) : "A" + std::to_string(fullYear % 10));
        Add(rows, "RR", {"RR", "RRRR", "UCOBOD", "UCOBDO", "OZUCOB", "NZOZUCOB"},
            {std::to_string(fullYear % 100), Year(fullYear), "01.01." + Year(fullYear), "31.12." + Year(fullYear), name,
             "Účetní období " + Year(fullYear)});
    }
    Add(rows, "RA", {"RA", "II", "NZRA"}, {"02", "001", "Mzdový adresář"});
    for (const auto& [code, name] : {std::pair{"CZ", "Česká republika"}, {"SK", "Slovensko"}, {"DE", "Německo"}})
        Add(rows, "KDZE", {"KDZE", "NZKDZE"}, {code, name});
    // Card groups and price groups of series 01, recycling fees by validity.
    const std::pair<const char*, const char*> groups[2][2] = {{{"NAR", "Nářadí"}, {"SPO", "Spojovací materiál"}},
                                                              {{"NAB", "Nábytek"}, {"DOP", "Doplňky"}}};
    for (const auto& [code, name] : groups[company == 1 ? 0 : 1])
        Add(rows, "KDSK", {"RS", "KDSK", "NZKDSK"}, {"01", code, name});
    Add(rows, "CNSK", {"RS", "CNSK", "NZCNSK"}, {"01", "MO", "Maloobchod"});
    Add(rows, "CNSK", {"RS", "CNSK", "NZCNSK"}, {"01", "VO", "Velkoobchod"});
    struct TFee {
        const char* Group;
        const char* PerUnit;
        const char* Name;
        const char* ValidFrom;
    };
    const TFee fees[2][3] = {
        {{"E1", "10", "Recyklační poplatek elektro", "01.01.2023"},
         {"E1", "12", "Recyklační poplatek elektro", "01.07.2024"},
         {"P1", "2,5", "Recyklační poplatek obaly", "01.01.2023"}},
        {{"E1", "15", "Recyklační poplatek elektro", "01.01.2024"},
         {"P1", "3", "Recyklační poplatek obaly", "01.01.2023"},
         {"P1", "3,5", "Recyklační poplatek obaly", "01.04.2024"}},
    };
    for (const TFee& fee : fees[company == 1 ? 0 : 1])
        Add(rows, "SKREPO", {"SKREPO", "REPOMJ", "NZREPO", "DMOD"}, {fee.Group, fee.PerUnit, fee.Name, fee.ValidFrom});
    Add(rows, "SKLCN", {"RS", "IDCN", "NZCN", "FLAKCN"}, {"01", "1", "Základní ceník", "A"});
    Add(rows, "SKLCN", {"RS", "IDCN", "NZCN", "FLAKCN"}, {"01", "2", "Velkoobchodní ceník", "A"});
    if (company == 1) {
        AddMarkingRows(rows);
        AddPriceListRows(rows);
        return rows;
    }
    Add(rows, "RS", {"RS", "FIFO", "II", "NZRS"}, {"02", "N", "001", "Sklad výrobků"});
    struct TAddress {
        const char* Code;
        const char* Firm;
        const char* Street;
        const char* Town;
        const char* PostCode;
        const char* Ico;
    };
    const TAddress addresses[] = {
        {"200001", "Dřevovýroba Šťastný s.r.o.", "Nádražní", "Žďár nad Sázavou", "591 01", "25596641"},
        {"200002", "Čalounictví Řezníček", "Husova", "Třebíč", "674 01", "45274649"},
        {"200003", "Pila Úštěk a.s.", "Lesní", "Úštěk", "411 45", "26185610"},
        {"200004", "Kování Žižka", "Žižkova", "Jihlava", "586 01", "63078236"},
        {"200005", "Lakovna Ševčík", "Polní", "Šumperk", "787 01", "27082440"},
    };
    for (const TAddress& a : addresses)
        Add(rows, "AD", {"RA", "AD", "INSTITUCE", "ULICE", "MESTO", "PSC", "STAT", "KDZE", "ICO", "DIC"},
            {"01", a.Code, a.Firm, a.Street, a.Town, a.PostCode, "Česká republika", "CZ", a.Ico,
             std::string("CZ") + a.Ico});
    const char* cards[] = {"Židle dubová", "Stůl jídelní rozkládací", "Skříň šatní", "Police nástěnná",
                           "Čalouněná lavice", "Věšák šatní"};
    int card = 0;
    for (const char* name : cards) {
        ++card;
        Add(rows, "SKLKARS",
            {"RS", "IDKA", "NZKA", "CK", "KDMJ", "SZDP", "FLAKHI", "FLSPKA", "SAKA", "KZFH", "KZMJ"},
            {"01", std::to_string(card), name, "DV" + std::to_string(1000 + card), "ks", "21", "A", "N", "A", "0",
             "0"});
    }
    return rows;
}

// The tables of a company's year: the chart of accounts, the operation
// codes, and for company 2 its document series and kinds.
TRows YearRows(int company) {
    TRows rows;
    const std::pair<const char*, const char*> accounts[] = {
        {"211000", "Pokladna"},   {"221000", "Bankovní účty"}, {"311000", "Odběratelé"},
        {"321000", "Dodavatelé"}, {"504000", "Prodané zboží"}, {"604000", "Tržby za zboží"},
    };
    for (const auto& [account, name] : accounts)
        Add(rows, "UR", {"UC", "NZUC", "ATPA"}, {account, name, account[0] == '3' && account[1] == '2' ? "P" : "A"});
    struct TOperation {
        const char* Code;
        const char* Name;
        const char* Kind;
        const char* Direction;
    };
    const TOperation operations[] = {
        {"TRZBA", "Tržba za hotové", "PKP", "1"}, {"VYDAJ", "Výdaj z pokladny", "PKV", "-1"},
        {"BANKAP", "Příjem na účet", "BVY", "1"}, {"BANKAV", "Platba z účtu", "BVY", "-1"},
        {"OBECNA", "Obecná operace", "", ""},
    };
    for (const TOperation& o : operations)
        Add(rows, "OP", {"OP", "NZOP", "DE", "ATMD"}, {o.Code, o.Name, o.Kind, o.Direction});
    // Cost centres, jobs and actions.
    for (const auto& [code, name] : {std::pair{"100", "Správa"}, {"200", "Výroba"}, {"300", "Obchod"}})
        Add(rows, "ST", {"ST", "NZST"}, {code, name});
    for (const auto& [code, name] : {std::pair{"Z001", "Zakázka Brno"}, {"Z002", "Zakázka Plzeň"}})
        Add(rows, "ZA", {"ZA", "NZZA"}, {code, name});
    for (const auto& [code, name] : {std::pair{"A01", "Veletrh"}, {"A02", "Školení"}})
        Add(rows, "AK", {"AK", "NZAK"}, {code, name});
    if (company == 1)
        return rows;
    const std::tuple<const char*, const char*, const char*> series[] = {
        {"VFA", "FV", "Faktury vydané"}, {"PFA", "FP", "Faktury přijaté"}, {"PKL", "PK", "Pokladna"},
        {"PKP", "KP", "Pokladna příjem"}, {"PKV", "KV", "Pokladna výdaj"},
    };
    for (const auto& [kind, code, name] : series)
        Add(rows, "RD", {"DE", "RD", "II", "NZRD"}, {kind, code, "001", name});
    for (const auto& [kind, code, name] : series)
        Add(rows, "DRDK", {"DRDK", "DE", "RD", "II"}, {code, kind, code, "001"});
    return rows;
}

}  // namespace

std::vector<TRowsOf> WorkContextRows() {
    std::vector<TRowsOf> all;
    all.push_back({kWorkCompanies[0], kWorkYears[0], SharedRows()});
    for (int company : kWorkCompanies) {
        all.push_back({company, kWorkYears[0], CompanyRows(company)});
        for (int fullYear : kWorkYears)
            all.push_back({company, fullYear, YearRows(company)});
    }
    return all;
}

}  // namespace testkit
