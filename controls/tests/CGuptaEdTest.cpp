// The data-bound edit, label and read-only text on the work database: the
// column kind, the data source's notices, the values collected for an
// insert, the value as a number, and the unfocused look.

#include "EntryFormKit.h"

#include "ActionCode.h"

#include "CGDataS.h"
#include "GuiDriver.h"
#include "NumberDigits.h"
#include "cFiltrLa.h"
#include "cGuptaLa.h"
#include "cGuptaTx.h"
#include "cKelDb.h"
#include "cQueryG.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace entrykit;
using testkit::WorkExec;
using testkit::WorkRows;
using testkit::WorkTable;

class DataBound : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        WorkExec("delete from " + WorkTable("KDME"));
        WorkExec("insert into " + WorkTable("KDME") + " (KDME, NZKDME) values ('CZK', 'Koruna')");
        Database = std::make_unique<TKelDatabase>(nullptr);
        Query = std::make_unique<TGuptaQuery>(nullptr);
        Query->SetDatabase(Database.get());
        Source = std::make_unique<TGuptaDataSource>(nullptr);
        Source->SetQuery(Query.get());
        Code = Form->AddEdit("edKDME", TActionCode::acKDME);
        Name = Form->AddEdit("edNZKDME", TActionCode::acNZKDME);
        Label = Create<TGuptaLabel>(Form.get());
        Label->SetParent(Form.get());
        Label->SetActionCode(TActionCode::acNZKDME);
        Text = Create<TGuptaText>(Form.get());
        Text->SetParent(Form.get());
        Text->SetActionCode(TActionCode::acNZKDME);
        for (TGuptaEdit* edit : {Code, Name})
            edit->SetDataSource(Source.get());
        Label->SetDataSource(Source.get());
        Text->SetDataSource(Source.get());
        ShowForm();
    }
    void TearDown() override {
        Form.reset();
        Source.reset();
        Query.reset();
        Database.reset();
        EntryTest::TearDown();
    }
    void Open() {
        Query->SetSQL("select KDME, NZKDME from " + WorkTable("KDME") + " order by KDME");
        Query->Execute();
    }
    std::unique_ptr<TKelDatabase> Database;
    std::unique_ptr<TGuptaQuery> Query;
    std::unique_ptr<TGuptaDataSource> Source;
    TGuptaEdit* Code = nullptr;
    TGuptaEdit* Name = nullptr;
    TGuptaLabel* Label = nullptr;
    TGuptaText* Text = nullptr;
};

TEST_F(DataBound, ColumnKindSetsTheColumn) {
    EXPECT_EQ(Name->FieldName, "NZKDME");
    EXPECT_EQ(Name->Title, "Název měny");
    EXPECT_EQ(Name->MaxLength(), 30);
    EXPECT_FALSE(Name->Required);
    EXPECT_FALSE(Name->HasCodeList);
    EXPECT_TRUE(Code->HasCodeList);
    EXPECT_EQ(Code->CharCase(), ecUpperCase);
    EXPECT_EQ(Code->CodeListTitle, "Kód měny");

    // The same kind again changes nothing, not even a length set since.
    Name->SetMaxLength(5);
    Name->SetActionCode(TActionCode::acNZKDME);
    EXPECT_EQ(Name->MaxLength(), 5);
    EXPECT_TRUE(Dialogs.Boxes().empty());

    // The title label takes the title when it is given.
    auto* title = Create<TLabel>(Form.get());
    Name->SetTitleLabel(title);
    EXPECT_EQ(title->Caption(), "Název měny");

    // A kind the dictionary does not know is told, and the edit keeps its settings.
    Name->SetActionCode(static_cast<TActionCode>(ActionCodeCount + 5));
    ASSERT_EQ(Dialogs.Boxes().size(), 1u);
    EXPECT_EQ(Dialogs.Boxes()[0].Text.rfind("Hodnota edNZKDME.ActionCode  - nenalezena !\n\rJe nutné ji zapsat do souboru:\n\r", 0),
              0u);
    EXPECT_NE(Dialogs.Boxes()[0].Text.find("ActionCodeList.inc nebo\n\r"), std::string::npos);
    EXPECT_EQ(Name->ActionCode(), TActionCode::acNZKDME);
    EXPECT_EQ(Name->FieldName, "NZKDME");

    // A required kind makes the edit required, and a kind that is not
    // releases it again.
    TGuptaEdit* series = Form->AddEdit("edRD", TActionCode::acRD);
    EXPECT_TRUE(series->Required);
    series->SetActionCode(TActionCode::acNZKDME);
    EXPECT_FALSE(series->Required);

    // Controls without a kind bind nothing and keep their first title.
    auto* bare = Create<TGuptaLabel>(Form.get());
    EXPECT_EQ(bare->Title, "Unknown");
    EXPECT_TRUE(bare->FieldName.empty());
}

