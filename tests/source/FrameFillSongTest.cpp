// What a song's frame fills, whoever drew it: the game's own notes scaled
// twenty times over by a script are bounded like a script's sprites (what
// the renderer fills is counted, not timed), with one line for the song;
// and no built-in song, played by the bot through its busiest stretch on its
// own stage, nor any editor or menu screen, comes near the bound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FrameFill.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/group/FlxTypedGroup.h"
#include "platform/render/GLRenderer.h"
#include "source/core/Conductor.h"
#include "source/editors/CharacterEditorState.h"
#include "source/editors/ChartingState.h"
#include "source/editors/DialogueCharacterEditorState.h"
#include "source/editors/DialogueEditorState.h"
#include "source/editors/MasterEditorMenu.h"
#include "source/editors/MenuCharacterEditorState.h"
#include "source/editors/WeekEditorState.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongEventsEnv.h"

namespace {

class FrameFillSongTest : public SongEventsEnv {
 protected:
  static int64_t screenArea() { return int64_t{FlxG::width} * FlxG::height; }
  TraceCapture traces;
};

// The chart `id` with its notes replaced by `count` notes within 100 ms from
// `at` ms, on all eight lanes by turns.
ChartData crowded(ChartData chart, int count, double at) {
  for (ChartSection& section : chart.notes) section.sectionNotes.clear();
  if (chart.events) chart.events->clear();
  for (int i = 0; i < count; ++i) {
    ChartNote note;
    note.time = at + 100.0 * i / count;
    note.data = i % 8;
    chart.notes.at(0).sectionNotes.push_back(note);
  }
  return chart;
}

TEST_F(FrameFillSongTest, TheGamesOwnNotesScaledTwentyTimesByAScriptAreBoundedByTheFrameFill) {
  writeMod("scripts/huge.lua", R"(
    function onUpdatePost(elapsed)
      for i = 0, getProperty('notes.length') - 1 do
        setPropertyFromGroup('notes', i, 'scale.x', 20)
        setPropertyFromGroup('notes', i, 'scale.y', 20)
      end
    end
  )");
  open(crowded(chart("first-light"), 300, 3000));
  screen->cpuControlled = true;
  platform::GLRenderer& renderer = app->renderer();
  renderer.setCountPixels(true);
  // Past the count-in, then to a little before the notes, where all of
  // them are on screen and none is hit yet.
  for (int i = 0; i < 600 && !screen->startedCountdown; ++i) frame();
  for (int i = 0; i < 600 && Conductor::songPosition < 0; ++i) frame();
  screen->setSongTime(2200);
  for (int i = 0; i < 60 && (!screen->notes || screen->notes->length < 300); ++i) frame();
  ASSERT_EQ(screen->notes->length, 300);
  double most = 0;
  for (int i = 0; i < 10; ++i) {
    frame();
    const platform::GLRenderer::Stats& stats = renderer.lastStats();
    most = std::max(most, stats.pixels - stats.layerPixels);
  }
  renderer.setCountPixels(false);
  // Each note covers the screen: unbounded they would fill 300 screens. The
  // renderer fills the frame's bound and the cameras' backgrounds.
  EXPECT_LE(most, static_cast<double>(FrameFill::bound() + 3 * screenArea()));
  EXPECT_GE(FrameFill::filled(), FrameFill::bound() - screenArea()) << "what fits is drawn";
  EXPECT_EQ(traces.count("The frame's sprites and texts would fill more than"), 1) << "one line for the song";
  EXPECT_EQ(FlxG::get_state(), screen.get());
}

// A mod's stage whose script lays `layers` pictures of 1800 × 1100 over the
// view at the stage's zoom of 0.9, the back ones behind the characters and
// the front two over them, the front one green: a stage of up to 20 such
// layers draws whole (its front layer is what the frame shows); one of
// hundreds of screens is cut, with one line.
TEST_F(FrameFillSongTest, AModStageOfTwentyFullViewLayersDrawsWholeAndHundredsAreCut) {
  writeMod("stages/layers.json",
           R"({"directory": "", "defaultZoom": 0.9, "isPixelStage": false, "boyfriend": [770, 100],
               "girlfriend": [400, 130], "opponent": [100, 100]})");
  struct Case {
    int layers;
    bool whole;
  };
  for (const Case c : {Case{20, true}, Case{300, false}}) {
    SCOPED_TRACE(c.layers);
    traces.clear();
    writeMod("stages/layers.lua", "local layers = " + std::to_string(c.layers) + R"(
      function onCreate()
        for i = 1, layers do
          local front = i > layers - 2
          local colour = i == layers and '00FF00' or (front and '0000FF' or 'FF0000')
          makeLuaSprite('layer' .. i, nil, -200, -150)
          makeGraphic('layer' .. i, 1800, 1100, colour)
          setScrollFactor('layer' .. i, 0, 0)
          addLuaSprite('layer' .. i, front)
        end
      end
      function onCreatePost() setProperty('camHUD.visible', false) end
    )");
    ChartData song = chart("first-light");
    song.stage = "layers";
    open(song);
    ASSERT_EQ(screen->modchartSprites.size(), static_cast<size_t>(c.layers));
    Ref<platform::BitmapData> shot = picture();
    if (!shot) GTEST_SKIP() << "no GL";
    const int64_t one = screenArea();
    if (c.whole) {
      EXPECT_GE(FrameFill::contentFilled(), c.layers * one - one / 100) << "every layer fills a screen";
      EXPECT_FALSE(traces.mentions("would fill more than")) << "no layer is cut";
      EXPECT_EQ(shot->getPixel32(640, 360), 0xFF00FF00u) << "the front layer is drawn";
      EXPECT_EQ(shot->getPixel32(5, 715), 0xFF00FF00u);
    } else {
      EXPECT_LE(FrameFill::contentFilled(), FrameFill::contentBound());
      EXPECT_EQ(traces.count("What content made (script sprites and texts, labels of a file's values) would fill"), 1);
      EXPECT_NE(shot->getPixel32(640, 360), 0xFF00FF00u) << "the layers past the bound are not drawn";
    }
  }
}

