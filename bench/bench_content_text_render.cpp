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
//
// What laying a text out costs (FlxText::kLayoutLetterPixels): each
// iteration changes every word and measures the text, which lays it out and
// renders nothing. The time column is milliseconds per layout; ns_per_letter
// is the time of one letter's share.
//
//   BM_TextLayout/0   65 536 letters in one word at 16 px (one line)
//   BM_TextLayout/1   the same at 300 px
//   BM_TextLayout/2   65 536 letters in words of 6 at 16 px, wrapped at 1280
//   BM_TextLayout/3   the same at 300 px (some 11 000 lines)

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

constexpr Case kLayoutCases[] = {
    {16, 0, 65536, 0},
    {300, 0, 65536, 0},
    {16, 1280, 65536, 0},
    {300, 1280, 65536, 0},
};

void BM_TextLayout(benchmark::State& state) {
  const Case& c = kLayoutCases[state.range(0)];
  EngineBench engine;
  std::string words;
  for (int i = 0; i < c.letters; ++i) words += (c.fieldWidth > 0 && i % 7 == 6) ? ' ' : 'W';
  auto text = make<FlxText>(0, 0, c.fieldWidth, words, c.size);
  text->setFormat(std::string("vcr.ttf"), c.size, 0xFFFFFFFFu, std::string("center"));
  text->textField->textHeight();
  // Every word new at every layout (nothing the shaper keeps is of use):
  // letters from A to Z shifted by the iteration.
  long long n = 0;
  for (auto _ : state) {
    ++n;
    for (size_t i = 0; i < words.size(); ++i)
      if (words[i] != ' ') words[i] = char('A' + (i * 7 + size_t(n)) % 26);
    text->set_text(words);
    benchmark::DoNotOptimize(text->textField->textHeight());
  }
  state.counters["lines"] = text->textField->numLines();
  state.counters["ns_per_letter"] = benchmark::Counter(double(text->textField->text16().size()) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  text->destroy();
}
BENCHMARK(BM_TextLayout)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
