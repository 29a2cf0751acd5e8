// The built-in stages' animated props and pictures: every atlas read back by
// the engine's Sparrow reader and played the way the stage builder plays it,
// the fire wall tiling without a seam at the backdrop's spacing, the victim
// within the strangler's reach, and every picture in the library it is asked
// for in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/FlxG.h"
#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxAtlasFrames.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "platform/BitmapData.h"
#include "platform/fs/FileSystem.h"
#include "tests/content/ContentEnv.h"
#include "tests/engine/EngineObjectsEnv.h"
#include "tools/content/kit/Content.h"
#include "tools/content/stageprops/PropKeys.h"
#include "tools/content/stages/StageKeys.h"

namespace {

using kit::Library;
using platform::BitmapData;
namespace keys = props::keys;

struct Played {
  std::string prefix;
  int frameRate;
};

struct AtlasCase {
  std::string key;
  Library library;
  std::vector<Played> played;
  int minFrames;  // per played prefix
};

// What the stage builder plays, with the prefixes it names.
std::vector<AtlasCase> atlases() {
  const std::string flicker = std::string(stage_keys::kVoidOverlays[stage_keys::kVoidAnimatedOverlay]);
  return {
      {"stages/computer/mono-punch", Library::Shared, {{"mono-punch idle", 24}}, 8},
      {"stages/tower/wr-fire", Library::Shared, {{"wr-fire idle", 8}}, 2},
      {std::string(keys::kPuppets), Library::Default, {{std::string(keys::kPuppetsPrefix), 30}}, 4},
      {std::string(stage_keys::kVoidFolder) + flicker, Library::Shared, {{flicker + " idle", 24}}, 4},
      {"stages/killer/girlkilled", Library::Shared, {{"girlkilled walkin", 12}}, 4},
      {std::string(keys::kStrangler),
       Library::Shared,
       {{std::string(keys::kStranglerIdle), 12}, {std::string(keys::kStranglerStrangle), 38}},
       4},
      {"stages/obby/tuskel", Library::Shared, {{"run", 24}}, 12},
      {"stages/obby/tuskelIntro", Library::Shared, {{"tuskelIntro idle", 30}}, 8},
      {"stages/tv/rps",
       Library::Shared,
       {{"rps rock0", 0},
        {"rps paper0", 0},
        {"rps scissors0", 0},
        {"rps rock-evil", 0},
        {"rps paper-evil", 0},
        {"rps scissors-evil", 0}},
       1},
      {"stages/tv/noiseStatic", Library::Default, {{"noiseStatic idle", 24}}, 2},
  };
}

class StageProps : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
  void TearDown() override { FlxG::shutdown(); }

  // The pictures of animation `name`, each at its full untrimmed size.
  std::vector<Ref<BitmapData>> pictures(FlxSprite& sprite, const std::string& name) {
    std::vector<Ref<BitmapData>> out;
    Ref<FlxAnimation> anim = sprite.animation->getByName(name);
    if (!anim || !anim->frames) return out;
    for (int32_t index : *anim->frames) out.push_back(sprite.get_frames()->frames[index]->paint());
    return out;
  }
};

int opaquePixels(const BitmapData& picture) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) count += (picture.getPixel32(x, y) >> 24) > 0;
  return count;
}

// Left, top, right, bottom of the opaque pixels (right and bottom inclusive).
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Box opaqueBox(const BitmapData& picture) {
  Box b;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.getPixel32(x, y) >> 24) > 128) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST_F(StageProps, EveryAtlasPlaysEachPrefixTheStagesPlay) {
  for (const AtlasCase& c : atlases()) {
    SCOPED_TRACE(c.key);
    Ref<FlxSprite> sprite = content_test::sparrowSprite(c.key, c.library);
    ASSERT_TRUE(sprite) << "atlas missing or unreadable in its library";
    for (const Played& p : c.played) {
      SCOPED_TRACE(p.prefix);
      sprite->animation->addByPrefix(p.prefix, p.prefix, p.frameRate);
      const std::vector<Ref<BitmapData>> shown = pictures(*sprite, p.prefix);
      ASSERT_GE(int(shown.size()), c.minFrames);
      // A still (frame rate 0) is one picture: its prefix takes no neighbour's frame.
      if (p.frameRate == 0) {
        EXPECT_EQ(shown.size(), 1u);
      }
      // Every frame of a played animation has the same untrimmed size and
      // shows something.
      for (const Ref<BitmapData>& picture : shown) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), shown[0]->width());
        EXPECT_EQ(picture->height(), shown[0]->height());
        EXPECT_GT(opaquePixels(*picture), picture->width() * picture->height() / 200);
      }
      sprite->animation->play(p.prefix);
      ASSERT_TRUE(sprite->animation->get_curAnim());
      EXPECT_EQ(sprite->animation->get_curAnim()->get_numFrames(), int(shown.size()));
    }
  }
}

