// The editor of the groups of P/V codes, with its order numbers per
// direction, and the editor of the account transfer map, whose account
// lists follow the chosen period.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "KelSpeedButton.h"
#include "fModPRMU.h"
#include "fModSKOP.h"
#include "uPeriods.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

class GroupAndMapEditorTest : public EditorTest {};

TEST_F(GroupAndMapEditorTest, AnOrderNumberIsTakenOncePerDirection) {
    Exec("INSERT INTO " + TableOf("SKOP") + " (SKOP, ATMD, NZSKOP, PCSKOP) VALUES ('R1', 1, 'Tržby', 5)");
    auto list = ListOf("SKOP");
    // Code R2 and order number 5 stay the same in both calls, so the direction alone decides. P is
    // stored as 1 and meets R1's number 5; V is stored as -1, where 5 is still free.
    const auto add = [&](const char* direction) {
        return EditWith<TFrmModifySKOP>(list.get(), "R2", 0, [&](TFrmModifySKOP* form) {
            form->eATMD->SetText(direction);
            form->edNazev->SetText("Služby");
            form->ePCSKOP->SetText("5");
            form->bOkClick(form->bOk);
        });
    };
    // The refusal leaves the dialog open; EditWith then cancels it, which gives the false answer.
    EXPECT_FALSE(add("P"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    EXPECT_TRUE(NoticesOf(pchSKOP).empty());
    EXPECT_TRUE(add("V"));
    EXPECT_EQ(Rows("SELECT SKOP, ATMD, NZSKOP, PCSKOP FROM " + TableOf("SKOP") + " ORDER BY SKOP"),
              "R1,1,Tržby,5;R2,-1,Služby,5");
    // The descriptor must keep its own table code through both the refused and the accepted run.
    EXPECT_EQ(list->TableCode(), "SKOP");
}

TEST_F(GroupAndMapEditorTest, AGroupIsLoadedInItsDirectionAndAnnouncedByThreeCharacters) {
    auto list = ListOf("SKOP");
    std::string values;
    int help = 0;
    EXPECT_TRUE(EditWith<TFrmModifySKOP>(
        list.get(), "abcd", 0,
        [&](TFrmModifySKOP* form) {
            help = form->GetHelpNumber();
            form->eATMD->SetText("v");
            form->edNazev->SetText("Dlouhá");
            form->ePCSKOP->SetText("7");
            form->bOkClick(form->bOk);
        },
        &values));
    EXPECT_EQ(help, 594);
    // The key "abcd" and the direction "v" were given in lower case: the code is stored in
    // capitals and the direction as -1.
    EXPECT_EQ(values, "ABCD;-1;Dlouhá;7");
    const std::vector<std::string> notices = NoticesOf(pchSKOP);
    ASSERT_EQ(notices.size(), 1u);
    // Length byte 3, the characters ABC and a zero after them. The literal is split because A, B
    // and C are hex digits that would otherwise join the \x03 escape, and the explicit length 5
    // keeps the zero byte.
    EXPECT_NE(notices[0].find(std::string("\x03" "ABC\0", 5)), std::string::npos);
    EXPECT_EQ(notices[0].find("ABCD"), std::string::npos);

    // Loaded in the browser's direction: a receipt group unless told -1.
    std::string shown;
    // ABCD is stored with direction -1, so a descriptor with no direction set finds no name for
    // it.
    EditWith<TFrmModifySKOP>(list.get(), "ABCD", 1, [&](TFrmModifySKOP* form) { shown = form->edNazev->Text(); });
    EXPECT_EQ(shown, "");
    list->SetDirection(-1);
    EXPECT_TRUE(EditWith<TFrmModifySKOP>(list.get(), "ABCD", 1, [&](TFrmModifySKOP* form) {
        shown = form->edNazev->Text() + "|" + form->eATMD->Text() + "|" + form->ePCSKOP->Text();
        form->edNazev->SetText("Kratší");
        form->bOkClick(form->bOk);
    }));
    EXPECT_EQ(shown, "Dlouhá|V|7");
    // The select has no condition: a single name shows that the change rewrote the row and added
    // none.
    EXPECT_EQ(Rows("SELECT NZSKOP FROM " + TableOf("SKOP")), "Kratší");
}

TEST_F(GroupAndMapEditorTest, TheMapNeedsAPeriodAndTwoAccountsOfItsChart) {
    const std::string period = YearToPeriodName(2024);
    ASSERT_FALSE(period.empty());
    auto list = ListOf("PRMU");
    struct Case {
        std::string Period;
        const char* Source;
        const char* Target;
        const char* Message;
    };
    // Each case spoils one value and leaves those checked before it valid, so the message tells
    // which check refused: the period, then the source account, then the target account.
    for (const Case& c : {Case{"", "211000", "221000", "Hodnota roku musí být vyplněna"},
                          Case{period, "999999", "221000", "Nesprávně zadán zdrojový účet"},
                          Case{period, "211000", "", "Nesprávně zadán cílový účet"}}) {
        // The recorder gathers boxes over the whole test; without the clearing, the second case
        // would also see the first message.
        Boxes->Clear();
        // The source account comes in as the key of the new entry, not through an edit.
        EXPECT_FALSE(EditWith<TFrmModifyPRMU>(list.get(), c.Source, 0, [&](TFrmModifyPRMU* form) {
            form->edRRRR->SetText(c.Period);
            form->edUCTG->SetText(c.Target);
            form->bOkClick(form->bOk);
        }));
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Message});
    }
    std::string values;
    int shortYear = 0;
    EXPECT_TRUE(EditWith<TFrmModifyPRMU>(
        list.get(), "211000", 0,
        [&](TFrmModifyPRMU* form) {
            // The period goes in before the target account, since the accounts on offer depend on
            // it.
            form->edRRRR->SetText(period);
            shortYear = form->GetShortYear();
            form->edUCTG->SetText("221000");
            form->bOkClick(form->bOk);
        },
        &values));
    // The short year is the last two digits of 2024, while the row and the result values carry the
    // full year.
    EXPECT_EQ(shortYear, 24);
    EXPECT_EQ(values, "2024;211000;221000");
    EXPECT_EQ(Rows("SELECT RRRR, UCSC, UCTG FROM " + TableOf("PRMU")), "2024,211000,221000");
}

