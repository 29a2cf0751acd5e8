// The song screen's model as scripts see it: the defaults of a new screen,
// the class-level values, reads and writes by name with their conversions
// and refusals, the properties, the order of the field names, and the
// screen reference that must never outlive its screen.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameScreenEnv.h"
#include "engine/FlxCamera.h"
#include "engine/FlxObject.h"
#include "engine/FlxSprite.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/hud/BaseGameHud.h"
#include "source/hud/HudBase.h"
#include "source/play/PlayState.h"

namespace {

class PlayStateModelTest : public GameScreenEnv {
 protected:
  void SetUp() override {
    GameScreenEnv::SetUp();
    screen = make<PlayState>();
    self = Dynamic(screen.get());
  }
  void TearDown() override {
    self = Dynamic();
    screen = nullptr;
    GameScreenEnv::TearDown();
  }
  Dynamic get(std::string_view name) { return Reflect::field(self, name); }
  void set(std::string_view name, const Dynamic& v, Write write = Write::Property) {
    Reflect::setField(self, name, v, Access::Script, write);
  }
  static Dynamic cls() { return Reflect::resolvePath("PlayState"); }

  Ref<PlayState> screen;
  Dynamic self;
};

TEST_F(PlayStateModelTest, ANewScreenReadsItsDefaultsByName) {
  struct Case {
    const char* name;
    Dynamic expected;
  };
  const Case cases[] = {
      {"songSpeed", Dynamic(1.0)},        {"noteKillOffset", Dynamic(350.0)},  {"health", Dynamic(1.0)},
      {"ratingName", Dynamic("?")},       {"ratingFC", Dynamic()},             {"lastStepHit", Dynamic(-1)},
      {"lastBeatHit", Dynamic(-1)},       {"camAmount", Dynamic(25.0)},        {"defaultCamZoom", Dynamic(1.05)},
      {"BF_X", Dynamic(770.0)},           {"GF_Y", Dynamic(130.0)},            {"canPause", Dynamic(true)},
      {"camZooming", Dynamic(false)},     {"isCamZoom", Dynamic(true)},        {"songSpeedType", Dynamic("multiplicative")},
      {"lightningOffset", Dynamic(8)},    {"gfSpeed", Dynamic(1)},             {"ratingPercent", Dynamic(0.0)},
      {"showNormalRatings", Dynamic(true)}, {"camFollowPos", Dynamic()},       {"boyfriendCameraOffset", Dynamic()},
      {"isCamTweened", Dynamic(true)},    {"updateTime", Dynamic(true)},       {"curSong", Dynamic("")},
  };
  for (const Case& c : cases) {
    const Dynamic v = get(c.name);
    EXPECT_TRUE(v.same(c.expected) || (v.isNumber() && c.expected.isNumber() && v.asNumber() == c.expected.asNumber()))
        << c.name << " reads " << v.toString() << ", expected " << c.expected.toString();
  }
  // Lists with a default start out as new, separate lists.
  const Dynamic dialogue = get("dialogue");
  ASSERT_TRUE(dialogue.isArray());
  ASSERT_EQ(dialogue.length(), 2);
  EXPECT_EQ(dialogue.at(0).asString(), "blah blah blah");
  EXPECT_EQ(dialogue.at(1).asString(), "coolswag");
  const Dynamic sing = get("singAnimations");
  ASSERT_EQ(sing.length(), 4);
  EXPECT_EQ(sing.at(0).asString(), "singLEFT");
  EXPECT_EQ(sing.at(3).asString(), "singRIGHT");
  EXPECT_EQ(get("luaArray").length(), 0);
  EXPECT_TRUE(get("modchartTweens").keys().empty());
}

TEST_F(PlayStateModelTest, WritesByNameConvertToTheFieldsType) {
  struct Case {
    const char* name;
    Dynamic written;
    Dynamic expected;
  };
  const Case cases[] = {
      // An integer field cuts a fraction toward zero and counts a flag as 0 or 1.
      {"combo", Dynamic(2.7), Dynamic(2)},
      {"combo", Dynamic(-2.7), Dynamic(-2)},
      {"combo", Dynamic(true), Dynamic(1)},
      // A flag is true when the number's integer part is not 0.
      {"paused", Dynamic(0.5), Dynamic(false)},
      {"paused", Dynamic(-1.5), Dynamic(true)},
      {"paused", Dynamic(2), Dynamic(true)},
      // A number field widens an integer.
      {"health", Dynamic(2), Dynamic(2.0)},
      // A text field takes the text form of a number or a flag.
      {"curSong", Dynamic(12), Dynamic("12")},
      {"curSong", Dynamic(true), Dynamic("true")},
      {"ratingFC", Dynamic("SFC"), Dynamic("SFC")},
      {"ratingFC", Dynamic(), Dynamic()},
      // Anything may stand in the dialogue record.
      {"dialogueJson", Dynamic(7), Dynamic(7)},
  };
  for (const Case& c : cases) {
    set(c.name, c.written);
    const Dynamic v = get(c.name);
    EXPECT_TRUE(v.same(c.expected)) << c.name << " = " << c.written.toString() << " reads " << v.toString()
                                    << ", expected " << c.expected.toString();
  }
  EXPECT_EQ(screen->combo, 1);  // the last write to combo was true
  EXPECT_EQ(screen->health, 2.0);
}

TEST_F(PlayStateModelTest, ListFieldsConvertElementByElementAndTakeOtherValuesAsEmpty) {
  set("debugKeysChart", Dynamic::array({Dynamic(2.7), Dynamic(), Dynamic(true)}));
  EXPECT_EQ(screen->debugKeysChart, (std::vector<int32_t>{2, 0, 1}));
  set("keysPressed", Dynamic::array({Dynamic(1), Dynamic(), Dynamic(false)}));
  EXPECT_EQ(screen->keysPressed, (std::vector<bool>{true, false, false}));
  set("keysArray", Dynamic::array({Dynamic::array({Dynamic(37), Dynamic(65.9)}), Dynamic()}));
  EXPECT_EQ(screen->keysArray, (std::vector<std::vector<int32_t>>{{37, 65}, {}}));
  set("dialogue", Dynamic(5));
  EXPECT_TRUE(screen->dialogue.empty());
  // Lists whose default is null read null while empty.
  EXPECT_TRUE(get("debugKeysCharacter").isNull());
  set("boyfriendCameraOffset", Dynamic::array({Dynamic(3), Dynamic(-4.5)}));
  EXPECT_EQ(screen->boyfriendCameraOffset, (std::vector<double>{3, -4.5}));
  // A list element no rule converts refuses the write; the list keeps its value.
  EXPECT_THROW(set("boyfriendCameraOffset", Dynamic::array({Dynamic::record()})), Error);
  EXPECT_EQ(screen->boyfriendCameraOffset, (std::vector<double>{3, -4.5}));
  // Event records read and write by field name.
  set("eventNotes", Dynamic::array({Dynamic::record({{"strumTime", Dynamic(120)},
                                                     {"event", Dynamic("Hey!")},
                                                     {"value1", Dynamic("BF")},
                                                     {"value2", Dynamic("")}})}));
  ASSERT_EQ(screen->eventNotes.size(), 1u);
  EXPECT_EQ(screen->eventNotes[0].strumTime, 120);
  EXPECT_EQ(screen->eventNotes[0].event, "Hey!");
  EXPECT_EQ(Reflect::getPath(self, "eventNotes.0.value1").asString(), "BF");
}

TEST_F(PlayStateModelTest, AnObjectFieldRefusesAValueThatIsNotAnInstanceOfItsClass) {
  Ref<FlxObject> follow = make<FlxObject>(5, 6);
  set("camFollowPos", Dynamic(follow.get()));
  EXPECT_EQ(screen->camFollowPos, follow);
  // Not an object, an object of another class, or (from a script) nil in a
  // field the screen needs: refused, and the field keeps its object.
  EXPECT_THROW(set("camFollowPos", Dynamic(3)), Error);
  EXPECT_THROW(set("camFollowPos", Dynamic()), Error);
  EXPECT_EQ(screen->camFollowPos, follow);
  // A sprite is an object, so it may follow; a camera is not.
  Ref<FlxSprite> sprite = make<FlxSprite>();
  set("camFollowPos", Dynamic(sprite.get()));
  EXPECT_EQ(screen->camFollowPos.get(), sprite.get());
  Ref<FlxCamera> camera = make<FlxCamera>();
  EXPECT_THROW(set("camFollowPos", Dynamic(camera.get())), Error);
  EXPECT_EQ(screen->camFollowPos.get(), sprite.get());
  const Ref<FlxSprite> strumLine = screen->strumLine;
  EXPECT_THROW(set("strumLine", Dynamic(camera.get()), Write::Plain), Error);
  EXPECT_EQ(screen->strumLine, strumLine);
  set("camGame", Dynamic(camera.get()));
  EXPECT_EQ(get("camGame").object(), camera.get());
  // A HUD of the base class is not the ordinary HUD, but it is a HUD.
  Ref<HudBase> hud = make<HudBase>();
  const Ref<BaseGameHud> normal = screen->normalHud;
  EXPECT_THROW(set("normalHud", Dynamic(hud.get())), Error);
  EXPECT_EQ(screen->normalHud, normal);
  set("cur_huds", Dynamic::array({Dynamic(hud.get()), Dynamic(camera.get())}));
  ASSERT_EQ(screen->cur_huds.size(), 2u);
  EXPECT_EQ(screen->cur_huds[0], hud);
  EXPECT_EQ(screen->cur_huds[1], nullptr);
}

TEST_F(PlayStateModelTest, MapFieldsReadAsMapsAndTakeMapsOrRecords) {
  set("noteTypeMap", Dynamic::record({{"Hurt Note", Dynamic(true)}, {"GF Sing", Dynamic(1)}}));
  EXPECT_EQ(screen->noteTypeMap.size(), 2u);
  EXPECT_TRUE(screen->noteTypeMap.at("GF Sing"));
  EXPECT_TRUE(Reflect::field(get("noteTypeMap"), "Hurt Note").asBool());
  set("noteTypeMap", Dynamic(4));
  EXPECT_TRUE(screen->noteTypeMap.empty());
}

TEST_F(PlayStateModelTest, ScrollSpeedWithPropertyAccessKeepsTheKillOffsetPlainWriteDoesNot) {
  set("songSpeed", Dynamic(2));
  EXPECT_EQ(screen->get_songSpeed(), 2);
  EXPECT_EQ(screen->noteKillOffset, 175);
  set("songSpeed", Dynamic(4), Write::Plain);
  EXPECT_EQ(screen->get_songSpeed(), 4);
  EXPECT_EQ(screen->noteKillOffset, 175);
}

TEST_F(PlayStateModelTest, AScrollSpeedThatWouldStopTheNotesIsRefused) {
  screen->set_songSpeed(2);
  for (double bad : {0.0, 0.004, -1.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(screen->set_songSpeed(bad), 2) << bad;
    EXPECT_EQ(screen->get_songSpeed(), 2) << bad;
    EXPECT_EQ(screen->noteKillOffset, 175) << bad;
    EXPECT_TRUE(std::isfinite(screen->noteKillOffset));
  }
  set("songSpeed", Dynamic(0));
  EXPECT_EQ(screen->get_songSpeed(), 2);
  EXPECT_EQ(screen->noteKillOffset, 175);
}

TEST_F(PlayStateModelTest, EffectAmountsStoreWithOrWithoutPropertyAccess) {
  set("blurAmt", Dynamic(3));
  EXPECT_EQ(screen->get_blurAmt(), 3);
  set("chromAmt", Dynamic(0.25), Write::Plain);
  EXPECT_EQ(screen->get_chromAmt(), 0.25);
  EXPECT_EQ(Reflect::callMethod(self, "set_curveAmt", std::vector<Dynamic>{Dynamic(1.5)}).asNumber(), 1.5);
  EXPECT_EQ(get("curveAmt").asNumber(), 1.5);
  EXPECT_EQ(screen->targetCurve, 0);
}

TEST_F(PlayStateModelTest, AnUnknownNameReadsNullAndAWriteToItFails) {
  EXPECT_TRUE(get("noSuchField").isNull());
  try {
    set("noSuchField", Dynamic(1));
    FAIL() << "the write was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid field:noSuchField");
  }
  // Names of the bases answer through the screen.
  set("curStep", Dynamic(12.9));
  EXPECT_EQ(screen->curStep, 12);
  EXPECT_EQ(get("persistentUpdate").asBool(), false);
  // A refused write changes nothing.
  EXPECT_THROW(set("health", Dynamic::record()), Error);
  EXPECT_EQ(screen->health, 1);
}

TEST_F(PlayStateModelTest, FieldNamesListTheScreensOwnInDeclarationOrderBeforeTheBases) {
  const std::vector<std::string> names = Reflect::fieldNames(self);
  ASSERT_GE(names.size(), 205u);
  EXPECT_EQ(names[0], "modchartTweens");
  EXPECT_EQ(names[1], "modchartSprites");
  EXPECT_EQ(names[204], "ratingFC");
  auto at = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("songSpeed"), at("noteKillOffset"));
  EXPECT_LT(at("ratingFC"), at("curStep"));
  EXPECT_LT(at("curStep"), ptrdiff_t(names.size()));
}

