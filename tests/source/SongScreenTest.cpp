// The song screen on a running game (a hidden window, the build's content,
// the hand-stepped clock, keys as real SDL events): set-up of every built-in
// song on its stage, the fallbacks for charts and stages that cannot be
// used, the countdown's pictures and dances, the song's end (next story
// song, the first screen, game over) and the tear-down that leaves nothing
// of the screen running.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxGame.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "engine/addons/transition/FlxTransitionableState.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/input/mouse/FlxMouse.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "engine/system/FlxSound.h"
#include "engine/system/frontEnds/CameraFrontEnd.h"
#include "engine/system/frontEnds/SoundFrontEnd.h"
#include "engine/system/ui/FlxSoundTray.h"
#include "engine/tweens/FlxTween.h"
#include "engine/tweens/misc/VarTween.h"
#include "engine/util/FlxSave.h"
#include "engine/util/FlxTimer.h"
#include "platform/BitmapData.h"
#include "platform/Stage.h"
#include "runtime/Json.h"
#include "source/boot/ApplicationMain.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Conductor.h"
#include "source/core/CoolUtil.h"
#include "source/core/Paths.h"
#include "source/data/Highscore.h"
#include "source/data/Song.h"
#include "source/editors/ChartingState.h"
#include "source/data/WeekData.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/NewTimer.h"
#include "source/hud/OldPlazmoHud.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/objects/Boyfriend.h"
#include "source/objects/Character.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/LoadingScreen.h"
#include "source/play/PlayState.h"
#include "source/play/notes/Note.h"
#include "source/play/overlays/GameOverSubstate.h"
#include "tests/engine/GameOnWindow.h"
#include "tests/fixtures/SdlEvents.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/SongOnWindowEnv.h"

