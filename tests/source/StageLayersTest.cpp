// The built-in stages' scenery, built on a song screen with the build's
// content: every built-in stage finds every picture it asks for, and each
// keeps its layers in the fields events reach them by, hidden, fixed to the
// screen, on their cameras and in the draw order the stage needs, with its
// camera filters only while filters are on. Each id gets its own stage
// class, any other id the plain stage; every layer the song screen names is
// the stage's own, by name too.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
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
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/core/Paths.h"
#include "source/hud/ModernPlazmoHud.h"
#include "source/hud/PlazmoPlayerList.h"
#include "source/objects/BGSprite.h"
#include "source/objects/ShakySprite.h"
#include "source/objects/TrackerFlxText.h"
#include "source/play/PlayState.h"
#include "source/play/stages/CloudsStage.h"
#include "source/play/stages/ComputerStage.h"
#include "source/play/stages/KillerStage.h"
#include "source/play/stages/ObbyStage.h"
#include "source/play/stages/PlainStage.h"
#include "source/play/stages/PlazmoStage.h"
#include "source/play/stages/TowerStage.h"
#include "source/play/stages/TvStage.h"
#include "source/play/stages/VoidStage.h"
#include "source/shaders/ChromAbberationShader.h"
#include "source/shaders/VCRShader.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/StageOf.h"

namespace stagelayerstest {

// The alpha of a layer that is made but waits for its event. The checks compare with it exactly,
// so a layer set to plain 0 fails them.
constexpr double kHidden = 0.000001;

// Puts a stage on a bare song screen without running the screen's own set-up, and offers ways to
// look through its draw list. A test calls build() before it reads song. Each further build()
// replaces the screen, so stage pointers taken from an earlier one must not be used after it.
class StageLayersTest : public GameOnPlainScreen {
 protected:
  void SetUp() override {
    GameOnPlainScreen::SetUp();
    // Set before each test because some tests switch these over, and a value left behind would
    // change which layers and filters a stage makes.
    ClientPrefs::filtersEnabled = true;
    ClientPrefs::lowQuality = false;
    // As the loading state leaves it before a song on a stage of no folder of its own.
    Paths::setCurrentLevel("shared");
  }
  void TearDown() override {
    // The screen is let go before the base class tears down, and the static stage id is emptied so
    // that it does not reach the next test.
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
    // chooseStage() takes no argument and goes by this static id, so the id has to be set first.
    PlayState::curStage = stage;
    song->chooseStage();
    song->stage().buildBehind(*song);
    // Taken before the character groups go in, so it counts only what buildBehind added; 0 means
    // the stage has nothing behind its characters.
    behind = song->length;
    // Later members are drawn over earlier ones: the player over the opponent, the opponent over
    // the girlfriend. The groups must be in the list before buildInFront runs, since layers such
    // as the TV stage's choices take their place right after one of them.
    song->add(song->gfGroup);
    song->add(song->dadGroup);
    song->add(song->boyfriendGroup);
    if (front) song->stage().buildInFront(*song);
  }

