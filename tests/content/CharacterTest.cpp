// The cast as the game reads it: character files with every key of their
// format, atlases read by the engine's Sparrow reader with every animation
// selecting frames the way the animation controller does, the animation
// names the song screen and the game-over screen play, feet that stay on
// one line through every frame, health icons of two faces, the story-menu
// characters and the dialogue portraits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "platform/BitmapData.h"
#include "runtime/Json.h"
#include "tests/content/ContentEnv.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tools/content/characters/Cast.h"
#include "tools/content/kit/Catalogue.h"
#include "tools/content/kit/Content.h"
#include "tools/content/kit/Style.h"

namespace {

namespace cat = kit::catalogue;
using platform::BitmapData;

class Characters : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }
};

Dynamic readJson(const std::string& relative) {
  auto text = content_test::text(relative);
  if (!text) return Dynamic();
  return Json::parse(*text);
}

// The atlas images/<key>.png + .xml through the engine's Sparrow reader.
struct Atlas {
  Ref<BitmapData> image;
  Ref<FlxAtlasFrames> frames;
};
Atlas readAtlas(const std::string& key) {
  Atlas a;
  a.image = content_test::picture(key);
  auto description = content_test::atlasXml(key);
  if (a.image && description) a.frames = FlxAtlasFrames::fromSparrow(a.image, *description);
  return a;
}

// A sprite showing the atlas, to add animations to as the game does.
Ref<FlxSprite> spriteOf(const Atlas& atlas) {
  Ref<FlxSprite> sprite = make<FlxSprite>();
  sprite->set_frames(atlas.frames);
  return sprite;
}

std::vector<int32_t> framesOf(FlxSprite& sprite, const std::string& name) {
  Ref<FlxAnimation> a = sprite.animation->getByName(name);
  return a && a->frames ? *a->frames : std::vector<int32_t>{};
}

std::vector<int32_t> ints(const Dynamic& array) {
  std::vector<int32_t> out;
  if (array.isArray())
    for (int i = 0; i < array.length(); ++i) out.push_back(int32_t(array.at(i).asNumber()));
  return out;
}

// A character's animations added from its file the way the character does:
// by indices when "indices" is not empty, else by prefix.
struct Loaded {
  Dynamic file;
  Atlas atlas;
  Ref<FlxSprite> sprite;
  std::map<std::string, Dynamic> entries;  // by "anim"
};
Loaded loadCharacter(const std::string& id) {
  Loaded l;
  l.file = readJson("assets/characters/" + id + ".json");
  if (!l.file.isRecord() || !l.file.get("image").isString()) return l;
  l.atlas = readAtlas(l.file.get("image").asString());
  if (!l.atlas.frames) return l;
  l.sprite = spriteOf(l.atlas);
  const Dynamic anims = l.file.get("animations");
  for (int i = 0; anims.isArray() && i < anims.length(); ++i) {
    const Dynamic e = anims.at(i);
    const std::string anim = e.get("anim").asString(), prefix = e.get("name").asString();
    const auto indices = ints(e.get("indices"));
    const int fps = int(e.get("fps").asNumber());
    const bool loop = e.get("loop").isBool() && e.get("loop").asBool();
    if (!indices.empty()) {
      l.sprite->animation->addByIndices(anim, prefix, indices, "", fps, loop);
    } else {
      l.sprite->animation->addByPrefix(anim, prefix, fps, loop);
    }
    l.entries[anim] = e;
  }
  return l;
}

bool isNumberPair(const Dynamic& v) {
  return v.isArray() && v.length() == 2 && v.at(0).isNumber() && v.at(1).isNumber();
}

