// The grid column's code list as the column drives it: the browser over the
// cell, Esc and picks, the context asked of the form, the lookups while
// typing and on leaving, and the offer of a new entry. The lookup here is a
// scripted front that answers as the code-list edits' lookup interface says
// and records what it was asked; the descriptor is set up by the column-kind
// table the edits use.
#include "ColumnsTestKit.h"
#include "DialogRecorder.h"
#include "KelErrorCode.h"
#include "KelErrors.h"
#include "cConfig.h"
#include "uTCiseln.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using gridkit::ColumnsForm;

// Stands in for the lookup behind a column. Tests set the answers beforehand and read back the
// recorded calls, the control it was opened over and the context it was given.
class ScriptedEngine : public TCodeListLookup {
public:
    using TCodeListLookup::TCodeListLookup;

    bool CreateBrowser(TCiselnik*) override {
        Calls.push_back("create");
        return true;
    }
    void SetCaption(const std::string& Caption) override { Calls.push_back("caption " + Caption); }
    void SetInitialValue(const std::string& Value) override { Calls.push_back("initial " + Value); }
    void Execute(TWinControl* Edit, Byte& Pending, TCiselnikResult& Result, std::string& Code) override {
        Calls.push_back("execute");
        ExecutedOver = Edit;
        Shown = true;
        // Runs while Shown is true, so a test can act as the user or question the column with the
        // browser open. The answers are handed out only afterwards.
        if (DuringBrowser)
            DuringBrowser();
        Shown = false;
        Pending = AnswerPending ? 1 : 0;
        Result = AnswerResult;
        Code = AnswerCode;
    }
    int GetSelectedCardId() override { return 42; }
    std::string GetSelectedKey() override { return "key of " + AnswerCode; }
    bool CloseBrowser() override {
        Calls.push_back("close");
        return true;
    }
    bool IsBrowserShown() override { return Shown; }
    void SetCurrentCode(const std::string&) override {}
    // Prefix asks whether some code begins with the value, as while typing; otherwise the whole
    // code must match. With the starting codes, "A" is found as a prefix but not as a code.
    bool LocateCode(const std::string& Value, bool Prefix, bool, TCiselnik*, bool) override {
        Calls.push_back(std::string(Prefix ? "prefix " : "locate ") + Value);
        if (Prefix) {
            for (const std::string& Code : Codes)
                if (Code.rfind(Value, 0) == 0)
                    return true;
            return false;
        }
        return Codes.count(Value) > 0;
    }
    bool ModifyEntry(const std::string& Key, int Mode, TCiselnik*, int, Byte) override {
        Calls.push_back("modify " + Key + " " + std::to_string(Mode));
        // Failing comes before saving, so an editor that throws leaves the codes as they were.
        if (FailEntry)
            throw std::runtime_error("entry editor failed");
        // A saved entry joins the codes, so a later lookup of the same key finds it.
        if (SaveEntry)
            Codes.insert(Key);
        return SaveEntry;
    }
    std::string LookupValue(TCiselnik*, const std::string&, const std::string&, bool) override { return {}; }
    void SetYear(int Value) override { Year = Value; }
    void SetCompany(int Value) override { Company = Value; }
    void SetAddressSeries(const std::string& Value) override { AddressSeries = Value; }
    void SetStockSeries(const std::string& Value) override { StockSeries = Value; }
    int GetYear() override { return Year; }
    std::string GetAddressSeries() override { return AddressSeries; }
    std::string GetStockSeries() override { return StockSeries; }
    int GetRecordCount(TCiselnik*) override { return static_cast<int>(Codes.size()); }
    std::string GetListCondition(TCiselnik*) override { return {}; }
    void InvalidateList(TCiselnik*) override { Calls.push_back("invalidate"); }
    void OpenList(TCiselnik*) override { Calls.push_back("open list"); }
    void ApplyConfiguredOptions(PIDG, int IDM, TCiselnik*, const std::string& KOP, const std::string& RADA, int ROK,
                                const std::string& DRE) override {
        // Joins the parameters into one string that a test can compare at once. The order is this
        // class's own and not that of the parameter list.
        Context = std::to_string(IDM) + "|" + DRE + "|" + std::to_string(ROK) + "|" + RADA + "|" + KOP;
    }
    void SetConfigContext(PIDG, int, const std::string&, const std::string&, int, const std::string&) override {}

