// The built-in stages' scenery, built on a song screen with the build's
// content: every built-in stage finds every picture it asks for, and each
// keeps its layers in the fields events reach them by, hidden, fixed to the
// screen, on their cameras and in the draw order the stage needs, with its
// camera filters only while filters are on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/addons/display/FlxBackdrop.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/graphics/frames/FlxFramesCollection.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/math/FlxPoint.h"
#include "engine/text/FlxText.h"
#include "platform/BlurFilter.h"
#include "platform/ShaderFilter.h"
#include "platform/ShaderParameter.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/shaders/ChromAbberationShader.h"
#include "source/shaders/VCRShader.h"
#include "tests/fixtures/TraceCapture.h"

namespace stagelayerstest {

constexpr double kHidden = 0.000001;

class StageLayersTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    ClientPrefs::filtersEnabled = true;
    ClientPrefs::lowQuality = false;
    // As the loading state leaves it before a song on a stage of no folder of its own.
    Paths::setCurrentLevel("shared");
  }
  void TearDown() override {
    song = nullptr;
    PlayState::curStage = "";
    GameOnPlainScreen::TearDown();
  }
  // A song screen with what set-up makes before the stage: cameras and the
  // three character groups (added between the two passes, as set-up does).
  void build(const std::string& stage, bool front = true) {
    song = make<PlayState>();
    song->camHUD = make<FlxCamera>();
    song->camOther = make<FlxCamera>();
    song->boyfriendGroup = make<FlxSpriteGroup>();
    song->dadGroup = make<FlxSpriteGroup>();
    song->gfGroup = make<FlxSpriteGroup>();
    PlayState::curStage = stage;
    song->addStageLayersBehind();
    behind = song->length;
    song->add(song->gfGroup);
    song->add(song->dadGroup);
    song->add(song->boyfriendGroup);
    if (front) song->addStageLayersInFront();
  }
  template <class T>
  std::vector<Ref<T>> membersOf() const {
    std::vector<Ref<T>> out;
    for (size_t i = 0; i < song->members.size(); ++i)
      if (auto* m = dynamic_cast<T*>(song->members[i].get())) out.emplace_back(m);
    return out;
  }
  int32_t indexOf(const FlxBasic* b) const { return song->indexOf(b); }
  static bool onlyOn(const FlxBasic& b, const Ref<FlxCamera>& cam) {
    auto list = b.get_cameras();
    return list && list->size() == 1 && (*list)[0] == cam;
  }
  static bool screenFixed(const FlxSprite& s) { return s.scrollFactor->get_x() == 0 && s.scrollFactor->get_y() == 0; }
  static bool hasPicture(const FlxSprite& s) {
    return s.get_frames() && !s.get_frames()->frames.empty() && s.frameWidth > 0;
  }
  static std::vector<std::string> builtInStages() {
    std::vector<std::string> ids;
    for (const auto& e : std::filesystem::directory_iterator(std::string(BT_CONTENT_DIR) + "/assets/stages"))
      if (e.path().extension() == ".json") ids.push_back(e.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  Ref<PlayState> song;
  int32_t behind = 0;
};

TEST_F(StageLayersTest, EveryBuiltInStageFindsEveryPictureItAsksFor) {
  const std::vector<std::string> stages = builtInStages();
  ASSERT_EQ(stages.size(), 9u);
  for (const std::string& stage : stages) {
    SCOPED_TRACE(stage);
    TraceCapture traces;
    build(stage);
    EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
    EXPECT_GT(behind, 0) << "every built-in stage has scenery behind its characters";
    for (const Ref<FlxSprite>& s : membersOf<FlxSprite>()) {
      if (dynamic_cast<FlxText*>(s.get()) || dynamic_cast<FlxSpriteGroup*>(s.get())) continue;
      EXPECT_TRUE(hasPicture(*s)) << "member " << indexOf(s.get()) << " has no picture";
    }
    for (const Ref<FlxSprite>& p : song->panels) {
      ASSERT_TRUE(p);
      EXPECT_TRUE(hasPicture(*p));
    }
  }
}

TEST_F(StageLayersTest, AnUnknownStageGetsNothingAndFiltersOffMakeNoFilters) {
  build("somebody-elses-stage");
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(song->length, 3) << "only the character groups";
  EXPECT_FALSE(song->stageCameraPoint.has_value());
  EXPECT_TRUE(song->targetFilters.empty());

  ClientPrefs::filtersEnabled = false;
  for (const std::string& stage : builtInStages()) {
    build(stage);
    EXPECT_TRUE(song->targetFilters.empty()) << stage;
    EXPECT_FALSE(song->blurFilter) << stage;
    EXPECT_FALSE(song->invCurveShader) << stage;
  }
}

TEST_F(StageLayersTest, ThePlainStageWithAndWithoutItsLightsAndCurtains) {
  build("stage");
  auto bgs = membersOf<BGSprite>();
  ASSERT_EQ(bgs.size(), 5u);
  EXPECT_EQ(bgs[0]->get_x(), -600);
  EXPECT_EQ(bgs[0]->scrollFactor->get_x(), 0.9);
  EXPECT_FALSE(bgs[0]->get_active());
  // The front is drawn 10 % wider than its picture.
  EXPECT_EQ(bgs[1]->get_width(), static_cast<int32_t>(bgs[1]->frameWidth * 1.1));
  EXPECT_FALSE(bgs[2]->get_flipX());
  EXPECT_TRUE(bgs[3]->get_flipX()) << "the right light is the left one mirrored";
  EXPECT_EQ(bgs[3]->get_x(), 1225);
  EXPECT_EQ(bgs[4]->scrollFactor->get_x(), 1.3);

  ClientPrefs::lowQuality = true;
  build("stage");
  EXPECT_EQ(membersOf<BGSprite>().size(), 2u) << "back and front only";
}

TEST_F(StageLayersTest, TheTvStageLocksTheCameraOnItsScreenAndLayersItsSetAroundTheCharacters) {
  build("tv");
  EXPECT_TRUE(song->camZooming);
  EXPECT_TRUE(song->forcedMiddle);
  EXPECT_TRUE(song->camLocked);
  EXPECT_EQ(song->boyfriendGroup->get_alpha(), kHidden);

  ASSERT_TRUE(song->screenBG);
  const BGSprite& screen = *song->screenBG;
  EXPECT_EQ(screen.scale->get_x(), 2);
  EXPECT_EQ(screen.get_width(), screen.frameWidth * 2);
  EXPECT_FALSE(screen.get_antialiasing());
  ASSERT_TRUE(song->stageCameraPoint.has_value());
  EXPECT_EQ((*song->stageCameraPoint)[0], screen.get_x() + screen.get_width() / 2);
  EXPECT_EQ((*song->stageCameraPoint)[1], screen.get_y() + screen.get_height() / 2);
  EXPECT_EQ(song->moon->get_alpha(), kHidden);
  EXPECT_EQ(song->sun->get_alpha(), 1);

  for (const Ref<ShakySprite>& eye : {song->rightEye, song->leftEye}) {
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->shakeXAmt, 5);
    EXPECT_EQ(eye->shakeYAmt, 5);
    EXPECT_EQ(eye->get_alpha(), kHidden);
    EXPECT_TRUE(hasPicture(*eye));
  }
  EXPECT_EQ(song->rightEye->targetX, 640);
  EXPECT_LT(indexOf(song->rightEye.get()), indexOf(song->leftEye.get()));
  // The end pictures are centred on the screen.
  const BGSprite& thanks = *song->thanksforplaying;
  EXPECT_DOUBLE_EQ(thanks.get_x() + thanks.get_width() / 2, screen.get_x() + screen.get_width() / 2);
  EXPECT_LT(indexOf(song->memeSprite.get()), indexOf(song->thanksforplaying.get()));

  ASSERT_TRUE(song->scrollText);
  EXPECT_EQ(song->scrollText->velocity->get_x(), 25);
  EXPECT_EQ(song->scrollText->get_alpha(), 0.4);

  // Filters: the inverted warp first, then the video signal.
  ASSERT_EQ(song->targetFilters.size(), 2u);
  ASSERT_TRUE(song->invCurveShader);
  EXPECT_EQ(song->invCurveShader->parameter("isInvertedCurve")->value, std::vector<float>{1.0f});
  auto* first = dynamic_cast<platform::ShaderFilter*>(song->targetFilters[0].get());
  auto* second = dynamic_cast<platform::ShaderFilter*>(song->targetFilters[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->shader.get(), song->invCurveShader.get());
  EXPECT_TRUE(dynamic_cast<VCRShader*>(second->shader.get()));

  // In front: the choices right after the opponent, the screen's set right
  // after the player, in this order.
  const int32_t dad = indexOf(song->dadGroup.get());
  EXPECT_EQ(indexOf(song->leftChoice.get()), dad + 1);
  EXPECT_EQ(indexOf(song->rightChoice.get()), dad + 2);
  const int32_t bf = indexOf(song->boyfriendGroup.get());
  EXPECT_EQ(indexOf(song->screenStatic.get()), bf + 2) << "the bars come first";
  EXPECT_EQ(indexOf(song->screenGloss.get()), bf + 4);
  EXPECT_EQ(indexOf(song->tvBG.get()), bf + 5);
  EXPECT_EQ(indexOf(song->tvGlow2.get()), bf + 8);
  EXPECT_EQ(indexOf(song->tvGlow2.get()), song->length - 1);
  EXPECT_FALSE(song->tvBG2->get_visible());
  EXPECT_EQ(song->tvBG2->get_x(), song->tvBG->get_x());
  EXPECT_EQ(song->tvBG->get_color(), 0xFF5F5F5Fu);
  EXPECT_EQ(song->tvGlow->get_blend(), platform::BlendMode::SCREEN);

  for (const char* pick : {"rock", "paper", "scissors", "rock-evil", "paper-evil", "scissors-evil"})
    EXPECT_TRUE(song->leftChoice->animation->exists(pick)) << pick;
  EXPECT_EQ(song->leftChoice->animation->get_name().value_or(""), "rock");
  EXPECT_EQ(song->leftChoice->get_x() + song->leftChoice->get_width() + 30, screen.get_x());
  EXPECT_EQ(song->rightChoice->get_x(), screen.get_x() + screen.get_width() + 30);
}

TEST_F(StageLayersTest, TheKillerStageHasItsKillerStranglerAndScatteredPieces) {
  build("killer");
  EXPECT_TRUE(song->forcedMiddle);
  ASSERT_TRUE(song->gfkiller && song->strangler);
  EXPECT_EQ(song->gfkiller->animation->get_name().value_or(""), "idle");
  EXPECT_EQ(song->gfkiller->animation->getByName("idle")->get_frameRate(), 12);
  EXPECT_EQ(song->gfkiller->scale->get_x(), 0.3);
  EXPECT_EQ(song->strangler->animation->getByName("strangle")->get_frameRate(), 38);
  EXPECT_EQ(song->strangler->animation->get_name().value_or(""), "idle");
  ASSERT_EQ(song->gfkilledObjects.size(), 5u);
  for (const Ref<FlxSprite>& piece : song->gfkilledObjects) {
    EXPECT_EQ(piece->get_alpha(), kHidden);
    EXPECT_GE(piece->get_x(), 660 + 200 - 100);
    EXPECT_LE(piece->get_x(), 660 + 200 + 100);
    EXPECT_GE(piece->get_y(), 310 - 100);
    EXPECT_LE(piece->get_y(), 310 + 100);
    EXPECT_GE(indexOf(piece.get()), 0);
  }
  ASSERT_TRUE(song->blackScreen);
  EXPECT_TRUE(onlyOn(*song->blackScreen, song->camOther));
  EXPECT_EQ(song->blackScreen->get_color(), 0xFF000000u);
  EXPECT_EQ(song->blackScreen->scale->get_x(), 16);
  EXPECT_TRUE(screenFixed(*song->blackScreen));
  // The cover covers the whole screen: its picture is an eighth, drawn 16 times larger about its centre.
  EXPECT_EQ(song->blackScreen->frameWidth, FlxG::width / 8);
  EXPECT_EQ(song->targetFilters.size(), 1u);
  ASSERT_TRUE(song->endScreen);
  EXPECT_TRUE(onlyOn(*song->endScreen, song->camOther));
  EXPECT_EQ(song->endScreen->get_alpha(), kHidden);
  EXPECT_GT(indexOf(song->endScreen.get()), indexOf(song->boyfriendGroup.get()));
}

TEST_F(StageLayersTest, TheObbyStagesPanelsShowOnABlackBackingAndItsRunnerRuns) {
  build("obby");
  ASSERT_EQ(song->panels.size(), 9u);
  ASSERT_TRUE(song->panelBG);
  EXPECT_EQ(song->panelBG->get_alpha(), 1) << "the backing shows from the start here";
  EXPECT_TRUE(onlyOn(*song->panelBG, song->camHUD));
  EXPECT_EQ(song->panelBG->scale->get_x(), 32);
  for (const Ref<FlxSprite>& p : song->panels) {
    EXPECT_EQ(p->get_alpha(), kHidden);
    EXPECT_TRUE(onlyOn(*p, song->camHUD));
    EXPECT_TRUE(screenFixed(*p));
    EXPECT_GT(indexOf(p.get()), indexOf(song->panelBG.get()));
  }
  ASSERT_TRUE(song->tuskelRunning);
  EXPECT_EQ(song->tuskelRunning->animation->get_name().value_or(""), "idle");
  EXPECT_FALSE(song->tuskelRunning->get_antialiasing());
  ASSERT_TRUE(song->blurFilter);
  EXPECT_EQ(song->blurFilter->quality(), 1);
  EXPECT_TRUE(onlyOn(*song->modFreak, song->camOther));
  EXPECT_EQ(song->modFreak->scale->get_x(), 0.5);
  EXPECT_TRUE(song->tuskelIntro->animation->exists("intro"));
  EXPECT_EQ(song->deadCharacter->get_alpha(), kHidden);
  EXPECT_EQ(song->deadCharacter->get_x(), 520);
}

TEST_F(StageLayersTest, TheTowerVoidComputerAndPlazmoStagesKeepTheirLayers) {
  build("tower");
  EXPECT_TRUE(song->camZooming);
  ASSERT_TRUE(song->towerScroll);
  EXPECT_EQ(song->towerScroll->animation->get_name().value_or(""), "idle");
  EXPECT_EQ(song->towerScroll->velocity->get_x(), -100);
  EXPECT_EQ(song->towerScroll->spacing->get_x(), -4);
  EXPECT_EQ(song->towerSky->get_alpha(), kHidden);
  EXPECT_EQ(song->towerBG->scrollFactor->get_x(), 0.8);
  EXPECT_EQ(song->panels.size(), 5u);
  EXPECT_EQ(song->panelBG->get_alpha(), kHidden);
  EXPECT_TRUE(onlyOn(*song->blackScreen, song->camHUD));
  EXPECT_EQ(song->targetFilters.size(), 1u);

  build("void");
  ASSERT_TRUE(song->puppets);
  EXPECT_TRUE(song->puppets->animation->exists("dance"));
  EXPECT_EQ(song->puppets->get_alpha(), kHidden);
  ASSERT_EQ(song->panels.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(song->panels[i]->ID, static_cast<int32_t>(i) + 1);
    EXPECT_TRUE(onlyOn(*song->panels[i], song->camHUD));
  }
  EXPECT_EQ(song->panels[4]->animation->get_name().value_or(""), "idle") << "the fifth overlay is animated";
  ASSERT_TRUE(song->invCurveShader);
  EXPECT_EQ(song->invCurveShader->parameter("isInvertedCurve")->value, std::vector<float>{0.0f});

  build("computer");
  EXPECT_TRUE(song->forcedMiddle);
  EXPECT_EQ(song->monoBG2->scale->get_x(), 1.2);
  EXPECT_EQ(song->monoBG2->get_alpha(), kHidden);
  EXPECT_FALSE(song->blackScreen->_cameras) << "the computer stage's cover is drawn by the game camera";
  EXPECT_TRUE(song->monoPunch->animation->exists("idle"));
  EXPECT_TRUE(screenFixed(*song->monoPunch));
  EXPECT_EQ(song->monoGlass->scale->get_x(), 1.5);
  ASSERT_TRUE(song->monoFG);
  EXPECT_EQ(song->monoFG->scrollFactor->get_y(), 1.25);
  EXPECT_EQ(song->monoFG->get_alpha(), kHidden);

  build("plazmo");
  auto texts = membersOf<FlxText>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->get_text(), "boyfriend");
  EXPECT_EQ(texts[0]->get_size(), 48);
  EXPECT_EQ(texts[1]->get_text(), "block drawing");
  EXPECT_EQ(texts[2]->get_x(), 814);
  EXPECT_EQ(texts[2]->get_y(), 93 - texts[2]->frameHeight);
  ASSERT_TRUE(song->blurFilter);
}