TEST_F(Characters, EveryCastMemberHasAFileWithEveryKeyOfTheFormat) {
  for (const cat::Character& member : cat::kCast) {
    const std::string id(member.id);
    SCOPED_TRACE(id);
    const Dynamic f = readJson("assets/characters/" + id + ".json");
    ASSERT_TRUE(f.isRecord()) << "missing or not a JSON object";
    EXPECT_TRUE(f.get("image").isString());
    EXPECT_TRUE(f.get("scale").isNumber());
    EXPECT_GT(f.get("scale").asNumber(), 0);
    EXPECT_TRUE(isNumberPair(f.get("position")));
    EXPECT_TRUE(isNumberPair(f.get("camera_position")));
    EXPECT_TRUE(f.get("healthicon").isString());
    EXPECT_TRUE(f.get("sing_duration").isNumber());
    EXPECT_GT(f.get("sing_duration").asNumber(), 0);
    EXPECT_TRUE(f.get("flip_x").isBool());
    EXPECT_TRUE(f.get("no_antialiasing").isBool());
    const Dynamic colours = f.get("healthbar_colors");
    ASSERT_TRUE(colours.isArray());
    ASSERT_EQ(colours.length(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(colours.at(i).asNumber(), double(int(colours.at(i).asNumber())));
      EXPECT_GE(colours.at(i).asNumber(), 0);
      EXPECT_LE(colours.at(i).asNumber(), 255);
    }
    const Dynamic anims = f.get("animations");
    ASSERT_TRUE(anims.isArray());
    ASSERT_GT(anims.length(), 0);
    std::set<std::string> names;
    for (int i = 0; i < anims.length(); ++i) {
      const Dynamic e = anims.at(i);
      ASSERT_TRUE(e.isRecord());
      ASSERT_TRUE(e.get("anim").isString());
      SCOPED_TRACE(e.get("anim").asString());
      EXPECT_TRUE(names.insert(e.get("anim").asString()).second) << "named twice";
      EXPECT_TRUE(e.get("name").isString());
      EXPECT_TRUE(e.get("fps").isNumber());
      EXPECT_EQ(e.get("fps").asNumber(), 24);
      EXPECT_TRUE(e.get("loop").isBool());
      EXPECT_TRUE(e.get("indices").isArray());
      EXPECT_TRUE(isNumberPair(e.get("offsets")));
    }
    // The player faces the opponent: its file is mirrored, which the
    // player flag mirrors back, so the picture itself faces left.
    EXPECT_EQ(f.get("flip_x").asBool(), member.role == cat::Role::Player);
  }
}

TEST_F(Characters, AtlasesSelectFramesForEveryAnimationAndHoldTheNamesTheGamePlays) {
  // What the song screen, the player character and the game-over screen
  // play, by role; every singer also sings the four directions.
  const std::vector<std::string> sing{"singLEFT", "singDOWN", "singUP", "singRIGHT"};
  const std::map<cat::Role, std::vector<std::string>> played{
      {cat::Role::Player,
       {"idle", "singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss", "hey", "hurt", "firstDeath", "deathLoop",
        "deathConfirm"}},
      {cat::Role::Spectator, {"danceLeft", "danceRight", "cheer", "sad", "hey"}},
      {cat::Role::Opponent, {"idle"}},
  };
  for (const cat::Character& member : cat::kCast) {
    const std::string id(member.id);
    SCOPED_TRACE(id);
    Loaded c = loadCharacter(id);
    ASSERT_TRUE(c.atlas.frames) << "atlas not read";
    EXPECT_LE(c.atlas.image->width(), 4096);
    EXPECT_LE(c.atlas.image->height(), 4096);
    for (const auto& [anim, entry] : c.entries) {
      SCOPED_TRACE(anim);
      const auto frames = framesOf(*c.sprite, anim);
      EXPECT_FALSE(frames.empty()) << "prefix \"" << entry.get("name").asString() << "\" selects no frame";
      const auto indices = ints(entry.get("indices"));
      if (!indices.empty()) {
        EXPECT_EQ(frames.size(), indices.size());
      }
      // A sing animation and its miss or -alt variant never share frames:
      // a prefix that swallows a neighbour's frames would show the wrong pose.
      for (const auto& [other, otherEntry] : c.entries) {
        if (other == anim || !otherEntry.get("indices").isArray() || otherEntry.get("indices").length() > 0 ||
            entry.get("indices").length() > 0)
          continue;
        const auto theirs = framesOf(*c.sprite, other);
        for (int32_t f : frames)
          EXPECT_EQ(std::count(theirs.begin(), theirs.end(), f), 0) << "shares frame " << f << " with " << other;
      }
    }
    std::vector<std::string> wanted = sing;
    const auto& more = played.at(member.role);
    wanted.insert(wanted.end(), more.begin(), more.end());
    for (const std::string& name : wanted) EXPECT_TRUE(c.sprite->animation->exists(name)) << "no animation " << name;
  }
}

TEST_F(Characters, ThePlayerSuitsTheGameOverAndMissRules) {
  Loaded bf = loadCharacter("bf");
  ASSERT_TRUE(bf.sprite);
  // A finished miss restarts the idle at frame 10; the game-over camera
  // follows from frame 12 of the first death animation, and the loop
  // starts when it has finished.
  EXPECT_GE(framesOf(*bf.sprite, "idle").size(), 11u);
  EXPECT_GE(framesOf(*bf.sprite, "firstDeath").size(), 13u);
  EXPECT_FALSE(bf.entries["firstDeath"].get("loop").asBool());
  EXPECT_TRUE(bf.entries["deathLoop"].get("loop").asBool());
  EXPECT_FALSE(bf.entries["deathConfirm"].get("loop").asBool());
  // The character counts its miss animations only through their offsets.
  for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"})
    EXPECT_TRUE(isNumberPair(bf.entries[miss].get("offsets"))) << miss;

  // The spectator dances by halves: both halves come from one sequence.
  Loaded gf = loadCharacter("gf");
  ASSERT_TRUE(gf.sprite);
  const auto left = framesOf(*gf.sprite, "danceLeft"), right = framesOf(*gf.sprite, "danceRight");
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(gf.entries["danceLeft"].get("name").asString(), gf.entries["danceRight"].get("name").asString());
  for (int32_t f : left) EXPECT_EQ(std::count(right.begin(), right.end(), f), 0);
  EXPECT_FALSE(gf.sprite->animation->exists("idle")) << "an idle would stop the left/right dance";
}

// The lowest row with a solid pixel of the frame painted at its full size
// (-1 when it has none), and the first column where it is solid.
struct Lowest {
  int row = -1, column = -1;
};
Lowest lowestRow(FlxFrame& frame) {
  Ref<BitmapData> shown = frame.paint();

  for (int y = shown->height() - 1; y >= 0; --y)
    for (int x = 0; x < shown->width(); ++x)
      if ((shown->getPixel32(x, y) >> 24) >= 128) return {y, x};
  return {};
}

TEST_F(Characters, FeetStayOnOneLineThroughEveryFrameOfEveryAnimation) {
  for (const cat::Character& member : cat::kCast) {
    const std::string id(member.id);
    SCOPED_TRACE(id);
    Loaded c = loadCharacter(id);
    ASSERT_TRUE(c.sprite);
    std::map<int32_t, Lowest> lowest;  // per frame index, painted once
    int low = 1 << 30, high = -1;
    std::string lowAt, highAt;
    for (const auto& [anim, entry] : c.entries) {
      // The animation's offset moves the picture up by its y.
      const double offsetY = entry.get("offsets").at(1).asNumber();
      for (int32_t f : framesOf(*c.sprite, anim)) {
        auto it = lowest.find(f);
        if (it == lowest.end()) it = lowest.emplace(f, lowestRow(*c.atlas.frames->frames[f])).first;
        ASSERT_GE(it->second.row, 0) << anim << " has an empty frame";
        const int row = it->second.row - int(offsetY);
        const std::string where = anim + " (frame " + std::to_string(f) + ", column " +
                                  std::to_string(it->second.column) + ")";
        if (row < low) low = row, lowAt = where;
        if (row > high) high = row, highAt = where;
      }
    }
    EXPECT_LE(high - low, 2) << "lowest row " << low << " in " << lowAt << ", " << high << " in " << highAt;
  }
}

// Opaque pixels of the w × h rectangle at x0.
int coverage(const BitmapData& b, int x0, int w, int h) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += (b.getPixel32(x, y) >> 24) >= 128;
  return n;
}