// The label and the read-only text take the same of their kind as the edit,
// each its alignment and length in its own way.
TEST_F(DataBound, LabelAndTextTakeTheirKind) {
    Label->SetActionCode(TActionCode::acKDME);
    Text->SetActionCode(TActionCode::acKDME);
    for (const TShownColumnKind* shown : {static_cast<TShownColumnKind*>(Label), static_cast<TShownColumnKind*>(Text)}) {
        EXPECT_EQ(shown->FieldName, Code->FieldName);
        EXPECT_EQ(shown->Title, Code->Title);
        EXPECT_EQ(shown->CodeListTitle, "Kód měny");
        EXPECT_TRUE(shown->HasCodeList);
        EXPECT_EQ(shown->Required, Code->Required);
        EXPECT_EQ(shown->DataKind, dtString);
    }
    EXPECT_EQ(Label->MaxLength, Code->MaxLength());
    EXPECT_EQ(Text->MaxLength(), Code->MaxLength());
    EXPECT_EQ(Text->CharCase(), ecUpperCase);
}

// The mouse over a data-bound edit or text lights it when the form says so,
// and leaving puts it out; without the form's answer nothing lights.
TEST_F(DataBound, HotWhileTheMouseIsOver) {
    struct Case {
        const char* Name;
        bool HasQuery;
        bool Answer;
        bool HotInside;
    };
    const Case Cases[] = {
        {"asked yes", true, true, true},
        {"asked no", true, false, false},
        {"not asked", false, true, false},
    };
    for (const Case& c : Cases) {
        int asked = 0;
        THotQueryEvent query;
        if (c.HasQuery)
            query = [&](TObject*, bool& hot) {
                ++asked;
                hot = c.Answer;
            };
        Name->OnHotQuery = query;
        Text->OnHotQuery = query;
        for (TWinControl* control : {static_cast<TWinControl*>(Name), static_cast<TWinControl*>(Text)}) {
            bool& hot = control == Name ? Name->Hot : Text->Hot;
            control->Perform(CM_MOUSEENTER);
            EXPECT_EQ(hot, c.HotInside) << c.Name;
            control->Perform(CM_MOUSELEAVE);
            EXPECT_FALSE(hot) << c.Name;
        }
        EXPECT_EQ(asked, c.HasQuery ? 2 : 0) << c.Name;
    }
}

TEST_F(DataBound, ShownAndClearedWithTheSource) {
    Open();
    EXPECT_EQ(Code->GetText(), "CZK");
    EXPECT_EQ(Name->GetText(), "Koruna");
    EXPECT_FALSE(Name->Modified());
    EXPECT_EQ(Label->Caption(), "Koruna");
    EXPECT_EQ(Text->GetText(), "Koruna");

    // OnAfterFetch may change what is shown.
    Name->OnAfterFetch = [](const std::string& Field, std::string& Value) { Value = Field + ":" + Value; };
    Query->RefreshCurrentRow();
    EXPECT_EQ(Name->GetText(), "NZKDME:Koruna");

    Query->SetOpen(false);
    EXPECT_EQ(Code->GetText(), "");
    EXPECT_EQ(Name->GetText(), "");
    EXPECT_EQ(Label->Caption(), "");
    EXPECT_EQ(Text->GetText(), "");

    // Freed sources let their controls go.
    Source.reset();
    EXPECT_EQ(Name->DataSource(), nullptr);
    EXPECT_EQ(Label->DataSource(), nullptr);
    EXPECT_EQ(Text->DataSource(), nullptr);
}