namespace {

// The built-in songs with the stage, opponent and HUD the content gives them.
struct BuiltInSong {
  const char* id;
  const char* stage;
  const char* opponent;
  const char* hud;  // "", "modernPlazmo" or "oldPlazmo"
};
constexpr BuiltInSong kSongs[] = {
    {"first-light", "stage", "dad", ""},
    {"brass-lantern", "stage", "dad", ""},
    {"tallow-run", "stage", "dad", ""},
    {"cloudline", "clouds", "tuskel", ""},
    {"bitrate", "computer", "mono", ""},
    {"plazmo-party", "plazmo", "mono", "modernPlazmo"},
    {"tower-climb", "tower", "mono", "oldPlazmo"},
    {"hollow-strings", "void", "puppeteer", ""},
    {"last-call", "killer", "puppeteer", ""},
    {"obby-dash", "obby", "tuskel", ""},
    {"static-signal", "tv", "puppeteer", ""},
};

class SongScreenTest : public SongOnWindowEnv {
 protected:
  void SetUp() override {
    SongOnWindowEnv::SetUp();
    if (IsSkipped()) return;
    FlxG::save->data.set("recentSongs", Dynamic());
  }
  static std::vector<std::string> recentSongs() {
    std::vector<std::string> out;
    const Dynamic list = FlxG::save->data.get("recentSongs");
    for (int32_t i = 0; i < list.length(); ++i) out.push_back(list.at(i).asString());
    return out;
  }
};

TEST_F(SongScreenTest, EveryBuiltInSongSetsUpOnItsStage) {
  for (const BuiltInSong& song : kSongs) {
    SCOPED_TRACE(song.id);
    TraceCapture traces;
    Ref<PlayState> screen = open(chart(song.id));
    ASSERT_EQ(FlxG::get_state(), screen.get());
    EXPECT_EQ(PlayState::current(), screen.get());
    EXPECT_EQ(PlayState::curStage, song.stage);
    // Three cameras in order; the world's is the main one, the other two see through.
    ASSERT_EQ(FlxG::cameras->list->size(), 3u);
    EXPECT_EQ((*FlxG::cameras->list)[0], screen->camGame);
    EXPECT_EQ((*FlxG::cameras->list)[1], screen->camHUD);
    EXPECT_EQ((*FlxG::cameras->list)[2], screen->camOther);
    EXPECT_EQ(FlxG::camera, screen->camGame);
    EXPECT_EQ(screen->camHUD->bgColor >> 24, 0u);
    EXPECT_EQ(screen->camOther->bgColor >> 24, 0u);
    // The three characters, in their groups at the stage file's places.
    ASSERT_TRUE(screen->dad && screen->boyfriend);
    EXPECT_EQ(screen->dad->curCharacter, song.opponent);
    EXPECT_EQ(screen->boyfriend->curCharacter, "bf");
    // The TV stage's file hides the spectator.
    if (std::string(song.stage) == "tv") {
      EXPECT_FALSE(screen->gf);
    } else {
      ASSERT_TRUE(screen->gf);
      EXPECT_EQ(screen->gf->curCharacter, "gf");
    }
    EXPECT_DOUBLE_EQ(screen->boyfriendGroup->get_x(), screen->BF_X);
    EXPECT_DOUBLE_EQ(screen->dadGroup->get_y(), screen->DAD_Y);
    EXPECT_GE(screen->members.size(), 3u);
    // Later members draw on top: on the killer stage the opponent stands in front.
    auto at = [&](FlxBasic* b) {
      return std::find(screen->members.begin(), screen->members.end(), Ref<FlxBasic>(b)) - screen->members.begin();
    };
    if (std::string(song.stage) == "killer")
      EXPECT_LT(at(screen->boyfriendGroup.get()), at(screen->dadGroup.get()));
    else
      EXPECT_LT(at(screen->dadGroup.get()), at(screen->boyfriendGroup.get()));
    // The notes, the receptors of the countdown, the HUD the stage asks for.
    EXPECT_TRUE(screen->generatedMusic);
    EXPECT_FALSE(screen->unspawnNotes.empty());
    EXPECT_EQ(screen->strumLineNotes->length, 8);
    EXPECT_TRUE(screen->startingSong);
    EXPECT_TRUE(screen->startedCountdown);
    ASSERT_EQ(screen->cur_huds.size(), 1u);
    ASSERT_TRUE(screen->normalHud);
    const std::string hud = song.hud;
    EXPECT_EQ(screen->isPlazmoHUD, !hud.empty());
    EXPECT_EQ(screen->cur_huds[0].get(), hud == "modernPlazmo" ? static_cast<HudBase*>(screen->plazmoHud.get())
                                         : hud == "oldPlazmo"  ? static_cast<HudBase*>(screen->oldHud.get())
                                                               : static_cast<HudBase*>(screen->normalHud.get()));
    EXPECT_EQ(screen->normalHud->get_visible(), hud.empty());
    EXPECT_EQ(screen->newTimer != nullptr, std::string(song.stage) == "plazmo");
    // Every built-in song has its picture: the loading card covers the start.
    ASSERT_TRUE(screen->loadingScreen);
    EXPECT_TRUE(screen->loadingScreen->isLoaded);
    EXPECT_EQ(recentSongs().back(), song.id);
    // The content names nothing that is refused or missing.
    EXPECT_FALSE(traces.mentions("refused"));
  }
  // Each song once, in play order.
  EXPECT_EQ(recentSongs().size(), std::size(kSongs));
}

// The share of a character's idle frame that the world camera shows, with the
// camera settled on the point the song screen aims it at (zoom about the
// view's middle).
double shareInView(Character& singer, FlxCamera& camera) {
  Ref<FlxRect> box = singer.getScreenBounds(nullptr, &camera);
  const double zoom = camera.get_zoom();
  const double width = camera.get_width(), height = camera.get_height();
  const double halfW = width / (2 * zoom), halfH = height / (2 * zoom);
  const double left = width / 2 - halfW, right = width / 2 + halfW;
  const double top = height / 2 - halfH, bottom = height / 2 + halfH;
  const double w = std::max(0.0, std::min(right, box->get_right()) - std::max(left, box->x));
  const double h = std::max(0.0, std::min(bottom, box->get_bottom()) - std::max(top, box->y));
  const double area = box->width * box->height;
  box->put();
  return area > 0 ? w * h / area : 0;
}

// Pixels that differ between two pictures of the same size by more than a
// sixteenth in some channel.
int differingPixels(const platform::BitmapData& a, const platform::BitmapData& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const uint32_t p = a.getPixel32(x, y), q = b.getPixel32(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 16) {
          ++n;
          break;
        }
    }
  return n;
}