  // Collects the members that are a T or derived from it, in draw order, so asking for FlxSprite
  // also brings texts and groups. An empty slot casts to null and is skipped.
  template <class T>
  std::vector<Ref<T>> membersOf() const {
    std::vector<Ref<T>> out;
    for (size_t i = 0; i < song->members.size(); ++i)
      if (auto* m = dynamic_cast<T*>(song->members[i].get())) out.emplace_back(m);
    return out;
  }
  int32_t indexOf(const FlxBasic* b) const { return song->indexOf(b); }
  // True only for a list of exactly one camera which is this one; a layer drawn on a second camera
  // as well fails.
  static bool onlyOn(const FlxBasic& b, const Ref<FlxCamera>& cam) {
    auto list = b.get_cameras();
    return list && list->size() == 1 && (*list)[0] == cam;
  }
  // A scroll factor of 0 on both axes means that the layer stays put on the screen when its camera
  // moves.
  static bool screenFixed(const FlxSprite& s) { return s.scrollFactor->get_x() == 0 && s.scrollFactor->get_y() == 0; }
  // Asks for the frames before looking into them, so a sprite that loaded nothing gives false and
  // is not read through null.
  static bool hasPicture(const FlxSprite& s) {
    return s.get_frames() && !s.get_frames()->frames.empty() && s.frameWidth > 0;
  }
  // The ids are the names of the .json files in the content's stages folder, so a newly shipped
  // stage is tested without being listed here. A directory is read in no set order, hence the
  // sort.
  static std::vector<std::string> builtInStages() {
    std::vector<std::string> ids;
    for (const auto& e : std::filesystem::directory_iterator(std::string(BT_CONTENT_DIR) + "/assets/stages"))
      if (e.path().extension() == ".json") ids.push_back(e.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Null until build() has run.
  Ref<PlayState> song;
  int32_t behind = 0;
};

// A picture that is not found would leave a trace line or a sprite without frames, so both are
// checked for each stage.
TEST_F(StageLayersTest, EveryBuiltInStageFindsEveryPictureItAsksFor) {
  const std::vector<std::string> stages = builtInStages();
  // Guards the loop below against an empty or half-read folder; a stage added to the content has
  // to raise this number.
  ASSERT_EQ(stages.size(), 9u);
  for (const std::string& stage : stages) {
    SCOPED_TRACE(stage);
    // Made anew for each stage and before the build, so that the lines it holds come from this
    // stage's loading alone.
    TraceCapture traces;
    build(stage);
    EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
    EXPECT_GT(behind, 0) << "every built-in stage has scenery behind its characters";
    for (const Ref<FlxSprite>& s : membersOf<FlxSprite>()) {
      // Texts and groups are sprites too but load no picture from the content, so they are left
      // out.
      if (dynamic_cast<FlxText*>(s.get()) || dynamic_cast<FlxSpriteGroup*>(s.get())) continue;
      EXPECT_TRUE(hasPicture(*s)) << "member " << indexOf(s.get()) << " has no picture";
    }
    // Stages without panels give null here. The walk over the members cannot notice an empty place
    // in the panel list, so the list is checked by itself.
    if (const std::vector<Ref<FlxSprite>>* panels = song->stage().layerList("panels")) {
      for (const Ref<FlxSprite>& p : *panels) {
        ASSERT_TRUE(p);
        EXPECT_TRUE(hasPicture(*p));
      }
    }
  }
}

// An id that no built-in stage has still gets a stage object, which can be asked for its camera
// point and simply has none.
TEST_F(StageLayersTest, AnUnknownStageGetsNothingAndFiltersOffMakeNoFilters) {
  build("somebody-elses-stage");
  EXPECT_EQ(behind, 0);
  EXPECT_EQ(song->length, 3) << "only the character groups";
  EXPECT_FALSE(song->stage().cameraPoint().has_value());
  EXPECT_TRUE(song->targetFilters.empty());

  // A stage makes its filters while it is being built, so the setting is changed before each
  // screen is made, not on a finished one.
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
  // In draw order: 0 is the back, 1 the front, 2 and 3 the lights and 4 the curtains. The checks
  // below go by these places, so a layer added in between shifts them.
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

  // Read while the stage is built, so a second build is needed to see it: the two lights and the
  // curtains go, and 5 pictures become 2.
  ClientPrefs::lowQuality = true;
  build("stage");
  EXPECT_EQ(membersOf<BGSprite>().size(), 2u) << "back and front only";
}

// Most places here are worked out from the TV screen's position and scaled size, so moving or
// resizing that one picture has to carry the camera point, the end pictures and the choices with
// it.
TEST_F(StageLayersTest, TheTvStageLocksTheCameraOnItsScreenAndLayersItsSetAroundTheCharacters) {
  build("tv");
  TvStage* tv = stageOf<TvStage>(*song);
  ASSERT_TRUE(tv);
  EXPECT_TRUE(song->camZooming);
  EXPECT_TRUE(song->forcedMiddle);
  EXPECT_TRUE(song->camLocked);
  EXPECT_EQ(song->boyfriendGroup->get_alpha(), 1) << "the player stands in the picture";

  ASSERT_TRUE(tv->screenBG);
  const BGSprite& screen = *tv->screenBG;
  EXPECT_EQ(screen.scale->get_x(), 2);
  // The width follows the scale. A picture 300 wide would count as 600, and the camera point below
  // lies at half of that, 300 from the left edge.
  EXPECT_EQ(screen.get_width(), screen.frameWidth * 2);
  EXPECT_FALSE(screen.get_antialiasing());
  ASSERT_TRUE(song->stage().cameraPoint().has_value());
  EXPECT_EQ((*song->stage().cameraPoint())[0], screen.get_x() + screen.get_width() / 2);
  EXPECT_EQ((*song->stage().cameraPoint())[1], screen.get_y() + screen.get_height() / 2);
  EXPECT_EQ(tv->moon->get_alpha(), kHidden);
  EXPECT_EQ(tv->sun->get_alpha(), 1);

  for (const Ref<ShakySprite>& eye : {tv->rightEye, tv->leftEye}) {
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->shakeXAmt, 5);
    EXPECT_EQ(eye->shakeYAmt, 5);
    // The eyes are loaded and in the draw list from the start, so an event only has to raise their
    // alpha.
    EXPECT_EQ(eye->get_alpha(), kHidden);
    EXPECT_TRUE(hasPicture(*eye));
  }
  EXPECT_EQ(tv->rightEye->targetX, 640);
  EXPECT_LT(indexOf(tv->rightEye.get()), indexOf(tv->leftEye.get()));
  // The end pictures are centred on the screen.
  const BGSprite& thanks = *tv->thanksforplaying;
  EXPECT_DOUBLE_EQ(thanks.get_x() + thanks.get_width() / 2, screen.get_x() + screen.get_width() / 2);
  EXPECT_LT(indexOf(tv->memeSprite.get()), indexOf(tv->thanksforplaying.get()));

  ASSERT_TRUE(tv->scrollText);
  EXPECT_EQ(tv->scrollText->velocity->get_x(), 25);
  EXPECT_EQ(tv->scrollText->get_alpha(), 0.4);

  // Filters: the inverted warp first, then the video signal.
  ASSERT_EQ(song->targetFilters.size(), 2u);
  ASSERT_TRUE(song->invCurveShader);
  EXPECT_EQ(song->invCurveShader->parameter("isInvertedCurve")->value, std::vector<float>{1.0f});
  auto* first = dynamic_cast<platform::ShaderFilter*>(song->targetFilters[0].get());
  auto* second = dynamic_cast<platform::ShaderFilter*>(song->targetFilters[1].get());
  ASSERT_TRUE(first && second);
  // The filter has to hold the same shader object as the screen's field; otherwise a parameter
  // changed through invCurveShader would not reach the picture.
  EXPECT_EQ(first->shader.get(), song->invCurveShader.get());
  EXPECT_TRUE(dynamic_cast<VCRShader*>(second->shader.get()));

  // In front: the choices right after the opponent, the screen's set right
  // after the player, in this order.
  const int32_t dad = indexOf(song->dadGroup.get());
  // The choices go in between opponent and player, which pushes the player's group from dad + 1 to
  // dad + 3 or later. That is why bf is looked up in the finished list.
  EXPECT_EQ(indexOf(tv->leftChoice.get()), dad + 1);
  EXPECT_EQ(indexOf(tv->rightChoice.get()), dad + 2);
  const int32_t bf = indexOf(song->boyfriendGroup.get());
  // Eight layers stand in front of the player, with tvGlow2 at bf + 8 closing the draw list. A
  // layer added among them moves the later ones, and these offsets have to move with it.
  EXPECT_EQ(indexOf(tv->screenStatic.get()), bf + 2) << "the bars come first";
  EXPECT_EQ(indexOf(tv->screenGloss.get()), bf + 4);
  EXPECT_EQ(indexOf(tv->tvBG.get()), bf + 5);
  EXPECT_EQ(indexOf(tv->tvGlow2.get()), bf + 8);
  EXPECT_EQ(indexOf(tv->tvGlow2.get()), song->length - 1);
  EXPECT_FALSE(tv->tvBG2->get_visible());
  EXPECT_EQ(tv->tvBG2->get_x(), tv->tvBG->get_x());
  EXPECT_EQ(tv->tvBG->get_color(), 0xFF5F5F5Fu);
  EXPECT_EQ(tv->tvGlow->get_blend(), platform::BlendMode::SCREEN);

  for (const char* pick : {"rock", "paper", "scissors", "rock-evil", "paper-evil", "scissors-evil"})
    EXPECT_TRUE(tv->leftChoice->animation->exists(pick)) << pick;
  EXPECT_EQ(tv->leftChoice->animation->get_name().value_or(""), "rock");
  // Both choices keep 30 pixels from the screen. If the screen began at x = 400, the left one
  // would end at 370; the right one starts 30 past the screen's scaled right edge.
  EXPECT_EQ(tv->leftChoice->get_x() + tv->leftChoice->get_width() + 30, screen.get_x());
  EXPECT_EQ(tv->rightChoice->get_x(), screen.get_x() + screen.get_width() + 30);
}

// The killer, the strangler and the scattered pieces are reached through the stage's typed fields,
// which stageOf gives only when the chosen stage really is a KillerStage; hence the assertion
// before any of them is read.
TEST_F(StageLayersTest, TheKillerStageHasItsKillerStranglerAndScatteredPieces) {
  build("killer");
  KillerStage* killer = stageOf<KillerStage>(*song);
  ASSERT_TRUE(killer);
  EXPECT_TRUE(song->forcedMiddle);
  ASSERT_TRUE(killer->gfkiller && killer->strangler);
  EXPECT_EQ(killer->gfkiller->animation->get_name().value_or(""), "idle");
  EXPECT_EQ(killer->gfkiller->animation->getByName("idle")->get_frameRate(), 12);
  EXPECT_EQ(killer->gfkiller->scale->get_x(), 0.3);
  EXPECT_EQ(killer->strangler->animation->getByName("strangle")->get_frameRate(), 38);
  EXPECT_EQ(killer->strangler->animation->get_name().value_or(""), "idle");
  ASSERT_EQ(killer->gfkilledObjects.size(), 5u);
  // The pieces lie anywhere within 100 pixels of (860, 310), so x is checked from 760 to 960 and y
  // from 210 to 410, not against fixed spots. Each must also be in the draw list, since being in
  // gfkilledObjects alone would not draw it.
  for (const Ref<FlxSprite>& piece : killer->gfkilledObjects) {
    EXPECT_EQ(piece->get_alpha(), kHidden);
    EXPECT_GE(piece->get_x(), 660 + 200 - 100);
    EXPECT_LE(piece->get_x(), 660 + 200 + 100);
    EXPECT_GE(piece->get_y(), 310 - 100);
    EXPECT_LE(piece->get_y(), 310 + 100);
    EXPECT_GE(indexOf(piece.get()), 0);
  }
  ASSERT_TRUE(killer->blackScreen);
  EXPECT_TRUE(onlyOn(*killer->blackScreen, song->camOther));
  EXPECT_EQ(killer->blackScreen->get_color(), 0xFF000000u);
  EXPECT_EQ(killer->blackScreen->scale->get_x(), 16);
  EXPECT_TRUE(screenFixed(*killer->blackScreen));
  // The cover covers the whole screen: its picture is an eighth, drawn 16 times larger about its centre.
  EXPECT_EQ(killer->blackScreen->frameWidth, FlxG::width / 8);
  EXPECT_EQ(song->targetFilters.size(), 1u);
  ASSERT_TRUE(killer->endScreen);
  EXPECT_TRUE(onlyOn(*killer->endScreen, song->camOther));
  EXPECT_EQ(killer->endScreen->get_alpha(), kHidden);
  // Later in the list than the player, as it was added in the pass in front of the characters.
  EXPECT_GT(indexOf(killer->endScreen.get()), indexOf(song->boyfriendGroup.get()));
}

// Panels and backing both start hidden and share the HUD camera, so what an event shows is settled
// by their alpha and their order in the draw list.
TEST_F(StageLayersTest, TheObbyStagesPanelsShowOnABlackBackingOnlyWhenAskedAndItsRunnerRuns) {
  build("obby");
  ObbyStage* obby = stageOf<ObbyStage>(*song);
  ASSERT_TRUE(obby);
  ASSERT_EQ(obby->panels.size(), 9u);
  ASSERT_TRUE(obby->panelBG);
  EXPECT_EQ(obby->panelBG->get_alpha(), kHidden) << "the backing waits for the events that show it";
  EXPECT_TRUE(onlyOn(*obby->panelBG, song->camHUD));
  EXPECT_EQ(obby->panelBG->scale->get_x(), 32);
  for (const Ref<FlxSprite>& p : obby->panels) {
    EXPECT_EQ(p->get_alpha(), kHidden);
    EXPECT_TRUE(onlyOn(*p, song->camHUD));
    EXPECT_TRUE(screenFixed(*p));
    // A panel placed before the backing would be covered by it as soon as both are shown.
    EXPECT_GT(indexOf(p.get()), indexOf(obby->panelBG.get()));
  }
  ASSERT_TRUE(obby->tuskelRunning);
  EXPECT_EQ(obby->tuskelRunning->animation->get_name().value_or(""), "idle");
  EXPECT_FALSE(obby->tuskelRunning->get_antialiasing());
  ASSERT_TRUE(song->blurFilter);
  EXPECT_EQ(song->blurFilter->quality(), 1);
  EXPECT_TRUE(onlyOn(*obby->modFreak, song->camOther));
  EXPECT_EQ(obby->modFreak->scale->get_x(), 0.5);
  EXPECT_TRUE(obby->tuskelIntro->animation->exists("intro"));
  EXPECT_EQ(obby->deadCharacter->get_alpha(), kHidden);
  EXPECT_EQ(obby->deadCharacter->get_x(), 520);
}

// Four stages are built one after the other on fresh screens. Each stage pointer belongs to the
// build just above it and is not read after the next one.
TEST_F(StageLayersTest, TheTowerVoidComputerAndPlazmoStagesKeepTheirLayers) {
  build("tower");
  TowerStage* tower = stageOf<TowerStage>(*song);
  ASSERT_TRUE(tower);
  EXPECT_TRUE(song->camZooming);
  ASSERT_TRUE(tower->towerScroll);
  EXPECT_EQ(tower->towerScroll->animation->get_name().value_or(""), "idle");
  // The negative speed moves the row of pictures to the left, and the negative spacing below lets
  // neighbouring copies overlap by 4 pixels, so no gap opens between them.
  EXPECT_EQ(tower->towerScroll->velocity->get_x(), -100);
  EXPECT_EQ(tower->towerScroll->spacing->get_x(), -4);
  EXPECT_EQ(tower->towerSky->get_alpha(), kHidden);
  EXPECT_EQ(tower->towerBG->scrollFactor->get_x(), 0.8);
  EXPECT_EQ(tower->panels.size(), 5u);
  EXPECT_EQ(tower->panelBG->get_alpha(), kHidden);
  EXPECT_TRUE(onlyOn(*tower->blackScreen, song->camHUD));
  EXPECT_EQ(song->targetFilters.size(), 1u);

  build("void");
  VoidStage* voidStage = stageOf<VoidStage>(*song);
  ASSERT_TRUE(voidStage);
  ASSERT_TRUE(voidStage->puppets);
  EXPECT_TRUE(voidStage->puppets->animation->exists("dance"));
  EXPECT_EQ(voidStage->puppets->get_alpha(), 1) << "the theatre shows from the start";
  EXPECT_EQ(voidStage->puppets->animation->get_name().value_or(""), "dance");
  ASSERT_EQ(voidStage->panels.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // The IDs count from 1 and the list from 0: panels[0] has ID 1 and panels[4] has ID 5.
    EXPECT_EQ(voidStage->panels[i]->ID, static_cast<int32_t>(i) + 1);
    EXPECT_TRUE(onlyOn(*voidStage->panels[i], song->camHUD));
  }
  EXPECT_EQ(voidStage->panels[4]->animation->get_name().value_or(""), "idle") << "the fifth overlay is animated";
  ASSERT_TRUE(song->invCurveShader);
  // The same shader as on the TV stage, where this parameter is 1: here the curve is not inverted.
  EXPECT_EQ(song->invCurveShader->parameter("isInvertedCurve")->value, std::vector<float>{0.0f});

  build("computer");
  ComputerStage* computer = stageOf<ComputerStage>(*song);
  ASSERT_TRUE(computer);
  EXPECT_TRUE(song->forcedMiddle);
  EXPECT_EQ(computer->monoBG2->scale->get_x(), 1.2);
  EXPECT_EQ(computer->monoBG2->get_alpha(), kHidden);
  // Reads the sprite's own camera list, which is unset, so the default cameras draw it. The covers
  // of the killer and tower stages are put on camOther and camHUD instead.
  EXPECT_FALSE(computer->blackScreen->_cameras) << "the computer stage's cover is drawn by the game camera";
  EXPECT_TRUE(computer->monoPunch->animation->exists("idle"));
  EXPECT_TRUE(screenFixed(*computer->monoPunch));
  EXPECT_EQ(computer->monoGlass->scale->get_x(), 1.5);
  ASSERT_TRUE(computer->monoFG);
  EXPECT_EQ(computer->monoFG->scrollFactor->get_y(), 1.25);
  EXPECT_EQ(computer->monoFG->get_alpha(), kHidden);

  build("plazmo");
  auto texts = membersOf<FlxText>();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->get_text(), "boyfriend");
  EXPECT_EQ(texts[0]->get_size(), 48);
  EXPECT_EQ(texts[1]->get_text(), "block drawing");
  EXPECT_EQ(texts[2]->get_x(), 814);
  // Placed by its lower edge: the text ends at y = 93 whatever its height. A frame 30 high would
  // start at 63.
  EXPECT_EQ(texts[2]->get_y(), 93 - texts[2]->frameHeight);
  ASSERT_TRUE(song->blurFilter);
}

// The name plates come from dressModernHud and not from the two building passes, because they need
// the HUD's player list. The test therefore makes the HUD itself, between the build and that call.
TEST_F(StageLayersTest, ThePlazmoStageLocksTheCameraAndSeatsEveryPlayerOnANamePlate) {
  build("plazmo");
  // build() leaves out the follow points, the player's camera offset and the HUD. They are filled
  // in here, before dressModernHud is called.
  song->camGame = FlxG::camera;
  song->camFollow = FlxPoint::get(0, 0);
  song->camFollowPos = make<FlxObject>();
  song->boyfriendCameraOffset = {-140, 35};
  song->plazmoHud = make<ModernPlazmoHud>(song->hudSong());
  ASSERT_TRUE(song->plazmoHud->playerList);
  // One plate is made for each name. Five names fill the first row of three and leave two for the
  // second, so the wrap is tested too.
  song->plazmoHud->playerList->names_cur = {"ada", "bo", "cy", "dee", "eve"};
  // Still right after the dressing, because the plates go in behind this place in the list and do
  // not move the player's group.
  const int32_t bf = indexOf(song->boyfriendGroup.get());

  TraceCapture traces;
  song->stage().dressModernHud(*song);
  EXPECT_TRUE(traces.empty()) << ::testing::PrintToString(traces.lines());
  EXPECT_TRUE(song->camLocked);
  // Both the follow point and the object at the camera's present place started at 0, and both must
  // end up at the player's offset (-140, 35).
  EXPECT_EQ(song->camFollow->get_x(), -140);
  EXPECT_EQ(song->camFollowPos->get_y(), 35);
  const FlxText& score = *song->plazmoHud->scoreTxt;
  EXPECT_EQ(score.get_x(), 704);
  EXPECT_EQ(score.get_y(), 612);
  EXPECT_EQ(score.get_fieldWidth(), 336);
  EXPECT_TRUE(onlyOn(score, song->camGame));

  ASSERT_EQ(stageOf<PlazmoStage>(*song)->sketchPicks.size(), 5u);
  const Ref<FlxSprite>& first = stageOf<PlazmoStage>(*song)->sketchPicks[0];
  // All seats are worked out from the first card's size, so the cards have to be equally large for
  // the sums below to hold.
  const double w = first->get_width(), h = first->get_height();
  ASSERT_GT(w, 0);
  // Three plates a row; the fourth starts the second row.
  struct Seat {
    int column, row;
  };
  const Seat seats[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}};
  for (size_t i = 0; i < 5; ++i) {
    const FlxSprite& pick = *stageOf<PlazmoStage>(*song)->sketchPicks[i];
    // With cards 100 wide the columns would start at 720, 838 and 956; the fourth card is back at
    // 720, one card height and 10 pixels further down.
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
    // Five pairs of card and name take the ten places from bf + 1 to bf + 10, so the last card can
    // stand at bf + 9 at most.
    EXPECT_LE(at, bf + 9);
  }

