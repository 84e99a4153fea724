// A statement of a megabyte pasted into KelTalk's statement editor (a memo
// with word wrap, as Memo1) and shown, beside a plain Qt text edit without
// wrap of the same size and font; the same megabyte in 10,000 lines; and a
// key typed at the end of the long line once it is there.
//
//   ./bin/kel_memo_paste_bench --benchmark_enable_random_interleaving=true

#include "Cp1250.h"
#include "Forms.h"
#include "GuiDriver.h"
#include "OffscreenBench.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr std::size_t kStatementBytes = 1 << 20;

// select count(*) from L where ID in (0, 1, 2, ...) of a megabyte, broken
// into lines of about the given length (0: one line).
std::string Statement(std::size_t lineLength) {
    std::string text = "select count(*) from L where ID in (0";
    std::size_t lineStart = 0;
    for (int n = 1; text.size() < kStatementBytes - 2; ++n) {
        text += ", " + std::to_string(n);
        if (lineLength > 0 && text.size() - lineStart >= lineLength) {
            text += "\n";
            lineStart = text.size();
        }
    }
    return text + ")";
}

// The statement editor as the console has it: Memo1's size and font, word
// wrap on.
struct TEditorForm {
    TUniquePtr<TForm> Form = CreateUnique<TForm>(nullptr);
    TMemo* Memo = nullptr;
    TEditorForm() {
        Form->SetBounds(100, 60, 594, 401);
        Memo = new TMemo(Form.get());
        Memo->SetParent(Form.get());
        Memo->SetBounds(0, 23, 586, 164);
        Memo->Font()->SetName("Fixedsys");
        Memo->Font()->SetCharset(EASTEUROPE_CHARSET);
        Form->Show();
        testkit::ProcessEvents();
    }
};

void PasteAndShow(QWidget* edit, const std::function<void()>& paste) {
    paste();
    QApplication::processEvents();
    edit->repaint();
}

void PasteIntoMemo(benchmark::State& state, std::size_t lineLength) {
    TEditorForm editor;
    const QString text = QString::fromStdString(text::Cp1250ToUtf8(Statement(lineLength)));
    QWidget* widget = testkit::WidgetOf(editor.Memo);
    for (auto _ : state) {
        state.PauseTiming();
        editor.Memo->SetText("");
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        PasteAndShow(widget, [&] { editor.Memo->PasteFromClipboard(); });
    }
    if (editor.Memo->GetText().size() < kStatementBytes)
        state.SkipWithError("the statement was not pasted");
}

void BM_PasteOneLineIntoTheEditor(benchmark::State& state) { PasteIntoMemo(state, 0); }
BENCHMARK(BM_PasteOneLineIntoTheEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PasteTenThousandLinesIntoTheEditor(benchmark::State& state) {
    PasteIntoMemo(state, kStatementBytes / 10000);
}
BENCHMARK(BM_PasteTenThousandLinesIntoTheEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain Qt text edit of the editor's size and font, without wrap.
void BM_PasteOneLineIntoAPlainQtTextEdit(benchmark::State& state) {
    QPlainTextEdit edit;
    edit.setGeometry(100, 83, 586, 164);
    edit.setFont(QFont(QStringLiteral("Fixedsys")));
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.show();
    QApplication::processEvents();
    const QString text = QString::fromStdString(Statement(0));
    for (auto _ : state) {
        state.PauseTiming();
        edit.clear();
        QApplication::clipboard()->setText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        PasteAndShow(&edit, [&] { edit.paste(); });
    }
}
BENCHMARK(BM_PasteOneLineIntoAPlainQtTextEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

// A key typed at the end of the pasted line, shown.
void BM_TypeAfterTheLongLine(benchmark::State& state) {
    TEditorForm editor;
    editor.Memo->SetText(Statement(0));
    editor.Memo->SetFocus();
    editor.Memo->SetSelStart(static_cast<int>(kStatementBytes));
    QWidget* widget = testkit::WidgetOf(editor.Memo);
    QApplication::processEvents();
    for (auto _ : state) {
        testkit::KeyClick(editor.Memo, Qt::Key_Space);
        QApplication::processEvents();
        widget->repaint();
    }
}
BENCHMARK(BM_TypeAfterTheLongLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    benchmarks.Run();
    return 0;
}