// Whichever singer the camera follows, a player sees both: on every stage
// the camera aimed at the opponent shows the player's character whole, and
// the other way round (a character with no opacity at all does not count).
// Seen means drawn on the screen: the pixels the singer changes in the
// world camera's picture (with its filters), against those it changes with
// nothing of the stage drawn after it, so that scenery, sets and overlays
// in front of a singer hide it as much as a view that misses it.
TEST_F(SongScreenTest, TheCameraOnEitherSingerKeepsBothInView) {
  for (const BuiltInSong& song : kSongs) {
    SCOPED_TRACE(song.id);
    Ref<PlayState> screen = open(chart(song.id));
    ASSERT_TRUE(screen->dad && screen->boyfriend && screen->camGame && screen->camFollow && screen->camFollowPos);
    // The world camera's picture alone, drawn again from the screen's members.
    screen->camHUD->set_visible(false);
    screen->camOther->set_visible(false);
    auto world = [this] {
      FlxG::game->draw();
      app->drawFrame();
      return app->captureFrame();
    };
    for (const bool onOpponent : {true, false}) {
      SCOPED_TRACE(onOpponent ? "camera on the opponent" : "camera on the player");
      screen->moveCamera(onOpponent);
      screen->camFollowPos->setPosition(screen->camFollow->get_x(), screen->camFollow->get_y());
      screen->camGame->snapToTarget();
      for (Character* singer : {screen->dad.get(), static_cast<Character*>(screen->boyfriend.get())}) {
        if (!singer->get_visible() || singer->get_alpha() == 0) continue;
        SCOPED_TRACE(singer->curCharacter);
        EXPECT_GE(shareInView(*singer, *screen->camGame), 0.9);

        FlxBasic* group = singer == screen->dad.get() ? static_cast<FlxBasic*>(screen->dadGroup.get())
                                                      : static_cast<FlxBasic*>(screen->boyfriendGroup.get());
        const auto at = std::find(screen->members.begin(), screen->members.end(), Ref<FlxBasic>(group));
        ASSERT_NE(at, screen->members.end());
        Ref<platform::BitmapData> whole = world();
        ASSERT_TRUE(whole) << "no picture without GL";
        singer->set_visible(false);
        Ref<platform::BitmapData> without = world();
        singer->set_visible(true);
        const int seen = differingPixels(*whole, *without);
        // The same with nothing drawn after the singer's group.
        std::vector<std::pair<FlxBasic*, bool>> later;
        for (auto it = at + 1; it != screen->members.end(); ++it)
          if (*it) later.emplace_back(it->get(), (*it)->get_visible());
        for (auto& [member, shown] : later) member->set_visible(false);
        Ref<platform::BitmapData> bare = world();
        singer->set_visible(false);
        Ref<platform::BitmapData> bareWithout = world();
        singer->set_visible(true);
        for (auto& [member, shown] : later) member->set_visible(shown);
        const int own = differingPixels(*bare, *bareWithout);
        ASSERT_GT(own, 0) << "the singer draws nothing even uncovered";
        EXPECT_GE(double(seen) / own, 0.9) << seen << " of its " << own << " pixels show";
      }
    }
  }
}

// The loading card names the song and its composer from the song's own
// credit file (data/<song>/songcredits.json in the build's content), both
// when set-up reads the credits itself and when a menu chose them first.
TEST_F(SongScreenTest, TheLoadingCardShowsTheSongsOwnCredits) {
  for (const char* id : {"first-light", "cloudline", "plazmo-party"}) {
    SCOPED_TRACE(id);
    std::ifstream file(std::string(BT_CONTENT_DIR) + "/assets/data/" + id + "/songcredits.json");
    ASSERT_TRUE(file) << id;
    std::stringstream text;
    text << file.rdbuf();
    const Dynamic credits = Json::parse(text.str());
    std::string title = credits.get("songName").asString();
    std::replace(title.begin(), title.end(), '-', ' ');
    const std::string composer = credits.get("composer").asString();
    ASSERT_NE(title, "???");

    PlayState::songCredits.reset();
    Ref<PlayState> screen = open(chart(id));
    ASSERT_TRUE(screen->loadingScreen && screen->loadingScreen->isLoaded);
    EXPECT_EQ(screen->loadingScreen->songNameText->get_text(), title);
    EXPECT_EQ(screen->loadingScreen->artistNameText->get_text(), composer);

    // Credits a menu chose are kept.
    PlayState::songCredits = SongCredits{.songName = "Chosen", .composer = "Orrin Vale"};
    screen = open(chart(id));
    ASSERT_TRUE(screen->loadingScreen);
    EXPECT_EQ(screen->loadingScreen->songNameText->get_text(), "Chosen");
    EXPECT_EQ(screen->loadingScreen->artistNameText->get_text(), "Orrin Vale");

    // Starting the program in the song (--song) reads the same file, and
    // plays the default difficulty's chart under its own name.
    PlayState::songCredits.reset();
    PlayState::storyDifficulty = 2;
    TraceCapture traces;
    FlxG::switchState(ApplicationMain::songScreen(id));
    frame();
    EXPECT_EQ(CoolUtil::difficultyString(), "NORMAL");
    EXPECT_FALSE(traces.mentions("no difficulty"));
    auto* started = dynamic_cast<PlayState*>(FlxG::get_state());
    ASSERT_TRUE(started && started->loadingScreen && started->loadingScreen->isLoaded);
    EXPECT_EQ(started->loadingScreen->songNameText->get_text(), title);
    EXPECT_EQ(started->loadingScreen->artistNameText->get_text(), composer);
  }
}

