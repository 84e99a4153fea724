// The log view: lines kept as they were added (a text of several lines
// makes several), the view following the end of a long log, whole lines
// selected with the mouse and the keys and copied to the clipboard.
#include "Clipbrd.h"
#include "Forms.h"
#include "LogView.h"
#include "VclWidgets.h"
#include "WinWindow.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Copying by index into a vector lets two lists of different classes be compared in one check, and
// a failure prints their lines.
Lines Read(const TStrings* lines) {
    Lines out;
    for (int i = 0; i < lines->Count(); ++i)
        out.push_back(lines->Strings(i));
    return out;
}

// The form stays hidden until a test calls Show, so tests of the lines alone need no window on
// screen. The form owns the view.
class LogView : public ::testing::Test {
protected:
    void SetUp() override {
        Form = CreateUnique<TForm>(nullptr);
        Form->SetBounds(20, 20, 400, 300);
        View = new TLogView(Form.get());
        View->SetParent(Form.get());
        View->SetBounds(10, 10, 300, 200);
    }
    void Show() {
        Form->Show();
        QApplication::processEvents();
    }
    // A click on the line's place in view.
    void ClickLine(int line, Qt::KeyboardModifiers modifiers = {}) {
        const TPoint offset = View->WidgetClientOffset(VclKey);
        const int y = (line - View->TopLine()) * View->LineHeight() + View->LineHeight() / 2;
        QTest::mouseClick(View->Widget(VclKey), Qt::LeftButton, modifiers, QPoint(offset.X + 20, offset.Y + y));
    }
    // The key goes straight to the view's widget, so no test has to give it the focus first.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(View->Widget(VclKey), key, modifiers);
    }
    TUniquePtr<TForm> Form;
    TLogView* View = nullptr;
};

TEST_F(LogView, ATextOfSeveralLinesAddsEachOfThem) {
    // CR LF and LF CR are each one break, while two LF are two with an empty line between. A break
    // at the end starts one more, empty line, and an empty text still adds a line.
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"one line", "abc", {"abc"}},
        {"empty", "", {""}},
        {"LF", "a\nb", {"a", "b"}},
        {"CR LF", "a\r\nb", {"a", "b"}},
        {"LF CR", "a\n\rb", {"a", "b"}},
        {"CR", "a\rb", {"a", "b"}},
        {"two breaks", "a\n\nb", {"a", "", "b"}},
        {"break at the end", "a\n", {"a", ""}},
        {"Czech bytes", "Příliš\nžluťoučký", {"Příliš", "žluťoučký"}},
    };
    for (const auto& c : cases) {
        View->Lines()->Clear();
        View->Lines()->Add("before");
        // Add returns the index of the first line it made, so the result is 1 behind "before"
        // however many lines the text holds.
        EXPECT_EQ(View->Lines()->Add(c.text), 1) << c.name;
        Lines expected = {"before"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Read(View->Lines()), expected) << c.name;
    }
}

TEST_F(LogView, LinesChangeAsAStringListsDo) {
    // The string list gets the same calls as the view, so its contents are the expected result and
    // no step needs one written out.
    TStringList reference;
    TStrings* lines = View->Lines();
    // Each step on both lists; a long line and many short ones between.
    for (int i = 0; i < 3000; ++i) {
        // Every 500th line is 70000 characters long, six in all, so the edits below also meet
        // lines longer than 16 bits can count.
        const std::string line = i % 500 == 0 ? std::string(70000, static_cast<char>('a' + i % 26))
                                              : "line " + std::to_string(i);
        lines->Add(line);
        reference.Add(line);
    }
    const struct {
        const char* name;
        std::function<void(TStrings*)> step;
    } steps[] = {
        {"insert at the start", [](TStrings* l) { l->Insert(0, "first"); }},
        {"insert in the middle", [](TStrings* l) { l->Insert(1500, "middle"); }},
        {"insert at the end", [](TStrings* l) { l->Insert(l->Count(), "last"); }},
        {"put", [](TStrings* l) { l->Put(7, "seventh"); }},
        {"delete", [](TStrings* l) { l->Delete(3); }},
        {"delete the last", [](TStrings* l) { l->Delete(l->Count() - 1); }},
        {"text set anew", [](TStrings* l) { l->SetText("x\r\ny\r\n"); }},
        {"added after", [](TStrings* l) { l->Add("z"); }},
    };
    for (const auto& s : steps) {
        // The steps build on each other: each starts from the lines the one before left, and both
        // lists must take all of them in the same order.
        s.step(lines);
        s.step(&reference);
        EXPECT_EQ(Read(lines), Read(&reference)) << s.name;
    }
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
}

TEST_F(LogView, ALongLogAddedInBatchesShowsItsEndAndScrollsBack) {
    Show();
    const int batches = 40, perBatch = 5000;
    for (int b = 0; b < batches; ++b) {
        // The break goes before each row but the first. One at the end would add an empty line to
        // every batch and shift the numbers of the rows after it.
        std::string batch;
        for (int i = 0; i < perBatch; ++i)
            batch += (i ? "\n" : "") + std::string("row ") + std::to_string(b * perBatch + i);
        View->Lines()->Add(batch);
        View->ShowEnd();
        QApplication::processEvents();
    }
    const int count = batches * perBatch;
    ASSERT_EQ(View->Lines()->Count(), count);
    // Rows 4999 and 5000 lie on either side of the first join between batches, where a lost or
    // doubled line would show.
    for (int row : {0, 4999, 5000, 123456, count - 1})
        EXPECT_EQ(View->Lines()->Strings(row), "row " + std::to_string(row));
    // The last line sits at the bottom of the view, with no empty rows below it.
    EXPECT_EQ(View->TopLine() + View->VisibleLineCount(), count);
    // The scroll bar counts in lines, and near 200000 its position is well beyond what 16 bits
    // hold.
    EXPECT_EQ(GetScrollPos(View->Handle(), SB_VERT), View->TopLine());
    // The keys move from the end back to the start.
    ClickLine(count - 1);
    EXPECT_EQ(View->SelFirst(), count - 1);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View->TopLine(), 0);
    EXPECT_EQ(View->SelFirst(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(View->SelFirst(), View->VisibleLineCount());
    // Taking the lines away leaves an empty view at the top.
    View->Lines()->Clear();
    EXPECT_EQ(View->TopLine(), 0);
    // With no lines there is nothing to select, which is told as -1.
    EXPECT_EQ(View->SelFirst(), -1);
}

TEST_F(LogView, SelectedLinesAreCopiedWithTheirLineBreaks) {
    View->Lines()->Add("zero\none\ntwo\nthree\nfour\nfive");
    Show();
    ClickLine(1);
    ClickLine(3, Qt::ShiftModifier);
    EXPECT_EQ(View->SelFirst(), 1);
    EXPECT_EQ(View->SelLast(), 3);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Every copied line ends with CR LF, the last one too, although the lines were added with LF
    // alone.
    EXPECT_EQ(Clipboard()->AsText(), "one\r\ntwo\r\nthree\r\n");
    // Shift+Up moves the free end from 3 back to 2 and leaves the fixed end at 1, so "three" drops
    // out of the copy.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "one\r\ntwo\r\n");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), "zero\r\none\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
}

}  // namespace
