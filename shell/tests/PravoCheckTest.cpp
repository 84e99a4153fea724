// The rights check on the work database: grants to the user and to his
// group, their restrictions, the parameter checks, the cache and the
// access-denied message.

#include "uPravo.h"

#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "WorkContext.h"
#include "cConfig.h"
#include "uCfgDef.h"
#include "uSqlBuild.h"
#include "uSysDir.h"

#include <gtest/gtest.h>

namespace {

using namespace testkit;

// Gives the first entry's text of the EKel that f raises. An error without entries gives an empty
// string and a normal return gives "no error", so the two cannot be confused. Exceptions of other
// types pass through to the test.
std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EKel& e) {
        return e.Entries.empty() ? std::string() : e.Entries[0].Text;
    }
    return "no error";
}

// Novák (user 7) with a fresh rights object that forgets grants on the
// rights' notices.
class PravoTest : public WorkContextTest {
protected:
    WorkContext TestContext() const override { return {.User = kNormalUser}; }
    // The base class goes first because the steps after it use the work context. The database is
    // renewed because tests of this class insert and delete rows of PRAVO, and a grant left over
    // from one test would change the answers of the next.
    void SetUp() override {
        WorkContextTest::SetUp();
        RenewWorkDatabase();
        InitializeRights();
        Ws = Config()->GetWorkstationId();
    }
    // Takes things down in the reverse order, so the rights are gone before the context they were
    // started in.
    void TearDown() override {
        FinalizeRights();
        WorkContextTest::TearDown();
    }
    // This workstation's number, the last value of the checks here whose scope ends with pWS. It
    // is read at run time, so the tables of cases that use it are built inside the tests.
    int Ws = 0;
};

TEST_F(PravoTest, GrantsToTheUserAndToHisGroup) {
    struct Case {
        const char* Name;
        int User;
        int IDP;
        const char* DE;
        // The values stand in the order of the scope's kinds, so their number depends on the pair.
        // SKA under 1 takes company, stock series and workstation; VFA under 7 takes company,
        // year, address series, document series, document type and workstation.
        TPravoParams Params;
        bool Granted;
    };
    // The last four rows pin that a value is compared as plain text. As a pattern, "0%" would
    // match the granted series 01 and "F_" would match FV; the apostrophe must be refused without
    // upsetting the statement.
    const Case cases[] = {
        {"own grant, its company and series", kNormalUser, 1, "SKA", {1, "01", Ws}, true},
        {"own grant, another series", kNormalUser, 1, "SKA", {1, "02", Ws}, false},
        {"own grant, another company", kNormalUser, 1, "SKA", {2, "01", Ws}, false},
        {"own grant, any company", kNormalUser, 1, "AD", {2, "01", Ws}, true},
        {"own grant, another address series", kNormalUser, 1, "AD", {2, "02", Ws}, false},
        {"own grant without restrictions", kNormalUser, 1, "KMJ", {Ws}, true},
        {"group grant everywhere", kNormalUser, 5, "SKA", {2, "02", Ws}, true},
        {"group grant of series rights", kNormalUser, 15, "RS", {2, "02", Ws}, true},
        {"group grant restricted", kNormalUser, 7, "VFA", {2, 24, "01", "FV", "FAK", Ws}, true},
        {"group grant, another year", kNormalUser, 7, "VFA", {2, 23, "01", "FV", "FAK", Ws}, false},
        {"group grant, another series", kNormalUser, 7, "VFA", {2, 24, "01", "FP", "FAK", Ws}, false},
        {"grant of a group he is not in", kNormalUser, 1, "SKC", {1, "01", Ws}, false},
        {"no grant of that right", kNormalUser, 11, "SKA", {1, "01", Ws}, false},
        {"no grants at all", kGuestUser, 1, "KMJ", {Ws}, false},
        {"a wildcard is no series", kNormalUser, 1, "SKA", {1, "0%", Ws}, false},
        {"a lone wildcard", kNormalUser, 1, "SKA", {1, "%", Ws}, false},
        {"an underscore is no letter", kNormalUser, 7, "VFA", {2, 24, "01", "F_", "FAK", Ws}, false},
        {"an apostrophe in a value", kNormalUser, 1, "SKA", {1, "'", Ws}, false},
    };
    for (const Case& c : cases) {
        // HasRight has no argument for the user and takes him from the work context, so each row
        // switches the context for the length of its own check.
        ScopedWorkContext context({.User = c.User});
        EXPECT_EQ(HasRight(c.IDP, c.DE, c.Params), c.Granted) << c.Name;
    }
}

