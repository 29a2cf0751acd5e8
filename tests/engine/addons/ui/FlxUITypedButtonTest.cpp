// Skinned buttons driven as the program drives them (SDL mouse events through
// the application's event pump, the game loop updating the button), and
// their frames: painted from a coded skin strip (each pixel names its own
// coordinates and row), stacked, cached under their keys and freed with
// their last button.

#include "engine/addons/ui/FlxUITypedButton.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../input/PointerTestEnv.h"
#include "engine/FlxState.h"
#include "engine/addons/ui/FlxUI9SliceSprite.h"
#include "engine/addons/ui/FlxUIAssets.h"
#include "engine/addons/ui/FlxUISpriteButton.h"
#include "engine/addons/ui/U.h"
#include "engine/group/FlxSpriteGroup.h"
#include "engine/animation/FlxAnimation.h"
#include "engine/animation/FlxAnimationController.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/ui/FlxButtonEvent.h"
#include "platform/BitmapData.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "UITestEnv.h"
#include "tests/fixtures/TraceCapture.h"

namespace {

using Button = FlxUITypedButton;

// A strip of `rows` frames of 18 × 18, each pixel coded with its x, its y
// within the frame and its row.
Ref<platform::BitmapData> codedStrip(int rows, int side = 18) {
  auto b = platform::BitmapData::create(side, side * rows, true, 0);
  // Dividing y by the side gives the row, and the remainder is the y within it: at side 18, y 41
  // gives row 2 and y 5, so pixel (5, 41) is 0xFF050502. Each value has one byte, so the coding is
  // unambiguous only for up to 256 columns and 256 rows.
  for (int y = 0; y < side * rows; ++y)
    for (int x = 0; x < side; ++x)
      b->setPixel32(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y % side) << 8 | uint32_t(y / side));
  return b;
}
// The row is in the lowest byte, so a painted pixel tells which frame it came from even where
// stretching or tiling moved it.
uint32_t rowOf(uint32_t pixel) { return pixel & 0xFF; }

// Runs a game for each test, with coded strips in place of the default skins, so that a test can
// tell from a painted pixel which source pixel it shows. The helpers work together: addButton puts
// a button where step updates it, record makes its callbacks write to log, and play feeds the
// mouse.
class FlxUITypedButtonTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
    // The caches and the counter are static and outlive a test. Without the reset, a painting left
    // by an earlier test could be reused here, and the counts of bitmaps created would depend on
    // the order of the tests.
    FlxUI9SliceSprite::resetCaches();
    FlxUI9SliceSprite::bitmapsCreated = 0;
    // The default skins as coded strips, where the widgets find images.
    cache(FlxUIAssets::IMG_BUTTON, codedStrip(3));
    cache(FlxUIAssets::IMG_BUTTON_TOGGLE, codedStrip(6));
  }
  void TearDown() override {
    // The static caches are emptied while the game still runs; only then does the base class take
    // it down.
    FlxUI9SliceSprite::resetCaches();
    PointerTestEnv::TearDown();
  }
  static void cache(const std::string& id, const Ref<platform::BitmapData>& bmp) {
    // Persistent entries stay in the cache when no sprite uses them, so a test can destroy one
    // button and still build the next from the same id.
    FlxG::bitmap->add(bmp, false, &id)->persist = true;
  }

  // A default-skinned button in the running state over [100, 180) × [50, 70).
  Ref<Button> addButton(Button::Callback onClick = nullptr) {
    // No skin is named, so resize paints the default one, here the coded strip. The button joins
    // the state that is current at the time of the call, so a test that switches states has to do
    // so first.
    auto b = make<Button>(100, 50, std::move(onClick));
    b->resize(80, 20);
    FlxG::get_state()->add(b);
    return b;
  }
  // The callbacks keep a reference to the button and to the fixture, so the button has to outlive
  // any event sent to it. The up entry reads the toggled state while the callback runs, which
  // shows whether toggling came before or after it.
  void record(Button& b) {
    b.onDown->callback = [this] { log.push_back("down"); };
    b.onUp->callback = [this, &b] { log.push_back(std::string("up toggled=") + (b.get_toggled() ? "1" : "0")); };
    b.onOver->callback = [this] { log.push_back("over"); };
    b.onOut->callback = [this] { log.push_back("out"); };
  }
  // One step of the game loop: where the pointer is, and what the left button does there.
  struct Frame {
    int x, y, button;  // button: +1 press, -1 release, 0 none
  };
  void play(const std::vector<Frame>& frames) {
    for (const Frame& f : frames) {
      // The motion goes first so that the press or release meets the pointer at its new place.
      // Each entry gets its own step, so a press and a release never fall into the same update.
      pushMotion(f.x, f.y);
      if (f.button) pushButton(f.button > 0, SDL_BUTTON_LEFT, f.x, f.y);
      step();
    }
  }
  static std::string animationOf(Button& b) {
    FlxAnimation* a = b.animation->get_curAnim();
    // A button without a current animation, or with an unnamed one, gives an empty string instead
    // of failing on a null pointer.
    return a && a->name ? *a->name : "";
  }
  // Entries pile up over all play calls of a test, in callback order. Tests therefore compare the
  // whole list early on and look only at the last entry later.
  std::vector<std::string> log;
};

}  // namespace