TEST_F(Characters, HealthIconsHoldTwoFacesOfOneSize) {
  std::vector<std::string> ids{"bf-old", "icon-face"};
  for (const cat::Character& member : cat::kCast) ids.emplace_back(member.id);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    Ref<BitmapData> icon = content_test::picture("icons/" + id);
    ASSERT_TRUE(icon) << "not found or not readable";
    ASSERT_EQ(icon->width(), 300);
    ASSERT_EQ(icon->height(), 150);
    // Each face fills a good part of its square, and the losing face is
    // another picture.
    const int normal = coverage(*icon, 0, 150, 150), losing = coverage(*icon, 150, 150, 150);
    EXPECT_GT(normal, 150 * 150 / 5);
    EXPECT_GT(losing, 150 * 150 / 5);
    int differing = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 150; ++x) differing += icon->getPixel32(x, y) != icon->getPixel32(x + 150, y);
    EXPECT_GT(differing, 300);
  }
}

TEST_F(Characters, StoryMenuCharactersPointAtAtlasesWithTheirAnimations) {
  // Every week's characters, and the files the menu and its editor fall
  // back to.
  std::set<std::string> names{"bf", "gf", "dad"};
  for (const cat::Week& week : cat::kWeeks)
    for (std::string_view name : week.weekCharacters)
      if (!name.empty()) names.emplace(name);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Dynamic f = readJson("assets/images/menucharacters/" + name + ".json");
    ASSERT_TRUE(f.isRecord());
    ASSERT_TRUE(f.get("image").isString());
    ASSERT_TRUE(f.get("idle_anim").isString());
    EXPECT_TRUE(isNumberPair(f.get("position")));
    EXPECT_TRUE(f.get("scale").isNumber());
    EXPECT_GT(f.get("scale").asNumber(), 0);
    EXPECT_TRUE(f.get("flipX").isBool());
    Atlas atlas = readAtlas("menucharacters/" + f.get("image").asString());
    ASSERT_TRUE(atlas.frames);
    Ref<FlxSprite> sprite = spriteOf(atlas);
    sprite->animation->addByPrefix("idle", f.get("idle_anim").asString(), 24, true);
    EXPECT_FALSE(framesOf(*sprite, "idle").empty());
    if (f.get("confirm_anim").isString() && f.get("confirm_anim").asString() != f.get("idle_anim").asString()) {
      sprite->animation->addByPrefix("confirm", f.get("confirm_anim").asString(), 24, false);
      EXPECT_FALSE(framesOf(*sprite, "confirm").empty());
    }
  }
  // The player's menu character confirms a started week.
  const Dynamic bf = readJson("assets/images/menucharacters/bf.json");
  EXPECT_NE(bf.get("confirm_anim").asString(), bf.get("idle_anim").asString());
  // The menu-character editor opens on this record.
  Atlas dad = readAtlas("menucharacters/Menu_Dad");
  ASSERT_TRUE(dad.frames);
  Ref<FlxSprite> sprite = spriteOf(dad);
  sprite->animation->addByPrefix("idle", "M Dad Idle", 24, true);
  EXPECT_FALSE(framesOf(*sprite, "idle").empty());
}

