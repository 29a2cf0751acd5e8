// bench-layer: engine
// What rendering a text's picture costs, from a script's one-row text to
// the largest a script may ask for: each iteration changes one letter and
// rebuilds the picture (the border passes and the text into the bitmap, of
// the same size each time). The time column is milliseconds per rebuild;
// the counters are the picture's size, the draws of the text field a
// rebuild makes and the pixel-passes (pixels and letters times draws) that the bound on
// content's texts counts (FlxText::kMaxRenderPerText), in millions, and
// ns_per_pixel_pass relates the two.
//
//   BM_TextRender/0   a script text's default: 16 px, one row across the screen, border 2
//   BM_TextRender/1   four rows of 32 px across the screen, border 2
//   BM_TextRender/2   the same with a border of 4
//   BM_TextRender/3   a text filling the screen, 32 px, border 4
//   BM_TextRender/4   six letters at 300 px, border 30
//   BM_TextRender/5   1 024 letters at 300 px without a border (a picture of the largest side)
//   BM_TextRender/6   65 536 letters at 300 px without a border (the same picture)

#include <benchmark/benchmark.h>

#include <string>

#include "EngineBench.h"
#include "engine/text/FlxText.h"
#include "platform/TextField.h"

namespace {

struct Case {
  int32_t size;
  double fieldWidth;
  int letters;
  double border;
};

constexpr Case kCases[] = {
    {16, 1280, 60, 2}, {32, 1280, 260, 2},  {32, 1280, 260, 4},     {32, 1280, 1400, 4},
    {300, 0, 6, 30},  {300, 0, 1024, 0},  {300, 0, 65536, 0},
};

void BM_TextRender(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  EngineBench engine;
  std::string words;
  for (int i = 0; i < c.letters; ++i) words += (i % 7 == 6) ? ' ' : 'W';
  auto text = make<FlxText>(0, 0, c.fieldWidth, words, c.size);
  text->setFormat(std::string("vcr.ttf"), c.size, 0xFFFFFFFFu, std::string("center"),
                  c.border > 0 ? FlxTextBorderStyle::OUTLINE : FlxTextBorderStyle::NONE, 0xFF000000u);
  text->set_borderSize(c.border);
  text->regenGraphic();
  long long n = 0;
  for (auto _ : state) {
    words[0] = (n++ % 2) ? 'M' : 'W';
    text->set_text(words);
    text->regenGraphic();
  }
  text->set_text(words);
  const double passes = double(text->renderCost(true));
  const double draws = passes / (double(text->frameWidth) * text->frameHeight +
                                 double(text->textField->text16().size()) * FlxText::kLetterPixels);
  state.counters["width"] = text->frameWidth;
  state.counters["height"] = text->frameHeight;
  state.counters["draws"] = draws;
  state.counters["M_pixel_passes"] = passes / 1e6;
  state.counters["ns_per_pixel_pass"] =
      benchmark::Counter(passes * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  text->destroy();
}
BENCHMARK(BM_TextRender)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