  // Without names the camera still locks; on another HUD nothing happens.
  build("plazmo");
  song->boyfriendCameraOffset = {5, 6};
  song->camFollow = FlxPoint::get(0, 0);
  song->plazmoHud = make<ModernPlazmoHud>(song->hudSong());
  // Emptied by hand, so the case does not rest on what a new player list starts with.
  song->plazmoHud->playerList->names_cur.clear();
  song->stage().dressModernHud(*song);
  EXPECT_TRUE(song->camLocked);
  EXPECT_EQ(song->camFollow->get_y(), 6);
  EXPECT_TRUE(stageOf<PlazmoStage>(*song)->sketchPicks.empty());
  // This screen has a plazmo stage but no plazmoHud, which stands for the other HUD: the call must
  // cope with null and leave the camera free.
  build("plazmo");
  song->stage().dressModernHud(*song);
  EXPECT_FALSE(song->camLocked);
}

// ---- the stage classes and the layers by name

TEST_F(StageLayersTest, EachBuiltInIdGetsItsOwnStageClassAndAnyOtherThePlainStage) {
  // The class is held by reference because a std::type_info cannot be copied.
  struct Case {
    const char* id;
    const std::type_info& type;
  };
  const Case cases[] = {
      {"stage", typeid(PlainStage)},      {"clouds", typeid(CloudsStage)}, {"computer", typeid(ComputerStage)},
      {"killer", typeid(KillerStage)},    {"obby", typeid(ObbyStage)},     {"plazmo", typeid(PlazmoStage)},
      {"tower", typeid(TowerStage)},      {"tv", typeid(TvStage)},         {"void", typeid(VoidStage)},
      // A mod's stage, an id that differs only in case or by a space, no id.
      {"somebody-elses-stage", typeid(Stage)}, {"TV", typeid(Stage)}, {"void ", typeid(Stage)}, {"", typeid(Stage)},
  };
  std::set<std::string> builtIn;
  for (const Case& c : cases) {
    // Checked before typeid looks through the pointer, as typeid(*stage) throws when the pointer
    // is null.
    std::unique_ptr<Stage> stage = Stage::forId(c.id);
    ASSERT_TRUE(stage) << c.id;
    // typeid compares the exact class, where a cast would also let a derived one pass. Ids match
    // letter for letter: "TV" and "void " both get the base class Stage, which is not the
    // PlainStage that "stage" gets.
    EXPECT_EQ(typeid(*stage), c.type) << '"' << c.id << '"';
    // An id without a class of its own is kept as it was given, so messages can name the mod's
    // stage.
    EXPECT_EQ(stage->id(), c.id);
    if (c.type != typeid(Stage)) builtIn.insert(c.id);
  }
  // Every stage the content ships is one of them.
  for (const std::string& shipped : builtInStages()) EXPECT_TRUE(builtIn.contains(shipped)) << shipped;

  // On the song screen: set-up's choice follows the stage id.
  build("tv");
  EXPECT_TRUE(stageOf<TvStage>(*song));
  build("somebody-elses-stage");
  EXPECT_EQ(typeid(song->stage()), typeid(Stage));
  EXPECT_EQ(song->stage().id(), "somebody-elses-stage");
}

