// The rows behind the keys that refer to a code through a column of another
// name: the direction of a document row (ATMD and INRK to ATIN, and the
// lines and line addresses whose keys to their headers hold it), the
// property cards' columns of the tax write-off (EMAKM's ...ZA columns) and
// the tax-return state of the history (HIS.SAIS to KDSADP). A rename or a
// merge moves every such row; a failure midway leaves all of them as they
// were.

#include "CodeListRows.h"

#include "CodeListWindowsAnswer.h"
#include "uCisEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

// Adds a row; values are SQL expressions.
void AddRow(const std::string& table, const ColumnValues& values) {
    std::string columns, list;
    for (const auto& [column, value] : values) {
        columns += (columns.empty() ? "" : ", ") + column;
        list += (list.empty() ? "" : ", ") + value;
    }
    WorkExec("INSERT INTO " + WorkTable(table) + " (" + columns + ") VALUES (" + list + ")");
}

std::string Day() { return DateToSqlLiteral(EncodeDate(2024, 6, 15)); }

class ReferenceKeyRows : public CodeListWrites {
protected:
    // A direction 2 and the documents whose rows name it: the headers of
    // the closing entries and payment orders, and a line under a header of
    // the bookkeeping, bank-statement, transfer and general-entry documents
    // (whose keys to their headers do not hold the direction); the general
    // entry's line names it twice, and another line names it only as its
    // reverse.
    static void AddDirection() {
        AddRow("ATIN", {{"ATIN", "2"}, {"NZATIN", "'druhý'"}});
        const std::string day = Day();
        AddRow("HPKL", {{"RA", "'01'"}, {"RD", "'FV'"}, {"CSDK", "1"}, {"DE", "'VFA'"}, {"DMSP", day},
                        {"ATRV", "1"}, {"ATMD", "2"}, {"KDCL", "'A'"}, {"KDZKDP", "'1'"}, {"KDZKUH", "'-1'"},
                        {"PCDK", "1"}});
        AddRow("HEPU", {{"ADPK", "'1'"}, {"RA", "'01'"}, {"RD", "'FV'"}, {"CSDK", "1"}, {"DMDK", day},
                        {"ATMD", "2"}, {"DE", "'VFA'"}, {"KDCL", "'A'"}});
        AddRow("HJDU", {{"RD", "'FV'"}, {"CSDK", "1"}, {"DE", "'VFA'"}});
        AddRow("RJDU", {{"AR", "'A'"}, {"ATMD", "2"}, {"CSDK", "1"}, {"CSRK", "1"}, {"CSSR", "1"}, {"DE", "'VFA'"},
                        {"IR", "1"}, {"RD", "'FV'"}, {"SVDP", "0"}, {"SVVA", "0"}});
        AddRow("SKTPDK", {{"DE", "'VFA'"}, {"SKTPDK", "'S1'"}, {"FLUC", "'A'"}});
        AddRow("TPDK", {{"TPDK", "'T1'"}, {"KDCL", "'A'"}, {"FLUC", "'A'"}, {"DE", "'VFA'"}, {"SKTPDK", "'S1'"}});
        AddRow("HBVY", {{"CSDK", "1"}, {"CSBV", "1"}, {"DE", "'VFA'"}, {"DMSP", day}, {"FLIM", "'A'"},
                        {"KDCL", "'A'"}, {"RD", "'FV'"}, {"DMDK", day}, {"DMOD", day}, {"TPDK", "'T1'"}});
        AddRow("RBVY", {{"AR", "'A'"}, {"ATMD", "2"}, {"FLAU", "'A'"}, {"DMUH", day}, {"RD", "'FV'"}, {"CSDK", "1"},
                        {"CSRK", "1"}, {"IR", "1"}, {"SVVA", "0"}, {"CSSR", "1"}});
        AddRow("HPRE", {{"RD", "'FV'"}, {"ATRV", "1"}, {"CSDK", "1"}, {"DE", "'VFA'"}, {"DMSP", day}});
        AddRow("RPRE", {{"AR", "'A'"}, {"ATMD", "2"}, {"ATVZSK", "1"}, {"RD", "'FV'"}, {"CSDK", "1"}, {"CSRK", "1"},
                        {"IR", "1"}, {"SVMJ", "0"}, {"CSSR", "1"}});
        // The lines under the closing entry's and the payment order's
        // headers, whose keys to them hold the direction, and the address
        // of a payment order's line under that line.
        AddRow("RPKL", {{"AR", "'A'"}, {"ATVZSK", "1"}, {"RD", "'FV'"}, {"CSDK", "1"}, {"CSRK", "1"}, {"ATMD", "2"},
                        {"IR", "1"}, {"SVDP", "0"}, {"SVMJ", "0"}, {"SVVA", "0"}, {"CSSR", "1"}, {"TXTU", "'závěrka'"}});
        for (const char* line : {"1", "2"})
            AddRow("REPU", {{"RD", "'FV'"}, {"CSDK", "1"}, {"AR", "'A'"}, {"ATMD", "2"}, {"CSRK", line}, {"IR", line},
                            {"SVVA", "0"}, {"CSSR", "1"}, {"TXTU", std::string("'platba ") + line + "'"}});
        AddRow("AREPU", {{"RD", "'FV'"}, {"CSDK", "1"}, {"ATMD", "2"}, {"IR", "2"}, {"A1", "'Dodavatel'"}});
        AddRow("HPDU", {{"RD", "'FV'"}, {"CSDK", "1"}, {"DE", "'VFA'"}});
        for (const auto& [line, direction] : {std::pair{"1", "2"}, std::pair{"2", "1"}})
            AddRow("RPDU", {{"AR", "'A'"}, {"ATMD", direction}, {"RD", "'FV'"}, {"CSDK", "1"}, {"CSRK", "1"},
                            {"IR", line}, {"SVVA", "0"}, {"CSSR", "1"}, {"RA", "'01'"}, {"DE", "'VFA'"},
                            {"TPRK", "'C'"}, {"INRK", "2"}, {"ATVZSK", "1"}, {"ZZ", "0"}});
    }
    // Each referencing column with the directions of its rows.
    static std::string Directions() {
        std::string text;
        const std::pair<const char*, const char*> columns[] = {
            {"HPKL", "ATMD"}, {"HEPU", "ATMD"}, {"RJDU", "ATMD"}, {"RBVY", "ATMD"},
            {"RPRE", "ATMD"}, {"RPDU", "ATMD"}, {"RPDU", "INRK"},
        };
        for (const auto& [table, column] : columns)
            text += std::string(table) + "." + column + "=" +
                    WorkRows(std::string("SELECT ") + column + " FROM " + WorkTable(table) + " ORDER BY " + column) +
                    " ";
        return text + "ATIN=" + WorkRows("SELECT ATIN, NZATIN FROM " + WorkTable("ATIN") + " ORDER BY ATIN");
    }
    // The lines that hang under the headers through the direction, with
    // what they hold besides their keys.
    static std::string Lines() {
        return "RPKL=" + WorkRows("SELECT ATMD, IR, TXTU FROM " + WorkTable("RPKL") + " ORDER BY CSDK, ATMD, IR") +
               " REPU=" + WorkRows("SELECT ATMD, IR, TXTU FROM " + WorkTable("REPU") + " ORDER BY CSDK, ATMD, IR") +
               " AREPU=" + WorkRows("SELECT ATMD, IR, A1 FROM " + WorkTable("AREPU") + " ORDER BY CSDK, ATMD, IR");
    }
};