    std::set<std::string> Codes{"A1", "A2", "B7"};
    std::vector<std::string> Calls;
    TWinControl* ExecutedOver = nullptr;
    std::function<void()> DuringBrowser;
    bool Shown = false;
    bool AnswerPending = false;
    TCiselnikResult AnswerResult = crESC;
    std::string AnswerCode;
    bool SaveEntry = true;
    bool FailEntry = false;
    // Starts at a value that the form doesn't answer, so a check of 24 or 3 proves that the
    // context was passed on.
    int Year = -1;
    int Company = -1;
    std::string AddressSeries;
    std::string StockSeries;
    std::string Context;
};

// A form that answers the code-list context messages.
class ContextForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage& Message) override {
        switch (Message.Msg) {
            case WM_GETCODELISTINT1: Message.Result = 24; return;
            case WM_GETCODELISTINT2: Message.Result = 3; return;
            case WM_GETCODELISTSTR1:
            case WM_GETCODELISTSTR2: {
                const char* Text = Message.Msg == WM_GETCODELISTSTR1 ? "ADR-SERIES-LONG" : "SKL";
                auto* Buffer = reinterpret_cast<char*>(Message.LParam);
                // WParam is the size of the buffer and LParam its address. strncpy adds no
                // terminator when the text is longer than the limit, so the last byte is set by
                // hand: a size of 11 turns "ADR-SERIES-LONG" into "ADR-SERIES".
                std::strncpy(Buffer, Text, Message.WParam - 1);
                Buffer[Message.WParam - 1] = '\0';
                return;
            }
            // Answers 0 unless a test sets it otherwise.
            case WM_CODELISTREQUEST: Message.Result = RequestAnswer; return;
            default: TForm::WndProc(Message);
        }
    }
    LRESULT RequestAnswer = 0;
};

class ColumnCodeList : public ::testing::Test {
protected:
    // Builds a shown, focused grid with two list columns and one record. The maker has to be set
    // before the grid exists, because the columns get their engines from it.
    ColumnCodeList() {
        // Every kind that has a code list gets a scripted engine from the
        // maker, as the code-list edits get theirs.
        SetCodeListLookupMaker([](TComponent* Owner, bool) -> TCodeListLookup* {
            return Create<ScriptedEngine>(Owner);
        });
        Form.reset(Create<ContextForm>(nullptr));
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 400, 200);
        Form->SetName("frm");
        Grid = new TColumnsGrid(Form.get());
        Grid->SetName("gr");
        Grid->SetParent(Form.get());
        Grid->SetBounds(0, 0, 400, 200);
        TStringList Names;
        Names.Add("AD");
        Names.Add("NAZEV");
        Grid->SetListColumn(&Names);
        Grid->AppendRecord(-1, false);
        // Without goEditing the cell would open no in-place editor, which the typing and F5 tests
        // need.
        Grid->SetOptions(Grid->Options() + TGridOptions_{goEditing});
        gridkit::ShowActive(Form.get());
        Grid->SetFocus();
        gridkit::Pump();
        Column = Grid->GetColumn(0);
        // Stays null when the column has no engine or one of another type; the first test asserts
        // that it is there.
        Engine = dynamic_cast<ScriptedEngine*>(Column->Engine());
    }
    // The maker is set for the whole program, so it is taken back here to keep the scripted engine
    // out of other tests.
    ~ColumnCodeList() override { SetCodeListLookupMaker({}); }
    // Cell column 1 is the one driven by GetColumn(0), so the tests work on Column through cell 1,
    // 1.
    void Edit(const std::string& Text) { gridkit::EditCell(Grid, 1, 1, Text); }
    TUniquePtr<ContextForm> Form;
    TColumnsGrid* Grid = nullptr;
    TGridGColumn* Column = nullptr;
    ScriptedEngine* Engine = nullptr;
    gridkit::RefusalProbes Probes;
    testkit::DialogRecorder Dialogs;
};

