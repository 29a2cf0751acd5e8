// The block fade as the player sees it: once a fade-out has covered the
// screen, every pixel of the game's area is black, whatever the camera's
// zoom (zoomed out, the camera's view reaches past the game's area) and the
// window's scale; late in the fade no grid of seams shows between blocks
// that are nearly whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/FlxCamera.h"
#include "engine/FlxG.h"
#include "engine/FlxState.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "engine/math/FlxPoint.h"
#include "engine/tweens/FlxTween.h"
#include "source/screens/CustomFadeTransition.h"
#include "tests/source/GamePictureEnv.h"

namespace {

// The pixels of the top left `w` × `h` of `shot` that are not black; the
// first of them, row by row, in `first`.
int litPixels(const platform::BitmapData& shot, int w, int h, std::string* first = nullptr) {
  int lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((shot.getPixel32(x, y) & 0x00FFFFFFu) != 0 && lit++ == 0 && first)
        *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return lit;
}

class CustomFadePictureTest : public GamePictureEnv {
 protected:
  void SetUp() override {
    if (!openGameWindow(0xFFFFFFFFu)) GTEST_SKIP() << "no window available";
  }
};

TEST_F(CustomFadePictureTest, ACoveredScreenHasNoSeamsBetweenBlocksAtAnyZoom) {
  struct Case {
    double zoom, windowScale;
  };
  for (Case c : {Case{1.0, 1}, Case{0.9, 1}, Case{0.75, 1}, Case{0.7, 1}, Case{0.55, 1}, Case{1.3, 1},
                 Case{1, 0.8}, Case{1, 0.7}, Case{0.9, 0.6}}) {
    const double zoom = c.zoom;
    SCOPED_TRACE(std::to_string(zoom) + " " + std::to_string(c.windowScale));
    FlxG::camera->set_zoom(zoom);
    game->setScaleX(c.windowScale);
    game->setScaleY(c.windowScale);
    auto fade = make<CustomFadeTransition>(0.6, false);
    FlxG::get_state()->add(fade);
    // 1.0975 s until the last block is whole.
    for (int i = 0; i < 70; ++i) frame();
    Ref<platform::BitmapData> shot = picture();
    ASSERT_TRUE(shot);
    if (const char* dump = std::getenv("BT_FADE_DUMP"))
      platform::PngCodec::encodeFile(*shot, std::string(dump) + "/fade-" + std::to_string(zoom) + "-" + std::to_string(c.windowScale) + ".png");
    std::string first;
    EXPECT_EQ(litPixels(*shot, int(1280 * c.windowScale), int(720 * c.windowScale), &first), 0) << "first at "
                                                                                                  << first;
    FlxG::get_state()->remove(fade.get());
    fade->destroy();
  }
}

// Growing to its cell, a block less than a pixel short of it on each side
// shows whole: no grid of one-pixel seams over a nearly covered screen.
TEST_F(CustomFadePictureTest, BlocksAPixelShortOfTheirCellsLeaveNoSeams) {
  auto fade = make<CustomFadeTransition>(0.6, false);
  FlxG::get_state()->add(fade);
  frame();
  // As the tweens stand late in a fade-out: every block grown to 0.975 of
  // its 64 × 72 cell (0.8 and 0.9 of a pixel short on each side).
  for (const Ref<FlxSprite>& b : fade->blocks) b->scale->set(0.975, 0.975);
  for (const Ref<FlxTween>& t : fade->leTweens) t->set_active(false);
  Ref<platform::BitmapData> shot = picture();
  ASSERT_TRUE(shot);
  EXPECT_EQ(litPixels(*shot, 1280, 720), 0);
  // The block's own scale is as its tween left it.
  EXPECT_EQ(fade->blocks[0]->scale->get_x(), 0.975);
  // Two pixels short on each side, the gap between blocks shows.
  for (const Ref<FlxSprite>& b : fade->blocks) b->scale->set(0.94, 0.94);
  shot = picture();
  EXPECT_EQ(shot->getPixel32(64, 10) & 0x00FFFFFFu, 0x00FFFFFFu);
  FlxG::get_state()->remove(fade.get());
  fade->destroy();
}

}  // namespace