TEST_F(ReferenceKeyRows, ARenamedDirectionMovesEveryRowThatNamesIt) {
    AddDirection();
    EXPECT_TRUE(Rename("ATIN", {"ATIN", "NZATIN"}, {"3", "třetí"}, "2"));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(Directions(), "HPKL.ATMD=3 HEPU.ATMD=3 RJDU.ATMD=3 RBVY.ATMD=3 RPRE.ATMD=3 RPDU.ATMD=1;3 RPDU.INRK=3;3 "
                            "ATIN=-1,Inverzní;1,Normální;3,třetí");
    EXPECT_EQ(Lines(), "RPKL=3,1,závěrka REPU=3,1,platba 1;3,2,platba 2 AREPU=3,2,Dodavatel");
}

// The second rename copies the lines with the columns the first one read.
TEST_F(ReferenceKeyRows, ADirectionRenamedAwayAndBackKeepsEveryLineWhole) {
    AddDirection();
    ASSERT_TRUE(Rename("ATIN", {"ATIN", "NZATIN"}, {"3", "třetí"}, "2"));
    ASSERT_TRUE(Rename("ATIN", {"ATIN", "NZATIN"}, {"2", "druhý"}, "3"));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(Directions(), "HPKL.ATMD=2 HEPU.ATMD=2 RJDU.ATMD=2 RBVY.ATMD=2 RPRE.ATMD=2 RPDU.ATMD=1;2 RPDU.INRK=2;2 "
                            "ATIN=-1,Inverzní;1,Normální;2,druhý");
    EXPECT_EQ(Lines(), "RPKL=2,1,závěrka REPU=2,1,platba 1;2,2,platba 2 AREPU=2,2,Dodavatel");
}

