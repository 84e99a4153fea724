// The code-list edit in a module window on the work database: a code the
// list lacks, the new-code question and the entry it opens, typing and
// pasting by the input kind, the browser's pick, the keep-key answers.

#include "EntryFormKit.h"

#include "Clipbrd.h"
#include "DataEntryMessages.h"
#include "ShippedTexts.h"
#include "GuiDriver.h"
#include "KelSpeedButton.h"
#include "cHint.h"
#include "uTCiseln.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace entrykit;
using testkit::KeyClick;
using testkit::RecordingLookups;
using testkit::WorkExec;
using testkit::WorkRows;
using testkit::WorkTable;

void Type(const std::string& Text) {
    for (char c : Text)
        KeyClick(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, testkit::ModNone, std::string(1, c));
}

class CodeListEdit : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // The currencies the tests pick from, and none other.
        WorkExec("delete from " + WorkTable("KDME"));
        WorkExec("insert into " + WorkTable("KDME") + " (KDME, NZKDME) values ('CZK', 'Koruna')");
        WorkExec("insert into " + WorkTable("KDME") + " (KDME, NZKDME) values ('EUR', 'Euro')");
        Currency = Form->AddEdit("edKDME", TActionCode::acKDME);
        Next = Form->AddControl<TEdit>("edNext");
        ShowForm();
    }
    TGuptaEdit* Currency = nullptr;
    TEdit* Next = nullptr;
};

const std::string kQuestion = "Kod \"XYZ\" v číselníku Kód měny nenalezen.\n\rMohu založit?";

TEST_F(CodeListEdit, MissingCodeIsOfferedAndAcceptedOnceItsEntryIsWritten) {
    ASSERT_TRUE(Currency->HasCodeList);
    ASSERT_EQ(Lookups.Made().size(), 1u);
    ASSERT_TRUE(Currency->CodeListOn());
    Lookups.OnNewEntry = [](const RecordingLookups::EntryRequest& Request) {
        WorkExec("insert into " + WorkTable("KDME") + " (KDME, NZKDME) values ('" + Request.Key + "', 'Zkouška')");
        return true;
    };

    Type("XYZ");
    EXPECT_EQ(Currency->GetText(), "XYZ");
    // One beep for the run of misses while typing.
    EXPECT_EQ(Beeps, std::vector<unsigned>{MB_ICONEXCLAMATION});
    EXPECT_TRUE(Currency->NotFound);

    // No: the edit stays invalid and keeps the focus.
    Dialogs.Answer(mrNo);
    KeyClick(Qt::Key_Tab, 0, "\t");
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text, kQuestion);
    EXPECT_EQ(Dialogs.Boxes()[0].Kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(Dialogs.Boxes()[0].Buttons, (std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
    EXPECT_TRUE(Lookups.EntryRequests().empty());
    EXPECT_EQ(Focused(), Currency);
    EXPECT_TRUE(Currency->NotFound);
    // The form's own check asks as well, and stays invalid on No.
    Dialogs.Answer(mrNo);
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 1);
    EXPECT_EQ(Dialogs.Boxes().size(), 2u);

    // The next Tab asks again; Yes runs the entry editor for a new entry.
    Dialogs.Clear();
    Dialogs.Answer(mrYes);
    KeyClick(Qt::Key_Tab, 0, "\t");
    testkit::ProcessEvents();
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text, kQuestion);
    ASSERT_EQ(Lookups.EntryRequests().size(), 1u);
    const RecordingLookups::EntryRequest& request = Lookups.EntryRequests()[0];
    EXPECT_EQ(request.TableCode, "KDME");
    EXPECT_EQ(request.Key, "XYZ");
    EXPECT_EQ(request.Mode, 4);
    EXPECT_EQ(request.Flag, 1);
    EXPECT_EQ(WorkRows("select NZKDME from " + WorkTable("KDME") + " where KDME = 'XYZ'"), "Zkouška");
    // Accepted: no browser opened, the focus went on.
    EXPECT_TRUE(Lookups.Runs().empty());
    EXPECT_FALSE(Currency->NotFound);
    EXPECT_EQ(Focused(), Next);
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 0);
}