TEST_F(SongScreenTest, RecentSongsHoldsEachSongOnceWhateverItsCase) {
  ChartData song = chart("first-light");
  for (const char* name : {"First-Light", "first-light", "FIRST-LIGHT", "cloudline"}) {
    song.song = name;
    open(song);
  }
  EXPECT_EQ(recentSongs(), (std::vector<std::string>{"FIRST-LIGHT", "cloudline"}));
}

TEST_F(SongScreenTest, ChartsAndStagesThatCannotBeUsedFallBackWithADiagnostic) {
  {
    TraceCapture traces;
    Ref<PlayState> screen = open(std::nullopt);  // no song chosen: the default song
    ASSERT_TRUE(PlayState::SONG);
    EXPECT_EQ(PlayState::SONG->song.value_or(""), "first-light");
    EXPECT_TRUE(screen->generatedMusic);
  }
  struct Case {
    const char* stage;
    const char* expected;  // the stage played on
    const char* diagnostic;
  } cases[] = {
      {"", "stage", nullptr},                          // empty: the song's built-in stage
      {"no-such-stage", "no-such-stage", "no-such-stage"},  // no file: the default layout
      {"../../etc", "stage", "../../etc"},             // may not become a path
      {"/tmp/x", "stage", "/tmp/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    TraceCapture traces;
    ChartData song = chart("first-light");
    song.stage = c.stage;
    Ref<PlayState> screen = open(song);
    ASSERT_EQ(FlxG::get_state(), screen.get());
    EXPECT_EQ(PlayState::curStage, c.expected);
    if (c.diagnostic) {
      EXPECT_TRUE(traces.mentions(c.diagnostic));
    }
    if (std::string(c.stage) == "no-such-stage") {
      // The built-in default layout.
      EXPECT_DOUBLE_EQ(screen->defaultCamZoom, 0.9);
      EXPECT_DOUBLE_EQ(screen->camAmount, 25);
      EXPECT_FALSE(screen->isCamTweened);
      EXPECT_DOUBLE_EQ(screen->BF_X, 770);
    }
  }
  // Characters the chart names that may not become paths: the defaults.
  TraceCapture traces;
  ChartData song = chart("first-light");
  song.player2 = "../characters/dad";
  song.gfVersion = "C:evil";
  Ref<PlayState> screen = open(song);
  ASSERT_TRUE(screen->dad && screen->gf);
  EXPECT_EQ(screen->dad->curCharacter, "dad");
  EXPECT_EQ(screen->gf->curCharacter, "gf");
  EXPECT_TRUE(traces.mentions("../characters/dad"));
}


// A song whose name has no picture of its own gets no loading card, so the
// countdown runs (the card's picture key keeps the name's spaces).
ChartData withCountdown(ChartData song) {
  song.song = "First Light";
  return song;
}

TEST_F(SongScreenTest, CountdownShowsItsPicturesOneBeatApartAndTheCharactersDanceOnTheBeat) {
  Ref<PlayState> screen = open(withCountdown(chart("first-light")));
  ASSERT_FALSE(screen->loadingScreen);
  ASSERT_TRUE(screen->startTimer);
  ASSERT_TRUE(screen->gf && screen->boyfriend && screen->dad);
  const double beatMs = Conductor::crochet;
  ASSERT_NEAR(beatMs, 600, 1e-9);  // the chart's 100 beats a minute
  screen->gf->danceEveryNumBeats = 2;
  screen->boyfriend->danceEveryNumBeats = 1;

  struct Seen {
    bool gfDanced, bfDanced, dadDanced;
    FlxSprite* shown;
    double x = 0, y = 0, width = 0, height = 0, scroll = 1;
  };
  std::vector<Seen> ticks;
  // The spectator alternates its two dances; the others are put in a pose
  // before each beat, and a dance brings them back to "idle".
  bool gfWas = screen->gf->danced;
  for (int tick = 0; tick < 5; ++tick) {
    screen->boyfriend->playAnim("hey");
    screen->boyfriend->stunned = tick == 2;  // a stunned character does not dance
    frames(36);  // one beat of 600 ms at 60 frames a second
    ticks.push_back({screen->gf->danced != gfWas, screen->boyfriend->currentAnimName() == "idle",
                     screen->dad->currentAnimName() == "idle",
                     tick == 1 ? screen->countdownReady.get() : tick == 2 ? screen->countdownSet.get()
                                 : tick == 3 ? screen->countdownGo.get() : nullptr});
    if (FlxSprite* shown = ticks.back().shown) {
      ticks.back().x = shown->get_x();
      ticks.back().y = shown->get_y();
      ticks.back().width = shown->get_width();
      ticks.back().height = shown->get_height();
      ticks.back().scroll = shown->scrollFactor->get_x();
    }
    gfWas = screen->gf->danced;
  }
  // The spectator on every other beat (remaining loops 4, 2, 0), the player
  // on each but while stunned.
  for (int tick = 0; tick < 5; ++tick) {
    SCOPED_TRACE(tick);
    EXPECT_EQ(ticks[tick].gfDanced, tick % 2 == 0);
    EXPECT_EQ(ticks[tick].bfDanced, tick != 2);
  }
  screen->boyfriend->stunned = false;
  // "ready", "set", "go": centred, fixed to the screen, fading over a beat.
  ASSERT_TRUE(screen->countdownReady && screen->countdownSet && screen->countdownGo);
  for (int tick = 1; tick <= 3; ++tick) {
    SCOPED_TRACE(tick);
    const Seen& seen = ticks[tick];
    ASSERT_NE(seen.shown, nullptr);
    EXPECT_GT(seen.width, 0);
    EXPECT_NEAR(seen.x, (1280 - seen.width) / 2, 1e-9);
    EXPECT_NEAR(seen.y, (720 - seen.height) / 2, 1e-9);
    EXPECT_EQ(seen.scroll, 0);
    // Faded out and taken off the screen (its slot emptied) a beat later.
    EXPECT_EQ(std::find(screen->members.begin(), screen->members.end(), Ref<FlxBasic>(seen.shown)),
              screen->members.end());
  }
  EXPECT_EQ(ticks[0].shown, nullptr);
  EXPECT_TRUE(screen->startTimer->finished);
}

// The spectator's period is the product of two values scripts write: 65536
// times 65536 is 2^32, which no tick's remaining count (4 down to 0) divides
// but the last; taken in 32 bits it would wrap to 0 and dance on every tick.
TEST_F(SongScreenTest, CountdownSpectatorPeriodBeyond32BitsDancesOnlyOnTheLastTick) {
  Ref<PlayState> screen = open(withCountdown(chart("first-light")));
  ASSERT_TRUE(screen->startTimer && screen->gf);
  screen->gfSpeed = 65536;
  screen->gf->danceEveryNumBeats = 65536;
  std::vector<bool> danced;
  bool gfWas = screen->gf->danced;
  for (int tick = 0; tick < 5; ++tick) {
    frames(36);
    danced.push_back(screen->gf->danced != gfWas);
    gfWas = screen->gf->danced;
  }
  EXPECT_EQ(danced, (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(SongScreenTest, CountdownOnAPixelStageUsesThePixelPicturesSixTimesTheirSize) {
  ChartData song = withCountdown(chart("first-light"));
  Ref<PlayState> screen = open(song);
  PlayState::isPixelStage = true;
  screen->introSoundsSuffix = "-pixel";
  frames(36 * 2);
  ASSERT_TRUE(screen->countdownReady);
  Ref<FlxGraphic> picture = Paths::image("pixelUI/ready-pixel");
  ASSERT_TRUE(picture);
  EXPECT_EQ(screen->countdownReady->get_graphic(), picture);
  EXPECT_NEAR(screen->countdownReady->get_width(), static_cast<int32_t>(picture->width * 6), 1);
  EXPECT_FALSE(screen->countdownReady->get_antialiasing());
  PlayState::isPixelStage = false;
}

// Not a first-week song: the content's script sends those to the story menu.
TEST_F(SongScreenTest, FreePlaySongEndSavesTheScoreAndReturnsToTheFirstScreen) {
  Ref<PlayState> screen = open(chart("cloudline"));
  // Scores other tests saved in the shared save are loaded with the settings;
  // a lower score would not replace them.
  Highscore::songScores.clear();
  Highscore::songRating.clear();
  screen->startingSong = false;
  screen->runScore.songScore = 1234;
  screen->runScore.ratingPercent = 0.9;
  screen->endSong();
  EXPECT_TRUE(screen->endingSong);
  EXPECT_TRUE(screen->transitioning);
  EXPECT_EQ(Highscore::getScore("cloudline", PlayState::storyDifficulty), 1234);
  EXPECT_NE(runUntil<MainMenuState>(), nullptr);
  // A second end of the same screen does nothing more.
  screen->endSong();
}

TEST_F(SongScreenTest, PracticeBotPlayAndChartTestsSaveNoScore) {
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    Highscore::resetSong("first-light", PlayState::storyDifficulty);
    Ref<PlayState> screen = open(chart("first-light"));
    screen->startingSong = false;
    screen->runScore.songScore = 999;
    if (which == 0) screen->practiceMode = true;
    if (which == 1) screen->cpuControlled = true;
    if (which == 2) PlayState::chartingMode = true;
    if (which == 2) {
      // The chart test's way back goes to the chart editor: only the score matters here.
      PlayState::chartingMode = true;
    }
    screen->endSong();
    EXPECT_EQ(Highscore::getScore("first-light", PlayState::storyDifficulty), 0);
    PlayState::chartingMode = false;
    if (which == 2) EXPECT_TRUE(runUntil<ChartingState>(100)) << "a chart test goes back to the chart editor";
    else runUntil<MainMenuState>(100);
  }
}

// The bot-play modifier of the free-play and story menus plays the song: the
// screen starts under the bot with its notice shown, and the run saves no
// score.
TEST_F(SongScreenTest, TheBotPlayModifierStartsTheSongUnderTheBotAndSavesNoScore) {
  struct Restore {
    ~Restore() { ClientPrefs::gameplaySettings.set("botplay", Dynamic(false)); }
  } restore;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "bot play on" : "bot play off");
    ClientPrefs::gameplaySettings.set("botplay", Dynamic(on));
    Highscore::resetSong("first-light", PlayState::storyDifficulty);
    Ref<PlayState> screen = open(chart("first-light"));
    EXPECT_EQ(screen->cpuControlled, on);
    ASSERT_TRUE(screen->normalHud && screen->normalHud->botplayTxt);
    EXPECT_EQ(screen->normalHud->botplayTxt->get_visible(), on);
    screen->startingSong = false;
    screen->runScore.songScore = 999;
    screen->endSong();
    EXPECT_EQ(Highscore::getScore("first-light", PlayState::storyDifficulty), on ? 0 : 999);
    runUntil<MainMenuState>(200);
  }
}

TEST_F(SongScreenTest, StorySongEndOpensTheNextSongOnTheCameraItLeft) {
  WeekData::reloadWeekFiles(true);
  ASSERT_FALSE(WeekData::weeksList.empty());
  PlayState::isStoryMode = true;
  PlayState::storyWeek = 0;
  PlayState::storyPlaylist = {"first-light", "tallow-run"};
  Ref<PlayState> first = open(chart("first-light"));
  first->startingSong = false;
  first->runScore.songScore = 100;
  first->camFollowPos->setPosition(321, 123);
  first->endSong();
  Weak<PlayState> gone(first);
  first = nullptr;
  PlayState* next = nullptr;
  for (int i = 0; i < 200; ++i) {
    frame();
    next = dynamic_cast<PlayState*>(FlxG::get_state());
    if (next && !gone.get()) break;
  }
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(gone.get(), nullptr) << "the first song screen is gone";
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "tallow-run");
  EXPECT_EQ(PlayState::campaignScore, 100);
  // The follow object is alive and starts where the last song's stood.
  ASSERT_TRUE(next->camFollowPos);
  EXPECT_TRUE(next->camFollowPos->get_exists());
  EXPECT_EQ(next->camGame->target, next->camFollowPos);
  EXPECT_FALSE(PlayState::prevCamFollowPos);
  EXPECT_FALSE(PlayState::prevCamFollow);

  // The last song of the week: the week counts as finished and is saved.
  next->startingSong = false;
  next->endSong();
  EXPECT_NE(runUntil<MainMenuState>(), nullptr);
  EXPECT_TRUE(WeekData::weekCompleted["week1"]);
  EXPECT_TRUE(FlxG::save->data.get("weekCompleted").get("week1").truthy());
  PlayState::isStoryMode = false;
  PlayState::storyPlaylist.clear();
  PlayState::campaignScore = 0;
}

