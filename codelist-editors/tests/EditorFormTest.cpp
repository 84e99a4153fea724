// The base editor form: the proposed code that the code's kind refuses,
// the key-prefix warning, the mode table of the show, Esc and Storno, the
// bubble of a required value left empty.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "KelErrorCode.h"
#include "KelSpeedButton.h"
#include "cHint.h"
#include "fModKDME.h"
#include "uTCiseln.h"

#include <gtest/gtest.h>

namespace {

using namespace editorkit;

class EditorFormTest : public EditorTest {};

// The constructor is what rejects the code: "A B" with mode 0 leaves it with mode 6 and an empty
// key, before anything is shown. The show then puts the focus on the open code edit, so the user
// types a code in place of the refused one.
TEST_F(EditorFormTest, AProposedCodeWithARefusedCharacterOpensModeSixEmptyAndFocused) {
    auto list = ListOf("KDME");
    {
        TFrmModifyKDME form(Application, "A B", list.get(), 0, 24);
        EXPECT_EQ(form.Mode, 6);
        EXPECT_EQ(form.Key, "");
        EXPECT_EQ(form.CodeEdit->Text(), "");
        EXPECT_EQ(form.geKodText->Text(), "");
        testkit::ShowActive(&form);
        EXPECT_EQ(form.ActiveControl(), form.CodeEdit);
        EXPECT_FALSE(form.CodeEdit->ReadOnly());
        form.Hide();
    }
    // The counterparts: a code the kind accepts keeps mode 0 and its key, and in mode 1 the same
    // "A B" stays, so an entry already stored under such a code can still be opened.
    TFrmModifyKDME kept(Application, "ABC", list.get(), 0, 24);
    EXPECT_EQ(kept.Mode, 0);
    EXPECT_EQ(kept.Key, "ABC");
    EXPECT_EQ(kept.CodeEdit->Text(), "ABC");
    TFrmModifyKDME change(Application, "A B", list.get(), 1, 24);
    EXPECT_EQ(change.Mode, 1) << "the check is the new modes' alone";
    EXPECT_EQ(change.Key, "A B");
}

TEST_F(EditorFormTest, TheKeyPrefixWarningNamesTheShorterCodeFirst) {
    // The cases below are measured against this row: AB is a left part of ABC, and ABC is a left
    // part of ABCD.
    Exec("INSERT INTO " + TableOf("KDME") + " (KDME, NZKDME) VALUES ('ABC', 'Test')");
    auto list = ListOf("KDME");
    // ListOf sets just the table code. The check opens the list itself, so it also needs the
    // columns, the table template and the order.
    list->SetSelectColumns("KDME,NZKDME");
    list->SetTableTemplate("KDME");
    list->SetOrderBy("KDME");
    TFrmModifyKDME form(Application, "", list.get(), 6, 24);
    struct Case {
        const char* Typed;
        const char* Warning;
    } const cases[] = {
        {"AB", "POZOR - zadaný kód AB je částí kódu ABC zleva"},
        {"ABCD", "POZOR - zadaný kód ABC je částí kódu ABCD zleva"},
        {"ABC", ""},
        {"QQ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The old text makes the two empty cases count: for ABC, the very code stored, and for the
        // unrelated QQ the check has to clear the bar, not merely leave it alone.
        form.sbStatusMessage->SetSimpleText("old");
        // An empty answer even for AB and ABCD: the prefix is a warning in the status bar and no
        // refusal of the code.
        EXPECT_EQ(form.CheckKeyPrefix(c.Typed), "");
        EXPECT_EQ(form.sbStatusMessage->SimpleText(), c.Warning);
    }
}

TEST_F(EditorFormTest, EscAndStornoEndTheDialogWithTwoAndTheDispatcherCopiesNothing) {
    auto list = ListOf("KDME");
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "Storno");
        int result = -1;
        std::string values = "untouched";
        // ModifyWith is called directly because EditWith sets result 2 on a dialog left open,
        // which would hide an Esc or Storno that did nothing.
        EXPECT_FALSE(ModifyWith(list.get(), "QQQ", 0, false,
                                [&](TFrmMainCiselnik* form) {
                                    if (esc)
                                        testkit::KeyClick(Qt::Key_Escape);
                                    else
                                        form->bStorno->Click();
                                    result = form->ModalResult();
                                },
                                &values));
        EXPECT_EQ(result, 2);
        // ModifyWith copies ResultValues whatever Modify answers, so "untouched" giving way to an
        // empty string shows that a cancelled dialog yields no values.
        EXPECT_EQ(values, "");
    }
    EXPECT_EQ(Rows("SELECT KDME FROM " + TableOf("KDME") + " WHERE KDME = 'QQQ'"), "");
}