// The player speaks from the right of the dialogue box, the first week's
// opponent from the left.
TEST_F(Characters, EveryPortraitHasItsSideAndTalkingAndIdleFramesPerExpression) {
  for (const auto& [name, side] : {std::pair{"bf", "right"}, std::pair{"dad", "left"}}) {
    SCOPED_TRACE(name);
    const Dynamic f = readJson(std::string("assets/images/dialogue/") + name + ".json");
    ASSERT_TRUE(f.isRecord());
    ASSERT_TRUE(f.get("dialogue_pos").isString());
    EXPECT_EQ(f.get("dialogue_pos").asString(), side);
    EXPECT_TRUE(isNumberPair(f.get("position")));
    ASSERT_TRUE(f.get("image").isString());
    Atlas atlas = readAtlas("dialogue/" + f.get("image").asString());
    ASSERT_TRUE(atlas.frames);
    Ref<FlxSprite> sprite = spriteOf(atlas);
    const Dynamic anims = f.get("animations");
    ASSERT_TRUE(anims.isArray());
    ASSERT_GT(anims.length(), 0);
    for (int i = 0; i < anims.length(); ++i) {
      const Dynamic e = anims.at(i);
      const std::string anim = e.get("anim").asString();
      SCOPED_TRACE(anim);
      EXPECT_TRUE(isNumberPair(e.get("loop_offsets")));
      EXPECT_TRUE(isNumberPair(e.get("idle_offsets")));
      sprite->animation->addByPrefix(anim, e.get("loop_name").asString(), 24, true);
      sprite->animation->addByPrefix(anim + "-IDLE", e.get("idle_name").asString(), 24, true);
      const auto talk = framesOf(*sprite, anim), idle = framesOf(*sprite, anim + "-IDLE");
      EXPECT_GT(talk.size(), 1u) << "talking needs moving frames";
      EXPECT_FALSE(idle.empty());
      for (int32_t t : talk) EXPECT_EQ(std::count(idle.begin(), idle.end(), t), 0) << "talking shows an idle frame";
    }
  }
}

}  // namespace