// Unplayed notes at the end cost health: only the player's own notes that
// were meant to be hit.
TEST_F(SongScreenTest, UnplayedPlayerNotesAtTheEndCostHealth) {
  struct Case {
    int playerNotes;
    int opponentNotes;
    bool dies;
  } cases[] = {{5, 0, true}, {4, 0, false}, {4, 10, false}, {0, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.playerNotes) + " player notes");
    Ref<PlayState> screen = open(chart("first-light"));
    screen->KillNotes();
    screen->startingSong = false;
    screen->songLength = 10000;
    screen->health = 0.22;
    for (int i = 0; i < c.playerNotes + c.opponentNotes; ++i) {
      Ref<Note> note = make<Note>(1000 + i, i % 4);
      note->mustPress = i < c.playerNotes;
      screen->unspawnNotes.push_back(note);
    }
    // A note at the end, and one to avoid, cost nothing.
    Ref<Note> late = make<Note>(10000, 0);
    late->mustPress = true;
    screen->unspawnNotes.push_back(late);
    Ref<Note> avoid = make<Note>(2000, 1);
    avoid->mustPress = true;
    avoid->hitCausesMiss = true;
    screen->unspawnNotes.push_back(avoid);
    screen->endSong();
    EXPECT_EQ(screen->isDead, c.dies);
    EXPECT_EQ(screen->transitioning, !c.dies);
    frames(2);
    if (c.dies) {
      EXPECT_NE(dynamic_cast<GameOverSubstate*>(screen->subState.get()), nullptr);
    }
    runUntil<MainMenuState>(200);
  }
}