// Esc must undo whatever happened to the cell while the browser was open, and opening must first
// fetch the context from the form.
TEST_F(ColumnCodeList, F5OpensTheBrowserAndEscPutsTheTextBack) {
    ASSERT_NE(Engine, nullptr) << "a kind with a code list gets an engine";
    Edit("A");
    Grid->InplaceEditor()->SetModified(false);
    // The engine reports a pending answer while its result stays crESC, so it is the result that
    // has to decide.
    Engine->AnswerPending = true;
    // Changes the cell behind the open browser. Without the saved text the cell would keep this
    // one after Esc.
    Engine->DuringBrowser = [&] { Grid->SetCells(1, 1, "typed in the browser"); };
    gridkit::KeyClick(Qt::Key_F5);
    EXPECT_EQ(Engine->ExecutedOver, Grid->InplaceEditor());
    EXPECT_EQ(Grid->GetCells(1, 1), "A") << "Esc puts the text from before the opening back";
    EXPECT_FALSE(Grid->InplaceEditor()->Modified());
    EXPECT_FALSE(Column->ListCheckPending);
    EXPECT_EQ(Grid->Col(), 1);
    EXPECT_EQ(Grid->Row(), 1);
    EXPECT_EQ(Column->CodeListResult, crESC);
    EXPECT_EQ(Engine->Year, 24) << "the form's year";
    EXPECT_EQ(Engine->Company, 3);
    EXPECT_EQ(Engine->AddressSeries, "ADR-SERIES") << "the form's text, at most 10 characters";
    // Read in the engine's order: IDM 0, DRE "XXX", ROK 70, RADA "XX" and an empty KOP.
    EXPECT_EQ(Engine->Context, "0|XXX|70|XX|") << "the configuration context without OnGetCfgParams";
}

TEST_F(ColumnCodeList, APickWritesTheCodeAndMovesOn) {
    std::vector<std::string> Seen;
    // Records the cell as it is at the time of the call, which is what shows the order: the cell
    // is still empty here and holds B7 in the second handler.
    Column->OnCloseCiselnik = [&](TObject*, TCiselnikResult R) {
        Seen.push_back("close " + std::to_string(R) + " cell " + Grid->GetCells(1, 1) + " calls " +
                       std::to_string(Engine->Calls.size()));
    };
    Column->OnCloseCiselnikAfter = [&](TObject*, TCiselnikResult R) {
        Seen.push_back("after " + std::to_string(R) + " cell " + Grid->GetCells(1, 1));
    };
    // The caption is passed by reference, so what the handler appends must reach the engine.
    Column->OnBeforeShowCiselnik = [](TObject*, std::string& Caption) { Caption += "!"; };
    Edit("");
    Engine->Calls.clear();
    Engine->AnswerResult = crENTER;
    Engine->AnswerCode = "B7";
    Column->OpenCodeListByKey();
    // Lets queued messages run before the cell and the position are checked.
    gridkit::Pump();
    EXPECT_EQ(Grid->GetCells(1, 1), "B7");
    EXPECT_EQ(Grid->Col(), 2) << "the pick moves on to the next cell";
    EXPECT_EQ(Column->SelectedKey, "key of B7");
    EXPECT_EQ(Column->SelectedCardId, 42);
    ASSERT_EQ(Seen.size(), 2u);
    // crENTER prints as 1, and the two spaces enclose the empty cell text. The number of calls
    // that follows is left out of the comparison.
    const std::string Closed = "close 1 cell  calls ";
    EXPECT_EQ(Seen[0].rfind(Closed, 0), 0u) << Seen[0] << ": seen before the browser closes and the cell is written";
    EXPECT_EQ(Seen[1], "after 1 cell B7");
    EXPECT_EQ(std::count(Engine->Calls.begin(), Engine->Calls.end(), "caption " + Column->CodeListCaption + "!"), 1);
}

// Break has to be honoured before the first step of opening: the engine gets no call at all, and
// the "A" in the cell isn't saved as the text to return to.
TEST_F(ColumnCodeList, AnOwnerThatBreaksStopsTheOpeningFirst) {
    Column->OnSetBeforeCiselnik = [](TObject*, bool& Break, bool) { Break = true; };
    Edit("A");
    Engine->Calls.clear();
    Column->OpenCodeList();
    EXPECT_TRUE(Engine->Calls.empty());
    EXPECT_EQ(Column->TextBeforeCodeList, "") << "nothing was saved";
}