// The fire is a backdrop repeated along x with its tiles 4 px closer than
// their width: the 4 px where two tiles overlap must be the same picture
// from both, and no tile may let the scenery behind show through.
TEST_F(StageProps, FireWallTilesAtTheBackdropSpacing) {
  Ref<FlxSprite> sprite = content_test::sparrowSprite("stages/tower/wr-fire", Library::Shared);
  ASSERT_TRUE(sprite);
  sprite->animation->addByPrefix("idle", "wr-fire idle", 8);
  const std::vector<Ref<BitmapData>> shown = pictures(*sprite, "idle");
  ASSERT_FALSE(shown.empty());
  const int overlap = 4;
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const BitmapData& tile = *shown[i];
    const int w = tile.width();
    for (int y = 0; y < tile.height(); ++y) {
      for (int x = 0; x < overlap; ++x) {
        ASSERT_EQ(tile.getPixel32(x, y), tile.getPixel32(w - overlap + x, y)) << "column " << x << ", row " << y;
      }
      ASSERT_EQ(tile.getPixel32(0, y) >> 24, 0xFFu) << "row " << y;
      ASSERT_EQ(tile.getPixel32(w / 2, y) >> 24, 0xFFu) << "row " << y;
    }
  }
}

// The strangler stands at (460, 210); the victim's walk-in ends at
// (760, 435) and full size. Strangling, his hands must reach her head and
// shoulders: the right end of his outstretched arms lies inside her
// outline's width, in its upper third.
TEST_F(StageProps, StranglerReachesTheVictimWhereHerWalkEnds) {
  Ref<FlxSprite> strangler = content_test::sparrowSprite(std::string(keys::kStrangler), Library::Shared);
  Ref<FlxSprite> victim = content_test::sparrowSprite("stages/killer/girlkilled", Library::Shared);
  ASSERT_TRUE(strangler && victim);
  strangler->animation->addByPrefix("strangle", std::string(keys::kStranglerStrangle), 38);
  victim->animation->addByPrefix("idle", "girlkilled walkin", 12);
  const auto grip = pictures(*strangler, "strangle");
  const auto walk = pictures(*victim, "idle");
  ASSERT_FALSE(grip.empty());
  ASSERT_FALSE(walk.empty());
  // She is frozen on the first frame of her walk.
  const Box her = opaqueBox(*walk[0]);
  const Box him = opaqueBox(*grip.back());
  const int herLeft = 760 + her.left, herRight = 760 + her.right, herTop = 435 + her.top;
  const int herThird = herTop + (her.bottom - her.top) / 3;
  const int hands = 460 + him.right;
  EXPECT_GT(hands, herLeft);
  EXPECT_LT(hands, herRight);
  // The height of his reach: the rows where his picture comes furthest right.
  int handRow = -1;
  const BitmapData& p = *grip.back();
  for (int y = 0; y < p.height() && handRow < 0; ++y) {
    if ((p.getPixel32(him.right, y) >> 24) > 128) handRow = y;
  }
  ASSERT_GE(handRow, 0);
  EXPECT_GE(210 + handRow, herTop);
  EXPECT_LE(210 + handRow, herThird);
}

// The runner crosses the frame from one side to the other over the run.
TEST_F(StageProps, TuskelRunsAcrossTheFrame) {
  Ref<FlxSprite> sprite = content_test::sparrowSprite("stages/obby/tuskel", Library::Shared);
  ASSERT_TRUE(sprite);
  sprite->animation->addByPrefix("idle", "run", 24);
  const auto shown = pictures(*sprite, "idle");
  ASSERT_GE(shown.size(), 2u);
  const Box first = opaqueBox(*shown.front()), last = opaqueBox(*shown.back());
  const int w = shown.front()->width();
  EXPECT_LT(first.right, w / 3);
  EXPECT_GT(last.left, w * 2 / 3);
}

struct Picture {
  std::string key;
  Library library;
  int minWidth, minHeight;  // 0: any size
};

TEST_F(StageProps, EveryPictureIsInTheLibraryItIsAskedIn) {
  std::vector<Picture> pictures = {
      {std::string(keys::kKillerBackground), Library::Default, 1280, 720},
      {"stages/killer/girltorso", Library::Shared, 0, 0},
      {"stages/killer/girllimb", Library::Shared, 0, 0},
      // Shown at 0.5625 over the whole view.
      {"stages/killer/endScreen", Library::Shared, 2276, 1280},
      {"stages/killer/evilshadows", Library::Default, 1280, 720},
      {"stages/obby/freakyBG", Library::Default, 1280, 720},
      {"stages/obby/bg2", Library::Default, 0, 0},
      {"stages/obby/foreground", Library::Default, 0, 0},
      {"stages/obby/angryTuskel", Library::Shared, 0, 0},
      {std::string(keys::kFallen), Library::Default, 0, 0},
      // Shown at 0.5 over the whole view.
      {"modFreak", Library::Shared, 2560, 1440},
  };
  for (int n = 1; n <= 9; ++n) pictures.push_back({"stages/obby/panels/panel" + std::to_string(n), Library::Shared, 0, 0});
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.key);
    Ref<BitmapData> image = content_test::picture(p.key, p.library);
    ASSERT_TRUE(image) << "missing or not a PNG";
    EXPECT_GE(image->width(), p.minWidth);
    EXPECT_GE(image->height(), p.minHeight);
    EXPECT_GT(opaquePixels(*image), image->width() * image->height() / 50);
  }
}

}  // namespace
