// Measuring text on a canvas, as grids and labels do for every cell they
// lay out: TextWidth of cell texts in a font that stays, and in fonts that
// change between the measurements.
//
//   ./bin/kel_canvas_text_bench --benchmark_enable_random_interleaving=true

#include "Graphics.h"
#include "OffscreenBench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> CellTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i)
        texts.push_back("Příliš žluťoučký kůň " + std::to_string(i * 7919));
    return texts;
}

void BM_TextWidthSameFont(benchmark::State& state) {
    auto bitmap = CreateUnique<TBitmap>();
    bitmap->SetSize(200, 20);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetName("MS Sans Serif");
    canvas->Font()->SetHeight(-11);
    const std::vector<std::string> texts = CellTexts();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas->TextWidth(texts[i++ % texts.size()]));
}
BENCHMARK(BM_TextWidthSameFont)->UseRealTime();

void BM_TextWidthTwoFonts(benchmark::State& state) {
    auto bitmap = CreateUnique<TBitmap>();
    bitmap->SetSize(200, 20);
    TCanvas* canvas = bitmap->Canvas();
    const std::vector<std::string> texts = CellTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        // A bold title cell, then a plain data cell, as a grid row draws them.
        canvas->Font()->SetStyle(i % 2 ? TFontStyles{} : TFontStyles{fsBold});
        benchmark::DoNotOptimize(canvas->TextWidth(texts[i++ % texts.size()]));
    }
}
BENCHMARK(BM_TextWidthTwoFonts)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::TOffscreenBenchmarks benchmarks(argc, argv);
    if (!benchmarks.ArgumentsTaken())
        return 1;
    benchmarks.Run();
    return 0;
}