// A new currency whose name, made required, is left empty by Tab: the
// bubble hangs under the name with the words of the text tables beside the
// programs, and no box tells of a text missing. (The name's kind lets it be
// empty.)
TEST_F(EditorFormTest, ARequiredValueLeftEmptyShowsItsBubbleInWords) {
    auto list = ListOf("KDME");
    std::string bubble = "<none>";
    bool stayed = false;
    // The steps end with the dialog still open and EditWith cancels it, so its answer is of no
    // interest here. The bubble and the focus must be read inside the steps, while the form still
    // exists.
    EditWith<TFrmModifyKDME>(list.get(), "QQQ", 0, [&](TFrmModifyKDME* form) {
        form->NameEdit->Required = true;
        form->NameEdit->SetFocus();
        // Lets the focus change settle first, so that the Tab leaves the name edit and not another
        // control.
        testkit::ProcessEvents();
        ASSERT_EQ(form->NameEdit->Text(), "");
        testkit::KeyClick(Qt::Key_Tab, testkit::ModNone, "\t");
        testkit::ProcessEvents();
        if (TKelHintWindow* shown = HintBubble())
            bubble = shown->Caption();
        stayed = form->ActiveControl() == form->NameEdit;
        HideHintBubble();
    });
    EXPECT_EQ(bubble, "Údaj musí být vyplněn.");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
}

TEST_F(EditorFormTest, TheShowRefusesAModeAboveTwelve) {
    auto list = ListOf("KDME");
    TFrmModifyKDME form(Application, "CZK", list.get(), 13, 24);
    // The form is built outside the lambda: the constructor accepts mode 13, and error 21022 comes
    // from Show.
    EXPECT_EQ(testkit::ErrorCode([&] { form.Show(); }), 21022);
    form.Hide();
}

TEST_F(EditorFormTest, ModeOneEnablesRenameByTheRightAndLoadsTheEntry) {
    auto list = ListOf("KDME");
    {
        TFrmModifyKDME form(Application, "CZK", list.get(), 1, 24);
        testkit::ShowActive(&form);
        EXPECT_TRUE(form.bPrejmenovani->Enabled());
        EXPECT_EQ(form.NameEdit->Text(), "Česká koruna");
        // In mode 1 the code is shown as text and its edit is hidden, so the focus starts on the
        // name.
        EXPECT_TRUE(form.geKodText->Visible());
        EXPECT_FALSE(form.CodeEdit->Visible());
        EXPECT_EQ(form.ActiveControl(), form.NameEdit);
        form.Hide();
    }
    // EditorTest grants the code-list rights to all users but the guest. The context is declared
    // before the form, so it outlives it, and the first form is gone by the time the user changes.
    testkit::ScopedWorkContext guest({.User = testkit::kGuestUser});
    TFrmModifyKDME form(Application, "CZK", list.get(), 1, 24);
    testkit::ShowActive(&form);
    EXPECT_FALSE(form.bPrejmenovani->Enabled());
    // The missing right disables the rename alone; the entry is still loaded.
    EXPECT_EQ(form.NameEdit->Text(), "Česká koruna");
    form.Hide();
}

}  // namespace