TEST_F(PravoTest, BuiltInAdministratorHasFixedRightsOnly) {
    ScopedWorkContext admin({.User = kAdminUser});
    DialogRecorder boxes;
    TPravo& pravo = GetPravo();
    // The counter is compared after the four checks below; an unchanged value proves that the
    // administrator's answers come from the fixed rights without a query.
    const int before = pravo.DatabaseChecks();
    EXPECT_TRUE(HasRight(7, "SB", {}));
    // The administrator's values are not validated: eight of them, the first a text, pass here,
    // while an ordinary user's wrong number of values raises 20226.
    EXPECT_TRUE(HasRight(7, "SB", {"any", 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(HasRight(1, "SKA", {1, "01", Ws}));
    EXPECT_FALSE(HasRight(5, "PRA", {Ws}));
    EXPECT_EQ(pravo.DatabaseChecks(), before);
    EXPECT_TRUE(pravo.ParamText.empty());
    // Building the message needs the pair's scope, which 5 on PRA lacks.
    EXPECT_EQ(ErrorText([&] { CheckRight(5, "PRA", {Ws}); }), "Rozsah platnosti IDRP č.-1");
    // The error is raised while the message is being put together, so no box has appeared.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(PravoTest, MalformedChecksRaise) {
    struct Case {
        const char* Name;
        int IDP;
        const char* DE;
        TPravoParams Params;
        int Code;
        // A null pointer leaves the text unchecked, while "" demands that the error's text be
        // empty, as it is for a wrong number of values.
        const char* Text;
    };
    // The rows also fix the order of the checks. "ska" has neither a catalogue entry nor a scope
    // and reports 20331, so the module is looked up first; 5 on PRA passes that step and fails on
    // the scope with 20224. Lengths count characters: company 1000 has four where three are
    // allowed, and year 124 has one too many.
    const Case cases[] = {
        {"module with a blank", 1, "SKA ", {1, "01", Ws}, 20331, "Právo: DE='SKA ' chybí v DEADD"},
        {"module in lower case", 1, "ska", {1, "01", Ws}, 20331, "Právo: DE='ska' chybí v DEADD"},
        {"module only in the scope table", 31, "IME", {Ws}, 20331, "Právo: DE='IME' chybí v DEADD"},
        {"pair without a scope", 5, "PRA", {Ws}, 20224, "Rozsah platnosti IDRP č.-1"},
        {"too few values", 1, "SKA", {1, "01"}, 20226, ""},
        {"too many values", 1, "KMJ", {Ws, Ws}, 20226, ""},
        {"a company as text", 1, "SKA", {"1", "01", Ws}, 20227,
         " Parametr není typu integer!\n\r Právo: 1\n\r Parametr: SB\n\r Hodnota parametru: \"\""},
        {"a series as number", 1, "SKA", {1, 1, Ws}, 20228,
         " Parametr není typu string!\n\r Právo: 1\n\r Parametr: RS\n\r Hodnota parametru: \"\""},
        {"a document series of one letter", 1, "VFA", {1, 24, "F", Ws}, 20227,
         " Chybná délka parametru!\n\r Předávaná délka: 1\n\r Očekávaná délka: 2\n\r Právo: 1\n\r Parametr: RD\n\r"
         " Hodnota parametru: \"F\""},
        {"an address series of three", 1, "AD", {1, "011", Ws}, 20227,
         " Chybná délka parametru!\n\r Předávaná délka: 3\n\r Očekávaná délka: 2\n\r Právo: 1\n\r Parametr: RA\n\r"
         " Hodnota parametru: \"011\""},
        {"a stock series of three", 1, "SKA", {1, "012", Ws}, 20229,
         " Délka parametru převyšuje povolenou délku!\n\r Předávaná délka: 3\n\r Max povolená délka: 2\n\r Právo: 1\n\r"
         " Parametr: RS\n\r Hodnota parametru: \"012\""},
        {"company 1000", 1, "SKA", {1000, "01", Ws}, 20229,
         " Délka parametru převyšuje povolenou délku!\n\r Předávaná délka: 4\n\r Max povolená délka: 3\n\r Právo: 1\n\r"
         " Parametr: SB\n\r Hodnota parametru: \"1000\""},
        {"year of three digits", 1, "VFA", {1, 124, "FV", Ws}, 20229, nullptr},
        {"document type of six", 7, "VFA", {2, 24, "01", "FV", "FAKTUR", Ws}, 20229, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorCode([&] { HasRight(c.IDP, c.DE, c.Params); }), c.Code) << c.Name;
        if (c.Text) {
            EXPECT_EQ(ErrorText([&] { HasRight(c.IDP, c.DE, c.Params); }), c.Text) << c.Name;
        }
    }
    // Values at their limits pass validation.
    EXPECT_FALSE(HasRight(1, "SKA", {-12, "01", Ws}));
    // A stock series has only an upper limit of two characters, so an empty one and "0" are valid
    // values that simply match no grant. Document and address series are held to an exact length:
    // "F" and "011" raise 20227 above.
    EXPECT_FALSE(HasRight(1, "SKA", {1, "", Ws}));
    EXPECT_FALSE(HasRight(1, "SKA", {1, "0", Ws}));
    // An empty document type is valid too, and here it does not stand in the way of the grant.
    EXPECT_TRUE(HasRight(7, "VFA", {2, 24, "01", "FV", "", Ws}));
    // The object stays usable after every failure.
    EXPECT_TRUE(HasRight(1, "SKA", {1, "01", Ws}));

    // With user 0 a well-formed check raises 20087, but the unknown module still reports 20331, so
    // the module is looked up before the user is.
    ScopedWorkContext nobody({.User = 0});
    EXPECT_EQ(ErrorCode([&] { HasRight(1, "SKA", {1, "01", Ws}); }), 20087);
    EXPECT_EQ(ErrorCode([&] { HasRight(1, "ska", {1, "01", Ws}); }), 20331);
}

TEST_F(PravoTest, KeyAndDescriptionOfTheParameters) {
    TPravo& pravo = GetPravo();
    // The answer does not matter here; the call is made for the key, the description and the
    // action title it leaves in the rights object. Workstation 7 is written out so that the
    // expected key is constant.
    HasRight(15, "RS", {1, "01", 7});
    // The key joins "pr", the kind's name and the value for each parameter in turn: SB with 1, RS
    // with 01, WS with 7.
    EXPECT_EQ(pravo.LastKey(), "prSB1prRS01prWS7");
    // The description names the computer in place of the workstation's number, although 7 was
    // passed.
    EXPECT_EQ(pravo.ParamText, " Subjekt: 1,  RS: 01 Stanici: " + GetComputerNameText());
    EXPECT_EQ(pravo.ActionTitle, "Právo pracovat s ...");
    EXPECT_EQ(pravo.ParamCount, 3);
    HasRight(7, "VFA", {2, 24, "0'", "F'", "A'B", 7});
    // Apostrophes are left out of the key, so "0'" becomes prRA0 and "A'B" becomes prTPDKAB, while
    // the description below keeps them as given.
    EXPECT_EQ(pravo.LastKey(), "prSB2prRR24prRA0prRDFprTPDKABprWS7");
    EXPECT_EQ(pravo.ParamText,
              " Subjekt: 2,  Rok: 24,  RA: 0',  RD: F',  TPDK: A'B Stanici: " + GetComputerNameText());
}

TEST_F(PravoTest, GrantsAreCachedUntilTheRightsChange) {
    TPravo& pravo = GetPravo();
    const int first = pravo.DatabaseChecks();
    EXPECT_TRUE(HasRight(1, "SKA", {1, "01", Ws}));
    EXPECT_EQ(pravo.DatabaseChecks(), first + 1);
    EXPECT_TRUE(HasRight(1, "SKA", {1, "01", Ws}));
    EXPECT_EQ(pravo.DatabaseChecks(), first + 1) << "a cached grant asks no query";
    // A refusal asks every time, so a new grant works at once.
    EXPECT_FALSE(HasRight(1, "SKA", {1, "02", Ws}));
    EXPECT_FALSE(HasRight(1, "SKA", {1, "02", Ws}));
    // One query for the grant on series 01 and two for the refusals on 02 make three; the repeated
    // grant added none.
    EXPECT_EQ(pravo.DatabaseChecks(), first + 3);
    // A grant to user 7 himself for company 1 and series 02. The columns holding a blank set no
    // restriction, so the workstation, for one, may be any.
    WorkExec("INSERT INTO PRAVO (IDP, FLSK, SKUZ, DE, PRWS, PRSB, PRRR, PRRD, PRRA, PRRS, PRTPDK)"
             " VALUES (1, 'N', 7, 'SKA', ' ', '1', ' ', ' ', ' ', '02', ' ')");
    EXPECT_TRUE(HasRight(1, "SKA", {1, "02", Ws}));

    // Revoked in the database: the cache still answers until the notice.
    WorkExec("DELETE FROM PRAVO WHERE IDP = 1 AND DE = 'SKA' AND SKUZ = 7");
    EXPECT_TRUE(HasRight(1, "SKA", {1, "01", Ws}));
    // The notice is what ties the cache to the table: code that changes PRAVO has to send it, or
    // grants already cached go on being answered as before.
    Config()->NotifyChange(pchPravo);
    EXPECT_EQ(pravo.Cache.Count(), 0);
    EXPECT_FALSE(HasRight(1, "SKA", {1, "01", Ws}));
    // The DELETE took both rows of user 7, the inserted one included, so series 02 is refused
    // again as well.
    EXPECT_FALSE(HasRight(1, "SKA", {1, "02", Ws}));
}

TEST_F(PravoTest, UsersAndGroupNoticesEmptyTheCache) {
    TPravo& pravo = GetPravo();
    EXPECT_TRUE(HasRight(1, "KMJ", {Ws}));
    EXPECT_TRUE(HasRight(5, "SKA", {1, "01", Ws}));
    EXPECT_EQ(pravo.Cache.Count(), 2);
    const int checks = pravo.DatabaseChecks();
    {
        // Another user asks the database and finds none of Novák's grants.
        ScopedWorkContext guest({.User = kGuestUser});
        EXPECT_FALSE(HasRight(1, "KMJ", {Ws}));
        // A refusal is not cached, so an empty cache here means that the earlier user's two grants
        // were dropped at the change of user, not just passed over.
        EXPECT_EQ(pravo.Cache.Count(), 0);
    }
    EXPECT_TRUE(HasRight(1, "KMJ", {Ws}));
    // One query for the guest's refusal and one for the grant asked again.
    EXPECT_EQ(pravo.DatabaseChecks(), checks + 2) << "Novák's grant is asked again after the change of user";
    for (TParamChanged kind : {pchSESK, pchSEUZ, pchSelUZ, pchPravo}) {
        // Fills the cache again in each round; without an entry to lose, the zero after the notice
        // would prove nothing.
        EXPECT_TRUE(HasRight(1, "KMJ", {Ws}));
        EXPECT_EQ(pravo.Cache.Count(), 1);
        Config()->NotifyChange(kind);
        EXPECT_EQ(pravo.Cache.Count(), 0) << PchKindName(kind);
    }
    // Other notices leave the grants alone.
    EXPECT_TRUE(HasRight(1, "KMJ", {Ws}));
    Config()->NotifyChange(pchSKOP);
    EXPECT_EQ(pravo.Cache.Count(), 1);
}

TEST_F(PravoTest, RefusalShowsTheDenialMessage) {
    DialogRecorder boxes;
    EXPECT_TRUE(CheckRight(1, "SKA", {1, "01", Ws}));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(CheckRight(1, "SKA", {1, "02", Ws}));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const TMessageBoxRequest& box = boxes.Boxes()[0];
    // The lines are the right's title, the module's title, the description of the values and the
    // user. The description starts with a blank in ParamText, which the message does not show.
    EXPECT_EQ(box.Text, "P Ř Í S T U P   N E N Í   P O V O L E N !     \n\r\n\rPrávo: Vstup do seznamu nebo evidence.\n\r"
                        "Skladové karty\n\rSubjekt: 1,  RS: 02 Stanici: " +
                            GetComputerNameText() + ".\n\rPro uživatele: Novák.");
    EXPECT_EQ(box.Kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(box.Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbOK}));
    // Without parameters the message has no parameter line; an unknown
    // module has no title.
    EXPECT_EQ(GetPravo().DenialText(1, "KMJ"),
              "P Ř Í S T U P   N E N Í   P O V O L E N !     \n\r\n\rPrávo: Vstup do seznamu nebo evidence.\n\r"
              "Kódy měrných jednotek\n\rSubjekt: 1,  RS: 02 Stanici: " +
                  GetComputerNameText() + ".\n\rPro uživatele: Novák.");
    // DenialText takes ParamText as the last check left it, which is why the message for KMJ above
    // still names the company and series asked for SKA. With the text empty the whole line goes,
    // its full stop included.
    GetPravo().ParamText.clear();
    EXPECT_EQ(GetPravo().DenialText(1, "KMJ"),
              "P Ř Í S T U P   N E N Í   P O V O L E N !     \n\r\n\rPrávo: Vstup do seznamu nebo evidence.\n\r"
              "Kódy měrných jednotek\n\rPro uživatele: Novák.");
    // A pair of the scope table whose module is not in the catalogue has no title.
    EXPECT_EQ(GetPravo().DenialText(31, "IME"),
              "P Ř Í S T U P   N E N Í   P O V O L E N !     \n\r\n\rPrávo: Speciální.\n\r\n\rPro uživatele: Novák.");
    // The title lookup trims and upper-cases; the scope lookup does not.
    EXPECT_EQ(ErrorCode([] { GetPravo().DenialText(1, " kmj"); }), 20224);
}

// The common library's IsEditAllowed asks the check once the program's
// start installed it.
TEST_F(PravoTest, EditsOfTheLibraryAskTheRights) {
    // An edit is asked by table, key and number; the company and the user come from the context,
    // and for VFA the key gives the document series. The table's name may be in lower case here,
    // though HasRight itself rejects "ska". A table without a right is open even to the guest, who
    // is refused KMJ.
    struct Case {
        const char* Name;
        int Company;
        int User;
        const char* Table;
        const char* Key;
        int Number;
        bool Allowed;
    } const cases[] = {
        {"stock cards of his series", 1, kNormalUser, "SKA", "", 1, true},
        {"in another company", 2, kNormalUser, "SKA", "", 1, false},
        {"the guest", 1, kGuestUser, "KMJ", "", 1, false},
        {"the table's name in lower case", 1, kNormalUser, "kmj", "", 1, true},
        {"the document series of the key", 2, kNormalUser, "VFA", "FV", 7, true},
        {"another document series", 2, kNormalUser, "VFA", "FP", 7, false},
        {"a table without a right", 1, kGuestUser, "FAK", "", 7, true},
        {"the administrator", 1, kAdminUser, "SB", "", 7, true},
    };
    for (const Case& c : cases) {
        ScopedWorkContext context({.Company = c.Company, .User = c.User});
        EXPECT_EQ(IsEditAllowed(c.Table, c.Key, c.Number), c.Allowed) << c.Name;
    }
    // Takes the installed check away, which opens every edit, even the guest's on KMJ refused in
    // the table above.
    FinalizeRights();
    ScopedWorkContext guest({.User = kGuestUser});
    EXPECT_TRUE(IsEditAllowed("KMJ", "", 1)) << "nothing installed: every edit";
    // Installed again because TearDown finalizes the rights once more.
    InitializeRights();
}

}  // namespace
