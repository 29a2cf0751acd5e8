// bench-layer: platform
// Text layout: a word-wrapped paragraph of 1 000 characters, laid out for
// the first time (no shaped words cached) and again after a small change to
// its text (the usual case: a score or a typed character).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/TextField.h"
#include "platform/text/FaceLibrary.h"

using namespace platform;

namespace {

std::string paragraph() {
  static const char* words[] = {"rhythm", "note", "beat", "the",    "arrow", "combo",  "miss", "sick",
                                "good",   "bad",  "shit", "health", "score", "accuracy", "song", "week"};
  std::string s;
  unsigned seed = 12345;
  while (s.size() < 1000) {
    // The fixed seed gives the same text on every run; the unsigned product wraps by definition,
    // and the word is picked from the higher bits.
    seed = seed * 1103515245u + 12345u;
    s += words[(seed >> 16) % 16];
    s += ' ';
  }
  // The last word may overshoot, so the cut gives exactly 1000 characters, possibly ending inside
  // a word.
  s.resize(1000);
  return s;
}

Ref<TextField> makeField() {
  auto tf = make<TextField>();
  tf->setDefaultTextFormat(TextFormat("VCR OSD Mono", 16, 0xFFFFFF));
  tf->setWordWrap(true);
  tf->setMultiline(true);
  tf->setWidth(400);
  return tf;
}

void BM_LayoutCold(benchmark::State& state) {
  const std::string text = paragraph();
  text::FontFace* face = text::resolveFace("VCR OSD Mono", false, false).face;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied on every pass, as the previous pass left its words cached; this and the field's
    // set-up stay outside the timing, so only numLines() is measured.
    face->clearShapeCache();
    auto tf = makeField();
    tf->setText(text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(tf->numLines());
  }
}
BENCHMARK(BM_LayoutCold)->Unit(benchmark::kMicrosecond);

void BM_LayoutWarmAfterTextChange(benchmark::State& state) {
  std::string text = paragraph();
  auto tf = makeField();
  tf->setText(text);
  benchmark::DoNotOptimize(tf->numLines());
  int i = 0;
  for (auto _ : state) {
    // Passes alternate y, x, y, so each text differs from the one set before it.
    text[500] = (i++ & 1) ? 'x' : 'y';  // one word changes
    tf->setText(text);
    benchmark::DoNotOptimize(tf->textHeight());
  }
}
BENCHMARK(BM_LayoutWarmAfterTextChange)->Unit(benchmark::kMicrosecond);

void BM_AppendOneCharacterAndMeasure(benchmark::State& state) {
  auto tf = makeField();
  tf->setWordWrap(false);
  for (auto _ : state) {
    // Lengths cycle from 1 to 41: at 40 one more is appended, at 41 the text is emptied first.
    if (tf->length() > 40) tf->setText("");
    tf->appendText("a");
    benchmark::DoNotOptimize(tf->textWidth());
  }
}
BENCHMARK(BM_AppendOneCharacterAndMeasure)->Unit(benchmark::kMicrosecond);

void BM_RenderParagraph(benchmark::State& state) {
  auto tf = makeField();
  tf->setText(paragraph());
  tf->setAutoSize(TextFieldAutoSize::LEFT);
  // Auto-size is set before the height is read; the cast drops any fraction, so one row is added:
  // 300.5 gives 301.
  BitmapData bmp(400, static_cast<int>(tf->height()) + 1, true, 0);
  for (auto _ : state) {
    tf->renderTo(bmp);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
