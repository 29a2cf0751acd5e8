// bench-layer: engine
// Loading a layout document of 500 widget elements into a root container:
// every element kind of the loader in rotation (texts, buttons plain,
// toggling and skinned from graphic children, sprite buttons, check boxes,
// radio groups of three, input texts, steppers, drop-downs of three
// entries, bars, lines, boxes, regions, tile tests, sprites, nine-slice
// panels), laid out in a grid, with a tooltip on every tenth element.
//
// BM_LayoutLoad500: one iteration parses the document text, loads it into
// a new container and destroys the container; the time column is the time
// per document, allocs_per_frame the heap allocations per document.
// BM_LayoutParse500: the parse alone, to tell the reader's share.
// The graphic cache is emptied between iterations (outside the timing), so
// every iteration paints its skins afresh as the first load of a screen
// does.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCount.h"
#include "EngineBench.h"
#include "engine/addons/ui/FlxUI.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "platform/Sprite.h"
#include "runtime/Xml.h"

namespace {

constexpr int kElements = 500;

std::string element(int i) {
  const std::string id = "w" + std::to_string(i);
  const std::string at = " x=\"" + std::to_string(10 + (i % 20) * 62) + "\" y=\"" + std::to_string(10 + (i / 20) * 28) + "\"";
  const std::string tip = i % 10 == 0 ? "<tooltip text=\"Tip " + std::to_string(i) + "\"><body text=\"Body\"/></tooltip>" : "";
  switch (i % 17) {
    case 0: return "<text id=\"" + id + "\"" + at + " width=\"60\" text=\"Text " + std::to_string(i) + "\">" + tip + "</text>";
    case 1: return "<button id=\"" + id + "\"" + at + " width=\"60\" label=\"B" + std::to_string(i) + "\">" + tip + "<param type=\"int\" value=\"" + std::to_string(i) + "\"/></button>";
    case 2: return "<button_toggle id=\"" + id + "\"" + at + " width=\"60\" label=\"T\">" + tip + "</button_toggle>";
    case 3:
      return "<button id=\"" + id + "\"" + at + " width=\"60\" height=\"20\" label=\"S\">" + tip +
             "<graphic name=\"up\" image=\"RAW:engine/ui/img/chrome_light\" slice9=\"6,6,12,12\"/>"
             "<graphic name=\"over\" image=\"RAW:engine/ui/img/chrome\" slice9=\"6,6,12,12\"/>"
             "<text color=\"0xff802020\"><color name=\"over\" value=\"0xff000000\"/></text></button>";
    case 4: return "<button id=\"" + id + "\"" + at + " width=\"40\" height=\"20\"><sprite width=\"12\" height=\"12\" color=\"0xffe0a020\"/>" + tip + "</button>";
    case 5: return "<checkbox id=\"" + id + "\"" + at + " label=\"Check\" label_width=\"40\">" + tip + "</checkbox>";
    case 6: return "<radio_group id=\"" + id + "\"" + at + " y_space=\"8\"><radio id=\"a\" label=\"A\"/><radio id=\"b\" label=\"B\"/><radio id=\"c\" label=\"C\"/>" + tip + "</radio_group>";
    case 7: return "<input_text id=\"" + id + "\"" + at + " width=\"60\" text=\"typed\" filter=\"alphanumeric\">" + tip + "</input_text>";
    case 8: return "<numeric_stepper id=\"" + id + "\"" + at + " value=\"3\" max=\"20\">" + tip + "</numeric_stepper>";
    case 9: return "<dropdown id=\"" + id + "\"" + at + "><data name=\"x\" label=\"X\"/><data name=\"y\" label=\"Y\"/><data name=\"z\" label=\"Z\"/>" + tip + "</dropdown>";
    case 10: return "<bar id=\"" + id + "\"" + at + " width=\"60\" height=\"8\" value=\"40\" border_color=\"0xffffffff\">" + tip + "</bar>";
    case 11: return "<line id=\"" + id + "\"" + at + " axis=\"h\" width=\"60\" thickness=\"2\">" + tip + "</line>";
    case 12: return "<box id=\"" + id + "\"" + at + " width=\"60\" height=\"20\" thickness=\"2\">" + tip + "</box>";
    case 13: return "<region id=\"" + id + "\"" + at + " width=\"60\" height=\"20\">" + tip + "</region>";
    case 14: return "<tile_test id=\"" + id + "\"" + at + " width=\"60\" height=\"20\" tiles_w=\"6\" tiles_h=\"2\">" + tip + "</tile_test>";
    case 15: return "<sprite id=\"" + id + "\"" + at + " width=\"60\" height=\"20\" color=\"0xff4080c0\">" + tip + "</sprite>";
    default: return "<chrome id=\"" + id + "\"" + at + " width=\"60\" height=\"20\">" + tip + "</chrome>";
  }
}

std::string document() {
  std::string doc = "<data>";
  for (int i = 0; i < kElements; ++i) doc += element(i);
  return doc + "</data>";
}

struct Layouts : EngineBench {
  std::string text = document();
  Layouts() {
    FlxUIAssets::registerEmbedded();  // the default skins
    FlxG::set_mouse(make<FlxMouse>(make<platform::Sprite>()));
  }
};

void BM_LayoutLoad500(benchmark::State& state) {
  Layouts scene;
  long long allocations = 0, documents = 0;
  for (auto _ : state) {
    const long long before = allocationCount();
    Xml doc = Xml::parse(scene.text);
    auto ui = make<FlxUI>();
    ui->load(doc.firstElement());
    benchmark::DoNotOptimize(ui->getAsset("w499"));
    ui->destroy();
    ui = nullptr;
    allocations += allocationCount() - before;
    ++documents;
    state.PauseTiming();
    FlxUI9SliceSprite::resetCaches();
    FlxG::bitmap->clearCache();
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = double(allocations) / double(documents > 0 ? documents : 1);
  state.counters["elements"] = kElements;
}

void BM_LayoutParse500(benchmark::State& state) {
  Layouts scene;
  countFrameAllocations(state, [&] { benchmark::DoNotOptimize(Xml::parse(scene.text).firstElement()); });
}

}  // namespace

BENCHMARK(BM_LayoutLoad500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutParse500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