// The start of the two seconds of `chart` with the most notes.
double busiestStretch(const ChartData& chart) {
  std::vector<double> times;
  for (const ChartSection& section : chart.notes)
    for (const ChartNote& note : section.sectionNotes) times.push_back(note.time);
  std::sort(times.begin(), times.end());
  double best = 0;
  size_t most = 0;
  for (size_t i = 0, j = 0; i < times.size(); ++i) {
    while (j < times.size() && times[j] < times[i] + 2000) ++j;
    if (j - i > most) {
      most = j - i;
      best = times[i];
    }
  }
  return best;
}

// Every built-in song on its stage, played by the bot: the countdown, then
// its busiest two seconds. No frame is cut, and the fullest fills less than
// half the bound.
TEST_F(FrameFillSongTest, NoBuiltInSongComesNearTheBound) {
  const std::filesystem::path data = std::filesystem::path(BT_CONTENT_DIR) / "assets" / "data";
  int songs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    const std::string id = entry.path().filename().string();
    if (!entry.is_directory() || !std::filesystem::exists(entry.path() / (id + ".json"))) continue;
    SCOPED_TRACE(id);
    ++songs;
    const ChartData song = chart(id);
    open(song);
    screen->cpuControlled = true;
    int64_t most = 0;
    auto watch = [&](double seconds) {
      for (long i = std::lround(seconds / FlxG::elapsed); i > 0; --i) {
        frame();
        most = std::max(most, FrameFill::filled());
      }
    };
    watch(2.5);
    const double at = std::max(busiestStretch(song) - 1000, 0.0);
    screen->clearNotesBefore(at);
    screen->setSongTime(at);
    watch(2.5);
    std::printf("%s on %s: the fullest frame filled %.1f screens\n", id.c_str(),
                song.stage ? song.stage->c_str() : "?", double(most) / screenArea());
    EXPECT_LT(most, FrameFill::bound() / 2);
    EXPECT_FALSE(traces.mentions("would fill more than"));
  }
  EXPECT_GT(songs, 1);
}

// Every editor and menu screen, shown for a second: none comes near the
// bound either (the chart editor on the densest built-in chart).
TEST_F(FrameFillSongTest, NoEditorOrMenuScreenComesNearTheBound) {
  PlayState::SONG = chart("first-light");
  struct Screen {
    const char* name;
    Ref<FlxState> (*make)();
  };
  const Screen screens[] = {
      {"main menu", [] { return Ref<FlxState>(make<MainMenuState>()); }},
      {"free play", [] { return Ref<FlxState>(make<FreeplayState>()); }},
      {"story menu", [] { return Ref<FlxState>(make<StoryMenuState>()); }},
      {"editor menu", [] { return Ref<FlxState>(make<MasterEditorMenu>()); }},
      {"chart editor", [] { return Ref<FlxState>(make<ChartingState>()); }},
      {"character editor", [] { return Ref<FlxState>(make<CharacterEditorState>()); }},
      {"week editor", [] { return Ref<FlxState>(make<WeekEditorState>()); }},
      {"menu character editor", [] { return Ref<FlxState>(make<MenuCharacterEditorState>()); }},
      {"dialogue editor", [] { return Ref<FlxState>(make<DialogueEditorState>()); }},
      {"dialogue character editor", [] { return Ref<FlxState>(make<DialogueCharacterEditorState>()); }},
  };
  for (const Screen& shown : screens) {
    SCOPED_TRACE(shown.name);
    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    FlxG::switchState(shown.make());
    int64_t most = 0;
    for (int i = 0; i < 60; ++i) {
      frame();
      most = std::max(most, FrameFill::filled());
    }
    std::printf("%s: the fullest frame filled %.1f screens\n", shown.name, double(most) / screenArea());
    EXPECT_GT(most, 0);
    EXPECT_LT(most, FrameFill::bound() / 2);
  }
  EXPECT_FALSE(traces.mentions("would fill more than"));
}

}  // namespace