// Sequences are methods of the song screen that can be called by name on whatever stage is up. On
// the wrong one, the call has to end in a line naming both the owner and the present stage.
TEST_F(StageLayersTest, AModsStageRunsNoBuiltInSequenceAndNamesTheStageItBelongsTo) {
  build("somebody-elses-stage");
  const std::pair<const char*, const char*> sequences[] = {
      {"tuskelIntroEvent", "obby"},  {"freakyEvent", "obby"},      {"killerGFEvent3", "killer"},
      {"monoSecondPhase", "computer"}, {"moonlightEndEvent1", "tv"}, {"wrEvent1", "tower"},
      {"puppetsIntro", "void"},       {"sketchEvent", "plazmo"},
  };
  // Counted before the calls, so that a layer slipped in by one of the sequences is noticed even
  // if it is hidden.
  const int32_t members = song->slotCount();
  for (const auto& [sequence, owner] : sequences) {
    TraceCapture traces;
    Reflect::callMethod(Dynamic(song.get()), sequence);
    EXPECT_TRUE(traces.mentions(std::string(sequence) + " belongs to the stage \"" + owner + "\""))
        << ::testing::PrintToString(traces.lines());
    EXPECT_TRUE(traces.mentions("on \"somebody-elses-stage\" it does nothing"));
  }
  EXPECT_EQ(song->slotCount(), members);
  // No tween may have been started either, as it would go on changing things after the call.
  EXPECT_TRUE(song->modchartTweens.empty());
}

