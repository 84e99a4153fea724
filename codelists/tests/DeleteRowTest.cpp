// Deleting one row of a code list: the usage check across the companies and
// years, the key condition, the question and the cached lists afterwards.

#include "WorkContext.h"

#include "CodeListRows.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

// Runs the code-list environment's delete path against the work database and reads the tables back
// with SQL: the usage check, the key condition, the confirmation and the state of the open lists
// afterwards. The database is renewed once for the whole suite, so the tests share its rows and
// rely on codes of their own or on counts taken before. Descriptors come from List with the
// question switched off; a test that wants the question switches it on again and queues the answer
// in a DialogRecorder before it calls DeleteRow.
class DeleteRows : public WorkContextTest {
protected:
    // QA, QB and R9 must start out unused, because the usage tests first expect false and then add
    // the uses one by one. R9 exists in both company 1 and company 2, so only the company of the
    // using table can decide its result.
    static void SetUpTestSuite() {
        RenewWorkDatabase();
        WorkExec("INSERT INTO KDME (KDME, NZKDME) VALUES ('QA', 'měna a')");
        WorkExec("INSERT INTO KDME (KDME, NZKDME) VALUES ('QB', 'měna b')");
        WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('qj', 'jednotka')");
        WorkExec("INSERT INTO RA002 (RA, II, NZRA) VALUES ('R9', '001', 'řada firmy 2')");
        WorkExec("INSERT INTO RA001 (RA, II, NZRA) VALUES ('R9', '001', 'řada firmy 1')");
    }

    // No box of a failing test waits for a user.
    DialogRecorder FUnexpectedBoxes;

    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    static std::unique_ptr<TCiselnik> List(const std::string& tableCode) {
        auto d = std::make_unique<TCiselnik>();
        d->SetTableCode(tableCode);
        // A new descriptor asks before deleting, so without this line each delete would put up a
        // question.
        d->SetConfirmDelete(0);
        return d;
    }
    // Gives true when the code is in use, whatever the name of the called method suggests. The
    // last argument false asks for the bare result; the address test passes true and gets a
    // message box as well.
    bool Used(const std::string& code, const Texts& values) { return Env().CheckCodeNotUsed(code, {}, values, false); }
};

TEST_F(DeleteRows, UsageAcrossCompaniesAndYears) {
    // The currencies are used wherever a company and year uses them; the
    // address series only in the current company.
    EXPECT_FALSE(Used("KDME", {"QA"}));
    WorkExec("INSERT INTO KURR002 (DM, KDME) VALUES (" + DateToSqlLiteral(EncodeDate(2024, 1, 2)) + ", 'QA')");
    // The lower-case table code also shows that the list is found in any letter case.
    EXPECT_TRUE(Used("kdme", {"QA"})) << "a company table of company 2";
    EXPECT_FALSE(Used("KDME", {"QB"}));
    // The table name carries company and year: HKAS00223 is HKAS for company 002, year 23. The
    // current context is company 1, 2024, so this row differs in both.
    AddCashRow("HKAS00223", 1, {{"KDME2", "QB"}});
    EXPECT_TRUE(Used("KDME", {"QB"})) << "a year table of company 2, year 2023";

    EXPECT_FALSE(Used("RA", {"R9"}));
    AddCashRow("HKAS00223", 2, {{"RA", "R9"}});
    EXPECT_FALSE(Used("RA", {"R9"})) << "another company's table";
    // Same register and year as the row before, but company 001: the result turns to true through
    // the company alone, although 2023 is not the current year.
    AddCashRow("HKAS00123", 3, {{"RA", "R9"}});
    EXPECT_TRUE(Used("RA", {"R9"})) << "the current company's, another year";
}