// What the edits hand to an insert: modified values, or every value with
// AlwayAddUpdateData; never a read-only edit's unless it is locked.
TEST_F(DataBound, CollectedForAnInsert) {
    struct Case {
        const char* Name;
        bool Modified;
        bool Always;
        bool ReadOnly;
        bool Lock;
        const char* Stored;
    } cases[] = {
        {"Modified", true, false, false, false, "Nová"},
        {"Unmodified", false, false, false, false, ""},
        {"Always", false, true, false, false, "Nová"},
        {"ReadOnlyAlways", true, true, true, false, ""},
        {"ReadOnlyLocked", true, false, true, true, "Nová"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open();
        Query->Insert();
        EXPECT_EQ(Name->GetText(), "");
        const std::string key = "K" + std::to_string(++n);
        Code->SetText(key);
        Code->SetModified(true);
        Name->SetReadOnly(false);
        Name->SetReadOnlyLock(false);
        Name->SetText("Nová");
        Name->SetModified(c.Modified);
        Name->AlwayAddUpdateData = c.Always;
        Name->SetReadOnly(c.ReadOnly);
        Name->SetReadOnlyLock(c.Lock);
        std::string posted;
        Name->OnBeforePost = [&](const std::string& Field, std::string& Value) { posted = Field + "=" + Value; };
        Label->OnBeforePost = [](const std::string&, std::string&) { FAIL() << "a label collects nothing"; };
        Query->Post(wsInsert, key);
        Query->Commit();
        EXPECT_EQ(WorkRows("select NZKDME from " + WorkTable("KDME") + " where KDME = '" + key + "'"), c.Stored);
        EXPECT_EQ(posted, *c.Stored ? "NZKDME=Nová" : "");
    }
}

TEST_F(DataBound, ValueAsANumber) {
    struct Case {
        const char* Text;
        double Float;
        int Integer;
    } cases[] = {{"", 0, 0}, {"12", 12, 12}, {"-3", -3, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Name->SetText(c.Text);
        EXPECT_EQ(Name->AsFloat(), c.Float);
        EXPECT_EQ(Name->AsInteger(), c.Integer);
    }
    Name->SetText("1,5");
    EXPECT_EQ(Name->AsFloat(), 1.5);
    EXPECT_ANY_THROW(Name->AsInteger());
    Name->SetText("x");
    EXPECT_ANY_THROW(Name->AsFloat());

    // Writing the value the text already has leaves the text and Modified.
    Name->SetText("07");
    Name->SetModified(false);
    Name->SetAsInteger(7);
    EXPECT_EQ(Name->GetText(), "07");
    Name->SetAsInteger(8);
    EXPECT_EQ(Name->GetText(), "8");
    Name->SetAsFloat(8);
    EXPECT_EQ(Name->GetText(), "8");
    Name->SetAsFloat(2.5);
    EXPECT_EQ(Name->GetText(), "2,5");
}

// The first column holding a pixel that is not the background, -1 if none.
int FirstInkColumn(TControl* Control) {
    const QImage image = testkit::Grab(Control);
    const QRgb background = image.pixel(image.width() / 2, 1);
    for (int x = 2; x < image.width() - 2; ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (image.pixel(x, y) != background && qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

// Unfocused, the edit draws its value aligned and formatted itself; with the
// focus the platform edit shows the text as typed.
TEST_F(DataBound, UnfocusedPaintAlignsTheValue) {
    auto* amount = Form->AddEdit("edAKTIVA", TActionCode::acAKTIVA);
    ASSERT_EQ(amount->Alignment, taRightJustify);
    amount->SetBounds(10, 200, 150, 21);
    amount->SetText("5");
    testkit::ProcessEvents();
    const int unfocused = FirstInkColumn(amount);
    EXPECT_GT(unfocused, 90);
    amount->SetFocus();
    testkit::ProcessEvents();
    const int focused = FirstInkColumn(amount);
    EXPECT_GE(focused, 0);
    EXPECT_LT(focused, 20);
}

// The numbers of every numeric column kind, 10^3 to 10^12, negative and with
// decimals: a control too narrow for one shows it in its kind's format with
// every digit of its whole part, never an exponent or "#", and draws it from
// its start, so that what fits are its first digits.
TEST_F(DataBound, TooWideNumbersOfEveryNumericKindKeepTheirDigits) {
    TCanvas* canvas = Label->Canvas();
    canvas->Font()->Assign(Label->Font());
    const std::vector<std::string> values = testkit::LargeNumbers();
    int kinds = 0;
    for (int ordinal = 0; ordinal < ActionCodeTableCount; ++ordinal) {
        TActionCodeInfo info;
        const auto kind = static_cast<TActionCode>(ordinal);
        if (!GetActionCodeInfo(kind, info) || info.DataType < dtSmallint || info.DataType > dtDecimal)
            continue;
        ++kinds;
        SCOPED_TRACE(std::string(EnumName(kind)));
        for (const std::string& value : values) {
            bool clipped = false;
            const std::string shown = FittedValueText(value, info.DisplayFormat, info.DataType, 12, canvas, clipped);
            ASSERT_EQ(testkit::LostDigits(value, shown), "");
            ASSERT_TRUE(clipped) << value << " shown as " << shown;
            ASSERT_FALSE(FittedValueText(value, info.DisplayFormat, info.DataType, 1000, canvas, clipped).empty());
            ASSERT_FALSE(clipped) << value << " in a wide control";
        }
    }
    EXPECT_GT(kinds, 800);
    bool clipped = true;
    // Texts are never numbers of this kind.
    EXPECT_EQ(FittedValueText("123456789012345", "", dtString, 30, canvas, clipped), "123456789012345");
    EXPECT_FALSE(clipped);
}

// The edit and the label of a price, right-aligned, draw a number too wide
// for them from its first digit: the left edge shows ink, the value stays.
TEST_F(DataBound, TooWideNumbersAreDrawnFromTheirStart) {
    auto* price = Form->AddEdit("edCENA", TActionCode::acCENA);
    price->SetBounds(10, 200, 50, 21);
    auto* label = Create<TGuptaLabel>(Form.get());
    label->SetParent(Form.get());
    label->SetActionCode(TActionCode::acCENA);
    label->SetAutoSize(false);
    label->SetBounds(10, 230, 50, 17);
    ASSERT_EQ(price->Alignment, taRightJustify);
    ASSERT_EQ(label->Alignment(), taRightJustify);
    Name->SetFocus();
    struct Case {
        const char* Value;
        bool FromStart;
    } cases[] = {{"5", false}, {"669255000", true}, {"-1000000000,5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        price->SetText(c.Value);
        label->SetCaption(c.Value);
        testkit::ProcessEvents();
        for (TControl* control : {static_cast<TControl*>(price), static_cast<TControl*>(label)}) {
            const int ink = FirstInkColumn(control);
            ASSERT_GE(ink, 0);
            if (c.FromStart)
                EXPECT_LT(ink, 6);
            else
                EXPECT_GT(ink, 20);
        }
        EXPECT_EQ(price->GetText(), c.Value);
    }
}

TEST_F(DataBound, FilterLabelKeepsItsSettings) {
    auto* label = Create<TFiltrLabel>(Form.get());
    label->SetParent(Form.get());
    label->FixedLabelType = fltRight;
    label->FixedLabel = "Období";
    label->FieldName = "DM";
    label->SetCaption("Od");
    EXPECT_EQ(label->Caption(), "Od");
    EXPECT_EQ(label->FixedLabelType, fltRight);
}

}  // namespace
