#pragma once
// Order rows of the work database for the open order quantities: received
// orders and reservations (HOBD/ROBD), issued orders (HOBV/ROBV) of a year
// of company 1, with their document series, and the relation rows (VZTA,
// VZTB) that tell the part already passed on.

#include "WorkContext.h"

#include <cstdio>
#include <string>

namespace stocktest {

// A date as the engine's SQL literal.
inline std::string SqlDate(int Day, int Month, int Year) {
    if (testkit::WorkOnFirebird()) {
        char text[32];
        std::snprintf(text, sizeof text, "CAST('%04d-%02d-%02d' AS DATE)", Year, Month, Day);
        return text;
    }
    return std::to_string(Day) + "." + std::to_string(Month) + "." + std::to_string(Year);
}

// A quantity as an SQL number.
inline std::string SqlNumber(double Value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", Value);
    return text;
}

inline std::string OrderText(const std::string& Value) { return Value.empty() ? "NULL" : "'" + Value + "'"; }

// The document series of the kind in the year.
inline void AddOrderSeries(int Year, const std::string& Kind, const std::string& RD) {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("RD", 1, Year) + " (DE, RD, II, NZRD) VALUES ('" + Kind +
                      "', '" + RD + "', '001', 'Řada " + RD + "')");
}

struct TOrderRow {
    const char* Kind = "OBD";      // OBD (also the reservations) or OBV
    const char* Type = "TPOBD";    // TPOBD, TPREZ or TPOBV
    const char* RD = "O1";
    int CSDK = 1;
    int IR = 1;
    int IDKA = 1;
    double MJ = 1;
    const char* SAVZ = "";         // "": NULL
    std::string DMSP{};            // the header's date as an SQL literal; empty: NULL
    std::string DMDK{};            // the document date; empty: 1 March of the year
    const char* SS = " ";
};

// The header (once per document) and the row, in the tables of the year;
// the card is one of series RS.
inline void AddOrderRow(int Year, const std::string& RS, const TOrderRow& Row, bool WithHeader = true) {
    const std::string kind = Row.Kind;
    if (WithHeader)
        testkit::WorkExec("INSERT INTO " + testkit::WorkTable("H" + kind, 1, Year) +
                          " (RA, RD, ATRV, CSDK, DE, DMDK, KDCL, KDZKDP, KDZKUH, TPDK, DMSP, SS) VALUES ('01', '" +
                          Row.RD + "', 'N', " + std::to_string(Row.CSDK) + ", '" + kind + "', " +
                          (Row.DMDK.empty() ? SqlDate(1, 3, Year) : Row.DMDK) + ", 'A', '1', '-1', '" + Row.Type +
                          "', " + (Row.DMSP.empty() ? std::string("NULL") : Row.DMSP) + ", '" + Row.SS + "')");
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable("R" + kind, 1, Year) +
                      " (AR, ATVZSK, RD, CSDK, CSRK, IR, SVDP, SVMJ, SVVA, CSSR, RS, IDKA, MJ, SAVZ) VALUES ('N', 'N', '" +
                      Row.RD + "', " + std::to_string(Row.CSDK) + ", " + std::to_string(Row.IR) + ", " +
                      std::to_string(Row.IR) + ", 0, 0, 0, 0, '" + RS + "', " + std::to_string(Row.IDKA) + ", " +
                      SqlNumber(Row.MJ) + ", " + OrderText(Row.SAVZ) + ")");
}

// A relation of a left row (its document key, number and row) with a
// quantity passed on.
inline void AddRelation(char Group, const std::string& IDDK, int CSDK, int IR, double Quantity, int Right = 1) {
    testkit::WorkExec("INSERT INTO " + testkit::WorkTable(std::string("VZT") + Group) +
                      " (IDDK1, CSDK1, IR1, IDDK2, CSDK2, IR2, HO1, HO2) VALUES ('" + IDDK + "', " +
                      std::to_string(CSDK) + ", " + std::to_string(IR) + ", 'VYDVY24', " + std::to_string(Right) +
                      ", 1, " + SqlNumber(Quantity) + ", " + SqlNumber(Quantity) + ")");
}

}  // namespace stocktest