TEST_F(DeleteRows, AnAddressIsUsedOnlyInItsSeries) {
    // Takes whatever address the work database has in series 01; the assertion below stops the
    // test if there is none, since an empty code would prove nothing.
    const std::string address = WorkRows("SELECT MIN(AD) FROM AD001 WHERE RA = '01'");
    ASSERT_FALSE(address.empty());
    // The values are the address and then its series, and a row counts as a use only when both
    // match: (address, 02) leaves the address of series 01 free, (address, 01) does not.
    EXPECT_FALSE(Used("AD", {address, "01"}));
    AddCashRow("HKAS00124", 4, {{"AD", address}, {"RA", "02"}});
    EXPECT_FALSE(Used("AD", {address, "01"})) << "the same code in another series";
    AddCashRow("HKAS00124", 5, {{"AD", address}, {"RA", "01"}});
    DialogRecorder boxes;
    EXPECT_TRUE(Env().CheckCodeNotUsed("AD", {}, {address, "01"}, true));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Řádek v číselníku nelze smazat. Kód \"" + address + "\" byl již použit.");
}

TEST_F(DeleteRows, UsageOfCodesTheCheckDoesNotKnow) {
    // A list the check has no rule for raises an error instead of passing as unused, so a caller
    // cannot go on to delete on a false "not used".
    EXPECT_EQ(ErrorCode([&] { Used("ZA", {"1"}); }), 21485);
    // A quote in the code is part of the code.
    EXPECT_FALSE(Used("KDMJ", {"q'j"}));
}

// Columns and values pair up by position. An empty value must become IS NULL, because = '' would
// not find a NULL column, while the four letters NULL stay an ordinary quoted code.
TEST_F(DeleteRows, KeyConditions) {
    struct Case {
        const char* Name;
        Texts Columns;
        Texts Values;
        const char* Condition;
    } const cases[] = {
        {"one column", {"KDME"}, {"EUR"}, "KDME = 'EUR'"},
        {"empty is NULL, the text NULL is a code", {"A", "B"}, {"", "NULL"}, "A IS NULL AND B = 'NULL'"},
        {"the first empty name ends it", {"A", "", "C"}, {"1", "2", "3"}, "A = '1'"},
        {"apostrophes doubled", {"A", "B"}, {"O'N", "x"}, "A = 'O''N' AND B = 'x'"},
    };
    for (const Case& c : cases) {
        std::string condition;
        Env().BuildKeyCondition(c.Columns, c.Values, condition);
        EXPECT_EQ(condition, c.Condition) << c.Name;
    }
    std::string condition;
    // Two columns with one value must fail: a condition cut down to A = '1' could match more rows
    // than the one meant.
    EXPECT_EQ(ErrorCode([&] { Env().BuildKeyCondition({"A", "B"}, {"1"}, condition); }), 21120);
}

// The text NULL has to reach the database quoted, both when the row is looked up and when it is
// deleted. The row NUL in the currency list is a bystander that must survive.
TEST_F(DeleteRows, TheCodeNullIsDeletedAsACode) {
    WorkExec("INSERT INTO KDME (KDME, NZKDME) VALUES ('NUL', 'skoro')");
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('NULL', 'text NULL')");
    auto d = List("KDMJ");
    EXPECT_TRUE(Env().RowExists(d.get(), {"KDMJ"}, {"NULL"}));
    EXPECT_TRUE(Env().DeleteRow(d.get(), {"KDMJ"}, {"NULL"}));
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDMJ WHERE KDMJ = 'NULL'"), "0");
    EXPECT_FALSE(Env().RowExists(d.get(), {"KDMJ"}, {"NULL"}));
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDME WHERE KDME = 'NUL'"), "1");
}

TEST_F(DeleteRows, ADeleteThatMeetsNoRowIsAFailure) {
    auto d = List("KDMJ");
    const std::string before = WorkRows("SELECT COUNT(*) FROM KDMJ");
    // Three outcomes are told apart: true for a deleted row, false when the user declines or the
    // row is in use, and error 21145 when the key meets no row.
    EXPECT_EQ(ErrorCode([&] { Env().DeleteRow(d.get(), {"KDMJ"}, {"nic"}); }), 21145);
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDMJ"), before);
}

