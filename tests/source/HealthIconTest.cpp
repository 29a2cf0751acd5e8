/*
 * Checks how HealthIcon turns an id into a picture: which image it loads, how it cuts the faces,
 * and how offset, mirroring and smoothing follow. Before each test the fixture writes two-coloured
 * sheets into a game folder, registers the libraries and turns antialiasing on. The tests then
 * build icons by id and read back sizes, flags or the colour in the middle of the current frame,
 * so a face is recognised by its colour.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/FlxSprite.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/frames/FlxFrame.h"
#include "engine/math/FlxPoint.h"
#include "engine/math/FlxRect.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "runtime/Reflect.h"
#include "source/core/ClientPrefs.h"
#include "source/objects/HealthIcon.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Both colours are opaque, so neither can equal the 0 that shownColour returns when there is
// nothing to read.
constexpr uint32_t kIconNormalFace = 0xFF20C040u;
constexpr uint32_t kIconLosingFace = 0xFFC02040u;

class HealthIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initGameClasses();
    writeFaces("assets/images/icons/icon-face.png", 300, 150);
    writeFaces("assets/images/icons/bf.png", 300, 150);
    writeFaces("assets/images/icons/bf-old.png", 300, 150);
    writeFaces("assets/images/icons/wide.png", 400, 150);
    writeFaces("assets/images/icons/big.png", 360, 180);
    writeFaces("assets/images/icons/odd.png", 301, 150);
    writeFaces("assets/images/icons/icon-legacy.png", 300, 150);
    writeFaces("assets/images/icons/hero-pixel.png", 300, 150);
    writeFaces("assets/images/icons/pixelhero.png", 300, 150);
    // writeFaces would halve a width of 1 to 0 and paint the only column in the losing colour, so
    // this sheet is written directly in the normal one.
    folder.writePng("assets/images/icons/sliver.png", 1, 150, kIconNormalFace);
    folder.registerLibraries();
    ClientPrefs::globalAntialiasing = true;
  }

  // An icon sheet: the normal face on the left half, the losing face on the right.
  void writeFaces(const std::string& relative, int width, int height) const {
    Ref<platform::BitmapData> sheet = platform::BitmapData::create(width, height, true, kIconNormalFace);
    sheet->fillRect(platform::Rectangle(width / 2, 0, width - width / 2, height), kIconLosingFace);
    std::filesystem::create_directories(folder.path(relative).parent_path());
    ASSERT_TRUE(platform::PngCodec::encodeFile(*sheet, folder.path(relative).string()));
  }

  // The colour at the middle of the face the icon shows now.
  static uint32_t shownColour(HealthIcon& icon) {
    const Ref<FlxFrame>& frame = icon.get_frame();
    const Ref<FlxGraphic>& sheet = icon.get_graphic();
    if (!frame || !sheet) return 0;
    // For a 300 x 150 sheet the sample lies at (75, 75) on the first face and at (225, 75) on the
    // second. It is read from the sheet, not from a drawn screen, so mirroring and scale do not
    // affect it.
    return sheet->get_bitmap()->getPixel32(static_cast<int>(frame->get_frame()->x + frame->get_frame()->width / 2),
                                           static_cast<int>(frame->get_frame()->y + frame->get_frame()->height / 2));
  }

  GameFolder folder;
};

TEST_F(HealthIconTest, FacesAreHalvesOfTheImageAndTheOffsetFollowsTheFaceWidth) {
  struct Case {
    const char* id;
    int frameWidth, frameHeight;
    double offset;
  } cases[] = {
      {"bf", 150, 150, 0},     // 300 x 150
      {"big", 180, 180, 15},   // 360 x 180
      {"wide", 200, 150, 25},  // 400 x 150: the height does not enter the offset
      {"odd", 150, 150, 0},    // 301 x 150: the odd last column is unused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto icon = make<HealthIcon>(c.id);
    EXPECT_EQ(icon->frameWidth, c.frameWidth);
    EXPECT_EQ(icon->frameHeight, c.frameHeight);
    EXPECT_DOUBLE_EQ(icon->get_width(), c.frameWidth);
    // Half of what the face width exceeds 150 by, on both axes: (180 - 150) / 2 = 15 and (200 -
    // 150) / 2 = 25.
    EXPECT_DOUBLE_EQ(icon->offset->get_x(), c.offset);
    EXPECT_DOUBLE_EQ(icon->offset->get_y(), c.offset);
    EXPECT_EQ(icon->getCharacter(), c.id);
  }
}

TEST_F(HealthIconTest, FrameZeroIsTheNormalFaceAndFrameOneTheLosingFace) {
  auto icon = make<HealthIcon>("bf");
  FlxAnimation* anim = icon->animation->get_curAnim();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(shownColour(*icon), kIconNormalFace);
  anim->set_curFrame(1);
  EXPECT_EQ(shownColour(*icon), kIconLosingFace);
  anim->set_curFrame(0);
  EXPECT_EQ(shownColour(*icon), kIconNormalFace);
  // The frame rate is 0: time never turns the face by itself.
  icon->update(5.0);
  EXPECT_EQ(shownColour(*icon), kIconNormalFace);
}

TEST_F(HealthIconTest, OnlyThePlayersIconIsMirrored) {
  auto player = make<HealthIcon>("bf", true);
  auto opponent = make<HealthIcon>("bf", false);
  EXPECT_TRUE(player->animation->get_curAnim()->flipX);
  EXPECT_FALSE(opponent->animation->get_curAnim()->flipX);
  EXPECT_DOUBLE_EQ(player->scrollFactor->get_x(), 0);
  EXPECT_DOUBLE_EQ(player->scrollFactor->get_y(), 0);
}

TEST_F(HealthIconTest, ScaledHitboxKeepsTheOffsetAtTheIconOffsets) {
  auto icon = make<HealthIcon>("wide");
  icon->scale->set(1.2, 1.2);
  icon->updateHitbox();
  EXPECT_DOUBLE_EQ(icon->get_width(), 240);
  EXPECT_DOUBLE_EQ(icon->get_height(), 180);
  // The usual Flixel updateHitbox would recentre the offset to -0.5 * (240 - 200) = -20 across and
  // -15 down; the icon has to put its own 25 back.
  EXPECT_DOUBLE_EQ(icon->offset->get_x(), 25);
  EXPECT_DOUBLE_EQ(icon->offset->get_y(), 25);
}

TEST_F(HealthIconTest, MissingAndUnusableImagesShowTheFaceIconWithoutLosingTheId) {
  struct Case {
    const char* id;
    const char* diagnostic;  // what the trace names
  } cases[] = {
      {"nobody", "icons/nobody"},         // no image under either name
      {"../../etc/passwd", "../../etc"},  // refused by the confinement, named there
      {"/abs/icon", "/abs/icon"},
      {"sliver", "sliver"},  // 1 px wide: no two faces to cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Opened before the icon is built, because the trace is written while the constructor loads
    // the image.
    TraceCapture traces;
    auto icon = make<HealthIcon>(c.id);
    EXPECT_EQ(icon->getCharacter(), c.id);
    EXPECT_EQ(icon->frameWidth, 150);
    EXPECT_EQ(shownColour(*icon), kIconNormalFace);
    ASSERT_TRUE(icon->get_graphic());
    // The sliver is painted in the normal colour too, so colour alone would not prove the
    // fallback; the key does.
    EXPECT_NE(icon->get_graphic()->key.find("icon-face"), std::string::npos);
    EXPECT_TRUE(traces.mentions(c.diagnostic));
  }
}

// The fixture writes no legacy.png, only icon-legacy.png, so the lookup has to try the prefixed
// name.
TEST_F(HealthIconTest, AnOldNameIsFoundWhenTheNewOneIsMissing) {
  auto icon = make<HealthIcon>("legacy");
  ASSERT_TRUE(icon->get_graphic());
  EXPECT_NE(icon->get_graphic()->key.find("icon-legacy"), std::string::npos);
}

TEST_F(HealthIconTest, OnlyAnIdEndingInPixelIsUnsmoothed) {
  // Both ids contain the word pixel; only its place at the end turns smoothing off.
  EXPECT_FALSE(make<HealthIcon>("hero-pixel")->get_antialiasing());
  EXPECT_TRUE(make<HealthIcon>("pixelhero")->get_antialiasing());
  auto icon = make<HealthIcon>("bf");
  icon->set_antialiasing(false);
  icon->changeIcon("bf");  // the same id changes nothing, not even the smoothing
  EXPECT_FALSE(icon->get_antialiasing());
}

TEST_F(HealthIconTest, TheEmptyIdLoadsNothing) {
  auto icon = make<HealthIcon>("");
  EXPECT_FALSE(icon->get_graphic());
  EXPECT_EQ(icon->getCharacter(), "");
}

// The flag is set at construction from the id and afterwards by swapOldIcon. changeIcon does not
// recompute it, so at the end it is still true while wide is shown.
TEST_F(HealthIconTest, SwappingTheOldIconTogglesBetweenTheTwoIds) {
  auto icon = make<HealthIcon>("bf-old");
  EXPECT_TRUE(icon->isOldIcon);
  icon->swapOldIcon();
  EXPECT_FALSE(icon->isOldIcon);
  EXPECT_EQ(icon->getCharacter(), "bf");
  icon->swapOldIcon();
  EXPECT_TRUE(icon->isOldIcon);
  EXPECT_EQ(icon->getCharacter(), "bf-old");
  // A direct change leaves the flag alone.
  icon->changeIcon("wide");
  EXPECT_TRUE(icon->isOldIcon);
}

TEST_F(HealthIconTest, ATrackedSpriteCarriesTheIconEveryUpdate) {
  auto row = make<FlxSprite>(100, 200);
  row->makeGraphic(300, 40);
  auto icon = make<HealthIcon>("bf");
  icon->sprTracker = row;
  icon->setPosition(-50, 900);
  icon->update(0.016);
  // The right edge of the row plus 10: 100 + 300 + 10 = 410. The y is 30 above the row's: 200 - 30
  // = 170. The position set before the update is overwritten.
  EXPECT_DOUBLE_EQ(icon->get_x(), 410);
  EXPECT_DOUBLE_EQ(icon->get_y(), 170);
  // row still holds a reference, so the object exists after destroy(); the icon has to stop
  // following it all the same.
  row->destroy();
  icon->setPosition(5, 6);
  icon->update(0.016);  // a destroyed tracked sprite is followed no more
  EXPECT_DOUBLE_EQ(icon->get_x(), 5);
}

TEST_F(HealthIconTest, ByNameANullIdIsTheDefaultCharacter) {
  const Dynamic args[] = {Dynamic(), Dynamic(true)};
  Ref<Object> made0 = Class::byName("HealthIcon")->create(args);
  auto* made = dynamic_cast<HealthIcon*>(made0.get());
  ASSERT_NE(made, nullptr);
  // The null first argument falls back to bf, and the second, true, becomes isPlayer.
  EXPECT_EQ(made->getCharacter(), "bf");
  EXPECT_TRUE(made->isPlayer);
  EXPECT_EQ(Reflect::field(Dynamic(made0.get()), "char").asString(), "bf");
}

}  // namespace
