// The code-and-name editors: a code typed into a currency edit created on
// the spot, the rename of a constant symbol, the installations' three
// characters, the case each member writes and the notice each announces.
#include "EditorKit.h"

#include "CGuptaEd.h"
#include "CodeListLookup.h"
#include "FFrmBase.h"
#include "Forms.h"
#include "KelSpeedButton.h"
#include "StdCtrls.h"
#include "ExtCtrls.h"
#include "cKELCis.h"
#include "fModII.h"
#include "fModSimple.h"
#include "uCisEnv.h"
#include "uNewCis.h"
#include "uTCiseln.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace editorkit;

// Qt's key codes for letters are those of the capitals, so "c" is sent as key "C" with the text
// "c"; the text decides the case that arrives. One key is sent for each byte, so the text must be
// plain ASCII.
void Type(const std::string& Text) {
    for (char c : Text)
        testkit::KeyClick(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, testkit::ModNone, std::string(1, c));
}

// Stands in for a form of the application with a coded edit. The second edit gives Tab a place to
// go, so the test can see whether the focus was let out of the first.
class HostForm : public TFrmBase {
public:
    // Both edits are created with the form as their owner, which is why the members are plain
    // pointers.
    explicit HostForm(TComponent* AOwner) : TFrmBase(AOwner, 900) {
        SetCaption("Host");
        Currency = Create<TGuptaEdit>(this);
        Currency->SetName("edKDME");
        Currency->SetParent(this);
        Currency->SetBounds(10, 10, 120, 21);
        // This makes it a currency edit: the code typed into it is looked up in the KDME list.
        Currency->SetActionCode(TActionCode::acKDME);
        Next = Create<TEdit>(this);
        Next->SetName("edNext");
        Next->SetParent(this);
        Next->SetBounds(10, 40, 120, 21);
    }
    TGuptaEdit* Currency;
    TEdit* Next;
};

class SimpleEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
    }
};

// The whole chain in one run: an unknown code is typed, Tab leaves the edit, the question is
// answered with yes, the editor opens, and the new code is accepted back in the edit.
TEST_F(SimpleEditorTest, ACurrencyTypedIntoAnEditIsCreatedInTheEditorAndAccepted) {
    // The maker is set globally, so it has to be in place before the edit looks anything up and is
    // taken back at the end.
    SetCodeListLookupMaker(KelNewCiselnikMaker());
    {
        // The inner block destroys the form before the maker is reset and the fronts are freed.
        std::unique_ptr<HostForm> host(Create<HostForm>(nullptr));
        testkit::ShowActive(host.get());
        host->Currency->SetFocus();
        testkit::ProcessEvents();
        Type("XYZ");
        int mode = -1;
        bool nameFocused = false;
        bool answered = false;
        // Set up before Tab is pressed, because the editor opens inside that key press and
        // something must already be waiting to work it. The first function finds the form, the
        // second fills it in.
        testkit::FormWatch watch([] { return testkit::FindForm<TFrmModifySimple>(); },
                                 [&](TCustomForm* form) {
                                     // Typing lets the timer tick again inside.
                                     if (answered)
                                         return true;
                                     // Set before the keys are sent, not after: a tick during Type
                                     // would otherwise start a second round of typing into the
                                     // same name.
                                     answered = true;
                                     auto* editor = static_cast<TFrmModifySimple*>(form);
                                     mode = editor->Mode;
                                     nameFocused = editor->ActiveControl() == editor->NameEdit;
                                     // On the X server the keys go where its focus is.
                                     testkit::Activate(form);
                                     Type("Test");
                                     // Ctrl with Return confirms the editor from the keyboard, so
                                     // the name edit need not be left first.
                                     testkit::KeyClick(Qt::Key_Return, testkit::ModCtrl);
                                     return true;
                                 });
        // The answer is stored in advance, since the question appears while the Tab key is still
        // being handled.
        Boxes->Answer(mrYes);
        testkit::KeyClick(Qt::Key_Tab, 0, "\t");
        testkit::ProcessEvents();
        // An ASSERT, because the next lines take the first and the last element of the list.
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_NE(BoxTexts()[0].find("Mohu založit?"), std::string::npos);
        // Exactly one question is allowed; on failure the text of the last box is printed.
        EXPECT_EQ(BoxTexts().size(), 1u) << BoxTexts().back();
        // An editor opened from an edit for an unknown code runs in mode 4, with the code already
        // known, so the focus starts on the name.
        EXPECT_EQ(mode, 4);
        EXPECT_TRUE(nameFocused);
        EXPECT_EQ(Rows("SELECT KDME, NZKDME FROM " + TableOf("KDME") + " WHERE KDME = 'XYZ'"), "XYZ,Test");
        EXPECT_EQ(NoticesOf(pchKDME), std::vector<std::string>{RecordOf(20, 0, {{8, 3, "XYZ"}})});
        // Back in the host the code stays in the edit, is no longer marked as not found, and the
        // focus has gone on as Tab asked.
        EXPECT_EQ(host->Currency->Text(), "XYZ");
        EXPECT_FALSE(host->Currency->NotFound);
        EXPECT_EQ(host->ActiveControl(), host->Next);
        host->Hide();
    }
    // An empty maker takes the lookup out again, so later tests start without it; the fronts are
    // freed once nothing can ask for them.
    SetCodeListLookupMaker({});
    FreeKelNewCiselnikFronts();
}

