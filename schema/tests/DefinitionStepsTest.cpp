/*
 * Runs the stored definition steps against a TScriptRecorder and compares the recorded calls,
 * which are plain text lines, with expected ones. The tests go from coarse to fine: totals per
 * operation, totals per step, the fixed sequence around each new table, exact arguments of chosen
 * calls, and the order of row changes across steps. No database is involved, so a failure points
 * at the token data, the walker or the recorder's text format. Changing a step's data usually
 * means changing the totals here too.
 */
#include "ScriptRecorder.h"
#include "definitions/uDefScript.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Uses a fresh recorder each time, so the result holds the calls of this step alone.
std::vector<std::string> CallsOfStep(int step) {
    TScriptRecorder r;
    RunDefinitionStep(r, step);
    return r.Calls;
}

TEST(DefinitionSteps, CallsPerOperationOfTheIncrementalSteps) {
    TScriptRecorder r;
    RunDefinitionSteps(r, 550, 598);
    EXPECT_EQ(r.Calls.size(), 182u);
    // The numbers add up to the 182 calls above. Whole maps are compared, so an operation that is
    // not listed here fails the test as well.
    const std::map<std::string, int> expected = {
        {"InsertKeyedRow", 1}, {"AddLanguageItem", 7}, {"InsertRow", 55},   {"AlterColumns", 2},
        {"AddColumns", 30},    {"UpdateRows", 19},     {"DropView", 1},     {"CreateView", 1},
        {"CreateTable", 10},   {"SetColumnDefaults", 1}, {"CreateKeyIndex", 10}, {"AddPrimaryKey", 10},
        {"FillTable", 1},      {"SetStepOption", 1},   {"ConvertTable", 10}, {"DropColumn", 22},
        {"RenameColumn", 1},
    };
    EXPECT_EQ(r.Counts, expected);
}

TEST(DefinitionSteps, CallsPerStep) {
    // The zero entries check that steps without data are passed over quietly: 597 and 598 inside
    // the range, 549 and 601 outside it.
    const std::pair<int, std::size_t> cases[] = {
        {550, 4}, {551, 1}, {552, 6},  {553, 4},  {556, 2}, {557, 21}, {559, 11}, {560, 7}, {562, 2},
        {565, 8}, {566, 26}, {567, 9}, {568, 1},  {569, 2}, {571, 4},  {572, 3},  {573, 12}, {574, 1},
        {583, 1}, {584, 11}, {585, 11}, {586, 4}, {587, 3}, {594, 2},  {595, 1},  {596, 2}, {597, 0},
        {598, 0}, {549, 0},  {601, 0},
    };
    for (const auto& [step, count] : cases)
        EXPECT_EQ(CallsOfStep(step).size(), count) << step;
}