TEST_F(GroupAndMapEditorTest, AChangedMapRowKeepsItsYearAndSourceAccount) {
    Exec("INSERT INTO " + TableOf("PRMU") + " (RRRR, UCSC, UCTG) VALUES (2024, '211000', '221000')");
    // The same source account in another year: the account alone does not identify a row of the
    // map.
    Exec("INSERT INTO " + TableOf("PRMU") + " (RRRR, UCSC, UCTG) VALUES (2023, '211000', '321000')");
    auto list = ListOf("PRMU");
    // Picks the 2024 row of the two; the expected target 221000 belongs to that year, 321000 to
    // 2023.
    list->YearOverride = 2024;
    std::string shown;
    EXPECT_TRUE(EditWith<TFrmModifyPRMU>(list.get(), "211000", 1, [&](TFrmModifyPRMU* form) {
        shown = form->edRRRR->Text() + "|" + form->geKodText->Text() + "|" + form->edUCTG->Text() + "|" +
                (form->edRRRR->ReadOnly() ? "locked" : "open") + "|" + (form->edKod->Visible() ? "shown" : "hidden");
        form->edUCTG->SetText("311000");
        form->bOkClick(form->bOk);
    }));
    // The year is read-only and the code edit hidden, which leaves the target account to be
    // changed.
    EXPECT_EQ(shown, YearToPeriodName(2024) + "|211000|221000|locked|hidden");
    // The 2023 row keeps 321000, so the update is bound to the year as well as to the source
    // account.
    EXPECT_EQ(Rows("SELECT RRRR, UCSC, UCTG FROM " + TableOf("PRMU") + " ORDER BY RRRR"),
              "2023,211000,321000;2024,211000,311000");
}

}  // namespace
