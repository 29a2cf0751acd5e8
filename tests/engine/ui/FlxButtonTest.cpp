// Buttons with a caption (a text label) and with a caption rendered into a
// plain sprite label, in a running game driven by SDL mouse events.

#include "engine/ui/FlxButton.h"

#include <string>

#include "../input/PointerTestEnv.h"
#include "../text/TextTestEnv.h"
#include "engine/FlxState.h"
#include "engine/graphics/FlxGraphic.h"
#include "engine/system/frontEnds/BitmapFrontEnd.h"
#include "engine/text/FlxText.h"
#include "engine/ui/FlxSpriteButton.h"
#include "platform/BitmapData.h"
#include "runtime/Reflect.h"

using text_test::inkOf;

namespace {

class FlxButtonTest : public PointerTestEnv {
 protected:
  void SetUp() override {
    startGame();
    step();
  }
  // One frame with the mouse at (x, y) and the left button pressed (+1),
  // released (-1) or left alone (0).
  void frame(int x, int y, int button = 0) {
    pushMotion(x, y);
    if (button) pushButton(button > 0, SDL_BUTTON_LEFT, x, y);
    step();
  }
  static FlxText& textOf(FlxButton& b) {
    FlxText* t = b.get_textLabel();
    EXPECT_TRUE(t);
    return *t;
  }
  // A caption label as a button makes it: 80 wide, size 8, dark grey,
  // centred, at 0.8 of the button's alpha, at (x, y).
  static void expectNewCaption(FlxText& t, const std::string& text, double x, double y) {
    EXPECT_EQ(t.get_text(), text);
    EXPECT_DOUBLE_EQ(t.get_x(), x);
    EXPECT_DOUBLE_EQ(t.get_y(), y);
    EXPECT_DOUBLE_EQ(t.get_fieldWidth(), 80);
    EXPECT_EQ(t.get_size(), 8);
    EXPECT_EQ(t.get_color() & 0xFFFFFFu, 0x333333u);
    EXPECT_EQ(t.get_alignment(), "center");
    EXPECT_DOUBLE_EQ(t.get_alpha(), 0.8);
  }
  // The caption's ink must stand in the middle of its `width` pixels.
  static void expectCentred(const platform::BitmapData& pixels, int width) {
    const text_test::Ink ink = inkOf(pixels);
    ASSERT_GT(ink.count, 0);
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, (width - 1) / 2.0, 2.0);
  }
};

}  // namespace