TEST(DefinitionSteps, IncrementalStepsDefineTenKeysOnTheirKeyColumns) {
    TScriptRecorder r;
    RunDefinitionSteps(r, 550, 596);
    std::vector<std::string> keys;
    // rfind with position 0 tests for a prefix.
    for (const std::string& call : r.Calls)
        if (call.rfind("AddPrimaryKey ", 0) == 0) keys.push_back(call);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "AddPrimaryKey IVORG (UTVAR)", "AddPrimaryKey IVZAM (CSZM)", "AddPrimaryKey IVCIN (CSZM, CSCN)",
                        "AddPrimaryKey IVOBD (MM, RRRR)", "AddPrimaryKey IVZSO (CSZM, CSCN, MM, RRRR)",
                        "AddPrimaryKey ATPOZM (ATPOZM)", "AddPrimaryKey FMVSFR (FMVSFR)", "AddPrimaryKey PLTI (PLTI)",
                        "AddPrimaryKey MA1 (MA1)", "AddPrimaryKey MA2 (MA2)"}));
    // Each new table: create with the key as its main columns, key index 0, key.
    for (std::size_t i = 0; i < r.Calls.size(); ++i) {
        // The space after the name keeps CreateTableWithDefaults out of the match.
        if (r.Calls[i].rfind("CreateTable ", 0) != 0) continue;
        // "CreateTable " is 12 characters long, so the table name starts at index 12. For
        // "CreateTable IVORG ..." the next space is at 17, and 17 - 12 gives the five letters of
        // the name.
        const std::string table = r.Calls[i].substr(12, r.Calls[i].find(' ', 12) - 12);
        // From here j is meant to point at the key index call and j + 1 at the primary key call;
        // the one table with an extra call in between moves j forward by one.
        std::size_t j = i + 1;
        if (table == "IVORG") {
            EXPECT_EQ(r.Calls[j++], "SetColumnDefaults IVORG (UTVAR)");
        }
        // Cuts off the operation and table name and keeps the column list with its brackets:
        // "AddPrimaryKey IVZAM (CSZM)" leaves "(CSZM)".
        const std::string key = r.Calls[j + 1].substr(std::string("AddPrimaryKey ").size() + table.size() + 1);
        EXPECT_EQ(r.Calls[j], "CreateKeyIndex " + table + " 0 " + key + " \"\"") << table;
        // Finding the text at index 12 means that it follows the operation name directly. The key
        // columns must thus be the complete first list, as the closing bracket is followed by the
        // opening of the second.
        EXPECT_EQ(r.Calls[i].find(table + " " + std::to_string(TableKind(table)) + " " + key + " ("), 12u) << r.Calls[i];
    }
}

TEST(DefinitionSteps, LiteralArgumentsOfChosenCalls) {
    // Looks for the complete line anywhere in the step, so these checks fix the arguments but not
    // the position of a call.
    auto has = [](int step, const std::string& call) {
        const auto calls = CallsOfStep(step);
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has(550, "InsertKeyedRow TPDK TPDK (TPDK, KDCL, FLUC, DE, SKTPDK, NZTP, NZDK) (DE, TPDK) (DE, TPDK) "
                         "(\"TPPRS\", \"A\", \"N\", \"PRE\", \"PRS\", \"Přesuny zboží\", \"PŘESUNY ZBOŽÍ\") "
                         "(\"PRE\", \"TPPRS\")"));
    EXPECT_TRUE(has(550, "AddLanguageItem SEJP 202 202 \"Číslo přesunu\" \"Číslo přesunu\" \"Číslo přesunu\""));
    EXPECT_TRUE(has(553, "AddLanguageItem SEJP 207 207 \"Došla\" \"Došla\" \"Došla\""));
    EXPECT_TRUE(has(555, "UpdateRows CPP (ATZPDV) (KDPP) (\"A\") (\"06\")"));
    EXPECT_TRUE(has(562, "InsertRow CSL (MS, NZMS, CSFMMS, ATVY, SAZN, VZATDU, VZATVY, RDMS, KDMS, CSMZSK, UCSK) "
                         "(\"0925\", \"Úleva na zdr.poj.!50%zam.s Zps\", \"18\", \"A\", \"N\", \"N\", \"N\", \"C\", "
                         "\"ABPQ \", \"98\", \"00\")"));
    EXPECT_TRUE(has(566, "InsertRow CHSL (MS, DMOD, IDZN, ATPEPL, ATDA, ATZP, ATSP, ATMIMZ, ATPRND, ATPRDV, TPMS, "
                         "CONN1, CONN2, ATUP, ZDMS) (\"0935\", \"1.1.2008\", \"1\", \"N\", \"N\", \"N\", \"N\", \"N\", "
                         "\"N\", \"N\", \"435\", \"21\", \" 2\", \"A\", \"2070\")"));
    EXPECT_TRUE(has(566, "UpdateRows CHSL (DMDO) (MS, IDZN) (\"31.12.2007\") (\"0970\", \"1\")"));
    EXPECT_TRUE(has(570, "InsertRow PKR (CSZM, CSCN, IDZN, IDPP, IDZV, TPPKR, DMSCZV, DMTGZV) (\"0\", \"0\", \"18\", "
                         "\"-1\", \"0\", \"90\", \"1.1.2008\", \"31.12.2008\")"));
    EXPECT_TRUE(has(559, "AddColumns AREPU (PLTI, TXPL1, TXPL2, PLPO, PLEXP, PLCH)"));
    EXPECT_TRUE(has(592, "AddColumns TMPMZREP (MZSK98, MZSK99, MZSK100, MZSK101)"));
    EXPECT_EQ(CallsOfStep(595), std::vector<std::string>{"RenameColumn PRMUOP DESC DESR"});
    // Compared as a whole list, because here the order matters too: the drop comes before the
    // create.
    EXPECT_EQ(CallsOfStep(556), (std::vector<std::string>{"DropView VDRDK", "CreateView VDRDK_1"}));
    EXPECT_EQ(CallsOfStep(573).front(), "SetStepOption 1");
    EXPECT_EQ(CallsOfStep(573).back(), "AddColumns RTMPKASA (TPSZ)");
    const char* converted[] = {"RDOD", "RKAS", "ROBD", "ROBV", "ROPO", "ROZA", "RPFA", "RPKL", "RPRI", "RVFA"};
    // One table per step in the order of the array, from step 574 for RDOD to step 583 for RVFA.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CallsOfStep(574 + i), std::vector<std::string>{std::string("ConvertTable ") + converted[i]});
    EXPECT_EQ(CallsOfStep(585).back(), "DropColumn TMPDPSP S2");
}