TEST_F(SongScreenTest, DeathCheckOpensTheGameOverScreenOnce) {
  Ref<PlayState> screen = open(chart("first-light"));
  screen->health = 1;
  EXPECT_FALSE(screen->doDeathCheck());
  screen->instakillOnMiss = true;
  EXPECT_TRUE(screen->doDeathCheck(true));  // a miss with instant kill, at full health
  EXPECT_TRUE(screen->isDead);
  EXPECT_EQ(PlayState::deathCounter, 1);
  EXPECT_FALSE(screen->doDeathCheck(true));
  EXPECT_EQ(PlayState::deathCounter, 1);
  frame();
  auto* over = dynamic_cast<GameOverSubstate*>(screen->subState.get());
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(GameOverSubstate::instance.get(), over);
  PlayState::deathCounter = 0;

  Ref<PlayState> practice = open(chart("first-light"));
  practice->practiceMode = true;
  practice->health = 0;
  EXPECT_FALSE(practice->doDeathCheck());
}

TEST_F(SongScreenTest, LeavingTheSongLeavesNothingOfItRunning) {
  const int32_t timersBefore = liveTimers();
  const int32_t tweensBefore = liveTweens();
  platform::Stage* stage = FlxG::get_stage();
  ASSERT_NE(stage, nullptr);
  const int32_t keyListenersBefore = stage->listenerCount("keyDown");
  const int32_t keyUpListenersBefore = stage->listenerCount("keyUp");

  Ref<PlayState> screen = open(withCountdown(chart("first-light")));
  EXPECT_EQ(stage->listenerCount("keyDown"), keyListenersBefore + 1);
  frames(36 * 2);  // the countdown runs: its timer and the first fade
  Ref<FlxSprite> scripted = make<FlxSprite>();
  screen->setModchartTween("script", FlxTween::tween(Dynamic(scripted), Dynamic::record({{"alpha", 0}}), 30));
  Ref<FlxTimer> scriptTimer = make<FlxTimer>();
  bool scriptTimerRan = false;
  scriptTimer->start(20, [&](FlxTimer*) { scriptTimerRan = true; });
  screen->setModchartTimer("script", scriptTimer);
  EXPECT_GT(liveTimers(), timersBefore);
  EXPECT_GT(liveTweens(), tweensBefore);

  Weak<PlayState> left(screen);
  screen = nullptr;
  FlxTransitionableState::skipNextTransOut = true;
  FlxTransitionableState::skipNextTransIn = true;
  FlxG::switchState(make<MainMenuState>());
  frames(2);
  EXPECT_EQ(left.get(), nullptr) << "nothing keeps the left song screen alive";
  EXPECT_EQ(PlayState::current(), nullptr);
  EXPECT_EQ(stage->listenerCount("keyDown"), keyListenersBefore);
  EXPECT_EQ(stage->listenerCount("keyUp"), keyUpListenersBefore);
  EXPECT_EQ(liveTimers(), timersBefore);
  // The one tween that may run is the menu's own fade-in of its music.
  const bool menuFadesMusic = FlxG::sound->music && FlxG::sound->music->fadeTween &&
                              FlxG::sound->music->fadeTween->get_active();
  EXPECT_EQ(liveTweens(), tweensBefore + (menuFadesMusic ? 1 : 0));
  frames(60 * 25);
  EXPECT_FALSE(scriptTimerRan);
}