// The layers the song screen names, and the built-in stage that makes each
// (the plazmo stage's cards come with its name plates).
const std::map<std::string, std::vector<std::string>> kLayersOfStage = {
    {"killer", {"gfkiller", "strangler", "gfkilledObjects", "blackScreen", "endScreen"}},
    {"computer", {"monoBG", "monoBG2", "blackScreen", "monoPunch", "monoGlass", "monoFG"}},
    {"tv",
     {"screenBG", "sun", "moon", "scrollText", "rightEye", "leftEye", "thanksforplaying", "memeSprite", "leftChoice",
      "rightChoice", "screenStatic", "screenGloss", "tvBG", "tvBG2", "tvGlow", "tvGlow2"}},
    {"obby", {"tuskelRunning", "blackScreen", "modFreak", "angryTuskel", "panels", "panelBG", "tuskelIntro",
              "deadCharacter"}},
    {"tower", {"towerScroll", "towerSky", "towerBG", "panels", "panelBG", "blackScreen"}},
    {"void", {"puppets", "blackScreen", "panels"}},
    {"plazmo", {}},
    {"clouds", {}},
    {"stage", {}},
};

// Goes through all layer names on all stages: a stage's own names must lead to objects in its draw
// list, and the others must be null or empty.
TEST_F(StageLayersTest, EveryLayerTheSongScreenNamesIsItsStagesOwnLayerInTheDrawList) {
  std::set<std::string> every;
  for (const auto& [stage, names] : kLayersOfStage) every.insert(names.begin(), names.end());
  // Not in the table, because build() does not dress the HUD; on these screens the cards have to
  // be empty, even on the plazmo stage.
  every.insert("sketchPicks");
  // Names shared by several stages, such as blackScreen and panels, count once in the set. A new
  // layer name has to go into the table and raise this number.
  ASSERT_EQ(every.size(), 38u);
  for (const auto& [stage, names] : kLayersOfStage) {
    SCOPED_TRACE(stage);
    build(stage);
    const Dynamic self(song.get());
    const std::set<std::string> own(names.begin(), names.end());
    for (const std::string& name : every) {
      const Dynamic v = Reflect::field(self, name);
      if (!own.contains(name)) {
        // Both forms of nothing are accepted, since an unset list reads as an empty list for
        // panels but as null for gfkilledObjects.
        EXPECT_TRUE(v.isNull() || (v.isArray() && v.length() == 0)) << name << " on a stage that does not make it";
        continue;
      }
      std::vector<Dynamic> layers;
      // A list and a single layer are brought to one form here. A list of the stage's own must not
      // be empty, or the loop below would pass without checking anything.
      if (v.isArray()) {
        ASSERT_GT(v.length(), 0) << name;
        for (int32_t i = 0; i < v.length(); ++i) layers.push_back(v.at(i));
      } else {
        layers.push_back(v);
      }
      for (const Dynamic& layer : layers) {
        auto* basic = dynamic_cast<FlxBasic*>(layer.object());
        ASSERT_TRUE(basic) << name;
        // A layer that is held in a field but was not added could be found by name and still would
        // not be drawn.
        EXPECT_GE(song->indexOf(basic), 0) << name << " is not a layer the stage added";
      }
    }
  }
  // The TV stage's screen read by its name is the stage's own field.
  build("tv");
  EXPECT_EQ(Reflect::field(Dynamic(song.get()), "screenBG").object(), stageOf<TvStage>(*song)->screenBG.get());
}

