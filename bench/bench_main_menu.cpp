// The main menu as the program opens it, headless, with the build's content.
//
//   BM_MainMenuFrame        one whole frame of the menu once warm (update and
//                           drawing), with the pointer resting on a song
//                           icon, so the hover easing runs every frame, and
//                           the page scrolled by the down key. Reported: the
//                           time per frame and the heap allocations per
//                           frame (the goal is none).
//   BM_OptionsMenuFrame     one whole frame of the options menu once warm,
//                           reached by a click on the main menu's "Options"
//                           entry, with its six entries and arrows.
//   BM_OptionsPageFrame     one whole frame of the gameplay page once warm,
//                           opened from the options menu by keys, its twelve
//                           rows settled, a value row selected.
//   BM_AcceptToCountdown    from a click on the first song's icon (the
//                           pointer's accept) to the first frame in
//                           which the song screen's countdown runs, on the
//                           program's own clock (so the 0.6-second fade out
//                           of the menu is part of it). Reported: the time,
//                           and the frames it took.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AllocationCount.h"
#include "GameBench.h"
#include "engine/FlxG.h"
#include "engine/text/FlxText.h"
#include "platform/Application.h"
#include "source/menus/MainMenuState.h"
#include "source/options/OptionsState.h"
#include "source/play/PlayState.h"
#include "tests/fixtures/SdlEvents.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first icon of the page stands at x 243 to 323, y 371 to 451.
constexpr int kIconX = 283;
constexpr int kIconY = 411;

void pushEvent(SDL_Event e) { SDL_PushEvent(&e); }

void step(platform::Application& app) { benchStep(app); }

void pointAt(int x, int y) { pushEvent(bt_test::mouseMotionEvent(x, y)); }

Ref<platform::Application> startAtMainMenu(const char* saveFolder) { return startBenchGameAtMainMenu(saveFolder); }

void stopGame(Ref<platform::Application>& app) { stopBenchGame(app); }

void BM_MainMenuFrame(benchmark::State& state) {
  Ref<platform::Application> app = startAtMainMenu("bt-bench-main-menu");
  if (!app) {
    state.SkipWithError("the game did not open at the main menu");
    return;
  }
  // One press of the down key, then the pointer on the icon it brings up.
  pushEvent(bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_DOWN));
  step(*app);
  pushEvent(bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_DOWN));
  step(*app);
  pointAt(kIconX, kIconY - 35);
  for (int i = 0; i < 120; ++i) step(*app);
  countFrameAllocations(state, [&] { step(*app); });
  stopGame(app);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Frames for `seconds` of the program's own clock: an event pushed before
// them has been seen by at least one update step (a frame that comes
// sooner than a step's length updates nothing).
void stepFor(platform::Application& app, double seconds) {
  const auto begin = Clock::now();
  do step(app);
  while (std::chrono::duration<double>(Clock::now() - begin).count() < seconds);
}

void pressKey(platform::Application& app, SDL_Scancode key) {
  pushEvent(bt_test::keyEvent(SDL_KEYDOWN, key));
  stepFor(app, 0.05);
  pushEvent(bt_test::keyEvent(SDL_KEYUP, key));
  stepFor(app, 0.05);
}

// The options menu opened by a click on the main menu's entry, past its fade.
Ref<platform::Application> startAtOptionsMenu(const char* saveFolder) {
  Ref<platform::Application> app = startAtMainMenu(saveFolder);
  if (!app || !MainMenuState::instance) return nullptr;
  // Past the main menu's fade-in, under which it takes no clicks.
  for (int n = 0; n < 2000 && FlxG::get_state()->subState; ++n) step(*app);
  FlxText* entry = MainMenuState::instance->menuItems->member(3);
  const int x = static_cast<int>(entry->get_x()) + 20, y = 15;
  pointAt(x, y);
  stepFor(*app, 0.05);
  pushEvent(bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y));
  stepFor(*app, 0.05);
  pushEvent(bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y));
  for (int n = 0; n < 2000 && !dynamic_cast<OptionsState*>(FlxG::get_state()); ++n) step(*app);
  auto* menu = dynamic_cast<OptionsState*>(FlxG::get_state());
  if (!menu) return nullptr;
  // Past its fade-in, the overlay under which the menu takes no keys.
  for (int n = 0; n < 2000 && menu->subState; ++n) step(*app);
  return menu->subState ? nullptr : app;
}

void BM_OptionsMenuFrame(benchmark::State& state) {
  Ref<platform::Application> app = startAtOptionsMenu("bt-bench-options-menu");
  if (!app) {
    state.SkipWithError("the main menu's entry did not open the options menu");
    return;
  }
  for (int i = 0; i < 120; ++i) step(*app);
  countFrameAllocations(state, [&] { step(*app); });
  stopGame(app);
}
// A fixed count: each run starts the game anew.
BENCHMARK(BM_OptionsMenuFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_OptionsPageFrame(benchmark::State& state) {
  Ref<platform::Application> app = startAtOptionsMenu("bt-bench-options-page");
  if (!app) {
    state.SkipWithError("the main menu's entry did not open the options menu");
    return;
  }
  // The gameplay page (the sixth entry: up from the first), its hit-sound row.
  pressKey(*app, SDL_SCANCODE_UP);
  pressKey(*app, SDL_SCANCODE_RETURN);
  for (int i = 0; i < 6; ++i) pressKey(*app, SDL_SCANCODE_DOWN);
  for (int i = 0; i < 120; ++i) step(*app);
  auto* menu = dynamic_cast<OptionsState*>(FlxG::get_state());
  if (!menu || !menu->subState) {
    state.SkipWithError("the gameplay page did not open");
    stopGame(app);
    return;
  }
  countFrameAllocations(state, [&] { step(*app); });
  stopGame(app);
}
BENCHMARK(BM_OptionsPageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_AcceptToCountdown(benchmark::State& state) {
  double frames = 0;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Ref<platform::Application> app = startAtMainMenu("bt-bench-accept");
    if (!app) {
      state.SkipWithError("the game did not open at the main menu");
      return;
    }
    pointAt(kIconX, kIconY);
    step(*app);
    step(*app);
    pushEvent(bt_test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, kIconX, kIconY));
    state.ResumeTiming();
    const auto begin = Clock::now();
    int n = 0;
    bool released = false;
    for (; n < 2000; ++n) {
      step(*app);
      if (!released) {
        pushEvent(bt_test::mouseButtonEvent(SDL_MOUSEBUTTONUP, kIconX, kIconY));
        released = true;
      }
      PlayState* song = PlayState::current();
      if (song && FlxG::get_state() == song && song->startedCountdown) break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    state.SetIterationTime(seconds);
    state.PauseTiming();
    if (n >= 2000) {
      state.SkipWithError("the countdown did not start");
      stopGame(app);
      return;
    }
    frames += n + 1;
    ++runs;
    stopGame(app);
    state.ResumeTiming();
  }
  state.counters["frames"] = runs ? frames / runs : 0;
}
BENCHMARK(BM_AcceptToCountdown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