// The new code is typed in lower case and stored as "CD", while the results and the notice go on
// naming "AB".
TEST_F(SimpleEditorTest, ARenamedConstantSymbolKeepsTheOldCodeInItsResultsAndNotice) {
    Exec("INSERT INTO " + TableOf("KS") + " (KS, NZKS) VALUES ('AB', 'Symbol')");
    auto list = ListOf("KS");
    std::string values;
    bool renameOpen = false;
    EXPECT_TRUE(ModifyWith(list.get(), "AB", 1, false,
                           [&](TFrmMainCiselnik* form) {
                               form->bPrejmenovani->Click();
                               // The rename edit must be visible, focused and filled with the old
                               // code, and the button must be disabled, all right after the click.
                               renameOpen = form->geKodNEW->Visible() && form->ActiveControl() == form->geKodNEW &&
                                            form->geKodNEW->Text() == "AB" && !form->bPrejmenovani->Enabled();
                               // Emptied first, because the edit starts with "AB" and the new code
                               // is to be typed alone.
                               form->geKodNEW->SetText("");
                               testkit::Activate(form);
                               Type("cd");
                               testkit::KeyClick(Qt::Key_Return, testkit::ModCtrl);
                           },
                           &values));
    EXPECT_TRUE(renameOpen);
    EXPECT_EQ(Rows("SELECT KS, NZKS FROM " + TableOf("KS") + " WHERE KS IN ('AB', 'CD')"), "CD,Symbol");
    // A caller that needs the new code will not find it here: the results hold the code the entry
    // was opened with.
    EXPECT_EQ(values, "AB;Symbol");
    EXPECT_EQ(NoticesOf(pchKS), std::vector<std::string>{RecordOf(28, 1, {{8, 10, "AB"}})});
    EXPECT_EQ(list->TableCode(), "KS") << "the descriptor's own code is back";
}

// A responsible person's code keeps the case it is typed in, also when it
// is renamed; the notice carries the old code.
TEST_F(SimpleEditorTest, ARenamedPersonKeepsTheCaseTyped) {
    // Stored in lower case, so an editor that changed the case would miss the row or write it
    // differently.
    Exec("INSERT INTO " + TableOf("ZO") + " (ZO, NZZO) VALUES ('ab', 'Osoba')");
    auto list = ListOf("ZO");
    EXPECT_TRUE(ModifyWith(list.get(), "ab", 1, false, [&](TFrmMainCiselnik* form) {
        form->bPrejmenovani->Click();
        form->geKodNEW->SetText("");
        testkit::Activate(form);
        Type("cd");
        testkit::KeyClick(Qt::Key_Return, testkit::ModCtrl);
    }));
    // "CD" is in the list only to catch a wrong upper case: such a row would show here in place of
    // "cd".
    EXPECT_EQ(Rows("SELECT ZO, NZZO FROM " + TableOf("ZO") + " WHERE ZO IN ('ab', 'cd', 'CD')"), "cd,Osoba");
    EXPECT_EQ(NoticesOf(pchZO), std::vector<std::string>{RecordOf(28, 1, {{4, 0, "", 1}, {12, 5, "ab"}})});
}

