#pragma once
// The discount rows of the sale-price tests, added to the price-list series
// of the work database: four discount methods (a column's price, 10 % and
// 100 % off column 1, a kind that wraps to 0), card 7 of group VO with its
// prices in price list 1, an address property, and the rules a test names.

#include "WorkContext.h"

#include <string>
#include <vector>

namespace stocktest {

inline constexpr int kDiscountCard = 7;
// The addresses of the demo rows the rules name.
inline constexpr const char* kCustomer = "100001";
inline constexpr const char* kOtherCustomer = "100002";
inline constexpr const char* kAddressCustomer = "100003";
inline constexpr const char* kPropertyCustomer = "100004";

inline std::string SqlText(const std::string& Value) { return Value.empty() ? "NULL" : "'" + Value + "'"; }

inline void AddDiscountRows() {
    using testkit::WorkExec;
    using testkit::WorkTable;
    const std::string rs = testkit::kPriceSeries;
    struct TMethod {
        const char* Code;
        const char* Name;
        const char* Kind;  // RDG1
        const char* Column;
        const char* Percent;
    };
    const TMethod methods[] = {{"C3", "Cena 3. sloupce", "0", "3", "0"},
                               {"P1", "Sleva 10 %", "1", "1", "10"},
                               {"PX", "Zdarma", "1", "1", "100"},
                               {"K0", "Bez druhu", "255", "1", "0"}};
    for (const TMethod& m : methods)
        WorkExec("INSERT INTO " + WorkTable("SKLMESL") +
                 " (RS, MESL, NZMESL, RDG1, RDG2, RDG3, SLCN, ZMSL, PRSL) VALUES ('" + rs + "', '" + m.Code + "', '" +
                 m.Name + "', '" + m.Kind + "', '0', '0', " + m.Column + ", 0, " + m.Percent + ")");
    WorkExec("INSERT INTO " + WorkTable("SKLKARS") +
             " (RS, IDKA, NZKA, TIKA0, TIKA1, CK, KDMJ, SZDP, CNSK, SKREPO, FLAKHI, FLSPKA, SAKA, KZFH, KZMJ) VALUES ('" +
             rs + "', 7, 'Lepidlo obklad', 'SKP7', 'ID-7', 'CN607', 'kg', 21, 'VO', 'E1', 'A', 'N', 'A', 0, 8)");
    WorkExec("INSERT INTO " + WorkTable("SKLKACN") +
             " (RS, IDCN, IDKA, FLVA, FLDP, ZD1, ZD2, ZD3, ZD4, ZD5, ZD6, ZD7, ZD8, ZD9) VALUES ('" + rs +
             "', 1, 7, 'N', 'A', 200, 190, 170, 160, 150, 140, 130, 120, 110)");
    WorkExec("INSERT INTO " + WorkTable("VLAD") + " (RA, VLAD, FLUNVL, NZVLAD) VALUES ('01', 'B', 'N', 'Bonita')");
    WorkExec("INSERT INTO " + WorkTable("HOVL") + " (RA, VLAD, HOVL, NZHOVL) VALUES ('01', 'B', 'VIP', 'Stálý')");
    WorkExec("INSERT INTO " + WorkTable("HOVLAD") + " (RA, AD, VLAD, HOVL) VALUES ('01', '" + kPropertyCustomer +
             "', 'B', 'VIP')");
}

// One discount rule; an empty text is NULL.
struct TRule {
    int Id;
    const char* Method;
    const char* Group = "";
    const char* RA = "";
    const char* AD = "";
    const char* Property = "";
    const char* Value = "";
};

inline void AddRules(const std::vector<TRule>& Rules) {
    for (const TRule& r : Rules)
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("SKLPRSL") +
                          " (IDPRSL, RS, MESL, CNSK, RA, AD, VLAD, HOVL) VALUES (" + std::to_string(r.Id) + ", '" +
                          testkit::kPriceSeries + "', '" + r.Method + "', " + SqlText(r.Group) + ", " + SqlText(r.RA) +
                          ", " + SqlText(r.AD) + ", " + SqlText(r.Property) + ", " + SqlText(r.Value) + ")");
}

}  // namespace stocktest