// Writes go through Reflect on the song screen and not on the stage, so the screen has to pass
// them on to the stage's typed field or keep them itself.
TEST_F(StageLayersTest, ALayerWrittenByNameIsTheStagesOwnOrKeptForAStageWithoutOne) {
  build("tv");
  TvStage* tv = stageOf<TvStage>(*song);
  ASSERT_TRUE(tv);
  const Dynamic self(song.get());
  auto other = make<BGSprite>();
  // The new object is a BGSprite because the field is typed; the plain FlxSprite further down is
  // refused for that reason.
  Reflect::setField(self, "screenBG", Dynamic(other.get()));
  EXPECT_EQ(tv->screenBG, other) << "the stage's own field";
  // Another class than the layer's, or no object at all, is refused, as by
  // every object field: the stage keeps its layer.
  EXPECT_THROW(Reflect::setField(self, "screenBG", Dynamic(make<FlxSprite>().get())), Error);
  EXPECT_THROW(Reflect::setField(self, "screenBG", Dynamic(7)), Error);
  // Read again after both throws, to show that a refused write leaves the field as it was and does
  // not clear it.
  EXPECT_EQ(tv->screenBG, other);

  // A stage without the layer keeps what was written, and the events find it.
  build("stage");
  const Dynamic plain(song.get());
  auto cover = make<FlxSprite>();
  Reflect::setField(plain, "blackScreen", Dynamic(cover.get()));
  EXPECT_EQ(Reflect::field(plain, "blackScreen").object(), cover.get());
  // With "0" as the second value the new alpha is there at once, so it can be read without running
  // a frame.
  song->triggerEventNote("Tween BlackScreen Alpha", "0.25", "0");
  EXPECT_DOUBLE_EQ(cover->get_alpha(), 0.25);
  auto first = make<FlxSprite>(), second = make<FlxSprite>();
  // The third element is no sprite. It keeps its place as null, so the length stays 3 and the
  // places of the others do not shift, which matters to events that pick a panel by number.
  Reflect::setField(plain, "panels", Dynamic::array({Dynamic(first.get()), Dynamic(second.get()), Dynamic(3)}));
  const Dynamic panels = Reflect::field(plain, "panels");
  ASSERT_EQ(panels.length(), 3);
  EXPECT_EQ(panels.at(1).object(), second.get());
  EXPECT_TRUE(panels.at(2).isNull()) << "an element of another class is null";
  // Panels are picked counting from 0, so "1" means the second. A new sprite starts at alpha 1, so
  // the hidden value can only come from the event.
  song->triggerEventNote("Panel Event", "1", "0");
  EXPECT_DOUBLE_EQ(second->get_alpha(), kHidden) << "shown and at once faded: the event found the written panel";
  // Unlike the object field above, a list field does not throw on a value of the wrong kind.
  Reflect::setField(plain, "panels", Dynamic(5));
  EXPECT_EQ(Reflect::field(plain, "panels").length(), 0) << "anything but a list empties it";
  EXPECT_TRUE(Reflect::field(plain, "gfkilledObjects").isNull()) << "null while empty, as before";
}

}  // namespace stagelayerstest
