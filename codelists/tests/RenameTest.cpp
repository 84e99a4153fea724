// A changed code carried into every table that refers to it through the
// database's foreign keys: rename, merge and rename to empty, all or
// nothing, with the questions and the meter.

#include "WorkContext.h"

#include "CodeListRows.h"
#include "CodeListWindowsAnswer.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cQueryG.h"
#include "uCisEnv.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace testkit;
using Texts = std::vector<std::string>;

const char* const kMergeFvIntoZf =
    "\n\r!!! P O Z O R !!!\n\r\n\r!!! Zadávaný kód \"ZF\" již existuje !!!\n\r\n\rPři změně kódu \"FV\" na \"ZF\" dojde "
    "ke sloučení\n\r\n\rkódů \"FV\" a \"ZF\" ==> na \"ZF\" !!!\n\r\n\rTrváte na provedení příkazu?";

class Renames : public CodeListWrites {
protected:
    // The document series of invoices issued, renamed in the editor.
    bool RenameSeries(const std::string& from, const std::string& to, const std::string& name = "Faktury nové") {
        auto d = List("RD");
        return Env().UpdateRow(nullptr, d.get(), {"RD", "DE", "NZRD", "II"}, {to, "VFA", name, "001"}, true, from,
                               true, true);
    }
    static std::string Kinds(const std::string& table = "DRDK00124") {
        return WorkRows("SELECT DRDK, RD FROM " + table + " WHERE DE = 'VFA' ORDER BY DRDK");
    }
    static std::string Series(const std::string& table = "RD00124") {
        return WorkRows("SELECT RD, NZRD FROM " + table + " WHERE DE = 'VFA' ORDER BY RD");
    }
};

TEST_F(Renames, TheCatalogueListsTheReferencesOfATable) {
    std::vector<std::string> list;
    Env().ListReferencingConstraints(List("RD").get(), list, {"RD", "DE"}, "RD00124");
    ASSERT_FALSE(list.empty());
    // The document kinds refer to a series by register and code: a key over
    // two columns; none of another company's or year's tables is listed.
    Env().CatalogQuery->SetOpen(false);
    bool kinds = false;
    for (const std::string& entry : list) {
        const std::string rows =
            WorkOnFirebird()
                ? WorkRows("select trim(s.RDB$FIELD_NAME) from RDB$INDICES i, RDB$INDEX_SEGMENTS s where "
                           "i.RDB$INDEX_NAME = s.RDB$INDEX_NAME and i.RDB$INDEX_NAME = '" + entry +
                           "' and i.RDB$RELATION_NAME = 'DRDK00124' order by s.RDB$FIELD_POSITION")
                : WorkRows("select REFSCOLUMN from sysfkconstraints where constraint = '" + entry +
                           "' and NAME = 'DRDK00124' order by REFSCOLNO");
        kinds = kinds || rows == "DE;RD";
        EXPECT_EQ(entry.find(' '), std::string::npos) << "names come trimmed";
    }
    EXPECT_TRUE(kinds);
    // A table nothing refers to: no list, and no search by name either.
    Env().ListReferencingConstraints(List("KDZV").get(), list, {"NIKDO"}, "NIKDE");
    EXPECT_TRUE(list.empty());
}

TEST_F(Renames, PrefixedTablesOfTheCompanyAndYear) {
    std::vector<std::string> list = {"X"};
    Env().AddPrefixedTablesWithColumn(nullptr, list, {"RD"}, "RD00124");
    EXPECT_EQ(list, (Texts{"X", "HKAS00124", "RKAS00124"}));
    list.clear();
    Env().AddPrefixedTablesWithColumn(nullptr, list, {"RA"}, "RA002");
    // Company 2's cash books of every year have the series column.
    EXPECT_EQ(list, (Texts{"HKAS00223", "HKAS00224"}));
}

TEST_F(Renames, ARenameMovesEveryReferenceOfTheCompanyAndYear) {
    const std::string otherCompany = Kinds("DRDK00224") + "|" + Series("RD00224");
    const std::string otherYear = Kinds("DRDK00123") + "|" + Series("RD00123");
    RenameWindows windows;
    EXPECT_TRUE(RenameSeries("FV", "FX"));
    EXPECT_TRUE(windows.Warnings.empty());
    EXPECT_EQ(Series(), "FX,Faktury nové;ZF,Zálohové faktury vyd.");
    EXPECT_EQ(Kinds(), "FV,FX;ZF,ZF") << "the kind keeps its code, its series is the new one";
    EXPECT_EQ(Kinds("DRDK00224") + "|" + Series("RD00224"), otherCompany);
    EXPECT_EQ(Kinds("DRDK00123") + "|" + Series("RD00123"), otherYear);
    ASSERT_EQ(windows.Meters.size(), 1u);
    EXPECT_EQ(windows.Meters[0].Caption, "Přejmenování kódu");
    EXPECT_EQ(windows.Meters[0].Width, 400);
}