TEST_F(FlxButtonTest, ACaptionBecomesACentredTextLabelBelowTheCorner) {
  int clicks = 0;
  auto b = make<FlxButton>(10, 20, std::string("OK"), [&] { ++clicks; });
  FlxG::get_state()->add(b);
  FlxText& t = textOf(*b);
  expectNewCaption(t, "OK", 10, 23);
  EXPECT_EQ(t.scrollFactor, b->scrollFactor);
  ASSERT_TRUE(t.get_graphic());
  expectCentred(*t.get_graphic()->get_bitmap(), 80);
  EXPECT_EQ(b->get_text(), std::optional<std::string>("OK"));

  b->set_alpha(0.6);
  frame(30, 30, +1);  // pressed: the label's alpha at once, its place next update
  EXPECT_DOUBLE_EQ(t.get_alpha(), 0.6 * 0.5);
  EXPECT_DOUBLE_EQ(t.get_y(), 23);
  frame(30, 30);
  EXPECT_DOUBLE_EQ(t.get_y(), 24);
  frame(30, 30, -1);
  frame(30, 30);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FlxButtonTest, SettingTheTextMakesTheLabelOnceThenOnlyChangesTheCaption) {
  auto b = make<FlxButton>();
  EXPECT_FALSE(b->get_label());
  EXPECT_EQ(b->get_text(), std::nullopt);
  b->set_text(std::nullopt);
  EXPECT_FALSE(b->get_label());
  b->set_text(std::string("Save"));
  FlxText& t = textOf(*b);
  expectNewCaption(t, "Save", 0, 3);
  b->set_text(std::string("Load"));
  EXPECT_EQ(b->get_textLabel(), &t);
  EXPECT_EQ(b->get_text(), std::optional<std::string>("Load"));

  // By name: the text property, the caption label's type, the statuses.
  const Dynamic d{Ref<Object>(b)};
  EXPECT_EQ(Reflect::field(d, "text").asString(), "Load");
  Reflect::setField(d, "text", Dynamic(std::string("Quit")));
  EXPECT_EQ(t.get_text(), "Quit");
  EXPECT_ANY_THROW(Reflect::setField(d, "label", Dynamic(Ref<Object>(make<FlxSprite>()))));
  EXPECT_EQ(Reflect::resolvePath("engine.ui.FlxButton.PRESSED").asInt(), 2);
  EXPECT_EQ(Reflect::resolvePath("engine.ui.FlxButton.HIGHLIGHT").asInt(), 1);
  const Dynamic args[] = {Dynamic(1.0), Dynamic(2.0), Dynamic(std::string("Hi"))};
  auto byName = Reflect::createInstance("engine.ui.FlxButton", args);
  auto* named = dynamic_cast<FlxButton*>(byName.get());
  ASSERT_TRUE(named);
  EXPECT_EQ(named->get_text(), std::optional<std::string>("Hi"));
  EXPECT_DOUBLE_EQ(named->get_label()->get_y(), 5);
}

TEST_F(FlxButtonTest, TheCaptionFollowsTheWidthOfANewGraphic) {
  auto b = make<FlxButton>(0, 0, std::string("Wide"));
  auto wide = make<platform::BitmapData>(120, 60, true, 0xFF808080u);
  b->loadGraphic(Ref<platform::BitmapData>(wide), true, 120, 20);
  FlxText& t = textOf(*b);
  EXPECT_DOUBLE_EQ(t.get_fieldWidth(), 120);
  t.regenGraphic();
  EXPECT_EQ(t.get_graphic()->get_bitmap()->width(), 120);
  expectCentred(*t.get_graphic()->get_bitmap(), 120);
}

TEST_F(FlxButtonTest, ARenderedCaptionBecomesAOneFramePictureLabel) {
  auto b = make<FlxSpriteButton>();
  EXPECT_EQ(b->createTextLabel(std::nullopt), b.get());
  EXPECT_FALSE(b->get_label());
  b->createTextLabel(std::string("Go"));
  ASSERT_TRUE(b->get_label());
  EXPECT_EQ(dynamic_cast<FlxText*>(b->get_label().get()), nullptr);  // a plain sprite
  EXPECT_EQ(b->get_label()->numFrames, 1);
  EXPECT_EQ(b->get_label()->frameWidth, 80);
  ASSERT_TRUE(b->get_label()->get_graphic());
  expectCentred(*b->get_label()->get_graphic()->get_bitmap(), 80);
  EXPECT_DOUBLE_EQ(b->get_label()->get_x(), -1);
  EXPECT_DOUBLE_EQ(b->get_label()->get_y(), 4);

  // Again on the same button: the label stays, its picture changes; the
  // graphic cache holds what it shows.
  Ref<FlxSprite> first = b->get_label();
  Ref<FlxGraphic> before = first->get_graphic();
  b->createTextLabel(std::string("Stop"), std::nullopt, 8, 0xFF0000, std::string("left"));
  EXPECT_EQ(b->get_label(), first);
  EXPECT_NE(first->get_graphic(), before);
  EXPECT_EQ(FlxG::bitmap->get(first->get_graphic()->key), first->get_graphic());
  const text_test::Ink ink = inkOf(*first->get_graphic()->get_bitmap());
  EXPECT_LT(ink.minX, 10);  // left-aligned
}
