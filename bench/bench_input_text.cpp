// bench-layer: engine
// Typing into a focused text field: one character typed at the end, then
// taken back with Backspace, and the field drawn, per iteration. Every edit
// measures the characters again from the field's laid-out text (one layout
// per edit, then one box per character), scrolls and rebuilds the text's
// bitmap. Texts of 8, 64 and 256 characters in a 150-pixel field, so the
// longer ones scroll. The time column is microseconds per typed-and-erased
// character; allocs_per_edit counts heap allocations per edit once warm.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/ui/FlxInputText.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "platform/KeyboardEvent.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"

namespace {

void BM_TypeAndEraseOneCharacter(benchmark::State& state) {
  EngineBench engine;
  const int length = static_cast<int>(state.range(0));
  std::string start;
  for (int i = 0; i < length; ++i) start += static_cast<char>('a' + i % 26);
  auto field = make<FlxInputText>(40, 40, 150, start, 12);
  field->set_hasFocus(true);
  auto typed = make<platform::TextEvent>(platform::TextEvent::TEXT_INPUT, true, true, "x");
  auto backspace = make<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 0, 8);
  auto edit = [&] {
    CameraFrontEnd::lockCamera(*engine.camera);
    field->onTextInput(*typed);
    field->onKeyDown(*backspace);
    field->draw();
    engine.camera->render();
  };
  for (int i = 0; i < 20; ++i) edit();
  const long long before = allocationCount();
  long long edits = 0;
  for (auto _ : state) {
    edit();
    edits += 2;
  }
  state.counters["allocs_per_edit"] = edits ? double(allocationCount() - before) / edits : 0;
  state.counters["scrollH"] = field->textField->scrollH();
  field->destroy();
}
BENCHMARK(BM_TypeAndEraseOneCharacter)->ArgName("chars")->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
