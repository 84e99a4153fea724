// The rights of the code lists: the module of a table code and what the
// installed rights check is asked for each action.

#include "WorkContext.h"

#include "KelConvert.h"
#include "KelErrorCode.h"
#include "cConfig.h"
#include "uCisEnv.h"
#include "uCisRights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testkit;

// One question put to the installed check. The Variant parameters are kept as strings, so a test
// can compare the whole list, order included, with one ==.
struct Asked {
    int Right = 0;
    std::string Module;
    std::vector<std::string> Values;
};

// Records what the engine asks and answers with the set answer; the scopes
// are those of the rename and batch rights for the modules named here.
class Rights : public WorkContextTest {
protected:
    // The base fixture comes first, because Env() needs its environment. The three callbacks are
    // the check itself, the scope of a right for a module, and the test whether a module is known
    // to the rights.
    void SetUp() override {
        WorkContextTest::SetUp();
        SetCodeListRights({[this](int right, const std::string& module, const std::vector<Variant>& params) {
                               Asked a{right, module, {}};
                               for (const Variant& p : params)
                                   a.Values.push_back(p.AsString());
                               Questions.push_back(a);
                               return Answer;
                           },
                           [](int right, const std::string& module) {
                               // Right 9 is what action 3 asks and right 13 what action 5 asks. A
                               // scope of -1 makes CheckRight refuse before the check is called:
                               // SKA with action 3 gets -1 here and is refused, while AD with
                               // action 5 gets 6 and is asked.
                               if (right == 9)
                                   return module == "AD" || module == "KME" || module == "MZD" ? 6 : -1;
                               if (right == 13)
                                   return module == "AD" || module == "SKA" ? 6 : -1;
                               return 1;
                           },
                           [](const std::string& module) {
                               // The rights' module catalogue of this fixture.
                               for (const char* known : {"AD", "KME", "KMJ", "MZD", "SKA", "KDS", "OP", "RS", "MU",
                                                         "KIN", "DRD", "TP", "RD", "WS"})
                                   if (module == known)
                                       return true;
                               // A module outside this catalogue is granted without a question, so
                               // adding a name to the list above changes which tests reach the
                               // check.
                               return false;
                           }});
        // The two series differ so that the expected values show which one was passed: "02" comes
        // with AD, "01" with SKA and KDS.
        Env().AddressSeries = "02";
        Env().StockSeries = "01";
    }
    void TearDown() override {
        // The check holds this fixture's this pointer, so the callbacks are taken out before the
        // fixture is gone.
        SetCodeListRights({});
        WorkContextTest::TearDown();
    }
    TCiselnikEnvironment& Env() { return RequireCiselnikEnvironment(); }
    std::string Module(const std::string& tableCode) {
        std::string module;
        Env().GetRightsModule(tableCode, module);
        return module;
    }

    std::vector<Asked> Questions;
    // Read at the moment of each question, so a test can change the answer without installing the
    // callbacks again.
    bool Answer = true;
};