TEST_F(ReferenceKeyRows, LinesListedBeforeTheirHeadersMoveWithThem) {
    AddDirection();
    auto d = List("ATIN");
    std::vector<std::string> constraints;
    Env().ListReferencingConstraints(d.get(), constraints, {"ATIN"}, WorkTable("ATIN"));
    std::reverse(constraints.begin(), constraints.end());
    EXPECT_TRUE(Env().RenameCodeInReferencingTables(nullptr, d.get(), constraints, {"ATIN", "NZATIN"}, {"3", "třetí"},
                                                    "2", true, true));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(Lines(), "RPKL=3,1,závěrka REPU=3,1,platba 1;3,2,platba 2 AREPU=3,2,Dodavatel");
}

TEST_F(ReferenceKeyRows, AMergedDirectionMovesEveryRowThatNamesIt) {
    AddDirection();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_TRUE(Rename("ATIN", {"ATIN", "NZATIN"}, {"1", "Normální"}, "2"));
    EXPECT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(Directions(), "HPKL.ATMD=1 HEPU.ATMD=1 RJDU.ATMD=1 RBVY.ATMD=1 RPRE.ATMD=1 RPDU.ATMD=1;1 RPDU.INRK=1;1 "
                            "ATIN=-1,Inverzní;1,Normální");
    EXPECT_EQ(Lines(), "RPKL=1,1,závěrka REPU=1,1,platba 1;1,2,platba 2 AREPU=1,2,Dodavatel");
}

TEST_F(ReferenceKeyRows, AFailingDirectionLeavesEveryRowAsItWas) {
    AddDirection();
    // The reverse direction is each line's own: both lines cannot take 1.
    WorkExec("CREATE UNIQUE INDEX RPDU_TEST ON " + WorkTable("RPDU") + " (INRK, ATMD)");
    const std::string before = Directions() + Lines();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(Rename("ATIN", {"ATIN", "NZATIN"}, {"1", "spojený"}, "2"));
    EXPECT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(Directions() + Lines(), before);
}