TEST_F(FlxUITypedButtonTest, TheDefaultSkinIsPaintedAt80By20AsThreeStackedFramesSharedByEqualButtons) {
  auto a = make<Button>(0, 0);
  a->loadGraphicSlice9();
  ASSERT_TRUE(a->get_graphic());
  EXPECT_EQ(a->get_graphic()->width, 80);
  EXPECT_EQ(a->get_graphic()->height, 60);
  EXPECT_EQ(a->numFrames, 3);
  EXPECT_DOUBLE_EQ(a->get_width(), 80);
  EXPECT_DOUBLE_EQ(a->get_height(), 20);
  // The key spells out the inputs of the painting: source, slice, source frame size, final size
  // and frame indices. Equal buttons meet under one key because of this, so an input missing from
  // it would make different buttons share a picture.
  EXPECT_EQ(a->get_graphic()->key, "[" + FlxUIAssets::IMG_BUTTON + "]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]"
                                  "_all_multiframe");
  EXPECT_FALSE(a->_slice9_assets);  // the default is painted again at the next resize
  // Each frame painted from its own row: corners exact, the middle stretched.
  const platform::BitmapData& g = *a->get_graphic()->get_bitmap();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // For row 1 the frame starts at y 20: (0, 20) holds source corner (0, 0), which is 0xFF000001,
    // and (79, 39) holds source corner (17, 17), which is 0xFF111101.
    EXPECT_EQ(g.getPixel32(0, 20 * row), 0xFF000000u | uint32_t(row));
    EXPECT_EQ(g.getPixel32(79, 20 * row + 19), 0xFF000000u | 17u << 16 | 17u << 8 | uint32_t(row));
    EXPECT_EQ(rowOf(g.getPixel32(40, 20 * row + 10)), uint32_t(row));
  }
  // The intermediate frames left the cache once the graphic was loaded.
  EXPECT_FALSE(FlxG::bitmap->checkCache("[" + FlxUIAssets::IMG_BUTTON + "]_slice9=[[6,6,11,11]]_src=18x18_all_multiframe"
                                        "{x:0y:0w:18h:18}"));

  // Taken before the second button is made, so that any bitmap painted for it would raise the
  // count.
  const int32_t cut = FlxUI9SliceSprite::bitmapsCreated;
  auto b = make<Button>(0, 0);
  // The size is given here and left out above. Both come to 80 × 20, so the keys are equal.
  b->loadGraphicSlice9(std::nullopt, 80, 20);
  EXPECT_EQ(b->get_graphic(), a->get_graphic());  // equal inputs: one painted graphic
  EXPECT_EQ(FlxUI9SliceSprite::bitmapsCreated, cut);

  // The key is copied, since the graphic it belongs to goes away with the second destroy.
  const std::string key = a->get_graphic()->key;
  a->destroy();
  EXPECT_TRUE(FlxG::bitmap->checkCache(key));
  b->destroy();
  EXPECT_FALSE(FlxG::bitmap->checkCache(key));  // gone with its last button
  // Either the section cache was never created or nothing is left in it; both mean that no cut
  // sections outlive the buttons.
  EXPECT_TRUE(!FlxUI9SliceSprite::sectionCache || FlxUI9SliceSprite::sectionCache->empty());
}

TEST_F(FlxUITypedButtonTest, ButtonsThatDifferOnlyInTileModeShowTheirOwnPaintings) {
  // The middle of the coded skin is columns 6 to 10 (slice 6,6,11,11): five
  // columns. Tiled, the middle of a frame repeats them every five pixels;
  // stretched, neighbouring pixels five apart come from different columns.
  auto stretched = make<Button>(0, 0);
  // The one stretched button is compared with both tile modes, so it is made outside the loop and
  // stays alive through it.
  stretched->loadGraphicSlice9(std::nullopt, 80, 20);
  for (int32_t mode : {FlxUI9SliceSprite::TILE_H, FlxUI9SliceSprite::TILE_BOTH}) {
    SCOPED_TRACE(mode);
    auto tiled = make<Button>(0, 0);
    tiled->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, mode);
    ASSERT_TRUE(tiled->get_graphic());
    EXPECT_NE(tiled->get_graphic(), stretched->get_graphic());
    const platform::BitmapData& t = *tiled->get_graphic()->get_bitmap();
    const platform::BitmapData& s = *stretched->get_graphic()->get_bitmap();
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      const int y = 20 * row + 10;
      int tiledRepeats = 0, stretchedRepeats = 0;
      // The corners keep their size, 6 columns on the left and 18 − 11 = 7 on the right, so the
      // middle covers x 6 to 72. The loop visits 60 − 8 = 52 columns and looks at most at x 64,
      // which keeps both pixels of each pair inside the middle.
      for (int x = 8; x < 60; ++x) {
        tiledRepeats += t.getPixel32(x, y) == t.getPixel32(x + 5, y);
        stretchedRepeats += s.getPixel32(x, y) == s.getPixel32(x + 5, y);
      }
      EXPECT_EQ(tiledRepeats, 52);
      // Stretched, five columns cover 67 pixels, about 13 each, so many pixels five apart still
      // show the same column. That is why only fewer than 52 matches are asked for, not none.
      EXPECT_LT(stretchedRepeats, 52);
      EXPECT_EQ(rowOf(t.getPixel32(20, y)), uint32_t(row));
    }
    auto again = make<Button>(0, 0);
    again->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, mode);
    EXPECT_EQ(again->get_graphic(), tiled->get_graphic());  // the same tile mode shares
  }
}