// First a code of two characters, which is refused, then one of three in the same list, which is
// written.
TEST_F(SimpleEditorTest, ANewInstallationNeedsThreeCharacters) {
    auto list = ListOf("II");
    std::string values;
    bool stayedOpen = false;
    EXPECT_FALSE(ModifyWith(list.get(), "", 6, false,
                            [&](TFrmMainCiselnik* form) {
                                // ModifyWith hands over the base form; the cast reaches the code
                                // and name edits.
                                auto* editor = static_cast<TFrmModifyII*>(form);
                                editor->CodeEdit->SetText("AB");
                                editor->NameEdit->SetText("Dvě");
                                editor->bOk->Click();
                                stayedOpen = editor->ModalResult() == 0 && editor->ActiveControl() == editor->CodeEdit;
                                // The refusal leaves the dialog open, so the test has to close it
                                // itself for ModifyWith to return, and the answer is then false.
                                testkit::KeyClick(Qt::Key_Escape);
                            },
                            &values));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kód číselníku musí mít 3 znaky"});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Rows("SELECT II FROM " + TableOf("II") + " WHERE II = 'AB'"), "");
    // A refused entry must not be announced to the other workstations.
    EXPECT_TRUE(NoticesOf(pchII).empty());
    EXPECT_TRUE(ModifyWith(list.get(), "", 6, false, [&](TFrmMainCiselnik* form) {
        auto* editor = static_cast<TFrmModifyII*>(form);
        // Three characters in lower case pass the check and are stored as "ABC".
        editor->CodeEdit->SetText("abc");
        editor->NameEdit->SetText("Tři");
        editor->bOk->Click();
    }));
    EXPECT_EQ(Rows("SELECT II, NZII FROM " + TableOf("II") + " WHERE II = 'ABC'"), "ABC,Tři");
}