// The browser's answer: a pick becomes the text and moves the focus on,
// unless the list keeps it; Esc puts back the text the edit had when it got
// the focus.
TEST_F(CodeListEdit, BrowserPickOrEscape) {
    struct Case {
        const char* Name;
        TCiselnikResult Result;
        bool StayAfterPick;
        const char* Typed;
        const char* Text;
        bool Modified;
        bool FocusMoves;
    } cases[] = {
        {"Enter", crENTER, false, "", "EUR", true, true},
        {"CtrlEnter", crCTRLENTER, false, "", "EUR", true, true},
        {"NewCode", crENTERNEWCODE, false, "", "EUR", true, true},
        {"StayAfterPick", crENTER, true, "", "EUR", true, false},
        {"Escape", crESC, false, "CZ", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Currency->SetText("");
        Currency->SetModified(false);
        Currency->Ciselnik().SetStayAfterPick(c.StayAfterPick ? 1 : 0);
        Currency->SetFocus();
        testkit::ProcessEvents();
        Type(c.Typed);
        Lookups.QueuePick({c.Result, "EUR"});
        const std::size_t runs = Lookups.Runs().size();
        KeyClick(Qt::Key_F5);
        testkit::ProcessEvents();
        ASSERT_EQ(Lookups.Runs().size(), runs + 1);
        const RecordingLookups::BrowserRun& run = Lookups.Runs().back();
        EXPECT_EQ(run.TableCode, "KDME");
        EXPECT_EQ(run.Caption, "Kód měny");
        EXPECT_EQ(run.ActionCode, static_cast<Word>(TActionCode::acKDME));
        EXPECT_EQ(run.Edit, Currency);
        EXPECT_FALSE(Lookups.BrowserShown());
        EXPECT_EQ(Currency->GetText(), c.Text);
        EXPECT_EQ(Currency->Modified(), c.Modified);
        EXPECT_EQ(Currency->CodeListResult, crESC);
        EXPECT_EQ(Focused(), c.FocusMoves ? static_cast<TWinControl*>(Next) : Currency);
    }
}

// The browser is opened by F5, a double click, the code-list button's
// messages and, for a typed code that the typing check did not flag, by the
// check itself; read-only edits never open it.
TEST_F(CodeListEdit, WaysToTheBrowser) {
    struct Case {
        const char* Name;
        std::function<void()> Act;
        bool ReadOnly;
        std::size_t Runs;
    } cases[] = {
        {"F5", [] { KeyClick(Qt::Key_F5); }, false, 1},
        {"DoubleClick", [this] { Currency->Perform(WM_LBUTTONDBLCLK, 0, 0); }, false, 1},
        {"ButtonMessage", [this] { Currency->Perform(WM_CODELISTOPEN, 0, 0); }, false, 1},
        {"ShowMessage", [this] { Currency->Perform(WM_SHOWCODELIST, 0, 0); }, false, 1},
        {"ButtonMessageReadOnly", [this] { Currency->Perform(WM_CODELISTOPEN, 0, 0); }, true, 0},
        {"UnflaggedMiss",
         [this] {
             Currency->Ciselnik().SetNoExitCheck(1);
             Type("XY");
             EXPECT_FALSE(Currency->NotFound);
             EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 1);
             EXPECT_TRUE(Currency->OpenedByCheck);
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset(Create<EntryForm>(nullptr));
        Currency = Form->AddEdit("edKDME", TActionCode::acKDME);
        Next = Form->AddControl<TEdit>("edNext");
        ShowForm();
        Currency->SetReadOnly(c.ReadOnly);
        const std::size_t before = Lookups.Runs().size();
        c.Act();
        testkit::ProcessEvents();
        EXPECT_EQ(Lookups.Runs().size() - before, c.Runs);
        EXPECT_TRUE(Dialogs.Boxes().empty());
    }
}

// How the list's options change the check of a code the list lacks, once the
// typing check flagged it.
TEST_F(CodeListEdit, OptionsOfAMissingCode) {
    struct Case {
        const char* Name;
        std::function<void(TCiselnik&)> Set;
        std::size_t Questions;
        std::size_t Entries;
        std::size_t Runs;
        bool Valid;
    } cases[] = {
        {"Asks", [](TCiselnik&) {}, 1, 0, 0, false},
        {"FreeText", [](TCiselnik& d) { d.SetNoValidation(1); }, 0, 0, 0, true},
        {"NoNewEntries", [](TCiselnik& d) { d.SetNewDisabled(1); }, 0, 0, 1, false},
        {"AddWithoutAsking", [](TCiselnik& d) { d.SetCreateWithoutAsking(1); }, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.reset(Create<EntryForm>(nullptr));
        Currency = Form->AddEdit("edKDME", TActionCode::acKDME);
        Next = Form->AddControl<TEdit>("edNext");
        ShowForm();
        c.Set(Currency->Ciselnik());
        Dialogs.Clear();
        const std::size_t entries = Lookups.EntryRequests().size();
        const std::size_t runs = Lookups.Runs().size();
        Dialogs.Answer(mrNo);
        Type("QQ");
        EXPECT_TRUE(Currency->NotFound);
        EXPECT_EQ(Currency->Perform(WM_KEEPKEY, VK_TAB, 0), c.Valid ? 0 : 1);
        EXPECT_EQ(Dialogs.Boxes().size(), c.Questions);
        EXPECT_EQ(Lookups.EntryRequests().size() - entries, c.Entries);
        EXPECT_EQ(Lookups.Runs().size() - runs, c.Runs);
    }
}

// Checks that need no list: an empty currency passes as its kind is not
// required; made required, an empty value shows bubble 1; while the
// code-list button is down anything passes.
TEST_F(CodeListEdit, RequiredAndTheButtonDown) {
    EXPECT_FALSE(Currency->Required);
    EXPECT_EQ(Currency->Perform(WM_KEEPKEY, VK_TAB, 0), 0);
    EXPECT_EQ(HintBubble(), nullptr);
    EXPECT_TRUE(Currency->IsValidValue(""));
    Currency->Required = true;
    EXPECT_EQ(Currency->Perform(WM_KEEPKEY, VK_TAB, 0), 1);
    ASSERT_NE(HintBubble(), nullptr);
    HideHintBubble();
    EXPECT_FALSE(Currency->IsValidValue(""));
    EXPECT_EQ(Currency->Perform(WM_KEEPKEY, 0, 1), 1);

    Currency->Perform(WM_CODELISTFLAGON, 0, 0);
    Currency->SetText("QQQ");
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 0);
    Currency->Perform(WM_CODELISTFLAGOFF, 0, 0);
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 1);
    EXPECT_EQ(HintBubble(), nullptr);
}

// The read-only lock and the text lock, released by their messages.
TEST_F(CodeListEdit, Locks) {
    Currency->SetText("CZK");
    Currency->SetReadOnlyLock(true);
    EXPECT_TRUE(Currency->ReadOnly());
    Currency->TextLock = true;
    const std::string other = "EUR";
    Currency->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
    EXPECT_EQ(Currency->GetText(), "CZK");
    bool asked = false;
    Currency->OnValidateLocked = [&](TObject*, const std::string& Text, bool, bool& Res) {
        asked = Text == "CZK";
        Res = false;
    };
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 1);
    EXPECT_TRUE(asked);
    Currency->Perform(WM_UNLOCKTEXT, 0, 0);
    Currency->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(other.c_str()));
    EXPECT_EQ(Currency->GetText(), "EUR");
    Currency->Perform(WM_RELEASEREADONLY, 0, 0);
    EXPECT_FALSE(Currency->ReadOnlyLock());
    EXPECT_EQ(Currency->Perform(WM_VALIDATEVALUE, 0, 0), 0);
}