TEST_F(StageLayersTest, ThePlazmoStageLocksTheCameraAndSeatsEveryPlayerOnANamePlate) {
  build("plazmo");
  song->camGame = FlxG::camera;
  song->camFollow = FlxPoint::get(0, 0);
  song->camFollowPos = make<FlxObject>();
  song->boyfriendCameraOffset = {-140, 35};
  song->plazmoHud = make<ModernPlazmoHud>(song->hudSong());
  ASSERT_TRUE(song->plazmoHud->playerList);
  song->plazmoHud->playerList->names_cur = {"ada", "bo", "cy", "dee", "eve"};
  const int32_t bf = indexOf(song->boyfriendGroup.get());

  TraceCapture traces;
  song->addPlazmoNamePlates();
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  EXPECT_TRUE(song->camLocked);
  EXPECT_EQ(song->camFollow->get_x(), -140);
  EXPECT_EQ(song->camFollowPos->get_y(), 35);
  const FlxText& score = *song->plazmoHud->scoreTxt;
  EXPECT_EQ(score.get_x(), 704);
  EXPECT_EQ(score.get_y(), 612);
  EXPECT_EQ(score.get_fieldWidth(), 336);
  EXPECT_TRUE(onlyOn(score, song->camGame));

  ASSERT_EQ(song->sketchPicks.size(), 5u);
  const Ref<FlxSprite>& first = song->sketchPicks[0];
  const double w = first->get_width(), h = first->get_height();
  ASSERT_GT(w, 0);
  // Three plates a row; the fourth starts the second row.
  struct Seat {
    int column, row;
  };
  const Seat seats[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 5; ++i) {
    const FlxSprite& pick = *song->sketchPicks[i];
    EXPECT_EQ(pick.get_x(), (w + 18) * seats[i].column + 720) << i;
    EXPECT_EQ(pick.get_y(), (h + 10) * seats[i].row + 118) << i;
    EXPECT_FALSE(pick.get_visible());
    // Its name follows it, right after it in the draw list, both right after the player.
    const int32_t at = indexOf(&pick);
    auto* plate = dynamic_cast<TrackerFlxText*>(song->members[static_cast<size_t>(at + 1)].get());
    ASSERT_TRUE(plate) << i;
    EXPECT_EQ(plate->sprTracker.get(), &pick);
    EXPECT_EQ(plate->get_text(), song->plazmoHud->playerList->names_cur[i]);
    EXPECT_EQ(plate->get_size(), 11);
    EXPECT_GT(at, bf);
    EXPECT_LE(at, bf + 9);
  }

  // Without names the camera still locks; on another HUD nothing happens.
  build("plazmo");
  song->boyfriendCameraOffset = {5, 6};
  song->camFollow = FlxPoint::get(0, 0);
  song->plazmoHud = make<ModernPlazmoHud>(song->hudSong());
  song->plazmoHud->playerList->names_cur.clear();
  song->addPlazmoNamePlates();
  EXPECT_TRUE(song->camLocked);
  EXPECT_EQ(song->camFollow->get_y(), 6);
  EXPECT_TRUE(song->sketchPicks.empty());
  build("plazmo");
  song->addPlazmoNamePlates();
  EXPECT_FALSE(song->camLocked);
}

}  // namespace stagelayerstest