// ---- the game-over screen

class GameOverTest : public SongScreenTest {
 protected:
  // A song screen whose player has just died, with the game-over screen open.
  GameOverSubstate* die(const std::string& song) {
    screen = open(chart(song));
    screen->health = 0;
    EXPECT_TRUE(screen->doDeathCheck());
    frame();
    return dynamic_cast<GameOverSubstate*>(screen->subState.get());
  }
  void press(SDL_Scancode key) {
    push({bt_test::keyEvent(SDL_KEYDOWN, key)});
    frame();
    push({bt_test::keyEvent(SDL_KEYUP, key)});
  }
  Ref<PlayState> screen;
  void TearDown() override {
    screen = nullptr;
    SongScreenTest::TearDown();
  }
};

TEST_F(GameOverTest, OrdinaryDeathPlaysTheCharacterDownThenLoopsTheMusic) {
  GameOverSubstate* over = die("first-light");
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->customGameOver);
  ASSERT_TRUE(over->boyfriend);
  EXPECT_EQ(over->boyfriend->curCharacter, "bf");
  EXPECT_EQ(over->boyfriend->currentAnimName(), "firstDeath");
  // The camera starts following once the fall is under way, then the loop
  // music starts when the fall has finished, and the character loops.
  bool followed = false;
  for (int i = 0; i < 600 && !over->boyfriend->startedDeath; ++i) {
    frame();
    followed = followed || FlxG::camera->target == over->camFollowPos;
  }
  EXPECT_TRUE(followed);
  ASSERT_TRUE(over->boyfriend->startedDeath);
  ASSERT_TRUE(FlxG::sound->music);
  EXPECT_TRUE(FlxG::sound->music->get_playing());
  frames(2);
  EXPECT_EQ(over->boyfriend->currentAnimName(), "deathLoop");
}