TEST_F(PlayStateModelTest, ClassLevelValuesStartAtTheirInitialValues) {
  const Dynamic c = cls();
  ASSERT_FALSE(c.isNull());
  EXPECT_EQ(Reflect::field(c, "STRUM_X").asInt(), 42);
  EXPECT_EQ(Reflect::field(c, "STRUM_X_MIDDLESCROLL").asInt(), -278);
  EXPECT_EQ(Reflect::field(c, "storyDifficulty").asInt(), 1);
  EXPECT_EQ(Reflect::field(c, "daPixelZoom").asNumber(), 6);
  EXPECT_TRUE(Reflect::field(c, "SONG").isNull());
  EXPECT_TRUE(Reflect::field(c, "instance").isNull());
  EXPECT_EQ(Reflect::field(c, "curStage").asString(), "");
  EXPECT_TRUE(Reflect::field(c, "cancelMusicFadeTween").isFunction());
  const Dynamic table = Reflect::field(c, "ratingStuff");
  ASSERT_EQ(table.length(), 10);
  EXPECT_EQ(table.at(5).at(0).asString(), "Nice");
  EXPECT_EQ(table.at(5).at(1).asNumber(), 0.7);
  // An unlisted name reads null; a write to it changes nothing, quietly.
  EXPECT_TRUE(Reflect::field(c, "noSuchStatic").isNull());
  Reflect::setField(c, "noSuchStatic", Dynamic(3));
  EXPECT_EQ(PlayState::STRUM_X, 42);
  EXPECT_EQ(PlayState::storyDifficulty, 1);
  // Writes convert as instance writes do.
  Reflect::setField(c, "deathCounter", Dynamic(2.9));
  EXPECT_EQ(PlayState::deathCounter, 2);
  EXPECT_THROW(Reflect::setField(c, "prevCamFollowPos", Dynamic(7)), Error);
  EXPECT_EQ(PlayState::prevCamFollowPos, nullptr);
}