TEST_F(FlxUITypedButtonTest, FrameIndexListsArePaddedAndClamped) {
  struct Case {
    std::vector<int32_t> given;
    bool toggle;
    std::vector<int32_t> expected;
  };
  // In the expected lists a missing entry at position i is i − 1, but at least 0: {} becomes {0,
  // 0, 1}, and a toggle list of four gets 3 and 4 at positions 4 and 5. Given entries are limited
  // to 0 to 5, so 7 becomes 5 and −1 becomes 0, for a plain button too.
  const Case cases[] = {{{2}, false, {2, 0, 1}},
                        {{7, -1}, false, {5, 0, 1}},
                        {{}, false, {0, 0, 1}},
                        {{0, 1, 2, 3}, true, {0, 1, 2, 3, 3, 4}}};
  for (const Case& c : cases) {
    auto b = make<Button>(0, 0);
    b->loadGraphicSlice9(std::nullopt, 40, 20, std::nullopt, 0, -1, c.toggle, 0, 0, c.given);
    ASSERT_TRUE(b->_frame_indeces);
    EXPECT_EQ(*b->_frame_indeces, c.expected);
    b->destroy();
  }
}

TEST_F(FlxUITypedButtonTest, SizesOfZeroTakeTheDefaultsAndAbsurdSizesAreRefused) {
  struct Case {
    const char* name;
    double w, h;
    int frameW, frameH;  // 0: refused, the button keeps 80 × 20
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Fractions are cut off, not rounded: 50.9 gives 50. In the last case one frame of 6000 is not
  // the trouble, but the graphic stacks three of them and would be 18000 high.
  const Case cases[] = {{"zero and negative", 0, -5, 80, 20},
                        {"fraction", 50.9, 30.2, 50, 30},
                        {"NaN", nan, 20, 0, 0},
                        {"beyond the texture limit", 90000, 20, 0, 0},
                        {"a stack beyond the limit", 40, 6000, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = make<Button>(0, 0);
    // Gives the button a known size, so that a refused resize can be seen to leave the old frame
    // in place.
    b->resize(80, 20);
    // Capturing starts after the first resize, so a message found below comes from the resize
    // under test.
    TraceCapture traces;
    b->resize(c.w, c.h);
    if (c.frameW == 0) {
      EXPECT_EQ(b->frameWidth, 80);
      EXPECT_EQ(b->frameHeight, 20);
      EXPECT_TRUE(traces.mentions("refused"));
    } else {
      EXPECT_EQ(b->frameWidth, c.frameW);
      EXPECT_EQ(b->frameHeight, c.frameH);
    }
    b->destroy();
  }
  // loadGraphicSlice9 itself: 0 becomes 80 × 20, below 1 becomes 1.
  auto b = make<Button>(0, 0);
  b->loadGraphicSlice9(std::nullopt, 0, 0);
  EXPECT_EQ(b->frameWidth, 80);
  EXPECT_EQ(b->frameHeight, 20);
  // The two entry points treat negative sizes differently: resize above turns a height of −5 into
  // the default 20, while a width of −5 given here ends as 1.
  b->loadGraphicSlice9(std::nullopt, -5, 20);
  EXPECT_EQ(b->frameWidth, 1);
}

TEST_F(FlxUITypedButtonTest, StripsAndImageListsGiveTheirFrames) {
  cache("test/strip4.png", codedStrip(4));
  cache("test/a.png", codedStrip(1));
  cache("test/b.png", codedStrip(1));

  // One image without a source frame size is ambiguous.
  auto b = make<Button>(0, 0);
  try {
    // A source width of 18 is passed but the height is 0, and that is enough for the call to
    // throw: both are needed to cut frames from a single image.
    b->loadGraphicSlice9(std::vector<FlxGraphicSource>{"test/strip4.png"}, 40, 20, std::nullopt, 0, -1, false, 18, 0);
    // FAIL returns from the test at once, so the checks below run only if the error was thrown.
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Ambiguous situation! If you only provide one asset, you MUST provide src_w"),
              std::string::npos);
  }

  // A strip of exactly 4 frames cut with toggle: states 3, 4, 5 show rows 3, 3, 2.
  Ref<platform::BitmapData> strip4 = codedStrip(4);
  const uint32_t expectedRows[6] = {0, 1, 2, 3, 3, 2};
  for (int state = 0; state < 6; ++state) {
    // Cutting is tested on its own here, since a frame count would not show which row each state
    // got.
    Ref<platform::BitmapData> frame = b->grabButtonFrame(strip4, state, true, 18, 18);
    ASSERT_TRUE(frame);
    EXPECT_EQ(rowOf(frame->getPixel32(5, 5)), expectedRows[state]) << state;
  }
  // A toggle strip of six frames loads as six.
  b->loadGraphicsUpOverDown(FlxUIAssets::IMG_BUTTON_TOGGLE, true);
  ASSERT_TRUE(b->get_graphic());
  EXPECT_EQ(b->numFrames, 6);
  // The sixth frame starts at y 18 · 5 = 90, so (5, 95) has to carry row 5.
  EXPECT_EQ(rowOf(b->get_graphic()->get_bitmap()->getPixel32(5, 18 * 5 + 5)), 5u);

  // Two images for a plain button: the list is padded with an empty entry,
  // so the graphic holds two frames.
  auto two = make<Button>(0, 0);
  two->loadGraphicSlice9(std::vector<FlxGraphicSource>{"test/a.png", "test/b.png"}, 18, 18);
  ASSERT_TRUE(two->get_graphic());
  EXPECT_EQ(two->numFrames, 2);
  ASSERT_TRUE(two->_slice9_assets);
  // The inputs are kept with their padding, so this list has three entries although only two
  // frames were painted.
  EXPECT_EQ(two->_slice9_assets->size(), 3u);

  // One image for three states.
  auto multiple = make<Button>(0, 0);
  multiple->loadGraphicsMultiple({"test/a.png"});
  ASSERT_TRUE(multiple->get_graphic());
  // The single name fills all three states, and the key joins the names by commas.
  EXPECT_EQ(multiple->get_graphic()->key, "test/a.png,test/a.png,test/a.png");
  EXPECT_EQ(multiple->numFrames, 3);

  // A missing middle frame leaves out the last one too.
  auto one = Button::assembleButtonFrames(codedStrip(1), nullptr, codedStrip(1));
  ASSERT_TRUE(one);
  // One frame of 18: the third image, though given, is not stacked under the first.
  EXPECT_EQ(one->height(), 18);
}

TEST_F(FlxUITypedButtonTest, ButtonsBuiltFromDifferentBitmapsOrGraphicsShowTheirOwnPictures) {
  // Flat colours are enough here: the question is whose picture a button shows, not which part of
  // it.
  auto filled = [](uint32_t colour, int rows) { return platform::BitmapData::create(18, 18 * rows, true, colour); };
  using Build = void (*)(Button&, const FlxGraphicSource&);
  // The lambdas capture nothing, so they convert to plain function pointers. Those can be
  // compared, and the loop uses this to recognise the strip case by its place in the list; moving
  // an entry means changing that index.
  const struct {
    const char* how;
    Build build;
  } cases[] = {
      {"three images", [](Button& b, const FlxGraphicSource& i) { b.loadGraphicSlice9(std::vector{i, i, i}, 18, 18); }},
      {"three sliced images",
       [](Button& b, const FlxGraphicSource& i) {
         b.loadGraphicSlice9(std::vector{i, i, i}, 30, 30, std::vector<std::vector<int32_t>>{{4, 4, 7, 7}});
       }},
      {"one strip",
       [](Button& b, const FlxGraphicSource& i) {
         b.loadGraphicSlice9(std::vector{i}, 18, 18, std::nullopt, 0, -1, false, 18, 18);
       }},
      {"image list", [](Button& b, const FlxGraphicSource& i) { b.loadGraphicsMultiple({i, i, i}); }},
  };
  for (const auto& c : cases) {
    for (bool asGraphic : {false, true}) {
      SCOPED_TRACE(std::string(c.how) + (asGraphic ? ", graphics" : ", bitmaps"));
      // The strip case cuts three frames of 18 × 18 from one image and needs a height of 54. The
      // other cases pass the image once for each state, so one row is enough.
      Ref<platform::BitmapData> red = filled(0xFFFF0000u, c.build == cases[2].build ? 3 : 1);
      Ref<platform::BitmapData> green = filled(0xFF00FF00u, c.build == cases[2].build ? 3 : 1);
      auto source = [&](const Ref<platform::BitmapData>& bmp) {
        return asGraphic ? FlxGraphicSource(FlxGraphic::fromBitmapData(bmp)) : FlxGraphicSource(bmp);
      };
      // Both buttons are alive together and are built with the same sizes and slices. Their
      // sources have no name of their own, so if the key did not tell the two images apart, the
      // second button would pick up the first one's red painting.
      auto first = make<Button>(0, 0), second = make<Button>(0, 0);
      c.build(*first, source(red));
      c.build(*second, source(green));
      ASSERT_TRUE(first->get_graphic() && second->get_graphic());
      EXPECT_EQ(first->get_graphic()->get_bitmap()->getPixel32(9, 9), 0xFFFF0000u);
      EXPECT_EQ(second->get_graphic()->get_bitmap()->getPixel32(9, 9), 0xFF00FF00u);
      // Both go before the next round, so no painting of this round is still in use there.
      first->destroy();
      second->destroy();
    }
  }
}

TEST_F(FlxUITypedButtonTest, ButtonsFromOneUnchangedBitmapShareOnePaintingAndAChangedBitmapIsPaintedAgain) {
  Ref<platform::BitmapData> skin = platform::BitmapData::create(18, 18, true, 0xFFFF0000u);
  // The three entries refer to one bitmap, so the fill further down changes the source of every
  // state at once.
  const std::vector<FlxGraphicSource> images{skin, skin, skin};
  const std::vector<std::vector<int32_t>> slices{{4, 4, 7, 7}};
  auto first = make<Button>(0, 0);
  first->loadGraphicSlice9(images, 40, 30, slices);
  ASSERT_TRUE(first->get_graphic());
  EXPECT_EQ(skin->width(), 18);  // the caller's bitmap is left as it was
  EXPECT_EQ(skin->getPixel32(9, 9), 0xFFFF0000u);
  // The count after the first button is complete; sharing means that the second leaves it
  // untouched.
  const int32_t painted = FlxUI9SliceSprite::bitmapsCreated;
  auto second = make<Button>(0, 0);
  second->loadGraphicSlice9(images, 40, 30, slices);
  EXPECT_EQ(second->get_graphic()->key, first->get_graphic()->key);
  EXPECT_EQ(second->get_graphic(), first->get_graphic());
  EXPECT_EQ(FlxUI9SliceSprite::bitmapsCreated, painted);  // nothing painted for the second

  // The pixels change in place while the object and its size stay the same. Identity alone would
  // therefore still lead to the old red painting, so the content has to count as well.
  skin->fillRect(skin->rect(), 0xFF0000FFu);
  auto third = make<Button>(0, 0);
  third->loadGraphicSlice9(images, 40, 30, slices);
  ASSERT_TRUE(third->get_graphic());
  EXPECT_NE(third->get_graphic(), first->get_graphic());
  // (20, 15) is the middle of the first 40 × 30 frame.
  EXPECT_EQ(third->get_graphic()->get_bitmap()->getPixel32(20, 15), 0xFF0000FFu);
  EXPECT_EQ(first->get_graphic()->get_bitmap()->getPixel32(20, 15), 0xFFFF0000u);  // painted before the change

  // A new bitmap never takes the name of one that has gone.
  const std::string key = first->get_graphic()->key;
  first->destroy();
  second->destroy();
  third->destroy();
  skin = nullptr;
  Ref<platform::BitmapData> other = platform::BitmapData::create(18, 18, true, 0xFF00FF00u);
  auto fourth = make<Button>(0, 0);
  fourth->loadGraphicSlice9(std::vector<FlxGraphicSource>{other, other, other}, 40, 30, slices);
  ASSERT_TRUE(fourth->get_graphic());
  EXPECT_NE(fourth->get_graphic()->key, key);
  EXPECT_EQ(fourth->get_graphic()->get_bitmap()->getPixel32(20, 15), 0xFF00FF00u);

  // A graphic given for the unsliced states stays the caller's, pixels and all.
  Ref<FlxGraphic> given = FlxGraphic::fromBitmapData(platform::BitmapData::create(40, 30, true, 0xFF00FFFFu));
  auto fifth = make<Button>(0, 0);
  fifth->loadGraphicSlice9(std::vector<FlxGraphicSource>{other, given, given}, 40, 30, slices);
  ASSERT_TRUE(fifth->get_graphic());
  // The second frame starts at y 30, so this is the middle of the first one that shows the given
  // graphic.
  EXPECT_EQ(fifth->get_graphic()->get_bitmap()->getPixel32(20, 30 + 15), 0xFF00FFFFu);
  fifth->destroy();
  ASSERT_TRUE(given->get_bitmap());
  EXPECT_EQ(given->get_bitmap()->width(), 40);
  EXPECT_EQ(given->get_bitmap()->getPixel32(20, 15), 0xFF00FFFFu);
}

TEST_F(FlxUITypedButtonTest, MouseEventsDriveStatusesLabelColoursAndToggling) {
  auto b = addButton();
  b->has_toggle = true;
  // With the toggle flag the graphic has six frames, three plain and three toggled, which the
  // toggled animations below need.
  b->loadGraphicSlice9(std::nullopt, 80, 20, std::nullopt, 0, -1, true);
  ASSERT_EQ(b->numFrames, 6);
  auto label = make<FlxSprite>(0, 0);
  label->makeGraphic(20, 10, 0xFFFFFFFFu);
  b->set_label(label);
  b->autoCenterLabel();
  b->up_color = 0xFF0000FFu;
  b->over_color = 0xFF00FF00u;
  b->down_color = 0xFFFF0000u;
  // Only the over state gets a toggled colour. This lets the test see both outcomes: a state with
  // none leaves the label's colour alone, and the over state sets its own.
  b->over_toggle_color = 0xFF123456u;
  record(*b);

  // The pointer starts outside, so the second frame is a real entry into the button and gives
  // exactly one over.
  play({{10, 10, 0}, {110, 55, 0}});
  EXPECT_EQ(log, std::vector<std::string>({"over"}));
  EXPECT_EQ(b->get_status(), FlxTypedButton::HIGHLIGHT);
  EXPECT_TRUE(b->get_mouseIsOver());
  EXPECT_EQ(label->get_color(), 0xFF00FF00u);
  // Centred: (80 − 20) / 2 = 30, (20 − 10) / 2 = 5.
  EXPECT_DOUBLE_EQ(label->get_x(), 130);
  EXPECT_DOUBLE_EQ(label->get_y(), 55);

  play({{110, 55, 1}});
  EXPECT_EQ(log.back(), "down");
  EXPECT_EQ(label->get_color(), 0xFFFF0000u);
  EXPECT_DOUBLE_EQ(label->get_y(), 56);  // the pressed offset (0, 1)
  EXPECT_EQ(animationOf(*b), "pressed");

  play({{110, 55, -1}});
  EXPECT_EQ(log.back(), "up toggled=1");  // toggled before the callback ran
  EXPECT_TRUE(b->get_toggled());
  EXPECT_EQ(animationOf(*b), "highlight_toggled");
  EXPECT_EQ(label->get_color(), 0xFFFF0000u);  // toggled, and no up toggle colour: unchanged

  play({{10, 10, 0}, {10, 10, 0}});
  EXPECT_EQ(log.back(), "out");
  EXPECT_EQ(b->get_status(), FlxTypedButton::NORMAL);
  EXPECT_TRUE(b->get_mouseIsOut());
  EXPECT_EQ(animationOf(*b), "normal_toggled");

  // Entering again while toggled picks the toggled over colour in place of the plain green seen on
  // the first entry.
  play({{120, 60, 0}});
  EXPECT_EQ(label->get_color(), 0xFF123456u);  // toggled: the toggled over colour

  // A button without a toggle never toggles.
  b->has_toggle = false;
  // The click above left the button toggled. The state is cleared by hand, so that a toggle by the
  // next click would show up as 1.
  b->set_toggled(false);
  play({{120, 60, 1}, {120, 60, -1}});
  EXPECT_EQ(log.back(), "up toggled=0");
  EXPECT_FALSE(b->get_toggled());
}

TEST_F(FlxUITypedButtonTest, ForcedHandlersReplayMouseActionsAndUnknownNamesDoNothing) {
  auto b = addButton();
  b->has_toggle = true;
  record(*b);
  // No event is pushed and no step runs: the handler acts within the call. It toggles before the
  // up callback, as a real click does.
  b->forceStateHandler("click_button");
  EXPECT_TRUE(b->get_toggled());
  b->forceStateHandler("down_button");
  b->forceStateHandler("over_button");
  b->forceStateHandler("out_button");
  b->forceStateHandler("clicked");
  b->forceStateHandler("");
  // Six calls leave four entries: the name \"clicked\" and the empty name match no handler and log
  // nothing.
  EXPECT_EQ(log, std::vector<std::string>({"up toggled=1", "down", "over", "out"}));
}

TEST_F(FlxUITypedButtonTest, LabelsAreRoundedToWholePixelsUnlessAskedNotTo) {
  auto b = addButton();
  auto label = make<FlxSprite>(0, 0);
  label->makeGraphic(4, 4);
  b->set_label(label);
  struct Case {
    double buttonX, centerX;
    bool round;
    double labelX;
  };
  // The sums before rounding are 100 + 12.5 − 100 = 12.5, then −0.7, then 102.25. A half goes up
  // to 13, and −0.7 gives 0 where the nearest whole number would be −1; adding 0.5 and cutting off
  // the fraction gives both results.
  const Case cases[] = {{100, 12.5 - 100, true, 13}, {100, -0.7 - 100, true, 0}, {100, 2.25, false, 102.25}};
  for (const Case& c : cases) {
    b->round_labels = c.round;
    b->setCenterLabelOffset(c.centerX, 0);
    // The button already stands at this x, yet setting it places the label with the new offset at
    // once, before any update.
    b->set_x(c.buttonX);
    EXPECT_DOUBLE_EQ(label->get_x(), c.labelX);
    step();  // the update places it alike
    EXPECT_DOUBLE_EQ(label->get_x(), c.labelX);
  }
  Ref<FlxPoint> copy = b->getCenterLabelOffset();
  copy->set(50, 50);
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_x(), 2.25);  // a copy: the label stays
  // The copy belongs to the caller, who hands it back to the pool.
  copy->put();
}