TEST_F(Renames, MergeAsksAndNoWritesNothing) {
    const std::string before = Kinds() + "|" + Series();
    RenameWindows windows;
    windows.Answer(false);
    EXPECT_FALSE(RenameSeries("FV", "ZF"));
    ASSERT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(windows.Warnings[0], kMergeFvIntoZf);
    EXPECT_EQ(Kinds() + "|" + Series(), before);
    EXPECT_TRUE(windows.Meters.empty());
}

TEST_F(Renames, MergeMovesTheReferencesToTheExistingCode) {
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_TRUE(RenameSeries("FV", "ZF", "Faktury spojené"));
    EXPECT_EQ(Series(), "ZF,Faktury spojené");
    EXPECT_EQ(Kinds(), "FV,ZF;ZF,ZF");
}

TEST_F(Renames, ARecognisedErrorOfTheMergeMovesNothing) {
    // The existing row cannot take the editor's values: its installation
    // code has no row.
    RenameWindows windows;
    windows.Answer(true);
    const std::string before = Kinds() + "|" + Series();
    auto d = List("RD");
    EXPECT_FALSE(Env().UpdateRow(nullptr, d.get(), {"RD", "DE", "NZRD", "II"}, {"ZF", "VFA", "x", "999"}, true, "FV",
                                 true, true));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Některé zadávané hodnoty nemají klíč v nadřazené tabulce (382).");
    EXPECT_EQ(Kinds() + "|" + Series(), before);
}

// The kinds' series column takes no NULL: an empty code would have been
// written as the empty text and kept as a series nobody has.
TEST_F(Renames, RenameToEmptyWritesNull) {
    WorkExec("INSERT INTO RD00124 (DE, RD, II, NZRD) VALUES ('VFA', 'FE', '001', 'k vymazání')");
    WorkExec("INSERT INTO DRDK00124 (DRDK, DE, RD, II) VALUES ('FE', 'VFA', 'FE', '001')");
    RenameWindows windows;
    windows.Answer(true);
    EXPECT_FALSE(RenameSeries("FE", ""));
    ASSERT_EQ(windows.Warnings.size(), 1u);
    EXPECT_EQ(windows.Warnings[0].substr(0, 64), "\n\r!!! P O Z O R !!!\n\r\n\r!!! Přejmenováváte kód \"FE\"  na prázdnou ");
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Nejsou vyplněny všechny položky");
    EXPECT_EQ(WorkRows("SELECT COUNT(*) FROM RD00124 WHERE RD = 'FE'"), "1");
    EXPECT_EQ(WorkRows("SELECT RD FROM DRDK00124 WHERE DRDK = 'FE'"), "FE");
}

TEST_F(Renames, StopEndsWithNothingChanged) {
    const std::string before = Kinds() + "|" + Series();
    RenameWindows windows;
    windows.StopAfter(2);
    EXPECT_FALSE(RenameSeries("FV", "FX"));
    EXPECT_EQ(Kinds() + "|" + Series(), before);
}

TEST_F(Renames, AFailingReferenceUndoesTheNewRow) {
    // A kind of the series whose new code its own unique key refuses.
    WorkExec("CREATE UNIQUE INDEX DRDK00124_TEST ON DRDK00124 (RD)");
    WorkExec("INSERT INTO RD00124 (DE, RD, II, NZRD) VALUES ('VFA', 'F1', '001', 'jedna')");
    WorkExec("INSERT INTO RD00124 (DE, RD, II, NZRD) VALUES ('OBV', 'F2', '001', 'dvě')");
    WorkExec("INSERT INTO DRDK00124 (DRDK, DE, RD, II) VALUES ('F1', 'VFA', 'F1', '001')");
    WorkExec("INSERT INTO DRDK00124 (DRDK, DE, RD, II) VALUES ('F2', 'OBV', 'F2', '001')");
    const std::string before = Kinds() + "|" + Series();
    RenameWindows windows;
    EXPECT_FALSE(RenameSeries("F1", "F2"));
    ASSERT_EQ(FBoxes.Boxes().size(), 1u);
    EXPECT_EQ(FBoxes.Boxes()[0].Text, "Kod již existuje.");
    EXPECT_EQ(Kinds() + "|" + Series(), before) << "the new series row went with the rest";
}

}  // namespace