// Pasting into an edit that takes digits only: a text with a letter beeps and
// changes nothing, whichever way it comes; digits are pasted.
class PasteEdit : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        Digits = Form->AddControl<TCisEdit>("edDigits");
        Digits->InputKind = 16;
        ShowForm();
    }
    TCisEdit* Digits = nullptr;
};

void PasteByContextMenu(TWinControl* Edit) {
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QString paste = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions())
            if (action->text().endsWith(paste)) {
                action->setEnabled(true);
                action->trigger();
            }
        menu->close();
    });
    QWidget* widget = testkit::WidgetOf(Edit);
    ASSERT_NE(widget, nullptr);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
}

TEST_F(PasteEdit, RefusedWithABeepWhicheverWayItComes) {
    struct Way {
        const char* Name;
        std::function<void()> Paste;
    } ways[] = {
        {"CtrlV", [] { KeyClick(Qt::Key_V, testkit::ModCtrl); }},
        {"ShiftInsert", [] { KeyClick(Qt::Key_Insert, testkit::ModShift); }},
        {"ContextMenu", [this] { PasteByContextMenu(Digits); }},
    };
    struct Text {
        const char* Clip;
        const char* After;
        std::size_t Beeps;
    } texts[] = {{"12a", "5", 1}, {"12", "512", 0}};
    for (const Way& way : ways)
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(way.Name) + " " + t.Clip);
            Digits->SetText("5");
            Digits->SetSelStart(1);
            Beeps.clear();
            Clipboard()->SetAsText(t.Clip);
            way.Paste();
            testkit::ProcessEvents();
            EXPECT_EQ(Digits->GetText(), t.After);
            EXPECT_EQ(Beeps.size(), t.Beeps);
        }
}