TEST_F(FlxUITypedButtonTest, ResizingKeepsTheAnchorAndResizesAResizableLabel) {
  auto b = addButton();
  // The anchor is a fraction of the size. Growing from 80 to 100 moves x by −20 · 0.5 = −10, and
  // growing from 20 to 30 moves y by −5.
  b->resize_point = FlxPoint::get(0.5, 0.5);
  auto label = make<FlxUI9SliceSprite>(0, 0, FlxUIAssets::IMG_BUTTON, platform::Rectangle(0, 0, 60, 10));
  b->set_label(label);
  b->autoResizeLabel = true;
  b->resize(100, 30);
  EXPECT_DOUBLE_EQ(b->get_x(), 90);  // (−10, −5): the centre stays
  EXPECT_DOUBLE_EQ(b->get_y(), 45);
  EXPECT_EQ(b->frameWidth, 100);
  EXPECT_EQ(b->frameHeight, 30);
  // The label was 60 × 10 on a button of 80 × 20, a margin of 20 and 10. On 100 × 30 this leaves
  // 80 × 20, and centring it gives the offsets (100 − 80) / 2 = 10 and (30 − 20) / 2 = 5.
  EXPECT_DOUBLE_EQ(label->get_width(), 80);  // the margin of 20 is kept
  EXPECT_DOUBLE_EQ(label->get_height(), 20);
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_x(), 10);
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_y(), 5);
  step();
  // The moved button plus the new offset: 90 + 10 = 100 and 45 + 5 = 50.
  EXPECT_DOUBLE_EQ(label->get_x(), 100);
  EXPECT_DOUBLE_EQ(label->get_y(), 50);
}