TEST_F(ReferenceKeyRows, AFailingLineAddressLeavesTheHeadersAndLinesAsTheyWere) {
    AddDirection();
    // Another payment order in direction 1 whose line's address is the
    // same: the merge copies the headers and lines, then cannot move the
    // address.
    AddRow("HEPU", {{"ADPK", "'1'"}, {"RA", "'01'"}, {"RD", "'FV'"}, {"CSDK", "2"}, {"DMDK", Day()},
                    {"ATMD", "1"}, {"DE", "'VFA'"}, {"KDCL", "'A'"}});
    AddRow("REPU", {{"RD", "'FV'"}, {"CSDK", "2"}, {"AR", "'A'"}, {"ATMD", "1"}, {"CSRK", "1"}, {"IR", "2"},
                    {"SVVA", "0"}, {"CSSR", "1"}});
    AddRow("AREPU", {{"RD", "'FV'"}, {"CSDK", "2"}, {"ATMD", "1"}, {"IR", "2"}, {"A1", "'Dodavatel'"}});
    WorkExec("CREATE UNIQUE INDEX AREPU_TEST ON " + WorkTable("AREPU") + " (ATMD, A1)");
    const std::string before = Directions() + Lines();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(Rename("ATIN", {"ATIN", "NZATIN"}, {"1", "spojený"}, "2"));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    // The address, not the headers: they were copied before it.
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Kod již existuje.");
    EXPECT_EQ(Directions() + Lines(), before);
}

// The four code lists a property card names twice, for the accounts and
// for the tax (the ...ZA column); each code renamed moves both.
struct PropertyCode {
    const char* CodeList;
    const char* NameColumn;
    const char* Column;
    const char* TaxColumn;
    const char* Old;
    const char* Other;
    const char* New;
    bool Quoted;
};

void PrintTo(const PropertyCode& c, std::ostream* os) { *os << c.CodeList; }

const PropertyCode kPropertyCodes[] = {
    {"ZO", "NZZO", "ZO", "ZOZA", "O1", "O2", "O3", true},
    {"MU", "NZMU", "MU", "MUZA", "1", "2", "3", true},
    {"TPUO", "NZTPUO", "TPUO", "TPUOZA", "7", "8", "9", false},
    {"ZPDO", "NZZPDO", "ZPDO", "ZPDOZA", "7", "8", "9", false},
};

class PropertyCards : public CodeListWrites, public ::testing::WithParamInterface<PropertyCode> {
protected:
    static std::string Value(const PropertyCode& c, const char* code) {
        return c.Quoted ? "'" + std::string(code) + "'" : std::string(code);
    }
    // Two codes of the list, a card naming the old one in both columns and
    // a card naming it for the tax only.
    static void AddCards(const PropertyCode& c) {
        for (const char* code : {c.Old, c.Other})
            AddRow(c.CodeList, {{c.Column, Value(c, code)}, {c.NameColumn, "'kód " + std::string(code) + "'"}});
        AddRow("EMARM", {{"RM", "'2024'"}, {"NZRM", "'rok'"}});
        const std::pair<const char*, const char*> cards[] = {{"1", c.Old}, {"2", c.Other}};
        for (const auto& [card, first] : cards) {
            ColumnValues values = {{"ATTZ", "'A'"}, {"DMZAKM", Day()}, {"IC", "'" + std::string(card) + "'"},
                                   {"KDZA", "'1'"},  {"RM", "'2024'"},  {"RRDO", "1"},
                                   {"RROD", "1"},    {"TPKM", "'DH'"},  {"ICNDZA", "'1'"},
                                   {"ICND", "'1'"},  {"TPUO", "0"},     {"TPUOZA", "0"},
                                   {"ZPDO", "0"},    {"ZPDOZA", "0"}};
            for (auto& [column, value] : values)
                if (column == c.Column || column == c.TaxColumn)
                    value = "NULL";
            std::erase_if(values, [](const auto& v) { return v.second == "NULL"; });
            values.emplace_back(c.Column, Value(c, first));
            values.emplace_back(c.TaxColumn, Value(c, c.Old));
            AddRow("EMAKM", values);
        }
    }
    static std::string Cards(const PropertyCode& c) {
        return WorkRows(std::string("SELECT IC, ") + c.Column + ", " + c.TaxColumn + " FROM " + WorkTable("EMAKM") +
                        " ORDER BY IC") +
               "|" +
               WorkRows(std::string("SELECT ") + c.Column + " FROM " + WorkTable(c.CodeList) + " WHERE " + c.Column +
                        " IN (" + Value(c, c.Old) + ", " + Value(c, c.Other) + ", " + Value(c, c.New) + ") ORDER BY " +
                        c.Column);
    }
    bool RenameCode(const PropertyCode& c, const char* to) {
        return Rename(c.CodeList, {c.Column, c.NameColumn}, {to, "nový"}, c.Old);
    }
};