namespace {

// The floor board "stagefront" stands at (-650, 600) with scroll factors
// 0.9, its width made 1.1 times (whole pixels) and its height with it. The
// note-offset screen puts "bf" at (770, 100) and "gf" at (400, 130) with
// scroll factors 0.95, and its camera at scroll (120, 130), zoom 1; a song
// without a stage file puts the opponent at (100, 100). A character's file
// position is added to its place, and its animation offset is subtracted
// when it is drawn.
struct Placed {
  const char* id;
  const char* dance;
  double x, y, scroll;
};

TEST_F(Characters, OnTheDefaultStageEverySingerStandsOnTheFloorBoard) {
  Ref<BitmapData> front = BitmapData::fromFile(content_test::path(kit::imagePath("stagefront")));
  ASSERT_TRUE(front);
  const double frontScale = std::floor(front->width() * 1.1) / front->width();
  const double camX = 120, camY = 130;
  for (const Placed& p : {Placed{"bf", "idle", 770, 100, 1}, Placed{"gf", "danceLeft", 400, 130, 0.95},
                          Placed{"gf", "danceRight", 400, 130, 0.95}, Placed{"dad", "idle", 100, 100, 1}}) {
    SCOPED_TRACE(std::string(p.id) + " " + p.dance);
    Loaded c = loadCharacter(p.id);
    ASSERT_TRUE(c.sprite);
    const Dynamic position = c.file.get("position"), offsets = c.entries[p.dance].get("offsets");
    const auto frames = framesOf(*c.sprite, p.dance);
    ASSERT_FALSE(frames.empty());
    for (int32_t f : frames) {
      const Lowest low = lowestRow(*c.atlas.frames->frames[f]);
      ASSERT_GE(low.row, 0);
      // The lowest solid pixel on the screen, and the board's pixel there.
      const double screenX = p.x + position.at(0).asNumber() - offsets.at(0).asNumber() + low.column - camX * p.scroll;
      const double screenY = p.y + position.at(1).asNumber() - offsets.at(1).asNumber() + low.row - camY * p.scroll;
      EXPECT_LT(screenY, 720) << "frame " << f << ": the feet are below the screen";
      const double boardX = (screenX + camX * 0.9 + 650) / frontScale, boardY = (screenY + camY * 0.9 - 600) / frontScale;
      const bool onBoard = boardX >= 0 && boardY >= 0 && boardX < front->width() && boardY < front->height() &&
                           (front->getPixel32(int(boardX), int(boardY)) >> 24) == 0xFF;
      EXPECT_TRUE(onBoard) << "frame " << f << ": the feet at screen (" << screenX << ", " << screenY
                           << ") are not on the floor board (its pixel " << boardX << ", " << boardY << ")";
    }
  }
}

// The cache that draws each pose once hands back the picture of the pose
// asked for: poses that differ in any field that moves the figure (a raised
// foot of a run among them) get their own pictures, an equal pose its
// earlier one.
TEST(CharacterPoses, TheCacheTellsApartPosesThatDifferInAnyField) {
  const characters::Character bf = characters::cast().front();
  characters::PoseCache cache(bf);
  const characters::Pose rest;
  const Ref<BitmapData> restPicture = cache.get(rest, 0);
  auto pixels = [](const BitmapData& b) { return b.getPixels(b.rect()); };

  struct Case {
    const char* field;
    void (*change)(characters::Pose&);
  };
  const Case cases[] = {
      {"liftFront", [](characters::Pose& p) { p.liftFront = 30; }},
      {"liftBack", [](characters::Pose& p) { p.liftBack = 30; }},
      {"stepFront", [](characters::Pose& p) { p.stepFront = 30; }},
      {"lean", [](characters::Pose& p) { p.lean = 20; }},
  };
  for (const Case& c : cases) {
    characters::Pose moved = rest;
    c.change(moved);
    const Ref<BitmapData> drawn = characters::drawFigure(bf.canvas, bf.look, moved, bf.facingLeft);
    ASSERT_NE(pixels(*drawn), pixels(*restPicture)) << c.field << " does not move the figure";
    EXPECT_EQ(pixels(*cache.get(moved, 0)), pixels(*drawn)) << c.field;
  }
  EXPECT_EQ(cache.get(characters::Pose{}, 0), restPicture);
}

}  // namespace