TEST_F(FlxUITypedButtonTest, AResizePointWrittenByNameStaysTheWritersWhenAButtonGoes) {
  auto gone = addButton();
  auto kept = addButton();
  Ref<FlxPoint> centre = FlxPoint::get(0.5, 0.5);
  // Both buttons end up with the same point object, not with copies. A button that gave the point
  // back to the pool on destroy would pull it from under the other button and the writer.
  for (Button* b : {gone.get(), kept.get()})
    Reflect::setField(Dynamic(Ref<Object>(b)), "resize_point", Dynamic(Ref<Object>(centre.get())));
  gone->destroy();
  EXPECT_FALSE(centre->_inPool);
  Ref<FlxPoint> next = FlxPoint::get(7, 7);  // would reuse a point given back
  EXPECT_DOUBLE_EQ(centre->get_x(), 0.5);
  kept->resize(100, 30);
  EXPECT_DOUBLE_EQ(kept->get_x(), 90);  // the centre stays
  EXPECT_DOUBLE_EQ(kept->get_y(), 45);
  // Writing null by name clears the field.
  Reflect::setField(Dynamic(Ref<Object>(kept.get())), "resize_point", Dynamic());
  EXPECT_FALSE(kept->resize_point);
  next->put();
  // The test took both points from the pool and returns them itself, once no button refers to
  // them.
  centre->put();
}