TEST_F(PlayStateModelTest, TheChartReadsAndWritesByFieldName) {
  const Dynamic c = cls();
  Reflect::setField(c, "SONG", Dynamic::record({{"song", Dynamic("Test Song")},
                                                {"bpm", Dynamic(150)},
                                                {"speed", Dynamic(2.5)},
                                                {"validScore", Dynamic(false)},
                                                {"notes", Dynamic::array({Dynamic::record(
                                                              {{"sectionNotes", Dynamic::array({Dynamic::array(
                                                                                    {Dynamic(100), Dynamic(1),
                                                                                     Dynamic(0), Dynamic("")})})},
                                                               {"mustHitSection", Dynamic(true)}})})}}));
  ASSERT_TRUE(PlayState::SONG.has_value());
  EXPECT_EQ(PlayState::SONG->song.value_or(""), "Test Song");
  EXPECT_EQ(PlayState::SONG->bpm, 150);
  EXPECT_FALSE(PlayState::SONG->validScore);
  ASSERT_EQ(PlayState::SONG->notes.size(), 1u);
  EXPECT_EQ(PlayState::SONG->notes[0].sectionNotes[0].data, 1);
  EXPECT_EQ(Reflect::getPath(Reflect::field(c, "SONG"), "speed").asNumber(), 2.5);
  EXPECT_TRUE(Reflect::getPath(Reflect::field(c, "SONG"), "notes.0.mustHitSection").asBool());
  // A chart the reader refuses is refused by name too; the chart stays.
  EXPECT_THROW(Reflect::setField(c, "SONG", Dynamic::record({{"bpm", Dynamic("fast")}})), Error);
  EXPECT_EQ(PlayState::SONG->bpm, 150);
  Reflect::setField(c, "SONG", Dynamic());
  EXPECT_FALSE(PlayState::SONG.has_value());
}

TEST_F(PlayStateModelTest, TheScreenReferenceNeverOutlivesItsScreen) {
  PlayState::setCurrent(screen.get());
  EXPECT_EQ(Reflect::field(cls(), "instance").object(), screen.get());
  screen->tearDownModel();
  EXPECT_EQ(PlayState::current(), nullptr);
  EXPECT_TRUE(Reflect::field(cls(), "instance").isNull());

  // A screen let go without its tear-down clears it too.
  {
    Ref<PlayState> other = make<PlayState>();
    PlayState::setCurrent(other.get());
  }
  EXPECT_EQ(PlayState::current(), nullptr);

  // Tearing down an older screen leaves the newer one in place.
  Ref<PlayState> newer = make<PlayState>();
  PlayState::setCurrent(newer.get());
  Ref<PlayState> older = make<PlayState>();
  older->tearDownModel();
  EXPECT_EQ(PlayState::current(), newer.get());
  newer->tearDownModel();
}

}  // namespace