// The condition depends on the company variant: 1 excludes the value 1 and 0 excludes the value 2.
// An existing condition is kept and joined with AND. Another variant, such as 2, raises 24410 and
// leaves the condition untouched.
TEST_F(ColumnCodeList, TheVatListsConditionGoesInOnce) {
    Column->Ciselnik()->SetTableCode("KDZKDP");
    struct Case {
        int Variant;
        const char* Where;
        const char* Expected;
        int Error;
    };
    const Case Cases[] = {
        {1, "", "KDZKDP != 1", 0},
        {0, "", "KDZKDP != 2", 0},
        {0, "X = 1", "X = 1 AND KDZKDP != 2", 0},
        {2, "", "", 24410},
    };
    Config()->SetCompanyId(1);
    for (const Case& C : Cases) {
        Config()->SetCompanyVariant(C.Variant);
        Column->Ciselnik()->SetWhere(C.Where);
        const int Error = testkit::ErrorCode([&] {
            // Several lookups in a row, because each could add the condition again; the expected
            // text holds it once.
            Column->LocateValue("A1");
            Column->LocateValue("A2");
            Column->IncrementalLocate();
        });
        EXPECT_EQ(Error, C.Error) << C.Variant;
        EXPECT_EQ(Column->Ciselnik()->Where(), C.Expected) << C.Variant << " " << C.Where;
    }
    // The configuration is shared beyond this test, so both values are set back at the end.
    Config()->SetCompanyVariant(-1);
    Config()->SetCompanyId(0);
}

// "A" begins a code, "AX" doesn't and beeps, and "AXY" stays silent because the miss is already
// pending. Two backspaces return to "A", which is found and ends the pending state.
TEST_F(ColumnCodeList, TypingAValueNotInTheListBeepsOnce) {
    Edit("");
    gridkit::TypeText("A");
    EXPECT_EQ(Probes.Beeps, 0);
    EXPECT_FALSE(Column->ListCheckPending);
    gridkit::TypeText("X");
    EXPECT_EQ(Probes.Beeps, 1);
    EXPECT_TRUE(Column->ListCheckPending);
    gridkit::TypeText("Y");
    EXPECT_EQ(Probes.Beeps, 1) << "no second beep while nothing is found";
    gridkit::KeyClick(Qt::Key_Backspace);
    gridkit::KeyClick(Qt::Key_Backspace);
    EXPECT_FALSE(Column->ListCheckPending) << "found again";
}

// Leaving with an unknown value asks whether to create it. The value is accepted only if the user
// says yes and the entry is saved; otherwise the check stays pending, so the value is looked at
// again.
TEST_F(ColumnCodeList, AValueNotInTheListIsOfferedAsANewEntry) {
    struct Case {
        const char* Name;
        int Answer;
        bool Saves;
        bool Valid;
        std::vector<std::string> Calls;
    };
    const Case Cases[] = {
        {"Yes, saved", mrYes, true, true, {"locate Q9", "modify Q9 4"}},
        {"Yes, not saved", mrYes, false, false, {"locate Q9", "modify Q9 4"}},
        {"No", mrNo, true, false, {"locate Q9"}},
    };
    for (const Case& C : Cases) {
        Edit("");
        // The first case saves Q9 among the codes, and the next ones need it missing again.
        Engine->Codes.erase("Q9");
        Engine->SaveEntry = C.Saves;
        // Set by hand in place of typing, which would have raised the flag on a miss.
        Column->ListCheckPending = true;
        Engine->Calls.clear();
        Dialogs.Clear();
        Dialogs.Answer(C.Answer);
        Engine->DuringBrowser = nullptr;
        const bool Valid = Column->ValidateValue("Q9");
        EXPECT_EQ(Valid, C.Valid) << C.Name;
        ASSERT_EQ(Dialogs.Boxes().size(), 1u) << C.Name;
        EXPECT_EQ(Dialogs.Boxes()[0].Text, "Položka v číselníku nenalezena. Mohu založit?") << C.Name;
        EXPECT_EQ(Column->ListCheckPending, !C.Valid) << C.Name;
        std::vector<std::string> Asked;
        for (const std::string& Call : Engine->Calls)
            if (Call.rfind("locate", 0) == 0 || Call.rfind("modify", 0) == 0)
                Asked.push_back(Call);
        // Only the leading lookups and edits are compared: other calls are filtered out above, and
        // those after the expected number are cut off.
        Asked.resize(std::min(Asked.size(), C.Calls.size()));
        EXPECT_EQ(Asked, C.Calls) << C.Name;
    }
}