TEST_F(GameOverTest, ConfirmRetriesOnceAndRestartsTheSong) {
  GameOverSubstate* over = die("first-light");
  ASSERT_NE(over, nullptr);
  // Confirm and back together: only the first is taken.
  push({bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN), bt_test::keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE)});
  frame();
  push({bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN), bt_test::keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE)});
  EXPECT_TRUE(over->isEnding);
  EXPECT_EQ(over->boyfriend->currentAnimName(), "deathConfirm");
  EXPECT_EQ(PlayState::deathCounter, 1) << "back was not taken";
  PlayState* old = screen.get();
  screen = nullptr;
  // 0.7 s, then 2 s of fade to black, then the song screen again.
  PlayState* again = nullptr;
  for (int i = 0; i < 60 * 5 && !again; ++i) {
    frame();
    auto* now = dynamic_cast<PlayState*>(FlxG::get_state());
    if (now && now != old) again = now;
  }
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(GameOverSubstate::instance, nullptr);
  PlayState::deathCounter = 0;
}

TEST_F(GameOverTest, BackLeavesForTheFirstScreenAndResetsTheDeathCount) {
  GameOverSubstate* over = die("first-light");
  ASSERT_NE(over, nullptr);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_TRUE(over->isEnding);
  EXPECT_EQ(PlayState::deathCounter, 0);
  screen = nullptr;
  EXPECT_NE(runUntil<MainMenuState>(), nullptr);
}

TEST_F(GameOverTest, ARetryOfAScreenAlreadyLeftNeverRestartsTheSong) {
  GameOverSubstate* over = die("first-light");
  ASSERT_NE(over, nullptr);
  press(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(over->isEnding);
  // A script leaves the song at once (its song exit) while the retry waits.
  screen = nullptr;
  FlxTransitionableState::skipNextTransIn = true;
  FlxTransitionableState::skipNextTransOut = true;
  FlxG::switchState(make<MainMenuState>());
  frames(60 * 4);
  EXPECT_NE(dynamic_cast<MainMenuState*>(FlxG::get_state()), nullptr);
}

TEST_F(GameOverTest, PlatformLookShowsThePanelAndAnswersItsButtons) {
  GameOverSubstate* over = die("plazmo-party");
  ASSERT_NE(over, nullptr);
  EXPECT_TRUE(over->customGameOver);
  EXPECT_FALSE(over->boyfriend);
  ASSERT_TRUE(over->plazmBG && over->leaveButton && over->reconnectButton);
  // On the top camera, centred, buttons at the panel's lower corners.
  ASSERT_TRUE(over->plazmBG->get_cameras());
  EXPECT_EQ(over->plazmBG->get_cameras()->front(), screen->camOther);
  EXPECT_NEAR(over->plazmBG->get_x(), (1280 - over->plazmBG->get_width()) / 2, 1e-9);
  EXPECT_NEAR(over->leaveButton->get_x(), over->plazmBG->get_x() + 20, 1e-9);
  EXPECT_NEAR(over->reconnectButton->get_x() + over->reconnectButton->get_width(),
              over->plazmBG->get_x() + over->plazmBG->get_width() - 20, 1e-9);
  EXPECT_EQ(GameOverSubstate::loopSoundName, "sketchgameOver");
  // A click on the reconnect button before the loop music's 0.5 s retries,
  // and the loop music never starts.
  frames(10);
  const double cx = over->reconnectButton->get_x() + over->reconnectButton->get_width() / 2;
  const double cy = over->reconnectButton->get_y() + over->reconnectButton->get_height() / 2;
  SDL_Event move{}, down{}, up{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = static_cast<Sint32>(cx);
  move.motion.y = static_cast<Sint32>(cy);
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = move.motion.x;
  down.button.y = move.motion.y;
  up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  push({move});
  frame();
  push({down});
  frame();
  push({up});
  EXPECT_TRUE(over->isEnding);
  frames(40);
  const bool loopStarted = FlxG::sound->music && FlxG::sound->music->get_playing();
  EXPECT_FALSE(loopStarted);
}

}  // namespace