TEST(DefinitionSteps, WageComponentChangesEndTheOldRowBeforeTheNewOne) {
    // Every CHSL row inserted after an update of the same component follows the
    // update and has the next period number.
    TScriptRecorder r;
    // One recorder spans all these steps, since an update and the insert that follows it need not
    // be in the same step.
    RunDefinitionSteps(r, 562, 587);
    std::map<std::string, int> ended;  // component -> period ended
    int updates = 0, successors = 0;
    for (const std::string& call : r.Calls) {
        if (call.rfind("UpdateRows CHSL ", 0) == 0) {
            // The last opening bracket with a quote begins the key values. In ("0970", "1") the
            // four characters after it are 0970.
            const std::string ms = call.substr(call.rfind("(\"") + 2, 4);
            // The line ends in a digit, a quote and a bracket, so the digit is third from the end.
            // This works for periods of one digit only.
            ended[ms] = call[call.size() - 3] - '0';
            ++updates;
        } else if (call.rfind("InsertRow CHSL ", 0) == 0) {
            const std::size_t v = call.find("(\"");
            const std::string ms = call.substr(v + 2, 4);
            // With v at the bracket of ("0935", "1.1.2008", "1", the second value starts at v + 10
            // because the first is four characters long. It runs up to the next quote.
            const std::string dmod = call.substr(v + 10, call.find('"', v + 10) - v - 10);
            // From the closing quote of the second value, the comma, space and opening quote are
            // skipped, so + 4 lands on the digit of the third value.
            const int period = call[call.find('"', v + 10) + 4] - '0';
            if (ended.count(ms)) {
                // If the update closed period 1, the new row must carry period 2.
                EXPECT_EQ(period, ended[ms] + 1) << call;
                EXPECT_EQ(dmod, "1.1.2008") << call;
                // Removing the entry pairs each update with one insert. A further insert for the
                // same component would count as a first row and have to carry period 0.
                ended.erase(ms);
                ++successors;
            } else {
                EXPECT_EQ(period, 0) << call;
            }
        }
    }
    EXPECT_EQ(updates, 18);
    // Equal counts and an empty map together show that each update got its successor. Two updates
    // of one component with no insert between them would share one map entry and leave this count
    // short.
    EXPECT_EQ(successors, 18);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