TEST_F(PasteEdit, MiddleButtonPasteOfTheSelection) {
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform keeps no selection to paste";
    QGuiApplication::clipboard()->setText(u"12a"_qs, QClipboard::Selection);
    Digits->SetText("5");
    QWidget* widget = QApplication::focusWidget();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                        Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    EXPECT_EQ(Digits->GetText(), "5");
    EXPECT_EQ(Beeps.size(), 1u);
}

// Typing filters by the input kind; the seventh character of a compact date
// (input kind 24) typed at the end gets a "/" before it.
TEST_F(PasteEdit, TypingByInputKind) {
    auto* birth = Form->AddEdit("edRC", TActionCode::acRC);
    ASSERT_EQ(birth->InputKind, 24);
    struct Case {
        TCisEdit* Edit;
        const char* Typed;
        const char* Text;
    } cases[] = {
        {Digits, "1a2", "12"},
        {birth, "1234567", "123456/7"},
        {birth, "12/4567", "12/4567"},
        {birth, "123456/78", "123456/78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        c.Edit->SetText("");
        c.Edit->SetFocus();
        testkit::ProcessEvents();
        Type(c.Typed);
        EXPECT_EQ(c.Edit->GetText(), c.Text);
    }
}

// A form with a code-list edit and its code-list button: the button is
// enabled while the edit has the focus, and an empty required value left by
// Tab hangs the bubble under the edit. Saved as cisedit.png, the bubble drawn
// where it stands over the form.
TEST_F(CodeListEdit, ScreenshotWithTheButtonAndTheBubble) {
    const testkit::ShippedTexts texts;
    auto* title = Create<TLabel>(Form.get());
    title->SetParent(Form.get());
    title->SetName("lbKDME");
    title->SetCaption("Měna");
    title->SetBounds(10, 14, 60, 15);
    Currency->SetTitleLabel(title);
    Currency->SetBounds(80, 10, 60, 21);
    Next->SetBounds(80, 120, 120, 21);
    Form->SetCaption("Měna");
    auto* cis = Create<TKelSpeedButton>(Form.get());
    cis->SetParent(Form.get());
    cis->SetActionCode(TBtnActionCode::bacCis);
    cis->SetBounds(142, 10, 21, 21);
    Currency->Ciselnik().SetLinkedControl(cis);
    // The bubble of a required edit left empty.
    Currency->Required = true;
    Next->SetFocus();
    testkit::ProcessEvents();
    EXPECT_FALSE(cis->Enabled());
    Currency->SetFocus();
    testkit::ProcessEvents();
    EXPECT_TRUE(cis->Enabled());

    KeyClick(Qt::Key_Tab, 0, "\t");
    testkit::ProcessEvents();
    EXPECT_EQ(Focused(), Currency);
    TKelHintWindow* bubble = HintBubble();
    ASSERT_NE(bubble, nullptr);
    testkit::ProcessEvents();
    EXPECT_EQ(bubble->Caption(), "Údaj musí být vyplněn.");
    const TPoint edit = Currency->ClientToScreen({0, Currency->Height()});
    const TPoint at = bubble->ClientToScreen({0, 0});
    EXPECT_GE(at.Y, edit.Y - 1);

    QImage picture = testkit::Grab(Form.get());
    {
        QPainter painter(&picture);
        const QPoint origin = testkit::WidgetOf(Form.get())->mapToGlobal(QPoint(0, 0));
        painter.drawImage(QPoint(at.X - origin.x(), at.Y - origin.y()), testkit::Grab(bubble));
    }
    if (const char* dir = std::getenv("KEL_SCREENSHOT_DIR"))
        picture.save(QString::fromLocal8Bit(dir) + u"/cisedit.png"_qs);
    HideHintBubble();
}

}  // namespace