TEST_P(PropertyCards, ARenamedCodeMovesBothColumns) {
    const PropertyCode& c = GetParam();
    AddCards(c);
    EXPECT_TRUE(RenameCode(c, c.New));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(Cards(c),
              std::string("1,") + c.New + "," + c.New + ";2," + c.Other + "," + c.New + "|" + c.Other + ";" + c.New);
}

TEST_P(PropertyCards, AMergedCodeMovesBothColumns) {
    const PropertyCode& c = GetParam();
    AddCards(c);
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_TRUE(RenameCode(c, c.Other));
    EXPECT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(Cards(c), std::string("1,") + c.Other + "," + c.Other + ";2," + c.Other + "," + c.Other + "|" + c.Other);
}

TEST_P(PropertyCards, AFailingCardLeavesBothColumnsAsTheyWere) {
    const PropertyCode& c = GetParam();
    AddCards(c);
    // A card's tax column takes each code once: the merge cannot move it.
    WorkExec("CREATE UNIQUE INDEX EMAKM_TEST ON " + WorkTable("EMAKM") + " (" + c.TaxColumn + ", " + c.Column + ")");
    const std::string before = Cards(c);
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(RenameCode(c, c.Other));
    EXPECT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(Cards(c), before);
}

INSTANTIATE_TEST_SUITE_P(CodeLists, PropertyCards, ::testing::ValuesIn(kPropertyCodes),
                         [](const ::testing::TestParamInfo<PropertyCode>& code) { return std::string(code.param.CodeList); });

class HistoryStates : public CodeListWrites {
protected:
    // A state X of the tax return and two history rows in it, one in R.
    static void AddHistory() {
        AddRow("KDSADP", {{"SADP", "'X'"}, {"NZSADP", "'rozpracováno'"}});
        const std::pair<const char*, const char*> rows[] = {{"1", "X"}, {"2", "X"}, {"3", "R"}};
        for (const auto& [id, state] : rows)
            AddRow("HIS", {{"ATIS", "1"}, {"IDIS", id}, {"PCIS", "1"}, {"TPIS", "'A'"},
                           {"SAIS", "'" + std::string(state) + "'"}});
    }
    static std::string History() {
        return WorkRows("SELECT IDIS, SAIS FROM " + WorkTable("HIS") + " ORDER BY IDIS") + "|" +
               WorkRows("SELECT SADP, NZSADP FROM " + WorkTable("KDSADP") + " WHERE SADP <> ' ' ORDER BY SADP");
    }
};

TEST_F(HistoryStates, ARenamedStateMovesItsHistory) {
    AddHistory();
    EXPECT_TRUE(Rename("KDSADP", {"SADP", "NZSADP"}, {"Y", "nový"}, "X"));
    EXPECT_TRUE(FBoxes.Boxes().empty());
    EXPECT_EQ(History(), "1,Y;2,Y;3,R|R,Zpracováno;Y,nový");
}

TEST_F(HistoryStates, AMergedStateMovesItsHistory) {
    AddHistory();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_TRUE(Rename("KDSADP", {"SADP", "NZSADP"}, {"R", "Zpracováno"}, "X"));
    EXPECT_EQ(History(), "1,R;2,R;3,R|R,Zpracováno");
}

TEST_F(HistoryStates, AFailingHistoryRowLeavesAllAsItWas) {
    AddHistory();
    // A state holds one row of each number: row 1 cannot join row 3 in R.
    WorkExec("DELETE FROM " + WorkTable("HIS") + " WHERE IDIS = 2");
    WorkExec("CREATE UNIQUE INDEX HIS_TEST ON " + WorkTable("HIS") + " (SAIS, PCIS)");
    const std::string before = History();
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(Rename("KDSADP", {"SADP", "NZSADP"}, {"R", "spojený"}, "X"));
    EXPECT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(History(), before);
}

}  // namespace