// The editor's own exception is not passed on as it is. It comes back as an EKel with code 21020,
// whose first entry holds the original text and whose second is added on top.
TEST_F(ColumnCodeList, AFailedEntryEditorIsReportedWithItsCause) {
    Edit("");
    Engine->FailEntry = true;
    Dialogs.Answer(mrYes);
    try {
        Column->InsertNewCode("Q9");
        ADD_FAILURE() << "no error";
    } catch (const EKel& E) {
        EXPECT_EQ(E.Code, 21020);
        ASSERT_EQ(E.Entries.size(), 2u) << "the cause is kept";
        EXPECT_EQ(E.Entries[0].Text, "entry editor failed");
    }
}

// With no records at all the list itself may be missing, so the main form is asked for it before
// any question about a new entry. When the form answers 1, the list is invalidated and opened
// again, and the value isn't accepted yet.
TEST_F(ColumnCodeList, AnEmptyListIsRequestedFromTheMainForm) {
    TCustomForm* MainForm = Application->MainForm();
    // The request goes to the application's main form, so the test's form takes that place for a
    // while and the former one is restored at the end.
    Application->SetMainForm(Form.get());
    Form->RequestAnswer = 1;
    Engine->Codes.clear();
    Edit("");
    Engine->Calls.clear();
    EXPECT_FALSE(Column->InsertNewCode("Q9"));
    EXPECT_TRUE(Dialogs.Boxes().empty()) << "no question";
    EXPECT_EQ(Engine->Calls, (std::vector<std::string>{"invalidate", "open list"}));
    Application->SetMainForm(MainForm);
}

// ReadOnly blocks only the enabling. Disabling goes through in either state, so a button can't
// stay usable after its cell is left.
TEST_F(ColumnCodeList, TheButtonGoesWithTheCellUnlessTheColumnIsReadOnly) {
    TButton Button(Form.get());
    Column->Ciselnik()->SetLinkedControl(&Button);
    Button.SetEnabled(false);
    Column->ReadOnly = true;
    Column->SetCodeListButtonEnabled(true);
    EXPECT_FALSE(Button.Enabled()) << "a read-only column does not enable it";
    Column->ReadOnly = false;
    Column->SetCodeListButtonEnabled(true);
    EXPECT_TRUE(Button.Enabled());
    Column->ReadOnly = true;
    Column->SetCodeListButtonEnabled(false);
    EXPECT_FALSE(Button.Enabled());
    // The button is local to this test, so the link is removed before the button goes.
    Column->Ciselnik()->SetLinkedControl(nullptr);
}

// A required column refuses an empty value, which would get in the way of the button's click. The
// message lifts the checks, and they return once the queued messages have run, whether or not the
// click picked anything.
TEST_F(ColumnCodeList, TheCodeListButtonSuspendsTheChecksForItsClickOnly) {
    Column->Required = true;
    Edit("");
    Grid->Perform(WM_CODELISTFLAGON, 1, 0);
    EXPECT_TRUE(Column->ValidateValue("")) << "while the button's click runs";
    gridkit::Pump();
    EXPECT_FALSE(Column->CodeListButtonPressed) << "after the click, even one that cancelled";
    EXPECT_FALSE(Column->ValidateValue(""));
}

TEST_F(ColumnCodeList, WhileTheBrowserIsShownNoValueIsValid) {
    Edit("A1");
    // Starts as true, so the test also fails if the browser never opens and the callback never
    // runs.
    bool ValidMeanwhile = true;
    // A1 is one of the codes, so it is refused only because the browser is open.
    Engine->DuringBrowser = [&] { ValidMeanwhile = Column->ValidateValue("A1"); };
    Column->OpenCodeList();
    EXPECT_FALSE(ValidMeanwhile);
}

// The column must notice that its engine is gone instead of holding a stale pointer. A1 would be
// found with the engine; without it both lookups answer false. The fixture's own Engine pointer is
// not updated and must not be used after the Free.
TEST_F(ColumnCodeList, FreeingTheEngineLeavesTheColumnWithoutOne) {
    ASSERT_NE(Column->Engine(), nullptr);
    Column->Engine()->Free();
    EXPECT_EQ(Column->Engine(), nullptr);
    EXPECT_FALSE(Column->LocateValue("A1"));
    EXPECT_FALSE(Column->IncrementalLocate());
}

}  // namespace