TEST_F(FlxUITypedButtonTest, CopyStyleCopiesLabelLookAndLeavesTheOtherAlone) {
  auto a = make<Button>(0, 0), b = make<Button>(0, 0);
  // Only some fields are set, so the checks can tell copied values from defaults: the unset down
  // colour has to stay unset and up_visible has to stay true.
  a->up_color = 1;
  a->over_toggle_color = 2;
  a->down_visible = false;
  a->over_toggle_visible = false;
  a->setCenterLabelOffset(3, 4);
  a->labelOffsets[2]->set(5, 6);
  a->labelAlphas = {0.5, 0.25, 0.125, 0.75};
  a->has_toggle = true;
  b->copyStyle(a.get());
  EXPECT_EQ(b->up_color, 1u);
  EXPECT_EQ(b->over_toggle_color, 2u);
  EXPECT_FALSE(b->down_color);
  EXPECT_FALSE(b->down_visible);
  EXPECT_FALSE(b->over_toggle_visible);
  EXPECT_TRUE(b->up_visible);
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_x(), 3);
  EXPECT_DOUBLE_EQ(b->labelOffsets[2]->get_y(), 6);
  // The offsets are points of b's own. If they were shared, changing the style of one button would
  // later move the label of the other.
  EXPECT_NE(b->labelOffsets[2], a->labelOffsets[2]);
  EXPECT_EQ(b->labelAlphas, a->labelAlphas);
  // Toggling is behaviour and not part of the label's look, so it is not copied.
  EXPECT_FALSE(b->has_toggle);
  EXPECT_DOUBLE_EQ(a->_centerLabelOffset->get_x(), 3);
}