// Each member with the code "ab": handed in as the proposed code of a new
// entry (mode 0) and typed into the code edit (mode 6). It is written in
// Czech upper case by the members that make it so and as typed by ZO, KDMJ
// and TPPL; the notice of the member's kind carries the code
// edit's text.
TEST_F(SimpleEditorTest, EveryMemberWritesItsCaseAndAnnouncesItsKind) {
    // One row for each member. Class finds the member's description, Code names its list, and
    // Written is the code expected in the table.
    struct Case {
        const char* Class;
        const char* Code;
        // The length of this text also decides what is entered: "ABX" stands for an entry of
        // "abx", two characters for "ab".
        const char* Written;
        int NoticeSize;  // 0: no notice
        std::vector<Field> Fields;
    } const cases[] = {
        // The symbols' code edit keeps the case typed: the notice carries it.
        {"TFrmModifyKS", "KS", "AB", 28, {{8, 10, "ab"}}},
        {"TFrmModifyTPPL", "TPPL", "ab", 40, {{4, 0, "", 1}, {12, 0, "", 2024}, {16, 16, "ab"}}},
        {"TFrmModifyKDME", "KDME", "AB", 20, {{8, 3, "AB"}}},
        {"TFrmModifyKDMJ", "KDMJ", "ab", 24, {{8, 5, "ab"}}},
        {"TFrmModifyII", "II", "ABX", 24, {{12, 3, "ABX"}}},
        {"TFrmModifyMVM", "KDVM", "AB", 0, {}},
        {"TFrmModifyMPZ", "KDPZ", "AB", 0, {}},
        {"TFrmModifyMU", "MU", "AB", 28, {{4, 0, "", 1}, {12, 6, "AB"}}},
        {"TFrmModifyZO", "ZO", "ab", 28, {{4, 0, "", 1}, {12, 5, "ab"}}},
    };
    for (const int mode : {0, 6}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Class) + " in mode " + std::to_string(mode));
            // The column names, the size, the caption and the notice kind are taken from the
            // description; without it the rest of the round could not run, hence the ASSERT.
            const TSimpleEditorKind* kind = SimpleEditorKind(c.Class);
            ASSERT_NE(kind, nullptr);
            const std::string key = kind->KeyColumn;
            const std::string name = kind->NameColumn;
            const std::string table = TableOf(c.Code);
            // Both modes write the same code, so the row of mode 0 would block the insert in mode
            // 6. All spellings are removed because the case written differs between the members.
            Exec("DELETE FROM " + table + " WHERE " + key + " IN ('ab', 'AB', 'abx', 'ABX')");
            testkit::ClearCapturedNotices();
            auto list = ListOf(c.Code);
            const std::string typed = std::string(c.Written).size() == 3 ? "abx" : "ab";
            std::string values;
            bool shown = false;
            // Mode 0 gets the code as an argument, mode 6 gets an empty one and has it typed
            // below.
            EXPECT_TRUE(ModifyWith(list.get(), mode == 0 ? typed : "", mode, false,
                                   [&](TFrmMainCiselnik* form) {
                                       auto* editor = static_cast<TFrmModifySimple*>(form);
                                       // The class name proves that the list opened the member's
                                       // own editor; size and caption are compared with its
                                       // description.
                                       shown = editor->ClassName() == c.Class &&
                                               editor->ClientWidth() == kind->ClientWidth &&
                                               editor->ClientHeight() == kind->ClientHeight &&
                                               editor->Caption() == kind->Caption;
                                       if (mode == 6) {
                                           // On the X server the keys go where its focus is.
                                           testkit::Activate(form);
                                           Type(typed);
                                       }
                                       // Payment forms have only a code, so an editor may come
                                       // without a name edit; the pointer must be tested first.
                                       if (editor->NameEdit)
                                           editor->NameEdit->SetText("Jméno");
                                       editor->bOk->Click();
                                   },
                                   &values));
            EXPECT_TRUE(shown);
            // An empty name column means a table of codes alone: the query and the results then
            // have no second part.
            if (name.empty()) {
                EXPECT_EQ(Rows("SELECT " + key + " FROM " + table + " WHERE " + key + " = '" + c.Written + "'"),
                          c.Written);
                EXPECT_EQ(values, c.Written);
            } else {
                EXPECT_EQ(
                    Rows("SELECT " + key + ", " + name + " FROM " + table + " WHERE " + key + " = '" + c.Written + "'"),
                    std::string(c.Written) + ",Jméno");
                EXPECT_EQ(values, std::string(c.Written) + ";Jméno");
            }
            const std::vector<std::string> notices = NoticesOf(kind->NoticeKind);
            if (c.NoticeSize == 0) {
                // For the members without a notice the whole capture has to be empty, not only
                // their own kind.
                EXPECT_TRUE(testkit::CapturedNotices().empty());
            } else {
                // The second argument is 0 because both modes create an entry.
                EXPECT_EQ(notices, std::vector<std::string>{RecordOf(c.NoticeSize, 0, c.Fields)});
            }
            // The list must come out of the editor with the code it went in with.
            EXPECT_EQ(list->TableCode(), c.Code);
        }
    }
}

// A write the engine refuses (the code is there already) leaves the dialog
// open with the results set and tells no workstation of a change.
TEST_F(SimpleEditorTest, AFailedInsertKeepsTheDialogOpenAndAnnouncesNothing) {
    // CZK is among the currencies the test database starts with, so a new entry under that code
    // collides.
    auto list = ListOf("KDME");
    int result = -1;
    std::string values;
    EXPECT_FALSE(ModifyWith(list.get(), "CZK", 0, false, [&](TFrmMainCiselnik* form) {
        auto* editor = static_cast<TFrmModifySimple*>(form);
        editor->NameEdit->SetText("Jiná");
        editor->bOk->Click();
        // Result and values are read straight after the click, while the dialog is still open;
        // Escape below then ends it.
        result = editor->ModalResult();
        values = editor->ResultValues;
        testkit::KeyClick(Qt::Key_Escape);
    }));
    EXPECT_EQ(result, 0);
    // The results were already filled when the insert failed, so a caller must go by the answer of
    // ModifyWith and not by the values.
    EXPECT_EQ(values, "CZK;Jiná");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Kod již existuje."});
    EXPECT_TRUE(NoticesOf(pchKDME).empty());
    // The old name shows that the refused entry did not overwrite the currency.
    EXPECT_EQ(Rows("SELECT NZKDME FROM " + TableOf("KDME") + " WHERE KDME = 'CZK'"), "Česká koruna");
}

