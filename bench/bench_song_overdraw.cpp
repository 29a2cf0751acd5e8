// The pixels the song screen fills each frame, on every built-in stage with
// the HUD its stage file names: the real program as bench_song_frame_busy
// runs it (SongScreenBench.h: the densest chart at double scroll speed,
// played by the bot), ten seconds into the song, with the renderer counting
// the pixels of every draw (`GLRenderer::setCountPixels`).
//
// Counters, per frame over ten seconds of the song, in screens (pixels
// filled ÷ the window's 1280 × 720):
//   overdraw        every pixel filled, in every target (mean)
//   overdraw_max    the frame that filled the most
//   layer_overdraw  of them, the offscreen layers' own: the filter passes of
//                   cameras with filters and the quads that put the layers
//                   on the screen
//   draw_calls      the renderer's, mean per frame
// After the timed frames it prints the frame's fill by camera and the layers
// that fill the most: each member of the song screen (and of its groups, one
// level down) taken out of its slot for one more drawing of the same frame,
// the difference being what it fills (its sprites, and the layer it makes a
// camera draw). A layer is named by its class and picture and shown with its
// alpha: one below 1/510 changes no pixel of an 8-bit target.
//
// The frame's draw time is bench_song_frame_busy's; pixel counting costs a
// little per draw, so it is off there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SongScreenBench.h"
#include "engine/FlxCamera.h"
#include "engine/FlxGame.h"
#include "engine/FlxSprite.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/group/FlxTypedGroup.h"
#include "engine/group/FlxTypedSpriteGroup.h"
#include "runtime/Reflect.h"

namespace {

constexpr int kTopLayers = 8;

struct LayerFill {
  std::string name;
  double screens = 0;
};

// A member's name for the table: its class, its picture (the asset's file
// name) and its alpha.
std::string layerName(FlxBasic& b) {
  std::string name = b.getClass() ? b.getClass()->name() : std::string("?");
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
  if (auto* s = dynamic_cast<FlxSprite*>(&b)) {
    if (const Ref<FlxGraphic>& g = s->get_graphic()) {
      std::string key = g->assetsKey.empty() ? g->key : g->assetsKey;
      if (const size_t slash = key.rfind('/'); slash != std::string::npos) key = key.substr(slash + 1);
      if (key.size() > 40) key = key.substr(0, 40);
      name += " " + key;
    }
    char alpha[32];
    std::snprintf(alpha, sizeof alpha, " (alpha %g)", s->get_alpha());
    name += alpha;
  }
  return name;
}

// The group a member keeps its members in, if it is one.
FlxTypedGroupBase* groupOf(FlxBasic& b) {
  if (auto* g = dynamic_cast<FlxTypedGroupBase*>(&b)) return g;
  if (auto* sg = dynamic_cast<FlxTypedSpriteGroupBase*>(&b)) return sg->innerGroup();
  return nullptr;
}

class FillProbe {
 public:
  explicit FillProbe(SongScreenBench& bench) : bench_(bench) {}

  // Pixels of one more drawing of the current frame, in screens: the
  // cameras' draw lists made again from the song screen's members, then
  // drawn.
  double drawScreens() {
    if (FlxG::game) FlxG::game->draw();
    bench_.draw();
    const platform::GLRenderer::Stats& s = bench_.renderer().lastStats();
    return s.pixels / screen();
  }
  double screen() const { return 1280.0 * 720.0; }

  // What each member of `group` fills (one level into its groups while
  // `depth` > 0), appended to `out`: taken out of its slot for one drawing.
  void measure(FlxTypedGroupBase& group, double whole, int depth, const std::string& prefix,
               std::vector<LayerFill>& out) {
    for (size_t i = 0; i < group.members.size(); ++i) {
      Ref<FlxBasic> member = group.members[i];
      if (!member || !member->get_exists() || !member->get_visible()) continue;
      group.members[i] = nullptr;
      const double without = drawScreens();
      group.members[i] = member;
      const double own = whole - without;
      const std::string name = prefix + layerName(*member);
      FlxTypedGroupBase* inner = groupOf(*member);
      if (inner && depth > 0 && inner->members.size() > 1 && own > 0.01) {
        measure(*inner, whole, depth - 1, name + " > ", out);
      } else if (own > 0.001) {
        // How many of its picture's pixels land on one of the screen's: far
        // above 1, the picture is drawn much smaller than it is made.
        std::string texels;
        if (auto* s = dynamic_cast<FlxSprite*>(member.get()); s && !inner) {
          char ratio[48];
          std::snprintf(ratio, sizeof ratio, ", %.2f texels a pixel", double(s->frameWidth) * s->frameHeight /
                                                                          (own * screen()));
          texels = ratio;
        }
        out.push_back({name + texels, own});
      }
    }
  }

 private:
  SongScreenBench& bench_;
};

void BM_SongOverdraw(benchmark::State& state) {
  SongScreenBench bench(kBuiltInStages[state.range(0)]);
  if (!bench.start(state) || !bench.warm(state, 60 * 15)) return;
  platform::GLRenderer& renderer = bench.renderer();
  renderer.setCountPixels(true);
  const double screen = 1280.0 * 720.0;

  double pixels = 0, most = 0, layers = 0, calls = 0;
  long long frames = 0;
  for (auto _ : state) {
    bench.untimedStep();
    bench.step();
    bench.draw();
    const platform::GLRenderer::Stats& s = renderer.lastStats();
    pixels += s.pixels;
    most = std::max(most, s.pixels);
    layers += s.layerPixels;
    calls += s.drawCalls;
    ++frames;
  }
  const double n = frames > 0 ? double(frames) : 1;
  state.counters["overdraw"] = pixels / n / screen;
  state.counters["overdraw_max"] = most / screen;
  state.counters["layer_overdraw"] = layers / n / screen;
  state.counters["draw_calls"] = calls / n;

  // The last frame, taken apart.
  FillProbe probe(bench);
  const double whole = probe.drawScreens();
  std::printf("stage \"%s\": %.2f screens in the last frame (%.2f of offscreen layers)\n", bench.stage(), whole,
              renderer.lastStats().layerPixels / screen);
  if (PlayState* song = SongScreenBench::song()) {
    for (const auto& [label, camera] :
         {std::pair<const char*, FlxCamera*>{"camGame", song->camGame.get()}, {"camHUD", song->camHUD.get()},
          {"camOther", song->camOther.get()}}) {
      if (!camera || !camera->get_visible()) continue;
      camera->set_visible(false);
      const double without = probe.drawScreens();
      camera->set_visible(true);
      std::printf("  camera %-8s %6.2f screens%s\n", label, whole - without,
                  camera->filtersEnabled && camera->flashSprite && !camera->flashSprite->filters().empty()
                      ? " (with filters)"
                      : "");
    }
    std::vector<LayerFill> fills;
    probe.measure(*song, whole, 1, "", fills);
    std::sort(fills.begin(), fills.end(), [](const LayerFill& a, const LayerFill& b) { return a.screens > b.screens; });
    const size_t shown = std::min<size_t>(fills.size(), kTopLayers);
    for (size_t i = 0; i < shown; ++i) std::printf("  %6.2f  %s\n", fills[i].screens, fills[i].name.c_str());
  }
  renderer.setCountPixels(false);
}
// Ten seconds of the song, frame by frame.
BENCHMARK(BM_SongOverdraw)->DenseRange(0, kBuiltInStageCount - 1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