namespace {

using characters::Character;
using characters::Joints;
using characters::Pose;

// The first pose of every animation that has frames of its own.
std::vector<std::pair<std::string, Pose>> keyPoses(const Character& c) {
  std::vector<std::pair<std::string, Pose>> out;
  for (const characters::Animation& a : c.animations)
    if (!a.shared && !a.frames.empty()) out.emplace_back(a.anim, a.frames.front());
  return out;
}

bool solid(const BitmapData& b, double x, double y) {
  const int ix = int(std::floor(x)), iy = int(std::floor(y));
  return ix >= 0 && iy >= 0 && ix < b.width() && iy < b.height() && (b.getPixel32(ix, iy) >> 24) >= 128;
}

// A figure is one piece from the crown down: the straight way from the
// middle of the head through the neck to the hips crosses no gap (a head
// hovering over its collar leaves one).
TEST(CastFigures, EveryHeadJoinsItsTorsoInEveryPose) {
  for (const Character& c : characters::cast()) {
    for (const auto& [anim, pose] : keyPoses(c)) {
      SCOPED_TRACE(c.id + " " + anim);
      const Ref<BitmapData> picture = characters::drawFigure(c.canvas, c.look, pose, false);
      const Joints j = characters::solve(c.canvas, c.look, pose);
      int gaps = 0;
      for (const auto& [from, to] : {std::pair{j.head, j.neck}, std::pair{j.neck, j.hip}}) {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        for (double t = 0; t <= length; t += 1)
          gaps += !solid(*picture, from.x + (to.x - from.x) * t / length, from.y + (to.y - from.y) * t / length);
      }
      EXPECT_EQ(gaps, 0) << "pixels of the spine that show the background";
    }
  }
}

// Whatever a singer holds, it is held below the eyes, never against the
// brow or the top of the head, in every sing pose (sung up included).
TEST(CastFigures, TheHeldPropStaysOffTheUpperHalfOfTheHeadWhileSinging) {
  for (const Character& c : characters::cast()) {
    if (!c.look.prop) continue;
    characters::Look emptyHanded = c.look;
    emptyHanded.prop = nullptr;
    for (const characters::Animation& a : c.animations) {
      if (a.anim.rfind("sing", 0) != 0) continue;
      for (const Pose& pose : {a.frames.front(), a.frames.back()}) {
        SCOPED_TRACE(c.id + " " + a.anim);
        const Ref<BitmapData> held = characters::drawFigure(c.canvas, c.look, pose, false);
        const Ref<BitmapData> bare = characters::drawFigure(c.canvas, emptyHanded, pose, false);
        const Joints j = characters::solve(c.canvas, c.look, pose);
        int onBrow = 0, prop = 0;
        for (int y = 0; y < held->height(); ++y)
          for (int x = 0; x < held->width(); ++x) {
            if (held->getPixel32(x, y) == bare->getPixel32(x, y)) continue;
            ++prop;
            const double u = (x - j.head.x) / c.look.headRx, v = (y - j.head.y) / c.look.headRy;
            onBrow += v < 0 && u * u + v * v < 1;
          }
        EXPECT_GT(prop, 0) << "the prop is not drawn";
        EXPECT_EQ(onBrow, 0) << "prop pixels over the upper half of the head";
      }
    }
  }
}

uint32_t rgbOf(uint32_t argb) { return argb & 0xFFFFFF; }

// The spectator sits on her speaker: in every frame of her atlas, her dress
// (its lit red) ends above the gold strip along the speaker's top.
TEST_F(Characters, TheSpectatorSitsOnHerSpeakerWithoutSinkingIntoIt) {
  Loaded gf = loadCharacter("gf");
  ASSERT_TRUE(gf.atlas.frames);
  for (size_t f = 0; f < gf.atlas.frames->frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const Ref<BitmapData> shown = gf.atlas.frames->frames[f]->paint();
    int stripTop = -1, dressBottom = -1;
    for (int y = 0; y < shown->height(); ++y)
      for (int x = 0; x < shown->width(); ++x) {
        const uint32_t p = shown->getPixel32(x, y);
        if ((p >> 24) != 0xFF) continue;
        if (rgbOf(p) == kit::style::kGold && stripTop < 0) stripTop = y;
        if (rgbOf(p) == kit::style::kCompanionRed) dressBottom = y;
      }
    ASSERT_GE(stripTop, 0) << "no speaker";
    ASSERT_GE(dressBottom, 0) << "no dress";
    EXPECT_LT(dressBottom, stripTop) << "the dress reaches into the speaker";
  }
}

// No health icon is cut at the edge of its square: every border pixel of
// both faces is clear.
TEST(HealthIcons, NoPartOfAFaceTouchesTheEdgeOfItsSquare) {
  std::vector<std::string> ids{"bf-old", "icon-face"};
  for (const cat::Character& member : cat::kCast) ids.emplace_back(member.id);
  for (const std::string& id : ids) {
    Ref<BitmapData> icon = content_test::picture("icons/" + id);
    ASSERT_TRUE(icon) << id;
    for (int cell = 0; cell < icon->width() / 150; ++cell) {
      SCOPED_TRACE(id + (cell ? " losing" : " normal"));
      int touching = 0;
      for (int k = 0; k < 150; ++k)
        for (auto [x, y] : {std::pair{k, 0}, std::pair{k, 149}, std::pair{0, k}, std::pair{149, k}})
          touching += (icon->getPixel32(cell * 150 + x, y) >> 24) != 0;
      EXPECT_EQ(touching, 0) << "border pixels with paint on them";
    }
  }
}

}  // namespace