TEST_F(FlxUITypedButtonTest, ASpriteButtonCentresAGroupedLabelMemberByMemberAndWhitensItsLabel) {
  auto group = make<FlxSpriteGroup>();
  auto small = make<FlxSprite>(0, 0), large = make<FlxSprite>(0, 0);
  small->makeGraphic(10, 10);
  large->makeGraphic(30, 20);
  group->add(small);
  group->add(large);
  auto b = make<FlxUISpriteButton>(100, 50, group);
  FlxG::get_state()->add(b);
  b->resize(80, 20);
  // Members are centred within the group's 30 × 20: the small one at (30 − 10) / 2 = 10 and (20 −
  // 10) / 2 = 5, the large one at 0. The button's own offset is separate: (80 − 30) / 2 = 25.
  EXPECT_DOUBLE_EQ(small->get_x(), 10);  // own positions, one centre shared
  EXPECT_DOUBLE_EQ(small->get_y(), 5);
  EXPECT_DOUBLE_EQ(large->get_x(), 0);
  EXPECT_DOUBLE_EQ(large->get_y(), 0);
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_x(), 25);  // the 30 × 20 group on 80 × 20
  EXPECT_DOUBLE_EQ(b->_centerLabelOffset->get_y(), 0);

  auto icon = make<FlxSprite>(0, 0);
  icon->makeGraphic(16, 16);
  // A green icon makes the change to white visible.
  icon->set_color(0xFF00FF00u);
  auto plain = make<FlxUISpriteButton>(100, 50, icon);
  FlxG::get_state()->add(plain);
  plain->resize(80, 20);
  EXPECT_EQ(plain->up_color, 0xFFFFFFFFu);
  play({{110, 55, 0}});
  EXPECT_EQ(icon->get_color(), 0xFFFFFFFFu);  // white from the first over
  // The 16 × 16 icon is centred on 80 × 20: (80 − 16) / 2 = 32 and (20 − 16) / 2 = 2.
  EXPECT_DOUBLE_EQ(icon->get_x(), 100 + 32);
  EXPECT_DOUBLE_EQ(icon->get_y(), 50 + 2);

  auto none = make<FlxUISpriteButton>(0, 0);
  none->autoCenterLabel();  // no label: nothing
  EXPECT_FALSE(none->get_label());
}

TEST_F(FlxUITypedButtonTest, EveryMouseActionIsRelayedToTheScreenWithTheButtonAndItsParams) {
  auto screen = make<uitest::UIScreen>();
  FlxG::switchState(screen);
  // The switch is complete only after a step. The button is added after it, so that it lands in
  // the new screen and its events are relayed there.
  step();
  ASSERT_EQ(FlxG::get_state(), static_cast<FlxState*>(screen.get()));
  auto b = addButton();
  auto params = make<DynArray>();
  params->items.push_back(Dynamic("tag"));
  b->set_params(params);
  b->over_color = 0xFF00FF00u;
  auto label = make<FlxSprite>(0, 0);
  label->makeGraphic(4, 4);
  b->set_label(label);

  play({{110, 55, 0}, {110, 55, 1}, {110, 55, -1}, {10, 10, 0}});
  std::vector<std::string> names;
  for (const uitest::Received& e : screen->events) {
    names.push_back(e.name);
    EXPECT_EQ(e.sender.object(), b.get());
    EXPECT_TRUE(e.data.isNull());
    // Compares references: the screen receives the very params object the button was given.
    EXPECT_EQ(e.params, params);
  }
  EXPECT_EQ(names, std::vector<std::string>({"over_button", "down_button", "click_button", "out_button"}));

  // Switched off: the label is still restyled, nothing reaches the screen.
  screen->events.clear();
  b->broadcastToFlxUI = false;
  // The label is set back to white and the pointer was left outside, so the next over has to
  // colour it again.
  label->set_color(0xFFFFFFFFu);
  play({{110, 55, 0}});
  EXPECT_EQ(label->get_color(), 0xFF00FF00u);
  EXPECT_TRUE(screen->events.empty());

  // A forced click relays exactly as a real one.
  b->broadcastToFlxUI = true;
  b->forceStateHandler(std::string("click_button"));
  ASSERT_EQ(screen->events.size(), 1u);
  EXPECT_EQ(screen->events[0].name, "click_button");
}

TEST_F(FlxUITypedButtonTest, TheBuiltInSkinPaintsAButtonWhoseCornersAreTheSkinsOwn) {
  // The strip from SetUp has to leave the cache first, otherwise the lookup by the same id would
  // find it again.
  FlxG::bitmap->removeByKey(&FlxUIAssets::IMG_BUTTON);  // the built-in image, not the coded strip
  Ref<platform::BitmapData> skin = U::getBmp(FlxUIAssets::IMG_BUTTON);
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->height() % 3, 0);
  auto b = make<Button>(0, 0);
  b->resize(100, 30);
  ASSERT_TRUE(b->get_graphic());
  const platform::BitmapData& g = *b->get_graphic()->get_bitmap();
  EXPECT_EQ(g.width(), 100);
  EXPECT_EQ(g.height(), 90);
  const int frame = skin->height() / 3;
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state);
    // For state 1 the frame begins at y 30 and ends at y 59. The point (3, 3) lies inside the 6 ×
    // 6 corner, which is copied without scaling, so it matches the skin pixel for pixel.
    EXPECT_EQ(g.getPixel32(0, 30 * state), skin->getPixel32(0, frame * state));
    EXPECT_EQ(g.getPixel32(99, 30 * state + 29), skin->getPixel32(skin->width() - 1, frame * state + frame - 1));
    EXPECT_EQ(g.getPixel32(3, 30 * state + 3), skin->getPixel32(3, frame * state + 3));
  }
}