TEST_F(DeleteRows, TheQuestion) {
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('q1', 'ptát se')");
    WorkExec("INSERT INTO KDSK001 (RS, KDSK, NZKDSK) VALUES ('01', 'Q2', 'dva sloupce')");
    struct Case {
        const char* Name;
        const char* TableCode;
        Texts Columns;
        Texts Values;
        const char* Text;
    } const cases[] = {
        {"one value", "KDMJ", {"KDMJ"}, {"q1"}, "Smazat položku \"q1\" z číselníku"},
        {"two values", "KDSK", {"KDSK", "RS"}, {"Q2", "01"}, "Smazat položku \"Q2 - 01\" z číselníku"},
        {"a module code second", "KDMJ", {"KDMJ", "DE"}, {"q1", "VFA"}, "Smazat položku \"q1\" z číselníku"},
    };
    // Each case answers No, so its row is still there for the check after the loop. The text joins
    // the key values in the order given, Q2 and 01 to "Q2 - 01", but leaves out a module code such
    // as VFA.
    for (const Case& c : cases) {
        auto d = List(c.TableCode);
        d->SetConfirmDelete(1);
        DialogRecorder boxes;
        boxes.Answer(mrNo);
        EXPECT_FALSE(Env().DeleteRow(d.get(), c.Columns, c.Values)) << c.Name;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.Name;
        EXPECT_EQ(boxes.Boxes()[0].Text, c.Text) << c.Name;
        EXPECT_EQ(boxes.Boxes()[0].Kind, TMsgDlgType::mtConfirmation) << c.Name;
        EXPECT_EQ(boxes.Boxes()[0].DefaultButton, TMsgDlgBtn::mbNo) << c.Name;
    }
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDMJ WHERE KDMJ = 'q1'"), "1") << "No deletes nothing";
    auto d = List("KDMJ");
    d->SetConfirmDelete(1);
    DialogRecorder boxes;
    boxes.Answer(mrYes);
    EXPECT_TRUE(Env().DeleteRow(d.get(), {"KDMJ"}, {"q1"}));
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM KDMJ WHERE KDMJ = 'q1'"), "0");
}

TEST_F(DeleteRows, ARowStillReferencedStays) {
    // Series FV of company 1, 2024 is referred to by its document kinds.
    auto d = List("RD");
    DialogRecorder boxes;
    // The question is off here, so the one box recorded is the refusal. It names the first key
    // value, which is VFA because DE comes first.
    EXPECT_FALSE(Env().DeleteRow(d.get(), {"DE", "RD"}, {"VFA", "FV"}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Řádek v číselníku nelze smazat. Kód \"VFA\" byl již použit.");
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM RD00124 WHERE DE = 'VFA' AND RD = 'FV'"), "1");
}

TEST_F(DeleteRows, CachedListsAfterADelete) {
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('q3', 'v seznamu')");
    auto d = List("KDMJ");
    d->SetSelectColumns("KDMJ,NZKDMJ");
    d->SetTableTemplate("KDMJ#");
    d->SetOrderBy("KDMJ");
    d->SetOrderDirection("ASC");
    Env().OpenList(d.get());
    ASSERT_NE(Env().FindOpenList("KDMJ"), nullptr);
    EXPECT_TRUE(Env().DeleteRow(d.get(), {"KDMJ"}, {"q3"}));
    // A successful delete drops the cached list, so the next opening reads the rows anew.
    EXPECT_EQ(Env().FindOpenList("KDMJ"), nullptr);
    // While a browser is open the list is marked instead.
    Env().OpenList(d.get());
    // Set only after the list is open: with the flag on, the delete leaves the list in place and
    // marks it for a requery. The flag outlives the descriptor and must be cleared again, or the
    // steps and tests that follow would run as if a browser were open.
    BrowserOpen = true;
    WorkExec("INSERT INTO KDMJ (KDMJ, NZKDMJ) VALUES ('q4', 'v prohlížeči')");
    EXPECT_TRUE(Env().DeleteRow(d.get(), {"KDMJ"}, {"q4"}));
    EXPECT_TRUE(Env().ListNeedsRequery(d.get()));
    BrowserOpen = false;
    // A list of literal rows is never read, so nothing is dropped for it.
    Env().CloseAllLists();
    Env().OpenList(d.get());
    auto literal = List("KDMJ");
    literal->LiteralRows.Add("x");
    // Both descriptors carry the code KDMJ, yet the one with literal rows must not close the list
    // that the other has opened.
    Env().InvalidateList(literal.get());
    EXPECT_NE(Env().FindOpenList("KDMJ"), nullptr);
}

}  // namespace