// OK without a change is answered with true, yet nothing is announced: an accepted dialog does not
// have to mean a write.
TEST_F(SimpleEditorTest, AnUnchangedPaymentFormEndsWithoutAWrite) {
    Exec("INSERT INTO " + TableOf("TPPL") + " (TPPL) VALUES ('HOT')");
    auto list = ListOf("TPPL");
    EXPECT_TRUE(ModifyWith(list.get(), "HOT", 1, false, [&](TFrmMainCiselnik* form) { form->bOk->Click(); }));
    EXPECT_TRUE(testkit::CapturedNotices().empty());
    EXPECT_EQ(Rows("SELECT TPPL FROM " + TableOf("TPPL") + " WHERE TPPL = 'HOT'"), "HOT");
}

}  // namespace

namespace {

using namespace editorkit;

// The editors as they show: the constant symbol in mode 1 with the rename
// edit open, the currency in mode 4. With KEL_SHOT_DIR set the pictures go
// there (README, developer section).
TEST_F(SimpleEditorTest, TheEditorsShowTheirControls) {
    Exec("INSERT INTO " + TableOf("KS") + " (KS, NZKS) VALUES ('0308', 'Platba za zboží')");
    // Null when the variable is not set; the layout is then checked all the same and only the
    // saving is left out.
    const char* folder = std::getenv("KEL_SHOT_DIR");
    struct Case {
        const char* Code;
        const char* Key;
        int Mode;
        const char* Shot;
    } const cases[] = {{"KS", "0308", 1, "ks-mode1-rename.png"}, {"KDME", "EUR", 4, "kdme-mode4.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto list = ListOf(c.Code);
        QImage picture;
        bool laidOut = false;
        // The answer is not checked, since both rounds are ended with Escape and only the look of
        // the form matters.
        ModifyWith(list.get(), c.Key, c.Mode, false, [&](TFrmMainCiselnik* form) {
            auto* editor = static_cast<TFrmModifySimple*>(form);
            if (c.Mode == 1) {
                editor->bPrejmenovani->Click();
                // The focus goes to the name and back, so the picture shows the rename edit after
                // it has been entered anew.
                editor->NameEdit->SetFocus();
                editor->geKodNEW->SetFocus();
            }
            // Gives the form time to paint and settle before its state is read and the picture
            // taken.
            testkit::Pump(50);
            // The name edit has to end within the client area; the rename edit and its label count
            // only in mode 1.
            laidOut = editor->CodeLabel->Visible() && editor->NameEdit->Visible() &&
                      editor->NameEdit->Left() + editor->NameEdit->Width() <= editor->ClientWidth() &&
                      (c.Mode != 1 || (editor->geKodNEW->Visible() && editor->geKodText->Visible()));
            // Grabbed before Escape, while the editor is still on the screen.
            picture = testkit::Grab(editor);
            testkit::KeyClick(Qt::Key_Escape);
        });
        EXPECT_TRUE(laidOut);
        const TSimpleEditorKind* kind = SimpleEditorKind(c.Mode == 1 ? "TFrmModifyKS" : "TFrmModifyKDME");
        // At least the client size from the member's description; a larger picture is accepted
        // too.
        EXPECT_GE(picture.width(), kind->ClientWidth);
        EXPECT_GE(picture.height(), kind->ClientHeight);
        if (folder) {
            EXPECT_TRUE(picture.save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromUtf8(c.Shot)));
        }
    }
}

}  // namespace
