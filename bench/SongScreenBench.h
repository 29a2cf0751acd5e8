#pragma once
// The song screen of the real program for a benchmark: the program's
// start-up straight into the song screen, headless, with the densest
// built-in chart at double scroll speed (the "scrollspeed" gameplay setting
// at 2) on one of the built-in stages (each with the HUD its stage file
// names), played by the bot so that hits, rating pop-ups, splashes and the
// HUDs' hooks run. Sound goes to an OpenAL loopback device mixed one frame's
// worth per frame (`untimedStep`), so the instrumental keeps pace with the
// frames; the game's clock moves 1/60 s per frame.
//
//   SongScreenBench bench(stage);
//   if (!bench.start(state)) return;   // skipped with the reason
//   bench.warm(state, 60 * 15);        // the count-in and ten seconds
//   ... bench.step() / bench.draw() per frame ...
//
// The destructor shuts the program and the class lists down again.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuiltInCharts.h"
#include "GameBench.h"
#include "engine/EngineClasses.h"
#include "engine/FlxG.h"
#include "engine/addons/AddonClasses.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "platform/Application.h"
#include "platform/audio/Mixer.h"
#include "platform/render/GLRenderer.h"
#include "source/boot/ApplicationMain.h"
#include "source/boot/GameClasses.h"
#include "source/boot/Main.h"
#include "source/core/ClientPrefs.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayState.h"
#include "source/script/TavrelLua.h"

// Every built-in stage, in the order the tables list them.
inline constexpr const char* kBuiltInStages[] = {"stage",  "clouds", "computer", "plazmo", "tower",
                                                 "void",   "killer", "obby",     "tv"};
inline constexpr int kBuiltInStageCount = static_cast<int>(sizeof kBuiltInStages / sizeof kBuiltInStages[0]);

class SongScreenBench {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kSamplesPerFrame = kRate / 60;

  explicit SongScreenBench(const char* stage) : stage_(stage) {}
  // Run after the stored settings load and before the song screen is made
  // (a benchmark's own settings, e.g. filters off).
  std::function<void()> settings;
  // Run on the chart once it is loaded (a benchmark's own notes).
  std::function<void(ChartData&)> chartEdit;
  ~SongScreenBench() { stopBenchProgram(app_); }
  SongScreenBench(const SongScreenBench&) = delete;
  SongScreenBench& operator=(const SongScreenBench&) = delete;

  // Starts the program into the song screen; false (the benchmark skipped
  // with the reason) when it could not.
  bool start(benchmark::State& state) {
    // Chosen once the content is registered, as the first screen is made.
    const char* stage = stage_;
    auto first = [this, stage] {
      chart_ = densestBuiltInChart();
      MainMenuState::loadSettings();
      ClientPrefs::gameplaySettings.set("scrollspeed", Dynamic(2.0));
      if (settings) settings();
      Loaded<ChartData> loaded = Song::loadFromJson(chart_.name, chart_.folder);
      if (loaded) PlayState::SONG = std::move(*loaded);
      if (PlayState::SONG) PlayState::SONG->stage = stage;
      if (PlayState::SONG && chartEdit) chartEdit(*PlayState::SONG);
      FlxTransitionableState::skipNextTransIn = true;
      FlxTransitionableState::skipNextTransOut = true;
      return Ref<FlxState>(make<PlayState>());
    };
    frames_ = 0;
    app_ = startBenchProgram("bt-bench-song-screen", kRate, first, clock);
    if (!app_) {
      state.SkipWithError("the game did not start");
      return false;
    }
    if (chart_.notes == 0) {
      state.SkipWithError("no built-in chart found");
      return false;
    }
    audio_.assign(static_cast<size_t>(kSamplesPerFrame) * 2, 0.f);
    return true;
  }

  // `frames` frames, the bot playing, the last second of them drawn (the
  // game's logic is the same undrawn; the drawn ones upload the textures and
  // warm the driver); false (the benchmark skipped) when the song is not
  // playing after them.
  bool warm(benchmark::State& state, int frames) {
    for (int i = 0; i < frames; ++i) {
      untimedStep();
      if (PlayState* s = song()) s->cpuControlled = true;
      step();
      if (i >= frames - 60) draw();
    }
    PlayState* s = song();
    if (!s || s->startingSong || s->endingSong) {
      state.SkipWithError("the song is not playing");
      return false;
    }
    std::printf("%s on stage \"%s\" (HUD \"%s\"): %zu notes, %.2f notes/s, scroll speed %.2f\n", chart_.name.c_str(),
                stage_, s->targetHUD.empty() ? "ordinary" : s->targetHUD.c_str(), chart_.notes,
                chart_.notesPerSecond, s->get_songSpeed());
    return true;
  }

  // The frame's untimed part: the clock, events and one frame of sound.
  void untimedStep() {
    ++frames_;
    app_->pumpEvents();
    platform::audio::Mixer::render(audio_.data(), kSamplesPerFrame);
    platform::audio::Mixer::pump();
  }
  // The update ("enterFrame": the engine's step and the song screen's frame).
  void step() { app_->stage().broadcastEnterFrame(); }
  // The drawing of every camera into the window.
  void draw() { app_->drawFrame(); }
  // Plays `frames` frames, each mixed, updated with the bot playing, and
  // drawn; answers the wall time of the longest, in milliseconds.
  double playBotFrames(int frames) {
    using Clock = std::chrono::steady_clock;
    double longest = 0;
    for (int frame = 0; frame < frames; ++frame) {
      const Clock::time_point start = Clock::now();
      untimedStep();
      if (PlayState* s = song()) s->cpuControlled = true;
      step();
      draw();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return longest;
  }

  platform::Application& app() { return *app_; }
  platform::GLRenderer& renderer() { return app_->renderer(); }
  // The song screen while it is the current screen.
  static PlayState* song() {
    PlayState* s = PlayState::current();
    return s && FlxG::get_state() == s ? s : nullptr;
  }
  const char* stage() const { return stage_; }
  // Whether the song screen's script of that path has been stopped (also
  // when it was taken out, never loaded, or there is no song screen).
  static bool scriptStopped(const std::string& path) {
    if (PlayState* s = song())
      for (const Ref<TavrelLua>& host : s->luaArray)
        if (host && host->get_scriptName() == path) return !host->hasState();
    return true;
  }

 private:
  static int32_t clock() { return static_cast<int32_t>(frames_ * 1000 / 60); }

  const char* stage_;
  DensestChart chart_;
  Ref<platform::Application> app_;
  std::vector<float> audio_;
  static inline int64_t frames_ = 0;
};