// The mapping is by exact code: "KDME" gives "KME", but "kdme" comes back unchanged, as does a
// code without a module of its own, such as "SKLRS".
TEST_F(Rights, ModulesOfTheTableCodes) {
    struct Case {
        const char* TableCode;
        const char* Module;
    } const cases[] = {
        {"DRDK", "DRD"}, {"DRDKPDU", "DRD"}, {"TGRD", "RD"},     {"KDME", "KME"}, {"KDMJ", "KMJ"},
        {"UR", "UCR"},   {"TPPL", "TPL"},    {"KDIN_CIS", "KIN"}, {"CNSK", "CNS"}, {"KDSK", "KDS"},
        {"TPDK", "TP"},  {"SKLKARS", "SKA"}, {"SKLSPKA", "SPK"}, {"SKLCN", "SKC"}, {"KDVM", "MZD"},
        {"KDPZ", "MZD"}, {"CPP", "MZD"},     {"AD", "AD"},       {"AD_COMPRESS_ONLY", "AD"}, {"AD_LOCAL", "AD"},
        {"OP", "OP"},    {"kdme", "kdme"},   {"SKLRS", "SKLRS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module(c.TableCode), c.Module) << c.TableCode;
}

// CheckRight takes a table code as well as a module, and in either case: "KDIN" is asked as KIN
// and "ska" as SKA. The workstation closes each list of values. MZD departs from the other
// modules: its actions 2, 3 and 4 all ask right 15, so its action 3 does not depend on the scope
// of right 9.
TEST_F(Rights, EachActionAsksItsRightWithTheModulesContext) {
    const std::string ws = std::to_string(WorkstationId());
    const std::string payrollYear = std::to_string(TwoDigitYear(PayrollMonth()));
    struct Case {
        const char* Module;
        int Action;
        int Right;
        const char* AskedModule;
        std::vector<std::string> Values;
    } const cases[] = {
        {"AD", 0, 1, "AD", {"1", "02", ws}},
        {"ska", 1, 5, "SKA", {"1", "01", ws}},
        {"KDS", 4, 11, "KDS", {"1", "01", ws}},
        {"OP", 2, 7, "OP", {"1", "24", ws}},
        {"RS", 6, 12, "RS", {"1", ws}},
        {"KME", 3, 9, "KME", {ws}},
        {"AD", 5, 13, "AD", {"1", "02", ws}},
        {"MZD", 2, 15, "MZD", {"1", payrollYear, ws}},
        {"MZD", 0, 1, "MZD", {"1", payrollYear, ws}},
        {"MZD", 3, 15, "MZD", {"1", payrollYear, ws}},
        {"KDPZ", 4, 15, "MZD", {"1", payrollYear, ws}},
        {"MU", 1, 5, "MU", {"1", ws}},
        {"KDIN", 0, 1, "KIN", {"1", ws}},
    };
    for (const Case& c : cases) {
        Questions.clear();
        EXPECT_TRUE(Env().CheckRight(c.Module, static_cast<std::uint8_t>(c.Action))) << c.Module << " " << c.Action;
        // An assertion, since the lines below index the first question.
        ASSERT_EQ(Questions.size(), 1u) << c.Module << " " << c.Action;
        EXPECT_EQ(Questions[0].Right, c.Right) << c.Module << " " << c.Action;
        EXPECT_EQ(Questions[0].Module, c.AskedModule) << c.Module << " " << c.Action;
        EXPECT_EQ(Questions[0].Values, c.Values) << c.Module << " " << c.Action;
    }
    // The same call with a refusing check returns false, so the result is the check's answer and
    // not just the fact that it was asked.
    Answer = false;
    EXPECT_FALSE(Env().CheckRight("KME", 0)) << "a refusal of the check";
}

// Answer stays true here, so a false result can come only from CheckRight itself. The renames and
// the batch change fail on the scope of -1; WS is in the catalogue and has a scope of 1 for right
// 1, yet is refused as well.
TEST_F(Rights, RefusedWithoutAskingTheCheck) {
    struct Case {
        const char* Name;
        const char* Module;
        int Action;
    } const cases[] = {
        {"renaming a document kind", "DRD", 3},
        {"renaming a document type", "TP", 3},
        {"renaming a series", "RD", 3},
        {"a module of the rights without a context of a list", "WS", 0},
        {"renaming without such a right", "SKA", 3},
        {"a batch change without such a right", "KME", 5},
    };
    for (const Case& c : cases) {
        Questions.clear();
        EXPECT_FALSE(Env().CheckRight(c.Module, static_cast<std::uint8_t>(c.Action))) << c.Name;
        EXPECT_TRUE(Questions.empty()) << c.Name;
    }
    // No check installed: nothing is granted.
    SetCodeListRights({});
    EXPECT_FALSE(Env().CheckRight("KME", 0));
}

// These codes are outside the fixture's catalogue. Answer is false, so a grant proves that the
// check had no part in it.
TEST_F(Rights, AListWhoseCodeNamesNoModuleIsGrantedWithoutACheck) {
    for (const char* module : {"SKLRS", "SKLUC", "KDZE", "NSK", "ZO"}) {
        Questions.clear();
        Answer = false;
        EXPECT_TRUE(Env().CheckRight(module, 1)) << module;
        EXPECT_TRUE(Env().CheckRight(module, 4)) << module;
        EXPECT_TRUE(Questions.empty()) << module;
    }
    // The compressed address list is the address book's and is checked as such.
    Questions.clear();
    // The code resolves to AD, which the catalogue knows. Answer is still false from the loop, so
    // the refusal together with one question shows that the check decided.
    std::string module;
    Env().GetRightsModule("AD_COMPRESS_ONLY", module);
    EXPECT_FALSE(Env().CheckRight(module, 0));
    EXPECT_EQ(Questions.size(), 1u);
}

// Both calls throw before the check is reached: an action past the highest one used above, 6, and
// an empty module, each with its own code.
TEST_F(Rights, MalformedQuestions) {
    EXPECT_EQ(ErrorCode([this] { Env().CheckRight("AD", 7); }), 21302);
    EXPECT_EQ(ErrorCode([this] { Env().CheckRight("", 0); }), 21237);
    EXPECT_TRUE(Questions.empty());
}

}  // namespace