TEST_F(FlxUITypedButtonTest, ScriptsMakeButtonsByNameWithOrWithoutALabelAndReadTheirSkinInputs) {
  int clicks = 0;
  auto icon = make<FlxSprite>(0, 0);
  icon->makeGraphic(4, 4);
  // The script function counts through a reference to the local, so both buttons add to the same
  // number.
  const Dynamic onClick = Dynamic::function([&](Args) -> Dynamic {
    ++clicks;
    return Dynamic();
  });
  const std::vector<Dynamic> withLabel{Dynamic(1.0), Dynamic(2.0), Dynamic(Ref<Object>(icon.get())), onClick};
  const std::vector<Dynamic> plain{Dynamic(1.0), Dynamic(2.0), onClick};
  // The third argument may be a label or the callback. Pointers to the lists are walked, so that
  // the check inside can tell by address which form is being tried.
  for (const std::vector<Dynamic>* args : {&withLabel, &plain}) {
    Ref<Object> made = Reflect::createInstance("engine.addons.ui.FlxUITypedButton", Args(*args));
    auto* b = dynamic_cast<Button*>(made.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_label().get(), args == &withLabel ? icon.get() : nullptr);
    b->forceStateHandler(std::string("click_button"));
  }
  EXPECT_EQ(clicks, 2);

  cache("test/a.png", codedStrip(1));
  auto b = make<Button>(0, 0);
  b->loadGraphicSlice9(std::vector<FlxGraphicSource>{"test/a.png", "test/a.png", "test/a.png"}, 30, 18);
  Dynamic assets = Reflect::field(Dynamic(Ref<Object>(b.get())), "_slice9_assets");
  ASSERT_EQ(assets.length(), 3);
  EXPECT_EQ(assets.at(0).asString(), "test/a.png");
  // A number in the callback's place is refused with an error when the button is made, not at the
  // first click.
  const std::vector<Dynamic> notAFunction{Dynamic(0.0), Dynamic(0.0), Dynamic(5)};
  EXPECT_THROW(Reflect::createInstance("engine.addons.ui.FlxUITypedButton", Args(notAFunction)), Error);
}

TEST_F(FlxUITypedButtonTest, SlicedImageListsPaintEachStateBlankButtonsAreClearAndStripsResizeToTheDefaultSkin) {
  // Three images, the first two sliced, the third shown as it is.
  auto a = codedStrip(1), c = codedStrip(1);
  c->fillRect(c->rect(), 0xFF0000FFu);
  cache("test/a.png", a);
  cache("test/c.png", c);
  auto b = make<Button>(0, 0);
  b->loadGraphicSlice9(std::vector<FlxGraphicSource>{"test/a.png", "test/a.png", "test/c.png"}, 40, 18,
                       std::vector<std::vector<int32_t>>{{6, 6, 11, 11}, {6, 6, 11, 11}});
  ASSERT_TRUE(b->get_graphic());
  const platform::BitmapData& g = *b->get_graphic()->get_bitmap();
  EXPECT_EQ(g.width(), 40);
  EXPECT_EQ(g.height(), 54);
  EXPECT_EQ(g.getPixel32(39, 17), 0xFF000000u | 17u << 16 | 17u << 8);  // corner of the painted up frame
  EXPECT_EQ(g.getPixel32(39, 35), 0xFF000000u | 17u << 16 | 17u << 8);  // and of the over frame
  EXPECT_EQ(g.getPixel32(5, 40), 0xFF0000FFu);                        // the down frame unpainted
  ASSERT_TRUE(b->_slice9_arrays);
  EXPECT_EQ(b->_slice9_arrays->size(), 3u);  // padded with a missing slice

  // A blank button: transparent frames of its size.
  auto blank = make<Button>(0, 0);
  // The flag has to be set before the resize, which would otherwise paint the default skin.
  blank->_no_graphic = true;
  blank->resize(30, 10);
  ASSERT_TRUE(blank->get_graphic());
  EXPECT_EQ(blank->frameWidth, 30);
  EXPECT_EQ(blank->frameHeight, 10);
  // With frames 10 high, (15, 15) falls in the second one, so the frames below the first are clear
  // too.
  EXPECT_EQ(blank->get_graphic()->get_bitmap()->getPixel32(15, 15), 0u);

  // Frames cut from a strip keep no skin inputs: a resize paints the default skin.
  auto strip = make<Button>(0, 0);
  strip->loadGraphicsUpOverDown(FlxUIAssets::IMG_BUTTON);
  EXPECT_FALSE(strip->_slice9_assets);
  EXPECT_EQ(strip->frameWidth, 18);
  strip->resize(60, 24);
  EXPECT_EQ(strip->frameWidth, 60);
  // Searching backwards from position 0 can match only at the start, so this asks whether the key
  // begins with the default skin's name.
  EXPECT_EQ(strip->get_graphic()->key.rfind("[" + FlxUIAssets::IMG_BUTTON + "]", 0), 0u);
}
